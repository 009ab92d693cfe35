// Hit areas and clips through the panel harness: which area a tap reaches,
// how clips cut what scrolled bodies register, blockers, hover, the frame
// delay between drawing and tapping, hold-to-repeat and two-tap buttons.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "tests/game/harness/panel_harness.h"

namespace {

using harness::Tap;

TEST(HitAreas, TheLaterOfTwoOverlappingAreasTakesTheOverlap) {
  harness::Panel h;
  std::string got;
  h.draw([&](game::App& app) {
    app.addHit(0, 0, 100, 100, [&] { got += "under "; });
    app.addHit(50, 50, 100, 100, [&] { got += "over "; });
  });
  EXPECT_EQ(h.tap(75, 75), Tap::Ran);
  EXPECT_EQ(h.tap(25, 25), Tap::Ran);
  EXPECT_EQ(h.tap(140, 140), Tap::Ran);
  EXPECT_EQ(h.tap(160, 160), Tap::Missed) << "outside every area the tap reaches the island";
  EXPECT_EQ(got, "over under over ");
  EXPECT_EQ(h.sounds, (std::vector<int>{0, 0, 0})) << "one click sound per tap that runs";
}

TEST(HitAreas, ABlockerSwallowsTapsWithoutASound) {
  harness::Panel h;
  int ran = 0;
  h.draw([&](game::App& app) {
    app.addHit(0, 0, 100, 100, [&] { ++ran; });
    app.block(0, 0, 60, 100);                        // a panel drawn over the button
    app.addHit(20, 20, 10, 10, game::Handler());      // an empty handler is a blocker at input
    app.addHit(40, 20, 10, 10, std::function<void()>());  // so is an empty std::function
  });
  EXPECT_EQ(h.tap(30, 50), Tap::Blocked);
  EXPECT_EQ(h.tap(25, 25), Tap::Blocked);
  EXPECT_EQ(h.tap(45, 25), Tap::Blocked);
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(h.sounds.empty());
  EXPECT_EQ(h.tap(80, 50), Tap::Ran) << "beside the blocker the button still works";
  EXPECT_EQ(ran, 1);
  ASSERT_EQ(h.app().lastHits.size(), 4u);
  EXPECT_TRUE(h.app().lastHits[1].blocker);
  EXPECT_FALSE(h.app().lastHits[0].blocker);
}

TEST(HitAreas, EdgesLeftAndTopInsideRightAndBottomOutside) {
  harness::Panel h;
  h.draw([&](game::App& app) {
    app.addHit(10, 20, 30, 40, [] {});
    app.addHit(200, 200, 0, 50, [] {});  // no clip: registered, but nothing is ever inside it
  });
  struct Case {
    float x, y;
    Tap tap;
  } cases[] = {{10, 20, Tap::Ran}, {39.99f, 59.99f, Tap::Ran}, {40, 30, Tap::Missed},
               {20, 60, Tap::Missed}, {9.99f, 30, Tap::Missed}, {200, 210, Tap::Missed}};
  for (const Case& c : cases) EXPECT_EQ(h.tap(c.x, c.y), c.tap) << c.x << ", " << c.y;
  EXPECT_EQ(h.app().lastHits.size(), 2u);
}

TEST(HitAreas, ClipsCutScrolledRowsAndNestedClipsStayInsideTheirParent) {
  harness::Panel h;
  h.draw([&](game::App& app) {
    app.clipPush(100, 100, 200, 100);  // a panel body's visible window
    const float scroll = 30;
    for (int row = 0; row < 5; ++row) app.addHit(100, 100 + 40 * row - scroll - 40, 200, 40, [] {});
    app.addHit(100, 60, 200, 40, [] {});    // touches the window along its top edge only
    app.clipPush(250, 150, 200, 200);        // a child clip poking out to the right and below
    app.addHit(260, 160, 300, 300, [] {});
    EXPECT_EQ(app.clipStack.size(), 2u);
    EXPECT_EQ(app.ui.clips.size(), 2u) << "in step with the UI's scissor stack";
    app.clipPop();
    app.clipPop();
    app.clipPop();  // an extra pop empties nothing more
    EXPECT_TRUE(app.clipStack.empty());
    EXPECT_TRUE(app.ui.clips.empty());
  });
  const auto& hits = h.app().lastHits;
  // Rows at y = 30, 70, 110, 150, 190 (40 high) in the window 100..200: the
  // first lies wholly above it, the second shows 10, the last 10.
  ASSERT_EQ(hits.size(), 5u);
  struct Row {
    float y, h;
  } rows[] = {{100, 10}, {110, 40}, {150, 40}, {190, 10}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(hits[i].y, rows[i].y) << i;
    EXPECT_FLOAT_EQ(hits[i].h, rows[i].h) << i;
    EXPECT_FLOAT_EQ(hits[i].x, 100);
    EXPECT_FLOAT_EQ(hits[i].w, 200);
  }
  // The child clip is (250, 150) to the parent's right and bottom edges (300, 200).
  EXPECT_FLOAT_EQ(hits[4].x, 260);
  EXPECT_FLOAT_EQ(hits[4].y, 160);
  EXPECT_FLOAT_EQ(hits[4].w, 40);
  EXPECT_FLOAT_EQ(hits[4].h, 40);
  EXPECT_EQ(h.tap(350, 180), Tap::Missed) << "nothing outside the parent window takes taps";
  // The recording shows the UI was asked for the cut child rectangle.
  auto clips = h.ops(render::DrawOp::PushClip);
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_FLOAT_EQ(clips[1]->x, 250);
  EXPECT_FLOAT_EQ(clips[1]->w, 50);
  EXPECT_FLOAT_EQ(clips[1]->h, 50);
}

TEST(HitAreas, ClipHitReportsEmptyAndLeavesTheRectangle) {
  harness::Panel h;
  game::App& app = h.app();
  float x = 5, y = 5, w = 10, h2 = 10;
  EXPECT_TRUE(app.clipHit(&x, &y, &w, &h2)) << "no clip: unchanged";
  EXPECT_FLOAT_EQ(w, 10);
  app.clipPush(20, 0, 50, 50);
  EXPECT_FALSE(app.clipHit(&x, &y, &w, &h2)) << "ends where the clip starts";
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_FLOAT_EQ(w, 10);
  app.clipPush(100, 100, 10, 10);  // wholly outside its parent: an empty clip
  EXPECT_FLOAT_EQ(app.clipStack.back().w, 0);
  float ax = 0, ay = 0, aw = 500, ah = 500;
  EXPECT_FALSE(app.clipHit(&ax, &ay, &aw, &ah)) << "an empty clip lets nothing through";
  app.clipPop();
  app.clipPop();
  app.ui.end();
}

TEST(HitAreas, HoverFollowsThePointerButNeverATouch) {
  harness::Panel h;
  game::App& app = h.app();
  h.point(10, 10);
  EXPECT_TRUE(app.hover(10, 10, 5, 5));
  EXPECT_FALSE(app.hover(0, 0, 10, 10)) << "right and bottom edges are outside";
  app.clipPush(100, 100, 10, 10);
  EXPECT_TRUE(app.hover(0, 0, 20, 20)) << "hover ignores clips";
  app.clipPop();
  app.ui.end();
  h.point(10, 10, true);
  EXPECT_FALSE(app.hover(0, 0, 20, 20));
  h.point(10, 10, false);
  EXPECT_TRUE(app.hover(0, 0, 20, 20));
}

TEST(HitAreas, ATapLandsOnTheListOfThePreviousFrame) {
  harness::Panel h;
  int first = 0, second = 0;
  h.draw([&](game::App& app) { app.addHit(0, 0, 50, 50, [&] { ++first; }); });
  h.app().clearHits();
  h.app().addHit(0, 0, 50, 50, [&] { ++second; });  // being drawn: not tappable yet
  EXPECT_EQ(h.tap(10, 10), Tap::Ran);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  h.app().swapHits();
  EXPECT_EQ(h.tap(10, 10), Tap::Ran);
  EXPECT_EQ(second, 1);
}

TEST(HitAreas, AHandlerMayEmptyTheListsItCameFrom) {
  harness::Panel h;
  std::vector<int> seen;
  h.draw([&](game::App& app) {
    for (int i = 0; i < 3; ++i)
      app.addHit(0, 0, 50, 50, [&app, &seen, i] {
        app.clearHits();
        app.lastHits.clear();
        seen.push_back(i);
      });
  });
  EXPECT_EQ(h.tap(10, 10), Tap::Ran);
  EXPECT_EQ(seen, (std::vector<int>{2}));
}

// A pass that drew nothing (a hidden window's) leaves nothing to tap: a
// click read before the next drawn frame runs no button, closes no panel and
// reaches no island, a held button stops repeating, and the next drawn frame
// is tapped as usual. Driven through the App's own input dispatch.
TEST(HitAreas, AHiddenPassForgetsTheLastHitsUntilTheNextDrawnFrame) {
  harness::Panel h;
  game::App& app = h.app();
  app.screen = game::kGame;
  app.panel = 6;  // a click on nothing would close it
  int sold = 0, stepped = 0;
  const auto drawing = [&](game::App& a) {
    a.button(100, 100, 200, 50, "Sell", [&] { ++sold; });
    const std::size_t before = a.hits.size();
    a.addHit(400, 100, 50, 50, [&] { ++stepped; });
    a.repeatLast(before, game::holdId(1, 1));
  };
  const auto mouse = [&](Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = int(x);
    e.button.y = int(y);
    app.event(e);
  };
  const auto click = [&](float x, float y) {
    mouse(SDL_MOUSEBUTTONDOWN, x, y);
    mouse(SDL_MOUSEBUTTONUP, x, y);
  };
  struct Case {
    const char* what;
    float x, y;
  } const cases[] = {{"on the button", 200, 125}, {"on the stepper", 425, 125}, {"on nothing", 700, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.draw(drawing);
    h.hiddenPass();
    EXPECT_TRUE(app.lastHits.empty());
    EXPECT_TRUE(app.lastButtonTaps.taps.empty());
    EXPECT_TRUE(app.lastButtonTaps.labels.empty());
    h.sounds.clear();
    click(c.x, c.y);
    EXPECT_EQ(sold + stepped, 0);
    EXPECT_EQ(app.panel, 6);
    EXPECT_TRUE(h.sounds.empty()) << "not even the click";
  }
  // A stepper held while the window hides repeats no more, and its release taps nothing.
  h.draw(drawing);
  mouse(SDL_MOUSEBUTTONDOWN, 425, 125);
  h.advance(0.5);
  app.repeatHeld();
  EXPECT_EQ(stepped, 1);
  h.hiddenPass();
  h.draw(drawing);
  for (int i = 0; i < 20; ++i) {
    h.advance(0.1);
    app.repeatHeld();
  }
  mouse(SDL_MOUSEBUTTONUP, 425, 125);
  EXPECT_EQ(stepped, 1);
  // Drawn again: the taps work.
  h.draw(drawing);
  click(200, 125);
  h.draw(drawing);
  click(425, 125);
  EXPECT_EQ(sold, 1);
  EXPECT_EQ(stepped, 2);
}

TEST(HoldToRepeat, RepeatsAtShrinkingIntervalsWhileTheFingerStays) {
  harness::Panel h;
  std::vector<double> at;
  h.draw([&](game::App& app) {
    app.addHit(0, 0, 40, 40, [&] { at.push_back(app.appTime); });
    app.hits.back().repeat = true;
    app.addHit(100, 0, 40, 40, [&] { at.push_back(-1); });  // no repeat flag
  });
  h.hold(20, 20, 1.2, 0.001);
  ASSERT_GE(at.size(), 4u);
  // Armed 0.45 s after the press, then 0.32 x 0.85^n: 0.272, 0.2312, 0.19652 ...
  EXPECT_NEAR(at[0], 0.45, 0.002);
  EXPECT_NEAR(at[1] - at[0], 0.272, 0.002);
  EXPECT_NEAR(at[2] - at[1], 0.2312, 0.002);
  EXPECT_NEAR(at[3] - at[2], 0.19652, 0.002);
  EXPECT_EQ(h.journal(), (std::vector<std::string>{"hold repeat start"}));
  // The shortest interval is 0.05 s: from the twelfth repeat on 0.32 x 0.85^n is below it.
  at.clear();
  h.hold(20, 20, 6, 0.001);
  ASSERT_GE(at.size(), 20u);
  EXPECT_NEAR(at[19] - at[18], 0.05, 0.002);
  // A hit without the flag never repeats.
  at.clear();
  h.hold(120, 20, 2);
  EXPECT_TRUE(at.empty());
}

// A list that moves a row under a held finger: the frame draws button `shown`
// at the spot, and the hold must stay with the one the press began on.
TEST(HoldToRepeat, RepeatsOnlyTheButtonThePressBeganOn) {
  const std::uint32_t potato = game::holdId(1, 3), sugarcane = game::holdId(1, 4);
  const struct Case {
    const char* what;
    bool pressOnRepeat;         // the spot is a repeating button when the press begins
    std::uint32_t afterFirst;   // the button the frames show there after the first run
    int wantPotato, wantOther;  // runs in 2 s of holding
  } cases[] = {
      {"the same button stays under the finger", true, potato, 11, 0},  // at 0.45 s, 0.72 s, ... 1.98 s
      {"another good's button slides in", true, sugarcane, 1, 0},
      {"pressed on a plain area, a repeating button slides in", false, potato, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness::Panel h;
    int potatoRuns = 0, otherRuns = 0;
    std::uint32_t shown = potato;
    const auto drawing = [&](game::App& app) {
      const std::size_t before = app.hits.size();
      app.addHit(0, 0, 200, 60, [&, id = shown] { (id == potato ? potatoRuns : otherRuns) += 1; });
      app.repeatLast(before, shown);
      if (potatoRuns > 0) shown = c.afterFirst;  // the row moved after the first purchase
    };
    if (c.pressOnRepeat)
      h.draw(drawing);
    else
      h.draw([](game::App& app) { app.addHit(0, 0, 200, 60, [] {}); });
    h.holdDrawing(100, 30, 2.0, drawing);
    EXPECT_EQ(potatoRuns, c.wantPotato);
    EXPECT_EQ(otherRuns, c.wantOther);
  }
}

TEST(HoldToRepeat, RepeatLastMarksOnlyAnActiveHitItAdded) {
  harness::Panel h;
  h.draw([](game::App& app) {
    std::size_t before = app.hits.size();
    app.addHit(0, 0, 50, 50, [] {});
    app.repeatLast(before, game::holdId(0, 1));
    before = app.hits.size();
    app.block(60, 0, 50, 50);  // a disabled button
    app.repeatLast(before, game::holdId(0, 2));
    app.clipPush(0, 100, 10, 10);
    before = app.hits.size();
    app.addHit(200, 200, 50, 50, [] {});  // clipped away: nothing added
    app.repeatLast(before, game::holdId(0, 3));
    app.clipPop();
  });
  const game::App& app = h.app();
  ASSERT_EQ(app.lastHits.size(), 2u);
  EXPECT_TRUE(app.lastHits[0].repeat);
  EXPECT_EQ(app.lastHits[0].holdId, game::holdId(0, 1));
  EXPECT_FALSE(app.lastHits[1].repeat);
  EXPECT_EQ(app.lastHits[1].holdId, 0u);
  EXPECT_NE(game::holdId(0, 0), 0u) << "an id is never 0, which means none given";
  EXPECT_NE(game::holdId(0, 5), game::holdId(1, 5));
}

TEST(HoldToRepeat, MovingTwelveScaledPixelsAwayStops) {
  harness::Panel h(1920, 1080);  // scale 1.5: the limit is 18 pixels
  int runs = 0;
  h.draw([&](game::App& app) {
    app.addHit(0, 0, 400, 400, [&] { ++runs; });
    app.hits.back().repeat = true;
  });
  game::App& app = h.app();
  app.pressed = true;
  app.pressX = app.pressY = 100;
  h.point(117, 100);
  app.armHold();
  app.appTime = 0.5;
  app.repeatHeld();
  EXPECT_EQ(runs, 1) << "17 pixels away still repeats";
  h.point(118, 100);
  app.appTime = 2;
  app.repeatHeld();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(app.repeatNext, 0) << "once stopped it stays stopped";
}

TEST(TwoTap, TheFirstTapArmsASecondWithinFourSecondsConfirms) {
  harness::Panel h;
  game::App& app = h.app();
  EXPECT_FALSE(app.confirmTap("v7"));
  EXPECT_TRUE(app.confirmArmed("v7"));
  EXPECT_FALSE(app.confirmArmed("v8"));
  h.advance(3.9);
  EXPECT_TRUE(app.confirmTap("v7"));
  EXPECT_TRUE(app.confirmKey.empty()) << "confirming clears the key";
  EXPECT_FALSE(app.confirmArmed("v7"));
  // Too late: the second tap arms again instead.
  EXPECT_FALSE(app.confirmTap("v7"));
  h.advance(4.0);
  EXPECT_FALSE(app.confirmArmed("v7"));
  EXPECT_FALSE(app.confirmTap("v7"));
  // One pending key at a time: arming another forgets the first.
  EXPECT_FALSE(app.confirmTap("i30"));
  EXPECT_FALSE(app.confirmArmed("v7"));
  EXPECT_FALSE(app.confirmArmed(""));
  app.closePanel();
  EXPECT_FALSE(app.confirmArmed("i30")) << "closing a panel drops the pending confirmation";
}

}  // namespace
