// A steady frame with the build menu or the building panel open allocates
// nothing: every tab of the menu, and the panel of a site, a house, a staffed
// workshop with its queue, ready goods and auto mode, and a hospital, in four
// scripts.
#include <gtest/gtest.h>

#include "core/building/production.h"
#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/model/state.h"
#include "tests/game/harness/panel_harness.h"
#include "tests/render/alloc_counter.h"

#include <cstdlib>

namespace {

// Each language gets a fresh harness and island, and each view in turn is drawn until warm and
// then measured for one more frame: seven tabs and four buildings make 11 measurements per
// language, 44 in all.
TEST(SteadyFrame, BuildMenuAndBuildingPanelAllocateNothing) {
  for (const char* language : {"en", "ar", "ja", "hi"}) {
    harness::Panel h(1280, 720, language);
    core::Game& game = h.game();
    core::newGame(game, 1000, 7, 0x5EA51DE);
    game.level = 12;
    game.coins = 5000;
    game.inventory.fill(30);
    game::App& app = h.app();
    const double now = app.now();
    // At setup the site is 40 s into a 120 s build, one third done. Only its id is kept, since the
    // panel is selected by id further down.
    core::Building* site = core::addBuilding(game, core::Kind::bakery, 30, 30);
    site->buildStart = now - 40;
    site->buildEnd = now + 80;
    const int siteId = site->id;
    const int houseId = core::addBuilding(game, core::Kind::townhouse, 33, 30)->id;
    for (int i = 0; i < 3; ++i) core::addVillager(game, core::Job::none)->home = houseId;
    const int bakeryId = core::addBuilding(game, core::Kind::bakery, 34, 34)->id;
    core::Villager* baker = core::addVillager(game, core::kind(core::Kind::bakery)->job);
    // Employment is stored on both sides, so the villager's work and the building's worker have to
    // name each other.
    baker->work = bakeryId;
    game.building(bakeryId)->worker = baker->id;
    // The recipe's index is its distance from the start of the full recipe table, not its place in
    // the bakery's own list.
    const int recipe = int(core::recipesFor(core::Kind::bakery)[0] - core::allRecipes().data());
    for (int i = 0; i < 2; ++i) core::enqueue(game, bakeryId, recipe, now);
    game.building(bakeryId)->ready.assign(3, std::uint8_t(core::recipesFor(core::Kind::bakery)[0]->out));
    const int hospitalId = core::addBuilding(game, core::Kind::hospital, 38, 34)->id;

    auto frame = [&] { h.draw([](game::App& a) { a.drawPanel(); }); };
    // Counts the allocations of a single frame. Stack tracing is on only around that frame, and
    // only if the environment variable is set, so warm-up frames are never traced.
    auto steady = [&] {
      testalloc::traceStacks = std::getenv("ZTOSTREL_ALLOC_TRACE") != nullptr;
      const long count = testalloc::during(frame);
      testalloc::traceStacks = false;
      return count;
    };
    for (int tab = 0; tab < 7; ++tab) {
      app.panel = 1;
      app.buildTab = tab;
      // Three uncounted frames absorb whatever is allocated when the view first appears; the
      // fourth is measured.
      for (int i = 0; i < 3; ++i) frame();
      EXPECT_EQ(steady(), 0) << language << ": build menu tab " << tab;
    }
    for (const int id : {siteId, houseId, bakeryId, hospitalId}) {
      app.panel = 2;
      app.selectedBuilding = id;
      for (int i = 0; i < 3; ++i) frame();
      EXPECT_EQ(steady(), 0) << language << ": building " << id;
    }
  }
}

}  // namespace
