// The application object without a window: number formats, the UI scale,
// the scaled clock, screen names, the journal tick and the icon atlas cells.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "store/store.h"

namespace {

namespace fs = std::filesystem;

TEST(AppFormats, TimeTextAndNumbers) {
  game::App app;
  EXPECT_EQ(app.timeText(0), "0:00");
  EXPECT_EQ(app.timeText(59.2), "1:00");
  EXPECT_EQ(app.timeText(3599), "59:59");
  EXPECT_EQ(app.timeText(3600), "1:00:00");
  EXPECT_EQ(app.timeText(-4), "0:00");
  EXPECT_EQ(app.timeText(360000.5), "100:00:01");
  EXPECT_EQ(app.timeText(1e17), "27777777777777:46:40");  // 64-bit hours
  i18n::setLanguage("en");
  EXPECT_EQ(app.num(0), "0");
  EXPECT_EQ(app.num(100), "100");
  EXPECT_EQ(app.num(1000), "1,000");
  EXPECT_EQ(app.num(-999), "-999");
  EXPECT_EQ(app.num(-1000), "-1,000");
  EXPECT_EQ(app.num(1234567), "1,234,567");
  EXPECT_EQ(app.num(INT64_MIN), "-9,223,372,036,854,775,808");
  i18n::setLanguage("de");
  EXPECT_EQ(app.num(1234567), "1.234.567");
  i18n::setLanguage("en");
}

TEST(AppFormats, UiScaleRule) {
  EXPECT_FLOAT_EQ(game::uiScaleFor(1280, 720), 1.0f);
  EXPECT_FLOAT_EQ(game::uiScaleFor(640, 720), 0.55f);
  EXPECT_FLOAT_EQ(game::uiScaleFor(3840, 2400), 3.0f);
  EXPECT_FLOAT_EQ(game::uiScaleFor(1920, 1080), 1.5f);
}

// The wall clock moves on between two readings (by milliseconds, or by seconds
// on a loaded machine, and 60 times that scaled): each scaled reading is
// checked against the wall clock read just before and just after it.
TEST(AppClock, TimeScaleCountsFromTheStartOfTheRun) {
  game::App app;
  const double wall = app.now();
  const double origin = wall - 10;  // the run began 10 s ago
  app.clockOrigin = origin;
  struct Reading {
    double before, scaled, after;
  };
  auto read = [&app](double scale) {
    Reading r;
    app.timeScale = 1;
    r.before = app.now();
    app.timeScale = scale;
    r.scaled = app.now();
    app.timeScale = 1;
    r.after = app.now();
    return r;
  };
  const Reading fast = read(60);
  EXPECT_GE(fast.scaled, origin + (fast.before - origin) * 60 - 1e-3);
  EXPECT_LE(fast.scaled, origin + (fast.after - origin) * 60 + 1e-3);
  EXPECT_GE(fast.scaled, origin + 600 - 1e-3) << "ten seconds of run are ten minutes of game";
  const Reading stopped = read(0);
  EXPECT_NEAR(stopped.scaled, origin, 1e-6) << "a standing clock shows the start of the run";
  const Reading plain = read(1);
  EXPECT_GE(plain.scaled, plain.before);
  EXPECT_LE(plain.scaled, plain.after);
  EXPECT_GE(plain.scaled, wall);
}

TEST(ScreenNames, TableAndTabs) {
  EXPECT_EQ(game::screenName(0, 3, 1, 2), "hud");
  EXPECT_EQ(game::screenName(1, 3, 1, 2), "build-3");
  EXPECT_EQ(game::screenName(4, 3, 1, 2), "orders-1");
  EXPECT_EQ(game::screenName(17, 3, 1, 2), "rewards-2");
  EXPECT_EQ(game::screenName(6, 3, 1, 2), "storage");
  EXPECT_EQ(game::screenName(14, 0, 0, 0), "licenses");
  EXPECT_EQ(game::screenName(29, 0, 0, 0), "economy");
  EXPECT_EQ(game::screenName(30, 0, 0, 0), "panel30");
  EXPECT_EQ(game::screenName(-2, 0, 0, 0), "panel-2");
}

// The journal lines written after a mark in the file.
struct JournalFile {
  fs::path path;
  size_t mark = 0;
  std::string text() const {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string since() { return text().substr(mark); }
  void setMark() { mark = text().size(); }
};

TEST(JournalTick, LoadDumpThenViewsThenDifferences) {
  fs::path dir = fs::path(std::getenv("TMPDIR")) / "journal-tick";
  fs::remove_all(dir);
  fs::create_directories(dir);
  store::resetRun();
  store::setDataDir(dir.string());
  store::init(1.7e9);
  JournalFile journal{dir / "journal.log"};
  journalinit(journal.path.string());

  game::App app;
  app.journalTick();
  std::string first = journal.since();
  EXPECT_NE(first.find(" state (load)\n"), std::string::npos);
  EXPECT_NE(first.find("== state: "), std::string::npos);
  EXPECT_EQ(first.find(" view "), std::string::npos);

  journal.setMark();
  app.journalTick();
  EXPECT_NE(journal.since().find(" view hud\n"), std::string::npos);

  journal.setMark();
  app.panel = 6;
  app.journalTick();
  app.journalTick();
  std::string storage = journal.since();
  EXPECT_NE(storage.find(" view storage\n"), std::string::npos);
  EXPECT_EQ(storage.find(" view storage\n"), storage.rfind(" view "));  // once

  journal.setMark();
  app.panel = 1;
  app.buildTab = 3;
  app.journalTick();
  app.buildTab = 4;  // a tab alone is no new view
  app.journalTick();
  std::string build = journal.since();
  EXPECT_NE(build.find(" view build-3\n"), std::string::npos);
  EXPECT_EQ(build.find("build-4"), std::string::npos);

  journal.setMark();
  app.panel = 0;
  app.selectedVillager = 12;
  app.journalTick();
  EXPECT_NE(journal.since().find(" view hud villager#12\n"), std::string::npos);

  // An unchanged game: no difference lines, a state dump every 600 s.
  journal.setMark();
  for (int i = 0; i < 700; ++i) {
    app.appTime += 1.0;
    app.journalTick();
  }
  std::string later = journal.since();
  EXPECT_NE(later.find(" state (every 10 min)\n"), std::string::npos);
  EXPECT_EQ(later.find(" state (every 10 min)\n"), later.rfind(" state ("));

  journal.setMark();
  store::game().coins += 77;
  app.appTime += 1.0;
  app.journalTick();
  EXPECT_FALSE(journal.since().empty()) << "a changed game writes difference lines";
  journalinit("");
  store::resetRun();
  store::setDataDir("");
}

TEST(IconAtlas, CellRules) {
  EXPECT_EQ(game::itemCell(0), 0);
  EXPECT_EQ(game::itemCell(63), 63);
  EXPECT_EQ(game::itemCell(64), 160);
  EXPECT_EQ(game::itemCell(82), 178);  // brooch
  EXPECT_EQ(game::itemCell(85), 247);  // goldchain
  EXPECT_EQ(game::kindCell(0), 64);
  EXPECT_EQ(game::kindCell(47), 111);
  EXPECT_EQ(game::kindCell(50), 195);  // hospital
  EXPECT_EQ(game::kindCell(61), 206);
  EXPECT_EQ(game::portraitCell(15), 127);
  EXPECT_EQ(game::portraitCell(16), 180);
  EXPECT_EQ(game::portraitCell(23), 187);
  EXPECT_EQ(game::portraitCell(24), 156);
  EXPECT_EQ(game::portraitLook(24), 893);
  EXPECT_EQ(game::gearCell(6), 152);
  EXPECT_EQ(game::boatCell(4), 192);
  EXPECT_EQ(game::albumCell(14), 238);
  int x = 0, y = 0;
  game::atlasPicture(17, &x, &y);
  EXPECT_EQ(x, 134);
  EXPECT_EQ(y, 134);
}

TEST(IconAtlas, PlanFillsEachListedCellOnceInRenderOrder) {
  const auto& plan = game::atlasPlan();
  std::set<int> cells;
  for (const auto& icon : plan) EXPECT_TRUE(cells.insert(icon.cell).second) << "cell " << icon.cell << " twice";
  // 86 items, 62 kinds, 25 portraits, 12 misc, 15 cards, 3 chests, wheel and
  // two chest states, 5 boats, bag, fest, eco, 4 planks, 3 more misc, 14 gear.
  EXPECT_EQ(plan.size(), 86u + 62 + 25 + 12 + 15 + 3 + 3 + 5 + 3 + 4 + 3 + 14);
  for (int empty : {157, 158, 159, 207, 215, 239, 248, 255}) EXPECT_EQ(cells.count(empty), 0u) << empty;
  EXPECT_EQ(plan.front().source, game::IconSource::Item);
  EXPECT_EQ(plan.back().source, game::IconSource::GearMask);
  EXPECT_EQ(plan.back().cell, 153);
  auto find = [&](int cell) {
    for (const auto& icon : plan)
      if (icon.cell == cell) return icon;
    return game::AtlasIcon{};
  };
  EXPECT_EQ(find(128).name, "coin");
  EXPECT_EQ(find(139).name, "log");
  EXPECT_EQ(find(190).name, "vessel2");
  EXPECT_EQ(find(230).name, "col6");
  EXPECT_EQ(find(242).name, "chest2");
  EXPECT_EQ(find(217).value, 38);
  EXPECT_EQ(find(141).source, game::IconSource::GearMask);
}

// A game with one working job of each family, in a fresh store.
struct WorkFixture {
  fs::path dir = fs::path(std::getenv("TMPDIR")) / "work-effects";
  double t = 1.7e9;
  WorkFixture() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    store::resetRun();
    store::setDataDir(dir.string());
    store::init(t);
    store::game().gathers.clear();
  }
  ~WorkFixture() {
    store::resetRun();
    store::setDataDir("");
  }
  // A job working since `since` seconds before t: 5 hits 0.9 s apart.
  core::Gather& add(int villager, double since) {
    core::Gather job;
    job.villagerId = villager;
    job.phase = core::GatherPhase::Working;
    job.natureKind = job.targetKind = core::NatureKind(0);
    job.targetX = 10, job.targetZ = 12;
    job.lookX = 10.5f, job.lookZ = 12.5f;
    job.workStart = t - since;
    job.hitSeconds = 0.9;
    job.hits = 5;
    job.workEnd = job.workStart + 4 * 0.9 + 0.5;
    store::game().gathers.push_back(job);
    return store::game().gathers.back();
  }
};

TEST(WorkEffects, HitsFinishesAndDeliveriesShowOnceEachAndNotTheirPast) {
  WorkFixture world;
  world.add(7, 1.0);  // two hits done when first seen
  game::App app;
  app.screen = game::kGame;
  app.workEffects(world.t);
  EXPECT_EQ(app.scene.particles.parts.size(), 0u) << "hits before the job was first seen show nothing";
  EXPECT_EQ(app.jobEffects[7].hitsShown, 2);

  app.workEffects(world.t + 1.0);  // the third hit
  const size_t chips = app.scene.particles.parts.size();
  EXPECT_GT(chips, 0u);
  app.workEffects(world.t + 1.05);  // no new hit
  EXPECT_EQ(app.scene.particles.parts.size(), chips);

  app.workEffects(world.t + 10);  // the last hits and the finish
  EXPECT_TRUE(app.jobEffects[7].finishShown);
  const size_t finished = app.scene.particles.parts.size();
  EXPECT_GT(finished, chips);
  app.workEffects(world.t + 11);
  EXPECT_EQ(app.scene.particles.parts.size(), finished) << "the finish shows once";

  // A delivery marks the game for saving, once.
  store::game().gathers[0].trips = 1;
  store::game().gathers[0].lastTrip = 3;
  app.saveSoon = false;
  app.workEffects(world.t + 12);
  EXPECT_TRUE(app.saveSoon);
  app.saveSoon = false;
  app.workEffects(world.t + 13);
  EXPECT_FALSE(app.saveSoon);

  // A new work step (a new start) counts its hits from zero again.
  store::game().gathers[0].workStart = world.t + 20;
  store::game().gathers[0].workEnd = world.t + 24;
  app.workEffects(world.t + 20.1);
  EXPECT_EQ(app.jobEffects[7].hitsShown, 1);
  EXPECT_FALSE(app.jobEffects[7].finishShown);
}

TEST(WorkEffects, HuntShotsFallInTheirWindowAndNotAfterAPause) {
  WorkFixture world;
  core::Gather& hunt = world.add(3, 0);  // shots at t, t + 0.9, ... t + 3.6
  hunt.hunt = 1;
  world.add(4, 0);  // a gatherer fires no shots
  const core::Game& g = store::game();
  EXPECT_EQ(game::huntShotsBetween(g, world.t - 0.1, world.t), 1);
  EXPECT_EQ(game::huntShotsBetween(g, world.t, world.t + 0.9), 1);  // (after, upTo]
  EXPECT_EQ(game::huntShotsBetween(g, world.t - 1, world.t + 10), 5);
  store::game().gathers[0].phase = core::GatherPhase::ToStore;
  EXPECT_EQ(game::huntShotsBetween(g, world.t - 1, world.t + 10), 0);

  game::App app;
  app.screen = game::kGame;
  app.huntShots(world.t + 5);  // the first check only starts the clock
  EXPECT_DOUBLE_EQ(app.lastShotCheck, world.t + 5);
  app.huntShots(world.t + 7);  // a pause of 2 s: the check moves on
  EXPECT_DOUBLE_EQ(app.lastShotCheck, world.t + 7);
}

TEST(Follow, EndsWhenItsTimeIsOver) {
  WorkFixture world;
  game::App app;
  app.followVillager = 5;
  app.followUntil = 2;
  app.scene.focusedVillager = 5;
  app.appTime = 1;
  app.followStep(0.016);
  EXPECT_EQ(app.followVillager, 5);
  app.appTime = 2;
  app.followStep(0.016);
  EXPECT_EQ(app.followVillager, 0);
  EXPECT_EQ(app.scene.focusedVillager, 0);
}

}  // namespace
