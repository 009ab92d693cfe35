// The title's buttons and the splash's clock through the panel harness: what
// the first button reads, where each button leads, the logo's place on small
// windows, the narrow window's smaller logo font and the faded-out splash.
#include <gtest/gtest.h>

#include <SDL.h>

#include "tests/game/front/front_fixture.h"

namespace {

using fronttest::FrontTest;
using harness::Tap;

// Each test puts the App into a state by writing its fields, draws one pass, then reads what that
// pass left behind: the hit list for taps, the draw log for fonts and colours. The draw has to
// come before the tap, because a label is looked up among the last drawn hits. Time moves only
// where a test calls advance or shifts screenSince against appTime.
struct Title : FrontTest {
  void drawTitle() { h->draw([](game::App& a) { a.drawTitle(); }); }
};

std::string tr(const char* key) { return i18n::tr(key); }

TEST_F(Title, FirstButtonPlaysANewPlayerAndContinuesAnyOther) {
  struct Case {
    const char* what;
    bool hadSave;
    int level, built;
    const char* label;
  };
  const Case cases[] = {{"new player", false, 1, 0, "menu.play"},
                        {"a saved game", true, 1, 0, "menu.continue"},
                        {"level 2", false, 2, 0, "menu.continue"},
                        {"one building built", false, 1, 1, "menu.continue"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.hadSave) {
      // The save is written first, then the run is dropped and the store opened again on the same
      // folder, so that hadSave comes from the file and not from the game in memory.
      store::saveGame();
      store::resetRun();
      store::setDataDir(dir.string());
      store::init(fronttest::kStart);
      ASSERT_TRUE(store::hadSave());
    } else {
      ASSERT_FALSE(store::hadSave());
    }
    store::game().level = c.level;
    store::game().stats[std::size_t(core::Stat::Built)] = c.built;
    app().screen = game::kTitle;
    drawTitle();
    EXPECT_EQ(buttons(tr(c.label)).size(), 1u);
    EXPECT_EQ(h->tapLabel(tr(c.label)), Tap::Ran);
    EXPECT_EQ(app().screen, game::kGame);
    if (c.hadSave) break;  // the saved game stays for the rest
  }
}

TEST_F(Title, EachButtonLeadsToItsScreen) {
  struct Case {
    const char* label;
    int panel;
    bool newGame, quit;
  };
  // The quit row stays last: nothing in the loop clears quitRequested, so a row after it would
  // find it still true.
  const Case cases[] = {{"menu.new", 25, true, false},     {"menu.slots", 25, false, false},
                        {"menu.settings", 9, false, false}, {"panel.about", 13, false, false},
                        {"settings.quit", 0, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    app().screen = game::kTitle;
    app().panel = 0;
    // These fields start with values other than the ones checked below, so a slots button passes
    // only if its handler sets them itself.
    app().slotsNewGame = !c.newGame;
    app().slotInfosAt = 5;
    app().confirmTap("slot:1");
    drawTitle();
    EXPECT_EQ(h->tapLabel(tr(c.label)), Tap::Ran);
    EXPECT_EQ(app().panel, c.panel);
    EXPECT_EQ(app().quitRequested, c.quit);
    if (c.panel == 25) {
      EXPECT_EQ(app().slotsNewGame, c.newGame);
      EXPECT_EQ(app().slotInfosAt, -100) << "the summaries are read afresh";
      EXPECT_EQ(app().slotConfirm(), -1);
    }
  }
  // Five rows: the about and quit buttons share the last one.
  const game::App::Hit* about = h->labelled(tr("panel.about"));
  const game::App::Hit* quit = h->labelled(tr("settings.quit"));
  const game::App::Hit* play = h->labelled(tr("menu.play"));
  ASSERT_TRUE(about && quit && play);
  EXPECT_FLOAT_EQ(about->y, quit->y);
  // The pair and its gap of 12 fill one full row: two equal halves would be 184 each, as 184 + 184
  // + 12 = 380.
  EXPECT_FLOAT_EQ(about->w + quit->w + 12, play->w);
  EXPECT_FLOAT_EQ(play->w, 380);
}

TEST_F(Title, TheLogoNeverLeavesTheWindowAndTheBoardKeepsOffTheFooter) {
  for (int height : {720, 400, 300, 200}) {
    SCOPED_TRACE(height);
    h->resize(1280, height);
    // Read after the resize, as the scale follows the window.
    const float s = app().uiScale;
    EXPECT_GE(app().titleLogoY(app().ui.lineHeight(4)), 8 * s);
    drawTitle();
    const game::App::Hit* quit = h->labelled(tr("settings.quit"));
    ASSERT_NE(quit, nullptr);
    const float footer = app().ui.lineHeight(2) + 14 * s;
    // Quit sits in the last row, so its lower edge stands for the board's. At scale 1 and height
    // 720 it may reach 698 less the line height of font 2; the 0.01 only absorbs float rounding.
    EXPECT_LE(quit->y + quit->h, float(height) - footer - 8 * s + 0.01f);
  }
}

TEST_F(Title, ANarrowWindowDrawsTheNameInTheSmallerLogoFont) {
  // Finds the font of the last text that is just "V"; with none drawn it gives -1, which matches
  // neither expected font.
  auto letterFont = [&] {
    const render::DrawOp* v = nullptr;
    for (const render::DrawOp* op : h->ops(render::DrawOp::Text))
      if (h->log.text(*op) == "V") v = op;
    return v ? v->id : -1;
  };
  drawTitle();
  EXPECT_EQ(letterFont(), 4);
  h->resize(240, 720);  // the smallest scale, 0.55: font 4 wider than 0.9 W
  drawTitle();
  EXPECT_EQ(letterFont(), 3);
  // Puts the splash 2.5 s into its own clock without moving appTime.
  app().screenSince = app().appTime - 2.5;
  h->draw([](game::App& a) { a.drawSplash(); });
  EXPECT_EQ(letterFont(), 3) << "the splash measures the name alike";
}

TEST_F(Title, TheSplashFadesToNothingAndAHeldSplashSparkles) {
  app().screen = game::kSplash;
  app().screenSince = app().appTime;
  h->advance(4.2);
  h->draw([](game::App& a) { a.drawSplash(); });
  // An empty log would let the loop below pass without checking an op.
  ASSERT_FALSE(h->log.ops.empty());
  for (const render::DrawOp& op : h->log.ops) {
    if (op.kind == render::DrawOp::PushClip || op.kind == render::DrawOp::PopClip) continue;
    // The top byte of a colour is its alpha; clip ops are skipped because they paint nothing.
    EXPECT_EQ(op.colour >> 24, 0u) << "op kind " << int(op.kind) << " still shows";
  }
  // Held, the finished name stays with its sparkles, the sky lighter.
  app().introMode = "splash";
  h->advance(30);
  h->draw([](game::App& a) { a.drawSplash(); });
  int crosses = 0, letters = 0;
  for (const render::DrawOp& op : h->log.ops) {
    // A sparkle counts as a square-cornered white box of any visible alpha. The op's own alpha
    // goes into the white it is compared with, so only the colour matters, and boxes of the full
    // screen width are left out.
    crosses += op.kind == render::DrawOp::Box && op.radius == 0 && op.colour == render::rgba(0xFFFFFF, op.colour >> 24) &&
               (op.colour >> 24) > 0 && op.w != float(app().screenW);
    letters += op.kind == render::DrawOp::Text && op.id == 4 && (op.colour >> 24) == 255;
  }
  EXPECT_GT(crosses, 0);
  EXPECT_GE(letters, int(std::string_view(game::kDisplayName).size()));
}

TEST_F(Title, AClickEarlyInTheSplashDoesNothingAKeyEndsIt) {
  app().screen = game::kSplash;
  app().screenSince = app().appTime;
  // Still inside the splash's opening moment, when clicks are let pass. The clock does not move
  // again, so the key below ends the splash at the very time the click could not.
  h->advance(0.2);
  SDL_Event press{}, release{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = press.button.y = 100;
  release = press;
  release.type = SDL_MOUSEBUTTONUP;
  app().event(press);
  app().event(release);
  EXPECT_EQ(app().screen, game::kSplash);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_SPACE;
  app().event(key);
  EXPECT_EQ(app().screen, game::kTitle);
}

}  // namespace
