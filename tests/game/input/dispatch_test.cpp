// The input dispatch fed with synthetic SDL events: what a release means
// (a tap on the topmost hit, a tap on the island, or nothing), drags that pan
// or scroll, the keys of each screen, the wheel, pinches and the rename editor.
#include <cmath>
#include <string>

#include "core/island/builders.h"
#include "tests/game/input/input_fixture.h"

namespace {

using inputtest::InputTest;

TEST_F(InputTest, TapGoesToTheTopmostHitUnderThePointer) {
  int tapped = 0;
  addHit(100, 100, 200, 100, [&] { tapped = 1; });
  addHit(150, 120, 50, 50, [&] { tapped = 2; });          // drawn over the first
  addHit(400, 100, 100, 100, nullptr);                     // a blocker
  tapAt(160, 130);
  EXPECT_EQ(tapped, 2);
  tapAt(120, 180);
  EXPECT_EQ(tapped, 1);
  tapped = 0;
  tapAt(300, 150);  // the right edge is outside: x < x + w
  EXPECT_EQ(tapped, 0);
  app.panel = 4;
  tapAt(450, 150);  // the blocker swallows it: the panel stays
  EXPECT_EQ(app.panel, 4);
  tapAt(700, 600);  // nothing there: the panel closes
  EXPECT_EQ(app.panel, 0);
}

TEST_F(InputTest, AHandlerThatClearsTheListIsSafe) {
  int tapped = 0;
  addHit(0, 0, 100, 100, [&] {
    app.lastHits.clear();
    ++tapped;
  });
  tapAt(50, 50);
  EXPECT_EQ(tapped, 1);
}

TEST_F(InputTest, DragThresholdIsEightScaledPixels) {
  struct Case {
    float scale, move;
    bool tap;
  };
  const Case cases[] = {{1, 8, true}, {1, 9, false}, {2, 16, true}, {2, 17, false}, {0.55f, 5, false}};
  for (const Case& c : cases) {
    app.uiScale = c.scale;
    int tapped = 0;
    app.lastHits.clear();
    addHit(0, 0, 1280, 720, [&] { ++tapped; });
    moveTo(500, 300);
    press(500, 300);
    moveTo(500 + c.move, 300);
    release(500 + c.move, 300);
    EXPECT_EQ(tapped, c.tap ? 1 : 0) << "scale " << c.scale << " move " << c.move;
    EXPECT_EQ(app.dragging, false);
  }
}

TEST_F(InputTest, DragOnTheIslandPansAndEndsFollowing) {
  app.followUntil = app.appTime + 10;
  app.appTime = 5;
  const float before = app.camera.tx + app.camera.tz;
  const float beforeX = app.camera.tx, beforeZ = app.camera.tz;
  // The ground point under the press stays under the pointer.
  float gx0 = 0, gz0 = 0, gx1 = 0, gz1 = 0;
  ASSERT_TRUE(app.camera.screenToGround(600, 300, &gx0, &gz0));
  moveTo(600, 300);
  press(600, 300);
  moveTo(640, 330);
  moveTo(680, 360);
  release(680, 360);
  EXPECT_NE(app.camera.tx + app.camera.tz, before);
  ASSERT_TRUE(app.camera.screenToGround(680, 360, &gx1, &gz1));
  // Only the first 8 px go unpanned (the threshold), so the ground follows within a few tenths.
  EXPECT_NEAR(gx1, gx0, 0.4f);
  EXPECT_NEAR(gz1, gz0, 0.4f);
  EXPECT_NE(app.camera.tx, beforeX);
  EXPECT_NE(app.camera.tz, beforeZ);
  EXPECT_LE(app.followUntil, app.appTime);
}

TEST_F(InputTest, DragOverAPanelScrollsIt) {
  app.panel = 6;
  app.panelScrollMax = 100;
  app.panelScroll = 50;
  const float tx = app.camera.tx;
  press(600, 400);
  moveTo(600, 380);  // 20 up: past the threshold, scrolls by the last step only
  moveTo(600, 300);  // 80 more up: scroll grows
  release(600, 300);
  EXPECT_EQ(app.camera.tx, tx);
  EXPECT_FLOAT_EQ(app.panelScroll, 100);  // clamped at the maximum
  press(600, 300);
  moveTo(600, 320);
  moveTo(600, 1000);
  release(600, 1000);
  EXPECT_FLOAT_EQ(app.panelScroll, 0);
}

TEST_F(InputTest, HeldButtonRepeatsCancelItsTap) {
  int tapped = 0;
  addHit(0, 0, 200, 200, [&] { ++tapped; }, true);
  moveTo(50, 50);
  press(50, 50);
  app.repeatCount = 2;  // the frame repeated the button twice
  release(50, 50);
  EXPECT_EQ(tapped, 0);
  EXPECT_EQ(app.repeatCount, 0);
  tapAt(50, 50);
  EXPECT_EQ(tapped, 1);
}

// The press notes which repeating button it began on, for the frame's repeat
// to hold on to; a press anywhere else holds none.
TEST_F(InputTest, APressNotesTheRepeatingButtonItBeganOn) {
  addHit(0, 0, 200, 200, [] {}, true);
  app.lastHits.back().holdId = game::holdId(1, 3);
  addHit(300, 0, 200, 200, [] {});  // no repeat flag
  addHit(600, 0, 200, 200, nullptr);  // a disabled button
  app.lastHits.back().repeat = true;
  const struct {
    float x;
    std::uint32_t held;
  } cases[] = {{50, game::holdId(1, 3)}, {350, game::kNotHeld}, {650, game::kNotHeld}, {900, game::kNotHeld}};
  for (const auto& c : cases) {
    moveTo(c.x, 50);
    press(c.x, 50);
    EXPECT_EQ(app.heldId, c.held) << c.x;
    EXPECT_DOUBLE_EQ(app.repeatNext, app.appTime + 0.45) << "the first repeat is armed all the same";
    release(c.x, 50);
  }
}

TEST_F(InputTest, EscapeOnTheGameScreenUndoesOneThingAtATime) {
  app.selectedVillager = app.scene.selectedVillager = 3;
  app.panel = 6;
  key(SDLK_ESCAPE);
  EXPECT_EQ(app.selectedVillager, 0);
  EXPECT_EQ(app.scene.selectedVillager, 0);
  EXPECT_EQ(app.panel, 6);
  key(SDLK_ESCAPE);
  EXPECT_EQ(app.panel, 0);

  // The wheel returns to the rewards panel unless it spins.
  app.panel = 18;
  app.wheelSpinStart = -1;
  key(SDLK_AC_BACK);
  EXPECT_EQ(app.panel, 17);
  app.panel = 18;
  app.wheelSpinStart = 3;
  key(SDLK_ESCAPE);
  EXPECT_EQ(app.panel, 0);
}

TEST_F(InputTest, TitleEscapeClosesThePanelThenQuits) {
  app.screen = game::kTitle;
  app.panel = 9;
  key(SDLK_ESCAPE);
  EXPECT_EQ(app.panel, 0);
  EXPECT_FALSE(app.quitRequested);
  key(SDLK_ESCAPE);
  EXPECT_TRUE(app.quitRequested);
}

TEST_F(InputTest, GameScreenKeys) {
  app.camera.zoomGoal = 10;
  key(SDLK_EQUALS);
  EXPECT_FLOAT_EQ(app.camera.zoomGoal, 8.5f);
  key(SDLK_KP_MINUS);
  EXPECT_FLOAT_EQ(app.camera.zoomGoal, 10);
  key(SDLK_a);
  key(SDLK_DOWN);
  EXPECT_TRUE(app.heldKeys[1]);
  EXPECT_TRUE(app.heldKeys[6]);
  key(SDLK_a, false);
  EXPECT_FALSE(app.heldKeys[1]);
  EXPECT_TRUE(app.heldKeys[6]);
  const int quarter = app.camera.quarter;
  key(SDLK_e);
  EXPECT_NE(app.camera.quarter, quarter);
  key(SDLK_q);
  EXPECT_EQ(app.camera.quarter, quarter);
  key(SDLK_b);
  EXPECT_EQ(app.panel, 1);
  key(SDLK_o);
  EXPECT_EQ(app.panel, 4);
  key(SDLK_o);
  EXPECT_EQ(app.panel, 0);
  key(SDLK_RETURN);
  key(SDLK_SPACE);
  EXPECT_EQ(app.panel, 0);
}

TEST_F(InputTest, WheelZoomsTheIslandAndScrollsPanels) {
  app.camera.zoomGoal = 10;
  wheel(1.5f, 1);
  EXPECT_FLOAT_EQ(app.camera.zoomGoal, 8.8f);
  wheel(0, 0);  // sideways only: zooms out
  EXPECT_NEAR(app.camera.zoomGoal, 8.8f * 1.1363636f, 1e-5);
  app.panel = 6;
  app.panelScrollMax = 500;
  app.panelScroll = 200;
  wheel(0, -2);  // precise 0: the whole steps count
  EXPECT_FLOAT_EQ(app.panelScroll, 320);
  wheel(10, 0);
  EXPECT_FLOAT_EQ(app.panelScroll, 0);
}

TEST_F(InputTest, PinchZoomsAndBlocksTapsUntilEveryFingerIsUp) {
  const std::int64_t ids[2] = {11, 12};
  float x[2] = {0.4f, 0.6f}, y[2] = {0.5f, 0.5f};
  app.camera.zoomGoal = 10;
  app.touchStep(2, true, ids, x, y);  // 256 px apart
  EXPECT_TRUE(app.pinching);
  EXPECT_NE(journal().find("pinch start 256"), std::string::npos);
  x[0] = 0.3f, x[1] = 0.7f;  // twice as far: half the distance target
  app.touchStep(2, true, ids, x, y);
  EXPECT_NEAR(app.camera.zoomGoal, 5, 1e-3);
  EXPECT_NEAR(app.camera.zoom, 5, 1e-3);

  int tapped = 0;
  addHit(0, 0, 1280, 720, [&] { ++tapped; });
  press(640, 360);
  app.touchStep(1, false, ids, x, y);  // one finger lifted: still pinching
  release(640, 360);
  EXPECT_EQ(tapped, 0);
  EXPECT_TRUE(app.pinching);
  press(640, 360);
  app.touchStep(0, false, ids, x, y);  // still pressed: the pinch waits for the release
  EXPECT_TRUE(app.pinching);
  release(640, 360);
  EXPECT_EQ(tapped, 0);
  EXPECT_FALSE(app.pinching);
  tapAt(640, 360);
  EXPECT_EQ(tapped, 1);
}

TEST_F(InputTest, TouchMouseEventsMarkTouchInput) {
  moveTo(10, 10, SDL_TOUCH_MOUSEID);
  EXPECT_TRUE(app.fromTouch);
  moveTo(10, 10, 0);
  EXPECT_FALSE(app.fromTouch);
}

TEST_F(InputTest, RenameEditorCountsCodePoints) {
  core::Villager* v = core::addVillager(g, core::Job::none);
  ASSERT_NE(v, nullptr);
  const int id = v->id;
  app.personVillager = id;
  app.startRename();
  ASSERT_TRUE(app.renaming);
  EXPECT_EQ(app.renameText, g.villager(id)->name);
  app.renameText.clear();
  text("\xC3\xA9t\xC3\xA9");  // "été": 3 code points, 5 bytes
  EXPECT_EQ(app.renameText, "\xC3\xA9t\xC3\xA9");
  text("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE5\x90\x8D\xE5\x89\x8D");  // 6 more: 9
  text("abcdefg");                                   // 16
  EXPECT_EQ(app.renameText.size(), 5u + 18u + 7u);
  text("h");                                         // a 17th is dropped
  EXPECT_EQ(app.renameText.size(), 30u);
  key(SDLK_BACKSPACE);
  key(SDLK_BACKSPACE);
  key(SDLK_BACKSPACE);
  key(SDLK_BACKSPACE);
  key(SDLK_BACKSPACE);
  key(SDLK_BACKSPACE);
  key(SDLK_BACKSPACE);  // the seven Latin letters are gone
  key(SDLK_BACKSPACE);  // and one whole three-byte character
  EXPECT_EQ(app.renameText.size(), 5u + 15u);
  // While the editor is open the game's keys do nothing.
  key(SDLK_b);
  EXPECT_EQ(app.panel, 0);
  key(SDLK_RETURN);
  EXPECT_FALSE(app.renaming);
  EXPECT_EQ(g.villager(id)->name, app.renameText);
  EXPECT_NE(log().find("action: rename villager " + std::to_string(id) + " -> msg.ok"), std::string::npos);
  EXPECT_TRUE(app.saveSoon);
}

TEST_F(InputTest, RenameSurvivesBrokenUtf8) {
  core::Villager* v = core::addVillager(g, core::Job::none);
  const int id = v->id;
  const std::string before = v->name;
  app.personVillager = id;
  app.startRename();
  app.renameText.clear();
  // Stray continuation bytes, a cut lead byte and an overlong form.
  text("\x80\x80\xBF");
  EXPECT_EQ(app.renameText, "\x80\x80\xBF");  // no code point counted
  text("\xE6\x97");
  text("\xC0\xAF");
  for (int i = 0; i < 10; ++i) key(SDLK_BACKSPACE);
  EXPECT_EQ(app.renameText, "");
  key(SDLK_BACKSPACE);  // empty: nothing happens
  text("\xFF\xFEzz\xE2\x82");
  EXPECT_EQ(app.renameText, "\xFF\xFEzz\xE2\x82");  // 4 counted: 0xFF, 0xFE, z, z and the cut lead
  key(SDLK_KP_ENTER);
  // The game refuses a broken name whole; the villager keeps the old one.
  EXPECT_EQ(g.villager(id)->name, before);
  EXPECT_EQ(lastToast(), i18n::tr("msg.invalid"));
  // Backspace takes the cut character (lead 0xE2 and its one follower) at once.
  app.startRename();
  app.renameText = "zz\xE2\x82";
  key(SDLK_BACKSPACE);
  EXPECT_EQ(app.renameText, "zz");
  key(SDLK_RETURN);
  EXPECT_EQ(g.villager(id)->name, "zz");
}

TEST_F(InputTest, RenameEscapeKeepsTheName) {
  core::Villager* v = core::addVillager(g, core::Job::none);
  const int id = v->id;
  const std::string before = v->name;
  app.personVillager = id;
  app.startRename();
  text("x");
  key(SDLK_ESCAPE);
  EXPECT_FALSE(app.renaming);
  EXPECT_EQ(g.villager(id)->name, before);
  // An empty name is refused by the game and reported.
  app.startRename();
  app.renameText.clear();
  key(SDLK_RETURN);
  EXPECT_EQ(g.villager(id)->name, before);
  EXPECT_EQ(lastToast(), i18n::tr("msg.invalid"));
}

TEST_F(InputTest, SplashAndTitleTaps) {
  app.screen = game::kSplash;
  app.screenSince = 0;
  app.appTime = 0.2;
  tapAt(10, 10);  // too early
  EXPECT_EQ(app.screen, game::kSplash);
  app.screen = game::kTitle;
  app.panel = 13;
  tapAt(10, 10);  // nothing hit on the title: the panel closes
  EXPECT_EQ(app.panel, 0);
}

TEST_F(InputTest, LevelUpPanelStaysOnAMissedTap) {
  app.panel = 15;
  tapAt(10, 10);
  EXPECT_EQ(app.panel, 15);
}

TEST_F(InputTest, RightButtonCancelsPlacingElseClosesThePanel) {
  app.placing = true;
  app.ghost.active = 1;
  app.panel = 0;
  button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);
  EXPECT_FALSE(app.placing);
  EXPECT_EQ(app.ghost.active, 0);
  app.panel = 7;
  button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);
  EXPECT_EQ(app.panel, 0);
}

}  // namespace
