// The first-person bar through the panel harness: where its pieces sit, what
// it says of the villager, the arrows stepping through the list with
// wrap-around, the hover look, and the back button giving the ordinary
// camera back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/model/calendar.h"
#include "core/model/state.h"
#include "game/hud/hud.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "tests/game/harness/panel_harness.h"

namespace {

// The child argument becomes 1 or 0 because the field is a number; fields not set here keep the
// defaults of core::Villager.
core::Villager person(int id, const char* name, core::Job job, bool child) {
  core::Villager v;
  v.id = id;
  v.name = name;
  v.job = job;
  v.child = child ? 1 : 0;
  return v;
}

// Three villagers by day, the clock standing, looking through the middle one's eyes.
struct Bar {
  // Must stay declared ahead of app: members are initialised in declaration order, and app binds
  // to what h.app() returns.
  harness::Panel h;
  game::App& app = h.app();
  Bar() {
    // The ids 4, 9 and 12 differ from the list positions 0, 1 and 2, so code that mixes up an id
    // with an index fails the tests.
    h.game().villagers = {person(4, "Ada", core::Job::farmer, false), person(9, "Bo", core::Job::none, true),
                          person(12, "Cai", core::Job::fisher, false)};
    app.clockOrigin = 1.7e9;
    app.timeScale = 0;
    core::setClockHour(app.now(), 10.0f);
    // The fixture is already in first person when a test starts. A test that wants its own camera
    // values kept must leave first, set them and enter again.
    app.enterFirstPerson(9);
  }
  // The calendar offsets outlive the fixture, so they are reset here; otherwise the hour set in
  // the constructor would carry over into later tests.
  ~Bar() { core::resetCalendarOffsets(); }
  void draw() {
    h.draw([](game::App& a) { a.drawFirstPersonBar(); });
  }
  // Recomputes the geometry from the window, scale and insets the app has now. The text must be
  // the whole caption, name and job together, since its width decides where the pill and both
  // arrows sit.
  game::FirstPersonBarLayout layout(std::string_view text) {
    return game::firstPersonBarLayout(app.ui.measure(1, text), app.screenW, app.uiScale, app.insets);
  }
  // The first box drawn at this place and size.
  const render::DrawOp* box(float x, float y, float w, float hgt) const {
    // Positions and sizes are compared with a tolerance of 0.01 because both sides come from float
    // arithmetic.
    for (const render::DrawOp* op : h.ops(render::DrawOp::Box))
      if (std::abs(op->x - x) < 0.01f && std::abs(op->y - y) < 0.01f && std::abs(op->w - w) < 0.01f &&
          std::abs(op->h - hgt) < 0.01f)
        return op;
    return nullptr;
  }
};

TEST(FirstPersonBar, LayoutFollowsTheTextTheWindowAndTheInsets) {
  struct Case {
    const char* why;
    float text;
    int width;
    float scale;
    // Index 1 is the top inset and index 2 the right one. The third case also sets index 0 to 20,
    // and the pill stays centred at 500 regardless.
    int insets[4];
    float x, y, w, left, right, backX, backY;
  };
  // First case: the pill is 200 + 80 = 280 wide and starts at (1280 - 280) / 2 = 500. The left
  // arrow is at 500 - 10 - 56 = 434, the right one at 780 + 10 = 790, and the back button at 1280
  // - 20 - 180 = 1080. The text width is already in pixels, so at scale 2 only the padding
  // doubles: 200 + 160 = 360. In the last case the room left is 200 - 440 * 0.55 = -42, which is
  // held at 0.
  const Case cases[] = {
      {"a short name: text + 80 wide, centred", 200, 1280, 1, {0, 0, 0, 0}, 500, 12, 280, 434, 790, 1080, 16},
      {"a long name stops at the window less 440", 1000, 1280, 1, {0, 0, 0, 0}, 220, 12, 840, 154, 1070, 1080, 16},
      {"the top inset lowers it, the right one moves the back button", 200, 1280, 1, {20, 30, 40, 0},
       500, 42, 280, 434, 790, 1040, 46},
      {"at scale 2 every length doubles", 200, 2560, 2, {0, 0, 0, 0}, 1100, 24, 360, 968, 1480, 2160, 32},
      {"a window narrower than the side pieces leaves no pill", 50, 200, 0.55f, {0, 0, 0, 0},
       100, 6.6f, 0, 100 - 5.5f - 30.8f, 100 + 5.5f, 200 - 110, 6.6f + 2.2f},
  };
  for (const Case& c : cases) {
    const game::FirstPersonBarLayout bar = game::firstPersonBarLayout(c.text, c.width, c.scale, c.insets);
    EXPECT_FLOAT_EQ(bar.x, c.x) << c.why;
    EXPECT_FLOAT_EQ(bar.y, c.y) << c.why;
    EXPECT_FLOAT_EQ(bar.w, c.w) << c.why;
    // The height and the back button's size depend on the scale alone, so the table has no columns
    // for them.
    EXPECT_FLOAT_EQ(bar.h, 56 * c.scale) << c.why;
    EXPECT_FLOAT_EQ(bar.leftX, c.left) << c.why;
    EXPECT_FLOAT_EQ(bar.rightX, c.right) << c.why;
    EXPECT_FLOAT_EQ(bar.backX, c.backX) << c.why;
    EXPECT_FLOAT_EQ(bar.backY, c.backY) << c.why;
    EXPECT_FLOAT_EQ(bar.backW, 180 * c.scale) << c.why;
    EXPECT_FLOAT_EQ(bar.backH, 48 * c.scale) << c.why;
  }
}

TEST(FirstPersonBar, NeighboursWrapBothWays) {
  core::Game g;
  EXPECT_EQ(game::firstPersonNeighbour(g, 4, 1), 0) << "nobody to step to";
  g.villagers = {person(4, "Ada", core::Job::farmer, false), person(9, "Bo", core::Job::none, true),
                 person(12, "Cai", core::Job::fisher, false)};
  // Id 77 is not in the list and counts as standing at the first place: a step forward gives 9,
  // the second villager, and a step back wraps to 12, the last.
  const struct {
    int from, step, to;
  } cases[] = {{4, 1, 9}, {9, 1, 12}, {12, 1, 4}, {4, -1, 12}, {9, -1, 4}, {12, -1, 9}, {77, 1, 9}, {77, -1, 12}};
  for (const auto& c : cases)
    EXPECT_EQ(game::firstPersonNeighbour(g, c.from, c.step), c.to) << c.from << " step " << c.step;
}

TEST(FirstPersonBar, NamesTheVillagerAndItsJobOrChildhood) {
  Bar bar;
  bar.draw();
  const std::string child = std::string("Bo \u00B7 ") + i18n::tr("fam.child");
  const render::DrawOp* text = bar.h.text(child, render::rgba(0xFFFFFF));
  ASSERT_NE(text, nullptr) << "a child is named as a child";
  const game::FirstPersonBarLayout layout = bar.layout(child);
  // The 80 pixels of padding are 60 before the text, which leaves room for the eye, and 20 after
  // it. These literals hold at UI scale 1.
  EXPECT_FLOAT_EQ(layout.w, bar.app.ui.measure(1, child) + 80);
  EXPECT_FLOAT_EQ(text->x, layout.x + 60);
  const render::DrawOp* pill = bar.box(layout.x, layout.y, layout.w, 56);
  ASSERT_NE(pill, nullptr);
  EXPECT_EQ(pill->colour, render::rgba(0x14324A, 0xBF));
  // Half the height of 56, which makes the pill's ends full half circles.
  EXPECT_FLOAT_EQ(pill->radius, 28);
  // The eye: its white almond of radius 14 at 34 from the pill's left, on the middle line.
  EXPECT_NE(bar.box(layout.x + 34 - 14, layout.y + 28 - 0.58f * 14, 28, 1.16f * 14), nullptr);

  // Switches villager without leaving first person; the next draw must pick up the new name.
  bar.app.enterFirstPerson(12);
  bar.draw();
  const std::string fisher = std::string("Cai \u00B7 ") + game::jobText(core::Job::fisher);
  EXPECT_NE(bar.h.text(fisher, render::rgba(0xFFFFFF)), nullptr) << "an adult is named by its job";
}

TEST(FirstPersonBar, ArrowsStepThroughTheListWrappingAround) {
  Bar bar;
  bar.app.leaveFirstPerson();
  bar.app.camera.tx = 17;  // the ordinary camera
  bar.app.enterFirstPerson(9);
  bar.app.camera.tx = 3;  // the eye moves about; the camera's first-person flag stays off here
  // Draws before each tap because the caption changes with the villager, and a wider or narrower
  // pill moves the arrows. The caption is the first text drawn, and the tap lands in the middle of
  // the arrow.
  auto tapArrow = [&](int step) {
    bar.draw();
    const game::FirstPersonBarLayout layout = bar.layout(bar.h.texts().front());
    const float x = (step < 0 ? layout.leftX : layout.rightX) + layout.h / 2;
    return bar.h.tap(x, layout.y + layout.h / 2);
  };
  // Starting from 9 the path is 12, 4, 12, 9, 4, so the list's end is crossed forwards once and
  // backwards once, and the loop finishes on Ada.
  const struct {
    int step, to;
  } steps[] = {{1, 12}, {1, 4}, {-1, 12}, {-1, 9}, {-1, 4}};
  for (const auto& s : steps) {
    ASSERT_EQ(tapArrow(s.step), harness::Tap::Ran);
    EXPECT_EQ(bar.app.fpVillager, s.to);
    EXPECT_EQ(bar.app.scene.firstPersonVillager, s.to) << "the scene hides the villager whose eyes we use";
  }
  // A villager who has left the list since the frame was drawn: the arrow still finds someone.
  bar.draw();
  // Taken before the erase, so the tap goes to the arrow as it was last drawn.
  const game::FirstPersonBarLayout layout = bar.layout(bar.h.texts().front());
  bar.h.game().villagers.erase(bar.h.game().villagers.begin());  // Ada, who is being looked through
  EXPECT_EQ(bar.h.tap(layout.rightX + 28, layout.y + 28), harness::Tap::Ran);
  // With Ada gone the list is 9, 12. Her id 4 is no longer found and counts as the first place, so
  // one step forward gives 12.
  EXPECT_EQ(bar.app.fpVillager, 12);
  // Had a step stored the camera again, 3 would come back here instead of 17.
  bar.app.leaveFirstPerson();
  EXPECT_FLOAT_EQ(bar.app.camera.tx, 17) << "stepping kept the camera of the start";
}

TEST(FirstPersonBar, ArrowsLightUnderTheMouseButNotUnderAFinger) {
  Bar bar;
  bar.draw();
  const std::string text = bar.h.texts().front();
  const game::FirstPersonBarLayout layout = bar.layout(text);
  const struct {
    bool touch;
    std::uint32_t right;
  } cases[] = {{false, 0x24507A}, {true, 0x14324A}};
  for (const auto& c : cases) {
    // The pointer is placed before drawing because the highlight is chosen while the bar is drawn.
    // It rests on the right arrow in both cases, so the left one must keep its plain colour.
    bar.h.point(layout.rightX + 10, layout.y + 10, c.touch);
    bar.draw();
    const render::DrawOp* left = bar.box(layout.leftX, layout.y, 56, 56);
    const render::DrawOp* right = bar.box(layout.rightX, layout.y, 56, 56);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->colour, render::rgba(0x14324A, 0xCC)) << "touch " << c.touch;
    EXPECT_EQ(right->colour, render::rgba(c.right, 0xCC)) << "touch " << c.touch;
  }
  // Each arrow carries a white triangle pointing outwards.
  const auto tris = bar.h.ops(render::DrawOp::Tri);
  ASSERT_EQ(tris.size(), 2u);
  // 28 is half the arrow's box of 56, so each x is compared with the middle of its own box.
  EXPECT_LT(tris[0]->x, layout.leftX + 28) << "the left tip points left";
  EXPECT_GT(tris[1]->x, layout.rightX + 28) << "the right tip points right";
  EXPECT_EQ(tris[0]->colour, render::rgba(0xFFFFFF));
}

TEST(FirstPersonBar, HitsAreNamedForTheTrace) {
  Bar bar;
  bar.draw();
  std::vector<std::string> names;
  for (const game::App::Hit& hit : bar.app.lastHits) {
    std::string name(bar.app.tapLabel(hit));
    // A hit without a tap label may carry its name as an offset and a length into the text shared
    // by the frame's buttons; the back button's caption is read this way.
    if (name.empty() && hit.nameSize > 0) name = bar.app.lastButtonTaps.labels.substr(hit.nameAt, hit.nameSize);
    names.push_back(name);
  }
  // The order is that of drawing: left arrow, right arrow, back button.
  EXPECT_EQ(names, (std::vector<std::string>{"fp previous", "fp next", i18n::tr("btn.back")}));
}

TEST(FirstPersonBar, BackLeavesFirstPersonWithTheOrdinaryCamera) {
  Bar bar;
  // The constructor has already entered first person, so the values 17 and 5 must be set outside
  // it to count as the ordinary camera.
  bar.app.leaveFirstPerson();
  bar.app.camera.tx = 17;
  bar.app.camera.zoomGoal = 5;
  bar.app.enterFirstPerson(4);
  bar.app.camera.tx = 3;  // the frame moves the eye about
  bar.app.camera.fp = true;
  // Leaving must bring back the view but not the window size: putting back the whole stored camera
  // would undo this 800.
  bar.app.camera.w = 800;  // the window was resized meanwhile
  bar.draw();
  const std::string back = i18n::tr("btn.back");
  const game::App::Hit* button = bar.h.labelled(back);
  ASSERT_NE(button, nullptr);
  const game::FirstPersonBarLayout layout = bar.layout(bar.h.texts().front());
  EXPECT_FLOAT_EQ(button->x, layout.backX);
  EXPECT_FLOAT_EQ(button->y, layout.backY);
  EXPECT_NE(bar.box(layout.backX, layout.backY, 180, 48), nullptr);
  // Discards what was recorded so far, so that the comparison after the tap sees that tap alone.
  bar.h.journal();
  ASSERT_EQ(bar.h.tapLabel(back), harness::Tap::Ran);
  EXPECT_EQ(bar.h.journal(), (std::vector<std::string>{"tap \"" + back + "\" in hud"}));
  EXPECT_EQ(bar.app.fpVillager, 0);
  EXPECT_EQ(bar.app.scene.firstPersonVillager, 0);
  EXPECT_FALSE(bar.app.camera.fp);
  EXPECT_FLOAT_EQ(bar.app.camera.tx, 17);
  EXPECT_FLOAT_EQ(bar.app.camera.zoomGoal, 5);
  EXPECT_EQ(bar.app.camera.w, 800);
}

TEST(FirstPersonBar, NothingForAVillagerGone) {
  Bar bar;
  // The app still looks through villager 9, who is no longer in the list. The bar must then draw
  // nothing and leave no area to tap.
  bar.h.game().villagers.clear();
  bar.draw();
  EXPECT_TRUE(bar.h.log.ops.empty());
  EXPECT_TRUE(bar.app.lastHits.empty());
}

}  // namespace
