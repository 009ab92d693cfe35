// A double click is one intent, through the App's own input dispatch with
// the platform's click count on the events and a frame drawn between the
// clicks, as the program runs: the second click is placed in the frame the
// first was aimed at; on what the first acted on it acts again only on a
// stepper, it never confirms what the first click armed, a click on another
// control is a click of its own however near, and clicks of their own act
// every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ui/hitentry.h"
#include "tests/game/harness/panel_harness.h"

namespace {

// A small screen: a list of rows that closes up when a row is taken, each
// with a Take button; a "+" stepper; a priced Upgrade whose price doubles;
// a two-tap Remove; a tab-like pair of buttons made by one lambda.
struct Screen {
  std::vector<int> rows{11, 12, 13};
  std::vector<int> taken;
  int stepped = 0, level = 1, removed = 0, tabs[2] = {0, 0};

  void draw(game::App& app) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int id = rows[i];
      const game::HitEntry entry(app, game::entryKey({id}));
      app.button(100, 100 + 60 * float(i), 200, 50, "Take", [this, id] {
        taken.push_back(id);
        rows.erase(std::find(rows.begin(), rows.end(), id));
      });
    }
    const std::size_t before = app.hits.size();
    app.button(400, 100, 50, 50, "+", [this] { ++stepped; });
    app.againLast(before);
    const int price = 100 << (level - 1);
    {
      const game::HitEntry priced(app, game::entryKey({price}));
      app.button(500, 100, 200, 50, "Upgrade", [this] { ++level; });
    }
    app.button(500, 200, 200, 50, app.confirmArmed("remove") ? "Sure?" : "Remove", [this, &app] {
      if (app.confirmTap("remove")) ++removed;
    });
    for (int i = 0; i < 2; ++i) app.addHit(800 + 100 * float(i), 100, 90, 50, [this, i] { ++tabs[i]; });
  }
};

TEST(ClickRun, ASecondClickActsOnlyOnWhatTheFirstActedOn) {
  struct Case {
    const char* what;
    float x, y;
    int secondClicks;  // the platform's count of the second press
    double between;    // App seconds between the clicks, a frame drawn
    std::vector<int> taken;
    int stepped, level, removed;
  } const cases[] = {
      {"a list that closes up: the row that slid in is not taken", 200, 125, 2, 0.2, {11}, 0, 1, 0},
      {"two clicks of their own take both rows", 200, 125, 1, 0.7, {11, 12}, 0, 1, 0},
      {"a stepper double-clicked steps twice", 425, 125, 2, 0.2, {}, 2, 1, 0},
      {"an upgrade whose price went up is another button", 600, 125, 2, 0.2, {}, 0, 2, 0},
      {"an upgrade clicked twice on its own upgrades twice", 600, 125, 1, 0.7, {}, 0, 3, 0},
      {"a two-tap confirmation is not confirmed by its own double click", 600, 225, 2, 0.2, {}, 0, 1, 0},
      {"two clicks of their own confirm it", 600, 225, 1, 0.7, {}, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness::Panel h;
    h.app().screen = game::kGame;
    Screen screen;
    const auto drawing = [&](game::App& app) { screen.draw(app); };
    h.draw(drawing);
    h.click(c.x, c.y, 1);
    h.advance(c.between);
    h.draw(drawing);
    h.sounds.clear();
    h.click(c.x, c.y, c.secondClicks);
    EXPECT_EQ(screen.taken, c.taken);
    EXPECT_EQ(screen.stepped, c.stepped);
    EXPECT_EQ(screen.level, c.level);
    EXPECT_EQ(screen.removed, c.removed);
    const bool acted = screen.taken.size() == 2 || screen.stepped == 2 || screen.level == 3 || screen.removed == 1;
    EXPECT_EQ(h.sounds.empty(), !acted) << "an ignored click is not heard";
  }
}

// Where a run's further press lands in the view its first press was read on
// decides: on what the run acted on it acts again only on a stepper; on
// anything else it is a press of its own, however near the first press.
TEST(ClickRun, AFurtherPressIsPlacedInTheViewTheRunBeganOn) {
  struct Case {
    const char* what;
    float x1, y1, x2, y2;  // the two presses
    int clicks;            // the platform's count of the second
    std::vector<int> taken;
    int stepped;
  } const cases[] = {
      {"a double click held still on a row acts once", 200, 125, 203, 127, 2, {11}, 0},
      {"1 px inside row 1's lower edge, then 1 px inside row 2's upper edge", 200, 149, 200, 161, 2, {11, 12}, 0},
      {"on a stepper it acts twice", 425, 125, 425, 125, 2, {}, 2},
      {"a third click of a stepper acts too", 425, 125, 425, 126, 3, {}, 2},
      {"from a row onto the stepper: a press of its own", 290, 125, 405, 125, 2, {11}, 1},
      {"a click of its own", 200, 125, 200, 125, 1, {11, 12}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness::Panel h;
    h.app().screen = game::kGame;
    Screen screen;
    const auto drawing = [&](game::App& app) { screen.draw(app); };
    h.draw(drawing);
    h.click(c.x1, c.y1, 1);
    h.advance(0.2);
    h.draw(drawing);
    h.click(c.x2, c.y2, c.clicks);
    EXPECT_EQ(screen.taken, c.taken);
    EXPECT_EQ(screen.stepped, c.stepped);
  }
}

TEST(ClickRun, AnIgnoredClickWritesOnlyItsOwnJournalLineAndATripleClickStaysIgnored) {
  harness::Panel h;
  h.app().screen = game::kGame;
  h.app().panel = 6;  // a click on nothing would close it
  Screen screen;
  const auto drawing = [&](game::App& app) { screen.draw(app); };
  h.draw(drawing);
  h.click(200, 125, 1);
  h.draw(drawing);
  h.journal();
  h.click(200, 125, 2);
  h.draw(drawing);
  h.click(200, 125, 3);
  EXPECT_EQ(screen.taken, (std::vector<int>{11}));
  EXPECT_EQ(h.journal(), (std::vector<std::string>{"tap \"Take\" in storage ignored: click 2 of a double click",
                                                   "tap \"Take\" in storage ignored: click 3 of a double click"}));
  EXPECT_TRUE(h.toasts().empty());
  EXPECT_EQ(h.app().panel, 6);
  // A new run acts again.
  h.draw(drawing);
  h.click(200, 125, 1);
  EXPECT_EQ(screen.taken, (std::vector<int>{11, 12}));
}

TEST(ClickRun, ATwoTapConfirmationArmedAndConfirmedInOneFrameIsNot) {
  // Both clicks read before the next frame: the second waits for the frame
  // that shows the warning, and meets "Sure?", which its run armed.
  harness::Panel h;
  h.app().screen = game::kGame;
  Screen screen;
  const auto drawing = [&](game::App& app) { screen.draw(app); };
  h.draw(drawing);
  h.click(600, 225, 1);
  h.click(600, 225, 2);
  EXPECT_EQ(h.journal(), (std::vector<std::string>{"tap \"Remove\" in hud"})) << "the second click waits";
  h.draw(drawing);
  EXPECT_EQ(screen.removed, 0);
  EXPECT_TRUE(h.app().confirmArmed("remove")) << "the first click's warning stands";
  EXPECT_EQ(h.journal(), (std::vector<std::string>{"tap \"Sure?\" in hud ignored: click 2 of a double click"}));
}

TEST(ClickRun, TheIslandIsOneButtonAndAPanelItOpensIsAnother) {
  harness::Panel h;
  game::App& app = h.app();
  app.screen = game::kGame;
  int pressed = 0;
  // Nothing drawn but what the open panel shows: a first click on the
  // island (here: on nothing) opens no panel in this test, so the panel is
  // opened by hand as a building's tap would.
  const auto drawing = [&](game::App& a) {
    if (a.panel == 2) a.button(100, 100, 200, 50, "Move", [&] { ++pressed; });
  };
  h.draw(drawing);
  h.click(200, 125, 1);
  app.panel = 2;
  h.draw(drawing);
  h.click(200, 125, 2);
  EXPECT_EQ(pressed, 0) << "the panel's button under the pointer is not pressed";
  EXPECT_EQ(app.panel, 2);
  // And the other way: a double click beside an open panel closes it once;
  // the second click does not reach the island.
  h.draw(drawing);
  h.click(700, 500, 1);
  EXPECT_EQ(app.panel, 0);
  const std::uint64_t island = app.tapIdentity(nullptr);
  EXPECT_NE(island, app.runFirst) << "the island with no panel open is another thing than the space beside one";
}

TEST(ClickRun, OneLambdaForManyButtonsTellsThemByEntryAndLabel) {
  harness::Panel h;
  game::App& app = h.app();
  Screen screen;
  h.draw([&](game::App& a) { screen.draw(a); });
  const auto at = [&](float x, float y) { return app.tapIdentity(app.hitAt(x, y)); };
  EXPECT_NE(at(200, 125), at(200, 185)) << "two rows of one loop";
  EXPECT_NE(at(200, 125), at(425, 125)) << "two buttons";
  EXPECT_EQ(at(845, 125), at(945, 125)) << "unlabelled hits of one lambda without an entry are one thing";
  // Drawn again unchanged, every identity is the same.
  const std::uint64_t before[] = {at(200, 125), at(425, 125), at(600, 125), at(600, 225)};
  h.draw([&](game::App& a) { screen.draw(a); });
  const std::uint64_t after[] = {at(200, 125), at(425, 125), at(600, 125), at(600, 225)};
  EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));
}

}  // namespace
