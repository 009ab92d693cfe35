// A village played for several game days with meals, families, wishes, the
// supply ship and the island timers all running, and a player who fills
// crates, sends ships and fulfils wishes as soon as he can. The same times
// must give the same island, and every tick must keep the village sound.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/island/orders.h"
#include "core/island/queries.h"
#include "core/life/mood.h"
#include "core/life/wishes.h"
#include "core/model/content.h"
#include "core/save/savetext.h"
#include "core/trade/supply.h"
#include "core/trade/trader.h"
#include "core/work/tick.h"
#include "tests/core/work/tick_times.h"

namespace core {
namespace {

constexpr double kStart = 1'700'000'000.0;
constexpr double kGameDay = 1920;

// Five game days of ticks, with the long pauses after 100, 250 and 400 ticks.
std::vector<double> tickTimes() {
  return worktest::tickTimes(77, kStart, kStart + 5 * kGameDay, {100, 250, 400});
}

// A new island at level 5 with food, drinks and goods for the ship, and two
// more cottages so that newcomers and children find beds.
Game village() {
  Game game;
  newGame(game, kStart, 91, kHomeIslandSeed);
  game.level = 5;
  game.xp = xpToReachLevel(5);
  game.chestSeen = 5;
  game.coins += 500;
  for (Item good : {Item::bread, Item::fish, Item::apple, Item::carrot, Item::milk, Item::wheat, Item::berry,
                    Item::mushroom, Item::corn})
    game.inventory[static_cast<int>(good)] += 40;
  // Enough of what the ship and the wishes ask for to serve a few of them.
  for (Item good : producible(game)) game.inventory[static_cast<int>(good)] += 30;
  game.zoneOpen.fill(1);
  // The trader docked at the start has had his visit: his stock roll would
  // take draws from the first birth check, the one chance the couple has
  // before newcomers fill the free beds.
  game.traderVisit = traderVisitAt(kStart);
  int placed = 0;
  for (int y = 2; y < kGridSize - 2 && placed < 2; y += 3)
    for (int x = 2; x < kGridSize - 2 && placed < 2; x += 3)
      if (game.canPlace(Kind::cottage, x, y, 0, 0) == Result::ok) {
        const int house = addBuilding(game, Kind::cottage, x, y)->id;
        game.building(house)->level = 3;  // room for a couple and children
        ++placed;
        if (placed > 1) continue;  // a couple moves into the first
        for (uint8_t sex : {uint8_t{1}, uint8_t{0}}) {
          Villager* parent = addVillager(game, Job::none);
          parent->home = house;
          parent->sex = sex;
        }
      }
  return game;
}

struct Seen {
  int wishes = 0;    // wishes fulfilled by the player
  int ships = 0;     // ships sent
  int meals = 0;
  int newcomers = 0;
  int births = 0;
  int drifts = 0;    // most crates seen on the beach at once
};

// The player's moves between frames: load every crate he can, send a full
// ship, hand over every wish he can.
void play(Game& game, double now, Seen& seen) {
  if (game.shipState == 1) {
    for (int crate = 0; crate < static_cast<int>(game.shipCrates.size()); ++crate) fillCrate(game, crate);
    if (sendShip(game, now) == Result::ok) ++seen.ships;
  }
  std::vector<int> wishing;
  for (const Wish& wish : game.wishes) wishing.push_back(wish.villager);
  for (int id : wishing)
    if (fulfillWish(game, id, now) == Result::ok) ++seen.wishes;
}

bool soundVillage(const Game& game, std::string* broken) {
  if (game.coins < 0) return *broken = "coins below zero", false;
  for (int index = 0; index < kItemCount; ++index)
    if (game.inventory[index] < 0) return *broken = "goods below zero: item " + std::to_string(index), false;
  std::set<int> ids;
  for (const Villager& person : game.villagers) {
    if (!ids.insert(person.id).second) return *broken = "villager listed twice " + std::to_string(person.id), false;
    if (person.id >= game.nextVillagerId) return *broken = "villager id not from the counter", false;
    if (person.home != 0) {
      const Building* home = game.building(person.home);
      if (home == nullptr || buildingBeds(*home) <= 0) return *broken = "a home that is no house", false;
    }
  }
  for (const Building& house : game.buildings) {
    int residents = 0;
    for (const Villager& person : game.villagers) residents += person.home == house.id ? 1 : 0;
    if (residents > buildingBeds(house)) return *broken = "more residents than beds in " + std::to_string(house.id), false;
  }
  int young = 0, older = 0;
  careCoverage(game, &young, nullptr, &older, nullptr);
  if (young + older != children(game) || adults(game) + children(game) != static_cast<int>(game.villagers.size()))
    return *broken = "children not counted once", false;
  if (static_cast<int>(game.wishes.size()) > wishCap(game)) return *broken = "more wishes than the cap", false;
  std::set<int> wishing;
  for (const Wish& wish : game.wishes)
    if (!wishing.insert(wish.villager).second) return *broken = "two wishes of one villager", false;
  if (game.shipState == 1 && game.shipCrates.size() != kShipCrates) return *broken = "a docked ship without six crates", false;
  if (game.shipState == 0 && !game.shipCrates.empty()) return *broken = "crates without a ship", false;
  if (game.drifts.size() > 3) return *broken = "more than three drift crates", false;
  return true;
}

struct Outcome {
  std::string save;
  uint64_t rng = 0;
  Seen seen;
};

Outcome run(bool check) {
  Game game = village();
  Seen seen;
  for (double t : tickTimes()) {
    tick(game, t);
    play(game, t, seen);
    for (const Game::News& item : game.news) {
      seen.newcomers += item.key == "arrived.nojob" ? 1 : 0;
      seen.births += item.key == "fam.born" ? 1 : 0;
    }
    game.news.clear();  // the shell shows and drops them every frame
    for (const Game::Event& event : game.events)
      if (event.time == t && event.key == "ev.meal_who") ++seen.meals;
    seen.drifts = std::max(seen.drifts, static_cast<int>(game.drifts.size()));
    if (!check) continue;
    std::string broken;
    EXPECT_TRUE(soundVillage(game, &broken)) << "at " << t - kStart << " s: " << broken;
    if (!broken.empty()) break;
  }
  Outcome outcome;
  outcome.save = encode(game, true);
  outcome.rng = game.rng;
  outcome.seen = seen;
  return outcome;
}

TEST(IslandLife, SameTimesGiveTheSameVillage) {
  const Outcome first = run(false);
  const Outcome second = run(false);
  EXPECT_EQ(first.rng, second.rng);
  EXPECT_TRUE(first.save == second.save) << "the save texts differ";
}

TEST(IslandLife, EveryTickKeepsTheVillageSound) {
  const Outcome outcome = run(true);
  EXPECT_GT(outcome.seen.meals, 10) << "meals every 480 s";
  EXPECT_GT(outcome.seen.ships, 0) << "the player sent ships";
  EXPECT_GT(outcome.seen.wishes, 0) << "the player fulfilled wishes";
  EXPECT_GT(outcome.seen.newcomers, 0) << "newcomers took the free beds";
  EXPECT_GT(outcome.seen.births, 0) << "the couple had a child";
  EXPECT_GT(outcome.seen.drifts, 0) << "drift crates washed up";
}

}  // namespace
}  // namespace core
