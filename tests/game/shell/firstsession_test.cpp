// A new player's first session, played with the mouse on a virtual X display:
// the splash and the title, a new island in slot 1, the first level reached
// by the island's own work, a feed mill from the build menu, built, staffed
// by training a villager, chicken feed queued from the wheat and corn a new
// island has, finished and stored; the window closed by its close button.
// Started again, slot 1 continues with the feed mill and the feed.
// Only real pointer and key events; the time scale shortens the waits, and
// the hour and the season are fixed: the work starts at dawn, in summer.
// Every button is found by the game's own trace of its hit areas and every
// step waits on a log or journal line; pictures of each step go to the build
// folder's pictures (firstsession_*).
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/model/state.h"
#include "store/store.h"
#include "tests/game/harness/program_driver.h"

namespace {

using namespace programtest;

constexpr int kWindowW = 800, kWindowH = 500;
constexpr int kTimeScale = 20;
// Time runs 20 times faster. The clock starts as the villagers wake, so the
// day's half hour of work (some 90 s here) covers the session, and a short
// night only pauses the work; in summer the farmers' wheat grows, and with
// it the first level.
const std::vector<std::string> kSwitches = {"ZTOSTREL_TIMESCALE=" + std::to_string(kTimeScale), "ZTOSTREL_HOUR=6",
                                            "ZTOSTREL_SEASON=1"};

// Where a journal line's text (after its time stamp, "... 12:00:00.123 ")
// starts with the text, from the offset on; npos when none does.
size_t journalLine(const std::string& journal, const std::string& text, size_t from = 0, bool last = false) {
  size_t found = std::string::npos;
  for (size_t at = journal.find(text, from); at != std::string::npos; at = journal.find(text, at + 1)) {
    if (at < 2 || journal[at - 1] != ' ' || !std::isdigit(static_cast<unsigned char>(journal[at - 2]))) continue;
    found = at;
    if (!last) break;
  }
  return found;
}

// The count of a good in a stretch of the journal: the last "key=N" of the
// state dumps ("   storage: wheat=6 ...", every good held) and the changes
// ("storage: wheat+2=8 corn-1=1"); 0 when neither names it.
int stockIn(const std::string& journal, const std::string& key) {
  int count = 0;
  for (size_t at = journal.find("storage:"); at != std::string::npos; at = journal.find("storage:", at + 1)) {
    const std::string line = journal.substr(at, journal.find('\n', at) - at);
    if (at >= 3 && journal.compare(at - 3, 3, "   ") == 0) {  // a state dump
      const size_t hit = line.find(" " + key + "=");
      count = hit == std::string::npos ? 0 : std::atoi(line.c_str() + hit + key.size() + 2);
      continue;
    }
    for (const char* sign : {"+", "-"}) {
      const size_t hit = line.find(" " + key + sign);
      const size_t equals = hit == std::string::npos ? hit : line.find('=', hit);
      if (equals != std::string::npos) count = std::atoi(line.c_str() + equals + 1);
    }
  }
  return count;
}

// The chicken feed the mill made after `from`: the count of its
// "ev.made <miller>|<count>|i:chickenfeed|k:feedmill" events.
int feedMade(const std::string& journal, size_t from) {
  int made = 0;
  const std::string tag = "event ev.made ";
  for (size_t at = journal.find(tag, from); at != std::string::npos; at = journal.find(tag, at + 1)) {
    const std::string line = journal.substr(at, journal.find('\n', at) - at);
    const size_t bar = line.find('|');
    if (bar != std::string::npos && line.find("|i:chickenfeed|k:feedmill") != std::string::npos)
      made += std::atoi(line.c_str() + bar + 1);
  }
  return made;
}

struct FirstSession : ::testing::Test, DrivenProgram {
  FirstSession() : DrivenProgram("firstsession") {}
  void TearDown() override {
    stop();
    std::printf("%s\n", steps.c_str());
    // A failed run leaves the game's logs and journals (the first start's
    // kept as older copies) beside its pictures.
    if (HasFailure()) {
      std::string at = testgl::picturePath(picturePrefix + "failed");
      at.resize(at.size() - 4);  // without ".png"
      std::error_code error;
      for (const fs::directory_entry& file : fs::directory_iterator(game.data(), error))
        if (file.path().filename().string().find(".log") != std::string::npos)
          fs::copy_file(file.path(), at + "-" + file.path().filename().string(), fs::copy_options::overwrite_existing, error);
      std::printf("the game's logs and journals: %s-*\n", at.c_str());
    }
  }
  // Real seconds from the start to each step, for the report.
  std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
  std::string steps = "steps (real seconds):";
  // A picture of the step, and its time.
  void snap(const std::string& name) {
    shot(name);
    step(name);
  }
  void step(const std::string& name) {
    char text[96];
    std::snprintf(text, sizeof text, " %s %.1f", name.c_str(),
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    steps += text;
  }

  // The area with the label on the screen as it is now (the one on top);
  // with `prefix`, the first whose label starts with it.
  std::optional<Area> shown(const std::string& label, bool prefix = false) const {
    std::optional<Area> found;
    for (const Area& area : hits())
      if (prefix ? area.label.rfind(label, 0) == 0 : area.label == label) found = area;
    return found;
  }
  // The area with the label once it stays put over half a second of frames.
  std::optional<Area> steady(const std::string& label) const {
    const std::optional<Area> first = shown(label);
    if (!first) return first;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::optional<Area> then = shown(label);
    const bool same = then && then->x == first->x && then->y == first->y && then->w == first->w && then->h == first->h;
    return same ? then : std::nullopt;
  }
  // What the player looks at, from the journal's last view line: the panel
  // ("hud" on the bare island, "building", "levelup" ...) and what is
  // selected ("building building#7", "levelup building#7", "hud villager#2").
  std::string view() const {
    const std::string journal = game.journal();
    const size_t at = journalLine(journal, "view ", 0, true);
    if (at == std::string::npos) return {};
    return journal.substr(at + 5, journal.find('\n', at) - at - 5);
  }
  std::string panelShown() const {
    const std::string now = view();
    return now.substr(0, now.find(' '));
  }
  bool buildingShown(int id) const {
    return panelShown() == "building" && view().find(" building#" + std::to_string(id)) != std::string::npos;
  }
  // The latest journal text about the building: what "+bld #N: " or
  // "bld #N: old  ->  new" says it is now.
  std::string buildingNow(int id) const {
    const std::string journal = game.journal(), tag = "bld #" + std::to_string(id) + ": ";
    const size_t at = journal.rfind(tag);
    if (at == std::string::npos) return {};
    std::string line = journal.substr(at + tag.size(), journal.find('\n', at) - at - tag.size());
    const size_t arrow = line.find("  ->  ");
    return arrow == std::string::npos ? line : line.substr(arrow + 6);
  }

  // Polls until the test holds, tidying up after the island's own life on the
  // way: the level chest that a level reached at this pace puts over the
  // screen is opened and closed with its own buttons.
  bool waitUntil(const std::function<bool()>& done, double seconds, const std::string& what) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (std::chrono::steady_clock::now() < until) {
      if (done()) return true;
      settleChest();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << "waited " << seconds << " s for " << what << "; view " << view() << "; " << lastHitsLine();
    return false;
  }
  int chests = 0;
  // The level chest: "Open!", then the gifts fly out one after another (a
  // tap anywhere during the show jumps to its end), then "Great!" closes it.
  void settleChest() {
    if (panelShown() != "levelup") return;
    const std::string name = "levelchest_" + std::to_string(++chests);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    bool opened = false;
    while (panelShown() == "levelup" && std::chrono::steady_clock::now() < until) {
      const std::vector<Area> now = hits();
      const auto whole = [](const Area& a) { return a.x == 0 && a.y == 0 && a.w == kWindowW && a.h == kWindowH; };
      if (std::optional<Area> great = shown("Great!")) {
        snap(name + "_open");
        clickArea(*great);
        for (int tries = 0; tries < 100 && panelShown() == "levelup"; ++tries)
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
      } else if (std::optional<Area> open = shown("Open!")) {
        if (!opened) snap(name);
        opened = true;
        clickArea(*open);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
      } else if (now.size() >= 2 && whole(now.back()) && whole(now[now.size() - 2]) && now.back().label.empty()) {
        // The show: the chest's own tap area over the panel's blocker.
        click(kWindowW / 2, kWindowH / 4);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
    ASSERT_NE(panelShown(), "levelup") << lastHitsLine();
  }
  // Escape, only while a panel is open: on the bare island it goes to the title.
  // A level chest that came up meanwhile is settled with its own buttons
  // first. A tap of the chest's show that lands on the island just after it
  // closed opens whatever it hit: that panel is closed too, once.
  void closePanel() {
    ASSERT_NO_FATAL_FAILURE(settleChest());
    const std::string was = panelShown();
    if (was.empty() || was == "hud") return;
    press("Escape");
    std::string escaped = was;
    waitUntil(
        [&] {
          const std::string now = panelShown();
          if (now != "hud" && now != "levelup" && now != escaped) {
            escaped = now;
            press("Escape");
          }
          return now == "hud";
        },
        30, "the panel " + was + " to close");
  }
  // Taps the button with the label once it shows after the mark.
  void tap(const std::string& label, size_t mark) {
    const std::optional<Area> button = waitButton(label, mark);
    ASSERT_TRUE(button) << "no \"" << label << "\" in " << lastHitsLine();
    clickArea(*button);
  }
  // Taps what `find` shows until `done` holds; `ready` first puts the screen
  // right (a level chest can come up between the look and the tap, take the
  // tap and close the panel under it).
  void tapUntil(const std::function<std::optional<Area>()>& find, const std::function<bool()>& done,
                const std::string& what, const std::function<void()>& ready = [] {}) {
    for (int tries = 0; tries < 5; ++tries) {
      ASSERT_NO_FATAL_FAILURE(settleChest());  // the buttons under the chest are still traced
      // The last tap may have taken after all, its journal line written
      // while a level chest came up: then the button is gone for good.
      if (done()) return;
      std::optional<Area> area;
      ASSERT_TRUE(waitUntil(
          [&] {
            if (done()) return true;
            ready();
            return bool(area = find());
          },
          60, what));
      if (!area) return;  // done
      clickArea(*area);
      auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (std::chrono::steady_clock::now() < until && !done() && panelShown() != "levelup")
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (done()) return;
    }
    FAIL() << what << ": the tap never took; view " << view() << "; " << lastHitsLine();
  }
  // Taps the building on the island until its panel shows (a villager
  // walking past can take a tap meant for the building).
  void openBuilding(int id, const Ghost& at) {
    for (int tries = 0; tries < 10; ++tries) {
      settleChest();
      closePanel();
      click(at.sx, at.sy);
      auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (std::chrono::steady_clock::now() < until && !buildingShown(id))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (buildingShown(id)) return;
    }
    FAIL() << "the building's panel never opened; view " << view();
  }
  // The storage, and the chicken feed picked there: its sale row of amounts
  // ("1×" ...) shows under the goods. Nothing is sold.
  void showFeed(const std::string& what) {
    ASSERT_NO_FATAL_FAILURE(tapUntil([&] { return shown("Storage"); },
                                     [&] { return bool(steady("chickenfeed")); }, what));
    const auto inStorage = [&] {
      if (panelShown() != "hud") return;
      if (const std::optional<Area> storage = shown("Storage")) clickArea(*storage);  // closed by a level chest
    };
    ASSERT_NO_FATAL_FAILURE(tapUntil([&] { return steady("chickenfeed"); }, [&] { return bool(shown("1\u00D7")); },
                                     "the chicken feed picked", inStorage));
  }
  // A warehouse filled with the fields' own wheat takes in nothing more, and a
  // player sells some: the storage, the wheat picked, its first "100×" (the
  // sale row is drawn before the throw-away row) tapped.
  void sellWheat() {
    ASSERT_NO_FATAL_FAILURE(closePanel());
    ASSERT_NO_FATAL_FAILURE(tapUntil([&] { return shown("Storage"); }, [&] { return bool(steady("wheat")); },
                                     "the storage for selling"));
    const auto inStorage = [&] {
      if (panelShown() != "hud") return;
      if (const std::optional<Area> storage = shown("Storage")) clickArea(*storage);
    };
    ASSERT_NO_FATAL_FAILURE(tapUntil([&] { return steady("wheat"); }, [&] { return bool(shown("100\u00D7")); },
                                     "the wheat picked", inStorage));
    {
      const size_t mark = game.journal().size();
      for (const Area& area : hits())
        if (area.label == "100\u00D7") {
          clickArea(area);
          break;
        }
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (std::chrono::steady_clock::now() < until && game.journal().find("tap \"100\u00D7\"", mark) == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    snap("11_sold_wheat");
    ASSERT_NO_FATAL_FAILURE(closePanel());
  }
  // The building's panel again when the level chest has closed it.
  void keepOpen(int id, const Ghost& at) {
    if (panelShown() != "levelup" && !buildingShown(id)) openBuilding(id, at);
  }
};

// What the island does by itself can come between the steps at this pace:
// the fields fill the warehouse (then some wheat is sold so that the feed
// finds room), a level chest comes up over a tap that took, and a miller's
// masterpiece makes six sacks instead of three.
TEST_F(FirstSession, AFeedMillBuiltStaffedAndRunOnANewIslandOutlivesTheCloseButton) {
  ASSERT_TRUE(display.start(game.home)) << readAll(game.home / "xvfb-stderr.txt");

  // A new player: the splash, the title, a new island over slot 1's starting one.
  launch(kSwitches, "first", kWindowW, kWindowH);
  passSplash("1");
  // Each mark is taken before the tap that changes the screen: the trace
  // writes the hit areas only when they change.
  ASSERT_TRUE(waitButton("New game", 0)) << lastHitsLine();
  snap("2_title");
  size_t mark = logMark();
  ASSERT_NO_FATAL_FAILURE(tap("New game", 0));
  ASSERT_TRUE(waitButton("Overwrite", mark)) << lastHitsLine();
  snap("3_slots");
  size_t next = logMark();
  ASSERT_NO_FATAL_FAILURE(tap("Overwrite", mark));
  mark = next;
  ASSERT_NO_FATAL_FAILURE(tap("Really overwrite?", mark));
  ASSERT_FALSE(waitLine("action: new game in slot 1 (island ", mark).empty()) << game.log().substr(mark);
  ASSERT_TRUE(waitJournal("new game in slot 1", 0));
  ASSERT_TRUE(waitJournal("== end state", game.journal().rfind("new game in slot 1")));
  const size_t newGameAt = game.journal().rfind("new game in slot 1");
  const std::string startJournal = game.journal().substr(newGameAt);
  const int feedBefore = stockIn(startJournal, "chickenfeed"), cornBefore = stockIn(startJournal, "corn");
  EXPECT_EQ(cornBefore, 2) << "a new island has two corn";
  ASSERT_TRUE(waitButton("Build", mark)) << lastHitsLine();
  snap("4_island");
  const auto played = std::chrono::steady_clock::now();

  // The villagers' first harvests bring level 2, and the feed mill with it.
  ASSERT_TRUE(waitUntil([&] { return journalLine(game.journal(), "level 1 -> 2", newGameAt) != std::string::npos; }, 120,
                        "level 2"));
  const double levelTwoAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - played).count();
  step("level2");
  ASSERT_TRUE(waitUntil([&] { return chests > 0; }, 60, "the level chest"));

  // The build menu: its workshops tab starts with the feed mill.
  ASSERT_NO_FATAL_FAILURE(tapUntil([&] { return shown("Build"); }, [&] { return bool(shown("Workshops")); },
                                   "the build menu"));
  const auto inMenu = [&] {
    if (panelShown() != "hud") return;
    if (const std::optional<Area> build = shown("Build")) clickArea(*build);  // closed by a level chest
  };
  ASSERT_NO_FATAL_FAILURE(tapUntil([&] { return shown("Workshops"); }, [&] { return bool(shown("Feed mill")); },
                                   "the workshops tab", inMenu));
  std::optional<Area> card;
  ASSERT_TRUE(waitUntil([&] { return bool(card = steady("Feed mill")); }, 60, "the feed mill card"));
  snap("5_build_menu");
  size_t journalMark = game.journal().size();
  mark = logMark();
  ASSERT_NO_FATAL_FAILURE(tapUntil([&] { return steady("Feed mill"); },
                                   [&] { return game.journal().find("tap card feedmill in build-2", journalMark) !=
                                                std::string::npos; },
                                   "the feed mill card", inMenu));
  std::optional<Ghost> ghost = parseGhost(waitLine("trace: ghost feedmill at", mark));
  ASSERT_TRUE(ghost) << game.log().substr(mark);
  // The menu closes for placing: the island is tapped once its frame is traced.
  ASSERT_TRUE(waitUntil([&] { return !shown("Workshops"); }, 30, "the build menu to close"));

  // Set down on free ground away from the bar, then a tap on it builds it.
  // A villager or an animal can step onto the spot between the two taps
  // ("blocked"): the ghost stays, and the next free spot is tried.
  std::string built;
  int spot = 0;
  for (int attempt = 0; attempt < 4 && built.empty(); ++attempt) {
    bool setDown = false;
    for (; spot < 35 && !setDown; ++spot) {
      const int x = kWindowW * (1 + spot % 7) / 8, y = kWindowH * (1 + spot / 7) / 6;
      if (std::hypot(x - ghost->sx, y - ghost->sy) < 90) continue;  // a tap on it would build
      if (!clear(x, y)) continue;
      mark = logMark();
      click(x, y);
      const std::string clicked = waitLine("trace: click " + std::to_string(x) + "," + std::to_string(y), mark);
      ASSERT_FALSE(clicked.empty());
      // The ghost line is written only when it changes: the one in force a
      // frame after the click (the villagers' line comes with a frame).
      const size_t after = game.log().find(clicked, mark) + clicked.size();
      ASSERT_FALSE(waitLine("trace: villagers", after).empty());
      const std::string log = game.log();
      const size_t last = log.rfind("trace: ghost feedmill at");
      ASSERT_NE(last, std::string::npos);
      ghost = parseGhost(log.substr(last, log.find('\n', last) - last));
      ASSERT_TRUE(ghost);
      setDown = ghost->allowed == 1 && ghost->pinned == 1;
    }
    ASSERT_TRUE(setDown) << game.log();
    if (attempt == 0) snap("6_set_down");
    mark = logMark();
    journalMark = game.journal().size();
    click(ghost->sx, ghost->sy);
    const std::string action =
        waitLine("action: build feedmill at " + std::to_string(ghost->x) + "," + std::to_string(ghost->z), mark);
    ASSERT_FALSE(action.empty()) << game.log().substr(mark);
    if (action.find("-> msg.ok") != std::string::npos) built = action;
  }
  ASSERT_FALSE(built.empty()) << game.log();
  const Ghost mill = *ghost;
  ASSERT_FALSE(waitLine("trace: ghost none", mark).empty());
  // Its number from the journal's new-building line.
  const std::string added = "+bld #";
  ASSERT_TRUE(waitJournal("feedmill @" + std::to_string(mill.x) + "," + std::to_string(mill.z), journalMark));
  const std::string sinceBuild = game.journal().substr(journalMark);
  const size_t addedAt = sinceBuild.find(added);
  ASSERT_NE(addedAt, std::string::npos) << sinceBuild;
  const int id = std::atoi(sinceBuild.c_str() + addedAt + added.size());
  ASSERT_GT(id, 0);  // a site at first; on a slow machine it may be finished by the journal's next state line

  // The building site, then the finished mill: nobody there is a miller.
  ASSERT_NO_FATAL_FAILURE(openBuilding(id, mill));
  snap("7_site");
  ASSERT_NO_FATAL_FAILURE(closePanel());
  ASSERT_TRUE(waitUntil([&] { return buildingNow(id).find(" site") == std::string::npos; }, 120, "the mill built"));
  step("built");
  ASSERT_NO_FATAL_FAILURE(openBuilding(id, mill));
  const auto inMill = [&] { keepOpen(id, mill); };
  ASSERT_TRUE(waitUntil([&] { inMill(); return bool(shown("Train ", true)); }, 30, "the offer to train a miller"));
  snap("8_built_unstaffed");
  journalMark = game.journal().size();
  ASSERT_NO_FATAL_FAILURE(tapUntil([&] { return shown("Train ", true); },
                                   [&] { return buildingNow(id).find(" worker#") != std::string::npos; }, "a miller",
                                   inMill));
  EXPECT_TRUE(waitJournal("tap \"Train ", journalMark)) << game.journal().substr(journalMark);

  // Chicken feed from two wheat and one corn: queued, made, stored.
  ASSERT_TRUE(waitUntil([&] { inMill(); return bool(steady("chickenfeed")); }, 30, "the chicken feed card"));
  snap("9_staffed");
  journalMark = game.journal().size();
  // Queued: the handler answers "result msg.ok", and the corn goes at once (the
  // farmers' harvests move the wheat all the time).
  ASSERT_NO_FATAL_FAILURE(tapUntil([&] { return steady("chickenfeed"); },
                                   [&] { return game.journal().find("result msg.ok", journalMark) != std::string::npos; },
                                   "the chicken feed queued", inMill));
  snap("10_queued");
  ASSERT_TRUE(waitUntil([&] { return game.journal().find(" corn-1=" + std::to_string(cornBefore - 1), journalMark) != std::string::npos; }, 30,
                        "the corn taken"));
  // Made: the three sacks wait at the mill, or are already on their way.
  ASSERT_TRUE(waitUntil(
      [&] {
        return buildingNow(id).find(" ready") != std::string::npos ||
               stockIn(game.journal(), "chickenfeed") > feedBefore;
      },
      120, "the feed made"));
  settleChest();
  snap("11_made");
  // The miller carries the feed to the storehouse, or a tap on the mill
  // brings in what waits there at once (he may take only part of it).
  auto lastTap = std::chrono::steady_clock::now() - std::chrono::seconds(10);
  bool sold = false;
  // Three sacks, or six when the miller makes a masterpiece.
  int made = 0;
  ASSERT_TRUE(waitUntil(
      [&] {
        made = feedMade(game.journal(), journalMark);
        if (made > 0 && stockIn(game.journal(), "chickenfeed") == feedBefore + made) return true;
        if (!sold && game.journal().find("ev.storage_full") != std::string::npos) {
          sold = true;
          sellWheat();
          return false;
        }
        if (buildingNow(id).find(" ready") == std::string::npos) return false;
        if (std::chrono::steady_clock::now() - lastTap < std::chrono::seconds(3)) return false;
        closePanel();
        click(mill.sx, mill.sy);
        lastTap = std::chrono::steady_clock::now();
        return false;
      },
      120, "the chicken feed in storage"))
      << "the journal since the feed was queued:\n" << game.journal().substr(journalMark);
  ASSERT_NO_FATAL_FAILURE(closePanel());
  ASSERT_NO_FATAL_FAILURE(showFeed("the storage"));
  snap("12_stored");
  ASSERT_NO_FATAL_FAILURE(closePanel());

  // The window's close button: the game saves and ends as on a real close.
  const double session = std::chrono::duration<double>(std::chrono::steady_clock::now() - played).count();
  ASSERT_TRUE(closeWindow());
  ASSERT_EQ(game.wait(60), 0) << game.log();
  step("closed");

  // Started again: slot 1 continues with the mill, its miller and the feed.
  launch(kSwitches, "second", kWindowW, kWindowH);
  passSplash("13");
  mark = logMark();
  ASSERT_NO_FATAL_FAILURE(tap("Saved games", 0));
  std::optional<Area> slot = waitButton("Delete", mark);
  ASSERT_TRUE(slot) << lastHitsLine();
  slot = shown("Continue");  // the slot card's, drawn over the title's
  ASSERT_TRUE(slot);
  snap("14_slots");
  journalMark = game.journal().size();
  mark = logMark();
  clickArea(*slot);
  ASSERT_TRUE(waitJournal("tap \"Continue\" in slots", journalMark)) << game.journal().substr(journalMark);
  ASSERT_TRUE(waitButton("Storage", mark)) << lastHitsLine();
  // The slot was loaded at the start and its state written then, at the top
  // of the run's own journal (the first run's is kept as the older copy).
  ASSERT_TRUE(waitJournal("== end state", 0)) << game.journal();
  const std::string continued = game.journal();
  EXPECT_TRUE(made == 3 || made == 6) << made;
  EXPECT_EQ(stockIn(continued, "chickenfeed"), feedBefore + made) << continued;
  EXPECT_NE(buildingNow(id).find("feedmill @" + std::to_string(mill.x) + "," + std::to_string(mill.z)),
            std::string::npos)
      << buildingNow(id);
  EXPECT_NE(buildingNow(id).find(" worker#"), std::string::npos) << buildingNow(id);
  ASSERT_NO_FATAL_FAILURE(openBuilding(id, mill));
  snap("15_mill_again");
  ASSERT_NO_FATAL_FAILURE(closePanel());
  ASSERT_NO_FATAL_FAILURE(showFeed("the storage again"));
  snap("16_feed_again");
  ASSERT_NO_FATAL_FAILURE(closePanel());
  ASSERT_TRUE(closeWindow());
  ASSERT_EQ(game.wait(60), 0) << game.log();

  // The save itself, read as the game reads it.
  store::resetRun();
  store::setDataDir(game.data().string());
  store::init(double(time(nullptr)));
  EXPECT_EQ(store::currentSlot(), 0);
  const core::Building* kept = store::game().buildingAt(mill.x, mill.z);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->kind, core::Kind::feedmill);
  EXPECT_NE(kept->worker, 0);
  EXPECT_TRUE(kept->queue.empty());
  EXPECT_EQ(store::game().inventory[std::size_t(core::Item::chickenfeed)], feedBefore + made);
  store::resetRun();
  store::setDataDir("");
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("first session: %.1f s of real time at %dx (level 2 after %.1f s, new game to close %.1f s, "
              "about %.0f s of game time), %.1f s with both starts\n",
              session, kTimeScale, levelTwoAfter, session, session * kTimeScale, total);
}

}  // namespace
