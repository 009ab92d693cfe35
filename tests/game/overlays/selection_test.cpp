// The selected villager's card and its two pills: what a tap on each does,
// where they go on the window (inside it and clear of the HUD's top bar and
// the toasts, wherever the villager stands), and the switch's state as part
// of what a press saw.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "core/economy/hiring.h"
#include "core/model/calendar.h"
#include "core/model/state.h"
#include "game/hud/hud.h"
#include "game/overlays/selection.h"
#include "game/ui/toasts.h"
#include "i18n/i18n.h"
#include "tests/game/overlays/overlay_fixture.h"

namespace {

using overlaytest::Overlay;
using overlaytest::rgbOf;

const render::DrawOp* cardBox(const Overlay& o) {
  for (const render::DrawOp* op : o.h.ops(render::DrawOp::Box))
    if (rgbOf(op->colour) == 0xFFF6DF) return op;
  return nullptr;
}

// The pill discs: the coloured inner disc of each.
const render::DrawOp* pillDisc(const Overlay& o, std::uint32_t rgb) {
  for (const render::DrawOp* op : o.h.ops(render::DrawOp::Box))
    if (rgbOf(op->colour) == rgb && op->radius * 2 == op->w) return op;
  return nullptr;
}

void select(Overlay& o, int id) {
  o.app.selectedVillager = o.app.scene.selectedVillager = id;
  o.frame([](game::App& a) { a.drawSelection(); });
}

TEST(SelectionCard, AJoblessAdultsCardOpensTheJobPicker) {
  Overlay o;
  o.build(core::Kind::villa, 20, 20);
  const int id = o.villager(core::Job::none)->id;
  select(o, id);
  const render::DrawOp* card = cardBox(o);
  ASSERT_NE(card, nullptr);
  const core::Villager* v = o.g.villager(id);
  EXPECT_TRUE(o.text(o.app.villagerTitle(*v), 0xC0532A));
  EXPECT_TRUE(o.text(o.app.selectHint(*v), 0x7A6450));
  EXPECT_EQ(o.h.tap(card->x + 4, card->y + card->h - 4), harness::Tap::Ran);
  EXPECT_EQ(o.app.panel, 8);
  EXPECT_EQ(o.app.jobPickVillager, id);
  // The pills sit in a row above the card.
  const render::DrawOp* eye = pillDisc(o, 0x2E5E8C);
  ASSERT_NE(eye, nullptr);
  EXPECT_LT(eye->y + eye->h, card->y);
}

TEST(SelectionCard, AChildsCardIsNotTappableAndItsAutoPillRefuses) {
  Overlay o;
  o.build(core::Kind::villa, 20, 20);
  core::Villager* child = o.villager(core::Job::none);
  child->child = 1;
  const int id = child->id;
  select(o, id);
  const render::DrawOp* card = cardBox(o);
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(o.text(o.app.villagerTitle(*o.g.villager(id)), 0x3E2E22));
  EXPECT_EQ(o.h.tap(card->x + 4, card->y + card->h - 4), harness::Tap::Missed);
  const render::DrawOp* grey = pillDisc(o, 0x9A938A);
  ASSERT_NE(grey, nullptr);
  o.h.journal();
  EXPECT_EQ(o.h.tap(grey->x + grey->w / 2, grey->y + grey->h / 2), harness::Tap::Ran);
  EXPECT_EQ(o.h.toasts(), (std::vector<std::string>{i18n::tr("gather.nothing")}));
  const std::vector<std::string> lines = o.h.journal();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "tap auto-work on vil#" + std::to_string(id));
  EXPECT_FALSE(o.app.saveSoon);
}

TEST(SelectionCard, AFarmersAutoPillTurnsAutoWorkOff) {
  Overlay o;
  o.build(core::Kind::villa, 20, 20);
  core::Villager* farmer = o.villager(core::Job::farmer);
  ASSERT_TRUE(core::autoJob(core::Job::farmer));
  farmer->autoWork = 1;
  const int id = farmer->id;
  const std::string name = farmer->name;
  select(o, id);
  const render::DrawOp* green = pillDisc(o, 0x5FA544);
  ASSERT_NE(green, nullptr);
  EXPECT_GE(o.count(render::DrawOp::Tri), 1);  // the play triangle
  o.h.journal();
  EXPECT_EQ(o.h.tap(green->x + green->w / 2, green->y + green->h / 2), harness::Tap::Ran);
  EXPECT_EQ(o.g.villager(id)->autoWork & 1, 0);
  EXPECT_EQ(o.h.toasts(), (std::vector<std::string>{i18n::fmt("auto.off", {name})}));
  EXPECT_EQ(o.h.journal().front(), "tap auto-work off vil#" + std::to_string(id));
  EXPECT_TRUE(o.app.saveSoon);
  // Drawn again: grey with the two pause bars, and hovering tints it only for a mouse.
  o.h.point(0, 0);
  select(o, id);
  const render::DrawOp* grey = pillDisc(o, 0x9A938A);
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->colour >> 24, 0xFFu);
  o.h.point(grey->x + grey->w / 2, grey->y + grey->h / 2);
  select(o, id);
  EXPECT_EQ(pillDisc(o, 0x9A938A)->colour >> 24, 0xD8u);
  o.h.point(grey->x + grey->w / 2, grey->y + grey->h / 2, true);
  select(o, id);
  EXPECT_EQ(pillDisc(o, 0x9A938A)->colour >> 24, 0xFFu);
}

TEST(SelectionCard, TheEyeLooksThroughTheVillagersEyes) {
  Overlay o;
  o.build(core::Kind::villa, 20, 20);
  const int id = o.villager(core::Job::baker)->id;
  select(o, id);
  const render::DrawOp* eye = pillDisc(o, 0x2E5E8C);
  ASSERT_NE(eye, nullptr);
  EXPECT_EQ(o.h.tap(eye->x + eye->w / 2, eye->y + eye->h / 2), harness::Tap::Ran);
  EXPECT_EQ(o.app.selectedVillager, 0);
  EXPECT_EQ(o.app.scene.selectedVillager, 0);
  EXPECT_EQ(o.app.fpVillager, id);
}

TEST(SelectionCard, StaysInsideTheWindowAndGoesWithItsVillager) {
  Overlay o;
  o.build(core::Kind::villa, 20, 20);
  const int id = o.villager(core::Job::none)->id;
  o.app.camera.tx = 60;  // the island's middle far to the right: the villager near the left edge
  select(o, id);
  const render::DrawOp* card = cardBox(o);
  if (card) { EXPECT_GE(card->x, 6 - 0.01); }
  // A villager who has gone: the selection goes too.
  o.g.villagers.clear();
  select(o, id);
  EXPECT_EQ(o.app.selectedVillager, 0);
  EXPECT_EQ(o.app.scene.selectedVillager, 0);
  EXPECT_EQ(cardBox(o), nullptr);
}

// The camera moved so that the villager's feet stand at the pixel (px, py).
void putAt(Overlay& o, int id, float px, float py) {
  const core::Villager* v = o.g.villager(id);
  float x = 0, z = 0, facing = 0;
  bool walking = false;
  ASSERT_TRUE(render::Scene::villagerPose(o.g, *v, o.app.now(), float(o.app.appTime), &x, &z, &facing, &walking));
  float gx = 0, gz = 0;
  ASSERT_TRUE(o.app.camera.screenToGround(px, py, &gx, &gz));
  o.app.camera.tx += x - gx;
  o.app.camera.tz += z - gz;
}

struct Rect {
  float x, y, w, h;
};

// Every rectangle the card drew or registered: its box, the pills' discs and
// all of its tap areas.
std::vector<Rect> selectionRects(const Overlay& o) {
  std::vector<Rect> rects;
  for (const render::DrawOp* op : o.h.ops(render::DrawOp::Box))
    if (rgbOf(op->colour) == 0xFFF6DF || op->radius * 2 == op->w) rects.push_back({op->x, op->y, op->w, op->h});
  for (const game::App::Hit& hit : o.app.lastHits) rects.push_back({hit.x, hit.y, hit.w, hit.h});
  return rects;
}

TEST(SelectionCard, StaysInsideTheWindowAndClearOfTheTopBarAndTheToasts) {
  struct Row {
    const char* what;
    float px, py;    // where the villager's feet stand
    bool festival;   // the banner under the top bar, the toasts lower
    int topInset;    // a notch
    bool below;      // the card goes under the villager
  };
  const std::vector<Row> rows = {
      {"the middle", 640, 360, false, 0, false},
      {"at the top edge", 640, 12, false, 0, true},
      {"just under the toast row", 640, 150, false, 0, true},
      {"above the window", 640, -80, false, 0, true},
      {"the top left corner", 3, 4, false, 0, true},
      {"the top right corner", 1277, 4, false, 0, true},
      {"the bottom left corner", 3, 716, false, 0, false},
      {"the bottom right corner", 1277, 716, false, 0, false},
      {"the bottom edge", 640, 719, false, 0, false},
      {"below the window", 640, 800, false, 0, false},
      {"at the top edge in a festival", 640, 12, true, 0, true},
      {"under a festival's banner", 640, 190, true, 0, true},
      {"at the top edge under a notch", 640, 12, false, 44, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Overlay o;
    // The festival runs in the first 600 s of every 7200; overlaytest::kNoon lies 900 s in.
    o.setClock(row.festival ? overlaytest::kNoon - 800 : overlaytest::kNoon);
    ASSERT_EQ(core::festActive(o.app.now()), row.festival);
    o.app.insets[1] = row.topInset;
    o.build(core::Kind::villa, 20, 20);
    const int id = o.villager(core::Job::none)->id;  // jobless: the card takes taps too
    putAt(o, id, row.px, row.py);
    select(o, id);
    const render::DrawOp* card = cardBox(o);
    ASSERT_NE(card, nullptr);
    const float s = o.app.uiScale, toastY = game::toastTop(s, false, row.festival, row.topInset);
    const float toastBottom = toastY + game::kToastHeight * s;
    const float topBar = game::hudTopBarBottom(s, row.festival, row.topInset);
    const std::vector<Rect> rects = selectionRects(o);
    ASSERT_GE(rects.size(), 7u);  // the box, four discs, the card's and the pills' tap areas
    for (const Rect& r : rects) {
      SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
                   std::to_string(r.h));
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.x + r.w, 1280);
      EXPECT_LE(r.y + r.h, 720);
      EXPECT_TRUE(r.y >= toastBottom || r.y + r.h <= toastY) << "on the toast row";
      EXPECT_GE(r.y, topBar) << "under the top bar";
    }
    // Under the feet near the top, over the head elsewhere; the pills on the side away from the villager.
    const render::DrawOp* eye = pillDisc(o, 0x2E5E8C);
    ASSERT_NE(eye, nullptr);
    if (row.below) {
      EXPECT_GE(card->y, std::min(row.py, 720.0f - card->h));
      EXPECT_GT(eye->y, card->y + card->h);
    } else {
      EXPECT_LT(eye->y + eye->h, card->y);
      EXPECT_LE(card->y + card->h, std::max(row.py, 0.0f));
    }
  }
}

// The rule of the place alone, on windows too small for it: the window's
// edges win, the left and the top.
TEST(SelectionCard, OnAWindowTooSmallTheLeftAndTopEdgesWin) {
  const struct {
    const char* what;
    int w, h;
  } windows[] = {{"too narrow", 60, 720}, {"too short", 1280, 60}, {"both", 40, 40}};
  for (const auto& window : windows) {
    SCOPED_TRACE(window.what);
    const game::SelectionPlace place = game::selectionPlace(30, 30, 50, 120, 44, window.w, window.h, 1, 132);
    EXPECT_FLOAT_EQ(std::min(place.cardX, place.eyeX - place.pillR - place.pillPad), 6);
    EXPECT_GE(std::min(place.cardY, place.pillY - place.pillR - place.pillPad), 6);
    if (window.h >= 200) continue;
    EXPECT_FLOAT_EQ(std::min(place.cardY, place.pillY - place.pillR - place.pillPad), 6);
  }
}

// A press read on the switch that waits for the next frame, in which the
// switch shows the other state, does nothing: what the player pressed is
// gone. A switch that still shows what was pressed turns to the other state.
TEST(SelectionCard, APressOnTheAutoPillActsOnlyOnTheStateItSaw) {
  for (const bool turnedMeanwhile : {false, true}) {
    SCOPED_TRACE(turnedMeanwhile ? "turned off meanwhile" : "as it was");
    Overlay o;
    o.app.screen = game::kGame;
    o.build(core::Kind::villa, 20, 20);
    core::Villager* farmer = o.villager(core::Job::farmer);
    farmer->autoWork = 1;
    const int id = farmer->id;
    select(o, id);
    const render::DrawOp* green = pillDisc(o, 0x5FA544);
    ASSERT_NE(green, nullptr);
    o.app.screenChanged = true;  // something changed the screen: the press waits for the frame that shows it
    o.h.click(green->x + green->w / 2, green->y + green->h / 2, 1);
    EXPECT_EQ(o.g.villager(id)->autoWork & 1, 1) << "it waits";
    if (turnedMeanwhile) o.g.villager(id)->autoWork = 0;
    o.h.journal();
    select(o, id);
    const std::vector<std::string> lines = o.h.journal();
    if (turnedMeanwhile) {
      EXPECT_EQ(o.g.villager(id)->autoWork & 1, 0) << "not switched on by a press on the switch when it was on";
      ASSERT_FALSE(lines.empty());
      EXPECT_NE(lines.back().find("ignored"), std::string::npos) << lines.back();
    } else {
      EXPECT_EQ(o.g.villager(id)->autoWork & 1, 0);
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.front(), "tap auto-work off vil#" + std::to_string(id));
    }
  }
}

}  // namespace
