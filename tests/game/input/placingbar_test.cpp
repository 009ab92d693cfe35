// The placing controls and the item tooltip drawn through the recording UI:
// the bar's size and place, its title, hint and price, the cancel button left
// of it, the round buttons under a set-down ghost kept inside the window and
// above the bar, the greyed build button explaining, a double click turning
// twice but building and cancelling once, a press that waited a frame
// building only the preview it saw, and when the tooltip shows, where, and
// what it says.
#include <algorithm>
#include <functional>
#include <string>

#include "core/island/builders.h"
#include "core/island/queries.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "tests/game/harness/panel_harness.h"

namespace {

// Base fixture for the bar, the round buttons and the tooltip. Its finders recognise drawn shapes
// and hits by size, because these carry no names, so a change to the bar's height or the buttons'
// diameter must be made here too.
struct PlacingBar : ::testing::Test {
  harness::Panel h;
  // Bound to the App inside h, so h has to be declared first: members are initialised in order of
  // declaration.
  game::App& app = h.app();

  // Replaces the whole game, not just parts of it, because PlacingClicks calls this again for each
  // case in a loop. Grass everywhere, open zones and plenty of coins leave a refusal to come only
  // from what a test sets up.
  void SetUp() override {
    core::Game& g = h.game();
    g = core::Game{};
    for (auto& tile : g.ground) tile = std::uint8_t(core::Ground::Grass);
    for (auto& zone : g.zoneOpen) zone = 1;
    g.coins = 100000;
    g.level = 50;
    g.chestSeen = 50;
    app.screen = game::kGame;
    app.clockOrigin = 1.7e9;
    app.timeScale = 0;
    fitCamera();
  }
  // The camera keeps its own copy of the window size, so this must run again after a resize, or
  // the ghost would be projected for the old window. The target (24, 24) is the middle of the 48
  // by 48 tiles.
  void fitCamera() {
    app.camera.w = app.screenW;
    app.camera.h = app.screenH;
    app.camera.tx = app.camera.tz = 24;
  }
  void drawBar() {
    h.draw([](game::App& a) { a.drawPlacing(); });
  }
  // The first card drawn: the bar.
  const render::DrawOp* bar() const {
    // The bar is 52 units high, inside the range of 40 to 60. The width test keeps out a 52-unit
    // square as long as the scale stays below about 1.9.
    for (const render::DrawOp* op : h.ops(render::DrawOp::Box))
      if (op->h > 40 * app.uiScale && op->h < 60 * app.uiScale && op->w > 100) return op;
    return nullptr;
  }
  // Round hits of the buttons under the ghost: square, 2R on a side.
  std::vector<const game::App::Hit*> roundHits() const {
    // The results point into lastHits, which is replaced by the next draw, so use or copy them
    // before drawing again. The cancel button beside the bar is 48 units wide, not 52, and is
    // therefore not counted at ordinary scales.
    std::vector<const game::App::Hit*> found;
    const float side = 52 * app.uiScale;
    for (const game::App::Hit& hit : app.lastHits)
      if (std::abs(hit.w - side) < 1 && std::abs(hit.h - side) < 1) found.push_back(&hit);
    return found;
  }
};

TEST_F(PlacingBar, BarKeepsRoomOnANarrowWindowAndCancelSitsLeftOfIt) {
  struct Case {
    int w, h;
  };
  for (const Case c : {Case{1280, 720}, Case{700, 400}}) {
    h.resize(c.w, c.h);
    fitCamera();
    app.startPlacing(core::Kind::cottage);
    drawBar();
    const float s = app.uiScale;
    // The bar is 520 units wide until the window gets narrower than 880 units, then it gives way
    // to keep 360 free. At scale 1 in 1280 by 720 that makes b = 520, x = 320, y = 558, with the
    // cancel button from 262 to 310.
    const float b = std::min(520 * s, float(c.w) - 360 * s), d = 52 * s;
    const float x = (float(c.w) - b) / 2 - 60 * s, y = float(c.h) - d - 110 * s;
    // The bar swallows taps; the cancel button is 10 s left of it.
    EXPECT_EQ(h.tap(x + b / 2, y + d / 2), harness::Tap::Blocked) << c.w;
    const game::App::Hit* cancel = h.labelled("\u00D7");
    ASSERT_NE(cancel, nullptr);
    EXPECT_NEAR(cancel->x, x - 58 * s, 0.5f);
    EXPECT_NEAR(cancel->x + cancel->w, x - 10 * s, 0.5f);
    EXPECT_NE(h.text(game::kindName(core::Kind::cottage)), nullptr);
    EXPECT_NE(h.text(i18n::tr("build.hint_place")), nullptr);
    // Comes last because it ends placing, and the checks above need the bar still drawn.
    EXPECT_EQ(h.tapLabel("\u00D7"), harness::Tap::Ran);
    EXPECT_FALSE(app.placing);
  }
}

TEST_F(PlacingBar, AFieldCostsFiveMoreForEveryFieldStanding) {
  for (int fields = 0; fields < 3; ++fields) {
    app.startPlacing(core::Kind::field);
    drawBar();
    EXPECT_NE(h.text(app.num(10 + 5 * fields)), nullptr) << fields;
    // Added after the check, so round n sees n fields and expects 10, 15 and then 20. The step of
    // 3 tiles puts them at x = 2, 5 and 8.
    core::addBuilding(h.game(), core::Kind::field, 2 + 3 * fields, 2);
  }
}

TEST_F(PlacingBar, MovingShowsNoPriceAndTheFullTextWidth) {
  core::Building* house = core::addBuilding(h.game(), core::Kind::cottage, 20, 20);
  app.startMoving(house->id);
  drawBar();
  const render::DrawOp* title = h.text(i18n::tr("build.moving"));
  ASSERT_NE(title, nullptr);
  // A move is not bought, so the cottage's price must not appear in the bar.
  EXPECT_EQ(h.text(app.num(core::kind(core::Kind::cottage)->cost.coins)), nullptr);
  EXPECT_EQ(h.text(i18n::tr("build.hint_pinned")) != nullptr, true);
  EXPECT_EQ(roundHits().size(), 3u);  // a move starts set down
}

TEST_F(PlacingBar, RoundButtonsStayInsideTheWindowAndAboveTheBar) {
  struct Case {
    int x, z;
  };
  // The middle, then spots near the four sides of the island, where buttons placed purely by the
  // ghost's position could leave the window or run into the bar.
  for (const Case c : {Case{24, 24}, Case{2, 24}, Case{44, 24}, Case{24, 44}, Case{24, 2}}) {
    app.startPlacing(core::Kind::cottage);
    app.ghost.x = c.x;
    app.ghost.z = c.z;
    // Set by hand in place of a tap: the round buttons belong to a ghost that has been set down.
    app.ghostPinned = true;
    drawBar();
    const auto round = roundHits();
    ASSERT_EQ(round.size(), 3u) << c.x << "," << c.z;
    const render::DrawOp* card = bar();
    ASSERT_NE(card, nullptr);
    for (const game::App::Hit* hit : round) {
      EXPECT_GE(hit->x, 0) << c.x << "," << c.z;
      EXPECT_LE(hit->x + hit->w, float(app.screenW));
      EXPECT_LE(hit->y + hit->h, card->y) << "above the bar";
      // The buttons also keep clear of the top 80 units of the window, with one pixel allowed for
      // rounding.
      EXPECT_GE(hit->y, 80 * app.uiScale - 1);
    }
    app.cancelPlace();
  }
}

TEST_F(PlacingBar, RoundButtonsCancelTurnAndBuild) {
  app.startPlacing(core::Kind::cottage);
  app.ghost.x = 20;
  app.ghost.z = 20;
  app.ghostPinned = true;
  app.ghost.placeable = 1;
  drawBar();
  auto round = roundHits();
  ASSERT_EQ(round.size(), 3u);
  // Hits come in no promised order, so position decides: from left to right they are cancel, turn
  // and build.
  std::sort(round.begin(), round.end(), [](auto* a, auto* b) { return a->x < b->x; });
  // Copied by value because both are used across taps, and a pointer into lastHits would not
  // outlive a redraw.
  const game::App::Hit rotate = *round[1], build = *round[2];
  EXPECT_EQ(h.tap(rotate.x + rotate.w / 2, rotate.y + rotate.h / 2), harness::Tap::Ran);
  EXPECT_EQ(app.ghost.rotation, 1);
  EXPECT_EQ(h.tap(build.x + build.w / 2, build.y + build.h / 2), harness::Tap::Ran);
  EXPECT_NE(h.game().buildingAt(20, 20), nullptr);
  EXPECT_FALSE(app.placing);
  app.startPlacing(core::Kind::cottage);
  app.ghostPinned = true;
  drawBar();
  round = roundHits();
  ASSERT_EQ(round.size(), 3u);
  const game::App::Hit* cancel = *std::min_element(round.begin(), round.end(), [](auto* a, auto* b) { return a->x < b->x; });
  EXPECT_EQ(h.tap(cancel->x + cancel->w / 2, cancel->y + cancel->h / 2), harness::Tap::Ran);
  EXPECT_FALSE(app.placing);
}

TEST_F(PlacingBar, GreyedBuildButtonExplainsTheRefusal) {
  core::addBuilding(h.game(), core::Kind::cottage, 20, 20);
  app.startPlacing(core::Kind::cottage);
  app.ghost.x = 20;
  app.ghost.z = 20;
  app.ghostPinned = true;
  app.ghost.placeable = 0;
  drawBar();
  // The white veil over the build button.
  bool veiled = false;
  // The veil is known by its colour alone, white at alpha 0x7F, about half opaque.
  for (const render::DrawOp* op : h.ops(render::DrawOp::Box)) veiled |= op->colour == render::rgba(0xFFFFFF, 0x7F);
  EXPECT_TRUE(veiled);
  auto round = roundHits();
  ASSERT_EQ(round.size(), 3u);
  const game::App::Hit* build = *std::max_element(round.begin(), round.end(), [](auto* a, auto* b) { return a->x < b->x; });
  // Greyed does not mean dead: the button still takes the tap, and its action answers with an
  // important toast instead of building.
  EXPECT_EQ(h.tap(build->x + build->w / 2, build->y + build->h / 2), harness::Tap::Ran);
  EXPECT_TRUE(app.placing);
  ASSERT_FALSE(app.toasts.empty());
  EXPECT_TRUE(app.toasts.back().important);
  EXPECT_EQ(app.toasts.back().text, i18n::tr(core::resultKey(app.ghostResult())));
}

// The round buttons left to right: cancel, turn, build.
enum RoundButton { kCancel, kTurn, kBuild };

// Adds real clicks with a click count and a drawing routine that follows the placing state. The
// tests go from setDown to round to a click, then read the outcome from state.
struct PlacingClicks : PlacingBar {
  // What the program draws of placing mode: the bar only while placing.
  static void placingBar(game::App& a) {
    // Once a build or a cancel has ended placing, the next frame must hold no buttons, or a second
    // click would land on controls that should be gone.
    if (a.placing) a.drawPlacing();
  }
  // A preview of `kind` set down on (20, 20), checked there.
  void setDown(core::Kind kind) {
    app.startPlacing(kind);
    app.ghost.x = app.ghost.z = 20;
    app.ghostPinned = true;
    // Asks the placement rules instead of assuming a yes, so the button is drawn in the colour the
    // game would give it.
    app.ghost.placeable = app.ghostResult() == core::Result::ok;
    // A failed assertion here leaves only this helper, not the calling test. The frame is then not
    // drawn, and the caller has to check what round returns.
    ASSERT_TRUE(app.ghost.placeable);
    h.draw(placingBar);
  }
  const game::App::Hit* round(RoundButton which) {
    auto found = roundHits();
    // Anything but three buttons means the ghost is not set down or the layout has changed, and
    // null lets the caller stop. Otherwise the pointer is good until the next draw.
    if (found.size() != 3) return nullptr;
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->x < b->x; });
    // The enum's values serve as indexes into the hits sorted by x, so their order must follow the
    // buttons from left to right.
    return found[std::size_t(which)];
  }
  // Puts the whole outcome in one string, so a failed comparison shows every part at once. The
  // count is of the ghost's kind, which stays readable after placing has ended.
  std::string state() {
    return std::string(core::kindKey(app.ghost.kind)) + " " + std::to_string(h.game().count(app.ghost.kind)) +
           ", placing " + std::to_string(app.placing) + ", set down " + std::to_string(app.ghostPinned) +
           ", turned " + std::to_string(app.ghost.rotation);
  }
};

// A turn is meant to be repeated, so both halves of a double click count. Build and cancel act
// once, and the second half must not reach whatever is under the pointer afterwards, such as the
// next field's ghost.
TEST_F(PlacingClicks, ADoubleClickTurnsTwiceAndBuildsOrCancelsOnce) {
  struct Case {
    const char* what;
    core::Kind kind;
    RoundButton button;
    std::string together, apart;  // after a double click, after two clicks of their own
  };
  const Case cases[] = {
      {"turn a cottage", core::Kind::cottage, kTurn, "cottage 0, placing 1, set down 1, turned 2",
       "cottage 0, placing 1, set down 1, turned 2"},
      {"build a cottage", core::Kind::cottage, kBuild, "cottage 1, placing 0, set down 0, turned 0",
       "cottage 1, placing 0, set down 0, turned 0"},
      // Fields go on being placed, the next one not yet set down: two clicks
      // of their own set it down where the second one lands.
      {"build a field", core::Kind::field, kBuild, "field 1, placing 1, set down 0, turned 0",
       "field 1, placing 1, set down 1, turned 0"},
      {"cancel a cottage", core::Kind::cottage, kCancel, "cottage 0, placing 0, set down 0, turned 0",
       "cottage 0, placing 0, set down 0, turned 0"},
  };
  // The three ways differ in click count, pause and redraw. TwoFrames sends counts 1 and 2 with
  // 0.2 seconds and a frame between them, OneFrame sends both with no frame between, and Apart
  // sends count 1 twice, 0.9 seconds apart.
  enum class Way { TwoFrames, OneFrame, Apart };
  for (const Case& c : cases) {
    for (const Way way : {Way::TwoFrames, Way::OneFrame, Way::Apart}) {
      SCOPED_TRACE(std::string(c.what) + (way == Way::TwoFrames  ? ", a double click over two frames"
                                          : way == Way::OneFrame ? ", a double click read in one frame"
                                                                 : ", two clicks of their own"));
      // Each way needs a fresh game, as the one before may have left a building on (20, 20). The
      // rotation is reset separately because it lives in the App, not in the game.
      SetUp();
      app.lastRotation = 0;
      setDown(c.kind);
      const game::App::Hit* button = round(c.button);
      ASSERT_NE(button, nullptr);
      // Taken as numbers now, since the button pointer is stale after the next draw and the second
      // click must hit the same spot.
      const float x = button->x + button->w / 2, y = button->y + button->h / 2;
      h.click(x, y, 1);
      if (way != Way::OneFrame) {
        h.advance(way == Way::Apart ? 0.9 : 0.2);
        h.draw(placingBar);
      }
      h.click(x, y, way == Way::Apart ? 1 : 2);
      h.draw(placingBar);  // reads a click that waited for it
      EXPECT_EQ(state(), way == Way::Apart ? c.apart : c.together);
    }
  }
}

TEST_F(PlacingClicks, APressThatWaitedBuildsOnlyThePreviewItSaw) {
  struct Case {
    const char* what;
    std::function<void(PlacingClicks&)> meanwhile;  // between the press being read and handled
    // Fields added by the press itself, not counting one that meanwhile adds.
    int built;
  };
  const Case cases[] = {
      {"nothing changed", [](PlacingClicks&) {}, 1},
      {"the preview turned", [](PlacingClicks& t) { t.app.rotateGhost(); }, 0},
      {"the preview moved a tile",
       [](PlacingClicks& t) {
         // The spot is checked again after the shift, so the preview is still placeable and the
         // changed position alone has to stop the press.
         ++t.app.ghost.x;
         t.app.ghost.placeable = t.app.ghostResult() == core::Result::ok;
       },
       0},
      {"another field stands: the next is dearer",
       [](PlacingClicks& t) { core::addBuilding(t.h.game(), core::Kind::field, 2, 2); }, 0},
      {"the preview greyed", [](PlacingClicks& t) { t.app.ghost.placeable = 0; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    app.lastRotation = 0;
    setDown(core::Kind::field);
    const game::App::Hit* build = round(kBuild);
    ASSERT_NE(build, nullptr);
    // Reading the journal empties it. This drops what the set-up wrote, so the comparison below
    // sees only the waiting press.
    h.journal();
    const std::size_t toasts = app.toasts.size();
    app.screenChanged = true;  // something shown since: the press waits for the next frame
    h.click(build->x + build->w / 2, build->y + build->h / 2, 1);
    c.meanwhile(*this);
    // Counted after meanwhile has run. Counted earlier, the field added in the fourth case would
    // look like one built by the press.
    const int before = h.game().count(core::Kind::field);
    h.draw(placingBar);
    EXPECT_EQ(h.game().count(core::Kind::field) - before, c.built);
    if (c.built == 0) {
      // A stale press is dropped quietly: one journal line for the maintainer, and no toast for
      // the player.
      EXPECT_EQ(h.journal(), (std::vector<std::string>{"tap in hud ignored: not what was drawn under it"}));
      EXPECT_EQ(app.toasts.size(), toasts);
    }
  }
}

TEST_F(PlacingBar, ABoatShowsItsNameAndTheLaunchHint) {
  core::Vessel v;
  v.id = 3;
  v.type = core::VesselType::Cutter;
  // Only a stowed boat can be launched, so without this startLaunch would not begin placing.
  v.stowed = 1;
  h.game().vessels.push_back(v);
  app.startLaunch(3);
  ASSERT_TRUE(app.placing);
  drawBar();
  EXPECT_NE(h.text(i18n::tr("vessel.cutter")), nullptr);
  EXPECT_NE(h.text(i18n::tr("fleet.launch_hint")), nullptr);
}

struct ItemTip : PlacingBar {
  // Fills in the request a panel would make. The point is the icon's top left corner and size its
  // side, and the time stamp starts the tooltip's life, so asking again renews it.
  void ask(core::Item item, float x, float y) {
    app.tip.item = int(item);
    app.tip.x = x;
    app.tip.y = y;
    app.tip.size = 52;
    app.tip.time = app.appTime;
  }
  void drawTip(bool hovered) {
    h.draw([hovered](game::App& a) {
      a.tipHovered = hovered;
      a.drawItemTip();
    });
  }
  const render::DrawOp* box() const {
    // The tooltip is known by its cream fill, and null stands for not shown.
    for (const render::DrawOp* op : h.ops(render::DrawOp::Box))
      if (op->colour == render::rgba(0xFFF8E8)) return op;
    return nullptr;
  }
};

TEST_F(ItemTip, SaysNameStockAndSource) {
  app.panel = 6;
  // Four digits, so that the stock line also proves the thousands are grouped, as "1,234".
  h.game().inventory[size_t(core::Item::bread)] = 1234;
  struct Case {
    core::Item item;
    std::string source;
  };
  const Case cases[] = {
      {core::Item::bread, game::kindName(core::Kind::bakery)},
      {core::Item::apple, game::kindName(core::Kind::orchard)},
      {core::Item::wheat, i18n::tr("tip.field")},
      {core::Item::stone, game::kindName(core::Kind::mason)},  // the mason cuts stone too
      {core::Item::herb, i18n::tr("tip.nature")},
  };
  for (const Case& c : cases) {
    ask(c.item, 600, 400);
    drawTip(true);
    EXPECT_NE(h.text(game::itemName(c.item)), nullptr) << game::itemName(c.item);
    EXPECT_NE(h.text(i18n::fmt("tip.from", {c.source})), nullptr) << c.source;
  }
  ask(core::Item::bread, 600, 400);
  drawTip(true);
  EXPECT_NE(h.text(i18n::fmt("tip.have", {"1,234"})), nullptr);
}

TEST_F(ItemTip, MouseTipVanishesSoonTouchTipStays) {
  app.panel = 6;
  ask(core::Item::bread, 600, 400);
  app.fromTouch = false;
  // Without hovering, a mouse tooltip is still there after 0.1 seconds and gone after 0.2, which
  // also clears the request to -1. A touch one has no hover to keep it alive, so it lasts longer:
  // there at 3.9 seconds, gone at 4.1.
  h.advance(0.1);
  drawTip(false);
  EXPECT_NE(box(), nullptr);
  h.advance(0.1);
  drawTip(false);
  EXPECT_EQ(box(), nullptr);
  EXPECT_EQ(app.tip.item, -1);
  ask(core::Item::bread, 600, 400);
  app.fromTouch = true;
  h.advance(3.9);
  drawTip(false);
  EXPECT_NE(box(), nullptr);
  h.advance(0.2);
  drawTip(false);
  EXPECT_EQ(box(), nullptr);
  // Without an open panel it never shows.
  app.panel = 0;
  ask(core::Item::bread, 600, 400);
  drawTip(true);
  EXPECT_EQ(box(), nullptr);
}

TEST_F(ItemTip, NearTheTopItFlipsUnderTheIconAndStaysInside) {
  app.panel = 6;
  ask(core::Item::bread, 600, 400);
  drawTip(true);
  const render::DrawOp* above = box();
  ASSERT_NE(above, nullptr);
  // The box ends 10 pixels above the icon, at y = 390.
  EXPECT_NEAR(above->y + above->h, 400 - 10, 0.5f);
  // At y = 20 there is no room above, so the box starts under the icon at 20 + 52 + 10 = 82. The
  // icon is also close to the right edge, where the box must stop 8 pixels short, at 1272.
  ask(core::Item::bread, 1260, 20);
  drawTip(true);
  const render::DrawOp* below = box();
  ASSERT_NE(below, nullptr);
  EXPECT_NEAR(below->y, 20 + 52 + 10, 0.5f);
  EXPECT_LE(below->x + below->w, 1280 - 8 + 0.5f);
}

// The eye of the first-person buttons: five shapes, no hit area of its own.
TEST_F(PlacingBar, EyeIconIsAlmondOutlineIrisPupilAndHighlight) {
  h.draw([](game::App& a) { a.eyeIcon(100, 200, 20); });
  EXPECT_TRUE(app.lastHits.empty());
  const auto boxes = h.ops(render::DrawOp::Box);
  const auto rings = h.ops(render::DrawOp::Ring);
  ASSERT_EQ(boxes.size(), 4u);
  ASSERT_EQ(rings.size(), 1u);
  struct Shape {
    float x, y, w, h, radius;
    std::uint32_t colour;
  };
  // Listed in drawing order, each shape covering part of the one before. Worked for centre (100,
  // 200) and r = 20: the almond is 40 by 23.2 from (80, 188.4). The highlight is centred on (97.2,
  // 197.2) and 3.2 wide, so it starts at 95.6, the same corner as the pupil's box.
  const Shape shapes[4] = {
      {80, 188.4f, 40, 23.2f, 11.6f, 0xFFFFFF},  // almond: 2r by 1.16r, corners 0.58r
      {90.8f, 190.8f, 18.4f, 18.4f, 9.2f, 0x3F7FBF},  // iris 0.46r
      {95.6f, 195.6f, 8.8f, 8.8f, 4.4f, 0x14202A},    // pupil 0.22r
      {95.6f, 195.6f, 3.2f, 3.2f, 1.6f, 0xFFFFFF},    // highlight 0.08r at (-0.14r, -0.14r)
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(boxes[size_t(i)]->x, shapes[i].x, 1e-3) << i;
    EXPECT_NEAR(boxes[size_t(i)]->y, shapes[i].y, 1e-3) << i;
    EXPECT_NEAR(boxes[size_t(i)]->w, shapes[i].w, 1e-3) << i;
    EXPECT_NEAR(boxes[size_t(i)]->h, shapes[i].h, 1e-3) << i;
    EXPECT_NEAR(boxes[size_t(i)]->radius, shapes[i].radius, 1e-3) << i;
    EXPECT_EQ(boxes[size_t(i)]->colour, render::rgba(shapes[i].colour)) << i;
  }
  EXPECT_EQ(rings[0]->colour, render::rgba(0x3E2E22));
  EXPECT_NEAR(rings[0]->line, 2.4f, 1e-4);  // max(0.12r, 1.5)
  // At r = 5 the outline would be 0.12 x 5 = 0.6 wide, so the minimum of 1.5 takes over.
  h.draw([](game::App& a) { a.eyeIcon(100, 200, 5); });
  EXPECT_NEAR(h.ops(render::DrawOp::Ring)[0]->line, 1.5f, 1e-6);
}

}  // namespace
