// A long game played like a person: a scripted player on a new island who
// builds, staffs, queues, plants, hires, trades, claims rewards, fishes,
// explores, settles a second island and switches back, over sessions of
// frame-like ticks with pauses of minutes, hours and days between them.
// After every tick the model's promises are checked; at the end of every
// session the save round trip and the determinism of a copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/building/buildcmds.h"
#include "core/building/fields.h"
#include "core/building/production.h"
#include "core/economy/hiring.h"
#include "core/economy/market.h"
#include "core/economy/progress.h"
#include "core/island/newgame.h"
#include "core/island/orders.h"
#include "core/island/queries.h"
#include "core/island/seachart.h"
#include "core/life/fire.h"
#include "core/life/wishes.h"
#include "core/model/calendar.h"
#include "core/model/content.h"
#include "core/rewards/daily.h"
#include "core/rewards/drifts.h"
#include "core/rewards/goals.h"
#include "core/save/savetext.h"
#include "core/sea/isles.h"
#include "core/sea/sea.h"
#include "core/trade/supply.h"
#include "core/work/gatherjobs.h"
#include "core/work/tick.h"

namespace {

using core::Game;
using core::Item;
using core::Kind;
using core::Result;

constexpr double kStart = 1'766'000'000.0;
constexpr double kFrame = 0.5;
constexpr int kSessionTicks = 1200;  // ten minutes of play at two ticks a second

// The model's promises, checked after every tick. Returns the first broken one.
std::string broken(const Game& game) {
  // An empty string at the end means that every promise held. The order of the checks matters in
  // places: villager ids are gathered first, because the jobs and the buildings are then checked
  // against them.
  if (game.coins < 0) return "coins below zero";
  for (int i = 0; i < core::kItemCount; ++i)
    if (game.inventory[i] < 0) return "good " + std::to_string(i) + " below zero";

  std::set<int> villagers, homes;
  for (const core::Villager& villager : game.villagers) {
    // Ids start at 1 and stay below the counter. A counter that fell behind would hand out an id
    // that is already in use.
    if (villager.id <= 0 || villager.id >= game.nextVillagerId) return "villager id outside its counter";
    if (!villagers.insert(villager.id).second) return "villager id twice";
    // Home 0 means the villager has none, which is allowed; any other value must lead to a
    // building that exists.
    if (villager.home != 0) {
      const core::Building* home = game.building(villager.home);
      if (!home) return "home of " + villager.name + " is gone";
    }
  }
  std::set<int> working;
  for (const core::Gather& job : game.gathers) {
    if (!villagers.count(job.villagerId)) return "a job's villager is gone";
    if (!working.insert(job.villagerId).second) return "a villager in two jobs";
  }
  std::set<int> buildings;
  // One cell per tile, row after row: tile x, y is at y * kGridSize + x.
  std::vector<uint8_t> covered(core::kTileCount, 0);
  for (const core::Building& building : game.buildings) {
    if (building.id <= 0 || building.id >= game.nextBuildingId) return "building id outside its counter";
    if (!buildings.insert(building.id).second) return "building id twice";
    if (building.worker != 0 && !villagers.count(building.worker)) return "a building's worker is gone";
    int width = 0, depth = 0;
    // Width and depth depend on the rotation, so they are asked for with it and not read from the
    // kind alone.
    core::footprint(building.kind, building.rot, &width, &depth);
    for (int y = building.y; y < building.y + depth; ++y)
      for (int x = building.x; x < building.x + width; ++x) {
        // Must come before the line below, which would otherwise index outside the vector.
        if (x < 0 || y < 0 || x >= core::kGridSize || y >= core::kGridSize) return "a building off the grid";
        // The old value is tested and then raised: 0 for the first building on a tile, 1 for the
        // second, which is the fault.
        if (covered[y * core::kGridSize + x]++) return "two buildings on one tile";
      }
  }
  std::set<int> boats;
  for (const core::Vessel& boat : game.vessels) {
    if (boat.id <= 0 || boat.id >= game.nextVesselId) return "boat id outside its counter";
    if (!boats.insert(boat.id).second) return "boat id twice";
    if (boat.fish < 0) return "fish below zero";
    for (const core::Cargo& line : boat.cargo)
      if (line.quantity < 0) return "cargo below zero";
  }
  std::set<int> wilds;
  for (const core::Wild& wild : game.wilds)
    if (!wilds.insert(wild.id).second) return "wild animal id twice";
  return "";
}

void addBoat(Game& game, core::VesselType type) {
  // The chart has to exist before a boat is put on it.
  core::ensureChart(game);
  core::Vessel boat;
  boat.id = game.nextVesselId++;
  boat.type = type;
  // The boat belongs to the island being played, and sea() only handles boats whose home that is.
  // Start and goal are the same cell, so it is not under way.
  boat.home = game.isleId;
  boat.fromX = boat.toX = core::kHomeCellX;
  boat.fromY = boat.toY = core::kHomeCellY;
  boat.stormPeriod = -1;
  boat.berthX = -1;
  game.vessels.push_back(boat);
}

// One person's habits, run between sessions and now and then inside one.
struct Player {
  // A reference, so the player acts on the test's own game. The loaded and copied games at the end
  // of a session are never played by him.
  Game& game;
  // A fixed start makes the whole script repeatable. It must not be zero, or the shifts in next()
  // would give zero forever.
  uint64_t luck = 0x1234567;
  int placed = 0, staffed = 0, queued = 0, planted = 0, sold = 0, settled = 0, switched = 0, fished = 0;

  // Returns 0 to range - 1. A range of 0 or less is treated as 1, which avoids dividing by zero
  // and gives 0. All choices draw on the same state, so one added or removed call changes
  // everything the player does afterwards.
  int next(int range) {
    luck ^= luck << 13;
    luck ^= luck >> 7;
    luck ^= luck << 17;
    return static_cast<int>(luck % static_cast<uint64_t>(std::max(range, 1)));
  }

  void claimRewards(double now) {
    core::Reward reward;
    if (core::dailyAvailable(game, now)) core::claimDaily(game, now, &reward);
    // The player simply tries every chest and goal and ignores the answer; most tries may well be
    // refused.
    for (int chest = 0; chest < 5; ++chest) core::openChest(game, chest, &reward);
    for (int slot = 0; slot < 3; ++slot) core::claimGoal(game, slot, &reward);
    // Walks over a copy, because claiming a drift may take it out of the list being walked.
    for (const Game::Drift& drift : std::vector<Game::Drift>(game.drifts)) core::claimDrift(game, drift.id, &reward);
    core::claimGull(game, now, &reward);
  }

  void build(double now) {
    const auto kinds = core::allKinds();
    for (int attempt = 0; attempt < 12; ++attempt) {
      const core::KindDef& def = kinds[static_cast<size_t>(next(static_cast<int>(kinds.size())))];
      // Kinds above the player's level are skipped, as are the two path kinds, which would use up
      // attempts without adding a building to staff.
      if (def.level > game.level || def.id == Kind::path || def.id == Kind::unpath) continue;
      const int x = next(core::kGridSize), y = next(core::kGridSize), rot = next(4);
      // Random spots are often taken or unsuitable. Only a placement that place() itself accepts
      // is counted, since it may still refuse after this check.
      if (game.canPlace(def.id, x, y, 0, rot) != Result::ok) continue;
      int id = 0;
      if (core::place(game, def.id, x, y, now, &id, rot) == Result::ok) ++placed;
    }
  }

  void staffAndQueue(double now) {
    // Goes by index and keeps the id, so no reference into the building list is held across the
    // calls that change the game.
    for (size_t i = 0; i < game.buildings.size(); ++i) {
      const int id = game.buildings[i].id;
      const core::KindDef* def = core::kind(game.buildings[i].kind);
      if (!def || def->job == core::Job::none || def->job == core::Job::harbor) continue;
      if (game.buildings[i].worker == 0) {
        // Takes the first grown, healthy villager without a workplace. The break comes whether or
        // not hire accepts him, so a building gets one try per round.
        for (const core::Villager& villager : game.villagers)
          if (!(villager.child & 1) && villager.work == 0 && villager.sickUntil <= 0) {
            if (core::hire(game, id, villager.id) == Result::ok) ++staffed;
            break;
          }
      }
      for (const core::Recipe* recipe : core::recipesFor(game.building(id)->kind)) {
        // enqueue wants the position in the full recipe table. recipesFor hands out pointers into
        // that same table, so the difference gives it.
        const int index = static_cast<int>(recipe - core::allRecipes().data());
        if (core::enqueue(game, id, index, now) == Result::ok) {
          ++queued;
          break;
        }
      }
      int count = 0;
      // Run for each staffed kind of building whether or not something was queued, so finished
      // goods do not pile up.
      core::collect(game, id, &count);
    }
  }

  void farm(double now) {
    for (size_t i = 0; i < game.buildings.size(); ++i) {
      const core::Building& field = game.buildings[i];
      // Only empty, finished fields and orchards are sown.
      if ((field.kind != Kind::field && field.kind != Kind::orchard) || field.planted || field.buildEnd > 0) continue;
      const int id = field.id;
      // The first crop accepted is planted. The level and the match between tree crop and orchard
      // are tested before plant is called, because that call already changes the game.
      for (const core::CropDef& crop : core::crops())
        if (crop.level <= game.level && crop.tree == (field.kind == Kind::orchard) &&
            core::plant(game, id, crop.item, now, false) == Result::ok) {
          ++planted;
          break;
        }
    }
  }

  void trade(double now) {
    for (int slot = 0; slot < 6; ++slot) core::deliverOrder(game, slot, now);
    // Sells at most one lot of ten per good and round: 61 becomes 51, while 60 is kept as a
    // reserve.
    for (int item = 0; item < core::kItemCount; ++item)
      if (game.inventory[item] > 60 && core::sellItem(game, static_cast<Item>(item), 10) == Result::ok) ++sold;
    core::buyItem(game, Item::wheat, 2, now);
    // A copy again, as a granted wish may change the villagers while they are being walked.
    for (const core::Villager& villager : std::vector<core::Villager>(game.villagers)) core::fulfillWish(game, villager.id, now);
    for (int crate = 0; crate < 6; ++crate) core::fillCrate(game, crate);
    core::sendShip(game, now);
    for (const core::Building& building : std::vector<core::Building>(game.buildings)) {
      if (building.damage > 0) core::repairBuilding(game, building.id, now);
      // About one building in ten per round. The draw is made for every building, so their number
      // also shifts the player's later choices.
      if (next(10) == 0) core::buyFireGuard(game, building.id, now);
    }
  }

  void sea(double now) {
    // A fishing boat lost in a storm is replaced from the shipyard's yard.
    const bool fleet = std::any_of(game.vessels.begin(), game.vessels.end(), [this](const core::Vessel& boat) {
      return boat.home == game.isleId && boat.type == core::VesselType::Rowboat;
    });
    // Keeps fishing and settling possible for the rest of the run, but only on the home island;
    // the colony gets no free boat.
    if (!fleet && game.isleId == 0) addBoat(game, core::VesselType::Rowboat);
    for (size_t i = 0; i < game.vessels.size(); ++i) {
      // A copy, so the boat stays readable if the calls below change the list. It also means that
      // a crew set in this pass is not seen by boat.crew further down: the boat starts fishing in
      // the next round.
      const core::Vessel boat = game.vessels[i];
      if (boat.home != game.isleId || boat.state != core::VesselState::Docked) continue;
      if ((boat.type == core::VesselType::Rowboat || boat.type == core::VesselType::Cutter) && boat.crew == 0) {
        for (const core::Villager& villager : game.villagers)
          if (villager.job == core::Job::fisher && !(villager.child & 1) &&
              core::setCrew(game, boat.id, villager.id) == Result::ok)
            break;
        // Asks the game for the live boat, since the copy would still say 0. If no fisher could be
        // set, the first villager without a job who is accepted goes aboard.
        if (core::vessel(game, boat.id)->crew == 0)
          for (const core::Villager& villager : game.villagers)
            if (villager.job == core::Job::none && core::setCrew(game, boat.id, villager.id) == Result::ok) break;
      }
      if (boat.crew != 0 && core::startFishing(game, boat.id, now) == Result::ok) ++fished;
      if (boat.type == core::VesselType::Expedition) {
        // There is no break in the loop below, so the last undiscovered island in the list is the
        // goal. When all are found it stays null and no expedition leaves.
        const core::Isle* hidden = nullptr;
        for (const core::Isle& island : game.isles)
          if (island.status == core::IsleStatus::Undiscovered) hidden = &island;
        if (hidden) core::sendExpedition(game, boat.id, hidden->x, hidden->y, now);
      }
      // One settlement is enough for the script; the counter stops all later tries, and the test
      // expects exactly 1.
      if (boat.type == core::VesselType::Rowboat && settled == 0)
        for (const core::Isle& island : std::vector<core::Isle>(game.isles))
          if (island.status == core::IsleStatus::Discovered &&
              core::settleIsle(game, island.id, boat.id, now) == Result::ok) {
            ++settled;
            break;
          }
    }
  }

  // Every few sessions the player looks in on the colony and comes back.
  void visit(double now) {
    // Away from home the visit is the way back, so two visits in a row make one round trip.
    if (game.isleId != 0) {
      if (core::switchIsle(game, 0, now) == Result::ok) ++switched;
      return;
    }
    for (const core::Isle& island : game.isles)
      if (island.id != 0 && island.status == core::IsleStatus::Settled && !island.snapshot.empty()) {
        if (core::switchIsle(game, island.id, now) == Result::ok) ++switched;
        // Leaves at once after the try, as the switch may replace the list of islands this loop is
        // walking.
        return;
      }
  }

  void play(double now) {
    // Rewards come first so that they can be spent in the same round, and building comes before
    // staffing so that a new building gets a try at once.
    claimRewards(now);
    build(now);
    staffAndQueue(now);
    farm(now);
    trade(now);
    sea(now);
  }
};

TEST(LongGame, ThirtyGameDaysOfPlayKeepTheModelsPromises) {
  // The offsets are kept outside the Game, so a test run earlier in the same program could
  // otherwise shift this one's calendar.
  core::resetCalendarOffsets();
  Game game;
  core::newGame(game, kStart, 5, core::kHomeIslandSeed);
  // A player who comes back to the game: a level and savings to spend, and
  // the boats of an earlier voyage.
  game.level = 8;
  game.coins = 20000;
  game.inventory[static_cast<int>(Item::plank)] = 60;
  game.inventory[static_cast<int>(Item::brick)] = 40;
  addBoat(game, core::VesselType::Rowboat);
  addBoat(game, core::VesselType::Rowboat);
  addBoat(game, core::VesselType::Expedition);

  Player player{game};
  const double pauses[] = {300, 7200, 86400, 1800, 25200, 600, 3600 * 3};
  double now = kStart;
  int sessions = 0, ticks = 0;
  std::set<std::string> newsSeen;
  bool caught = false;
  double played = 0;
  // Only the frames of the inner loop count as played, 600 seconds a session, so 57,600 seconds
  // take 96 sessions. Pauses come on top.
  for (; played < 30 * 1920.0; ++sessions) {
    player.play(now);
    // Visits fall in sessions 4, 9, 14 and so on, going out and coming back by turns.
    if (sessions % 5 == 4) player.visit(now);
    for (int frame = 0; frame < kSessionTicks; ++frame) {
      now += kFrame;
      played += kFrame;
      core::tick(game, now);
      ++ticks;
      for (const Game::News& news : game.news) newsSeen.insert(news.key);
      // Looked at in every tick, because a catch may have been unloaded again by the end of the
      // session.
      for (const core::Vessel& boat : game.vessels) caught |= boat.fish > 0;
      // Must come after the keys are collected above, or the checks at the end would find nothing.
      game.news.clear();  // the shell shows and drops them every frame
      const std::string fault = broken(game);
      ASSERT_EQ(fault, "") << "session " << sessions << ", tick " << frame;
      // A second round halfway through the session. Its effects are checked after the next tick.
      if (frame == kSessionTicks / 2) player.play(now);
    }

    // The save round trip, and a copy ticked alike stays alike.
    const std::string text = core::encode(game, true);
    Game loaded;
    ASSERT_TRUE(core::decode(text, &loaded)) << "session " << sessions;
    // Comparing texts covers everything the save holds without needing a comparison for Game: a
    // field lost in reading shows up when written again.
    ASSERT_EQ(core::encode(loaded, true), text) << "session " << sessions;
    // Both games get the same twenty times. Anything that steers a tick from outside the Game,
    // such as a shared random state, would make their texts differ.
    Game copy = game;
    for (int frame = 1; frame <= 20; ++frame) {
      core::tick(game, now + frame * kFrame);
      core::tick(copy, now + frame * kFrame);
      for (const core::Vessel& boat : game.vessels) caught |= boat.fish > 0;
    }
    // The real game has already lived through these 10 seconds, so the clock catches up before the
    // pause is added; otherwise time could run backwards.
    now += 20 * kFrame;
    ASSERT_EQ(core::encode(copy, true), core::encode(game, true)) << "session " << sessions;

    now += pauses[sessions % 7];
  }

  // The script reached every part of the game it set out to.
  EXPECT_GT(player.placed, 10);
  // These lower limits show that the script really did something. A player whose every action was
  // refused would keep all promises too.
  EXPECT_GT(player.staffed, 3);
  EXPECT_GT(player.queued, 20);
  EXPECT_GT(player.planted, 3);
  EXPECT_GT(player.sold, 0);
  EXPECT_GT(player.fished, 0);
  EXPECT_TRUE(caught) << "no boat ever caught a fish";
  EXPECT_EQ(player.settled, 1);
  // At least one trip to the colony and one back.
  EXPECT_GE(player.switched, 2);
  // 96 sessions of 1200 ticks make 115,200, exactly the limit. The twenty extra ticks per session
  // are not counted.
  EXPECT_GE(ticks, 30 * 1920 * 2);
  RecordProperty("sessions", sessions);
  // These events depend on chance and time, and the keys were gathered over the whole run, so it
  // does not matter when one occurred.
  for (const char* key : {"fire.start", "sick.start", "sick.healed", "sea.found", "sea.settled",
                          "needs.strike", "season.1"})
    EXPECT_TRUE(newsSeen.count(key)) << "the game never reached " << key;
}

}  // namespace
