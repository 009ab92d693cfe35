// The same island ticked with the same times must come out the same: every
// random draw comes from the game's own generator, in a fixed order. These
// runs also check the invariants every tick must keep.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/save/savetext.h"
#include "core/model/state.h"
#include "core/work/tick.h"
#include "tests/core/work/tick_times.h"

namespace core {
namespace {

constexpr double kStart = 1'700'000'000.0;
constexpr double kGameDay = 1920;

// About four game days of ticks, with the long pauses after 80, 200 and 320 ticks.
std::vector<double> tickTimes() {
  return worktest::tickTimes(2024, kStart, kStart + 4 * kGameDay, {80, 200, 320});
}

// A new island with two farmers and a hunter besides the starting folk.
Game newIsland() {
  Game game;
  newGame(game, kStart, 77, kHomeIslandSeed);
  // The newcomers share the first house: work is sent out from home.
  int house = 0;
  for (const Building& building : game.buildings)
    if (building.kind == Kind::cottage && house == 0) house = building.id;
  addVillager(game, Job::hunter)->home = house;
  addVillager(game, Job::farmer)->home = house;
  game.coins += 200;
  return game;
}

// What the save leaves out but the next steps of a job depend on.
std::string workingState(const Game& game) {
  std::string text;
  for (const Gather& job : game.gathers) {
    text += std::to_string(job.villagerId) + ":" + std::to_string(job.watering) + "," +
            std::to_string(job.fleeing) + "," + std::to_string(job.flights) + "," +
            std::to_string(job.waitReason) + "," + std::to_string(job.route.size()) + ";";
  }
  for (const Wild& animal : game.wilds)
    text += std::to_string(animal.id) + "@" + std::to_string(animal.moveAt) + ";";
  return text;
}

struct Digest {
  std::string save;
  std::string working;
  uint64_t rng = 0;
  int harvests = 0;
  int hunted = 0;
};

// Checks what must hold after every tick; returns false at the first break.
bool invariantsHold(const Game& game, double now, std::string* broken) {
  if (game.coins < 0) return *broken = "coins below zero", false;
  for (int index = 0; index < kItemCount; ++index)
    if (game.inventory[index] < 0) return *broken = "goods below zero: item " + std::to_string(index), false;
  for (size_t index = 0; index < game.gathers.size(); ++index) {
    const Gather& job = game.gathers[index];
    if (game.villager(job.villagerId) == nullptr)
      return *broken = "job of a missing villager " + std::to_string(job.villagerId), false;
    for (size_t other = index + 1; other < game.gathers.size(); ++other)
      if (game.gathers[other].villagerId == job.villagerId)
        return *broken = "villager in two jobs " + std::to_string(job.villagerId), false;
    if (job.carryCount < 0 || job.carryCount2 < 0) return *broken = "carrying below zero", false;
    if (job.phase == GatherPhase::ToHome && job.legEnd <= now) return *broken = "a job home stays listed", false;
    if (job.fieldId != 0 && !job.stopping)
      for (size_t other = index + 1; other < game.gathers.size(); ++other)
        if (game.gathers[other].fieldId == job.fieldId && !game.gathers[other].stopping)
          return *broken = "two farmers on field " + std::to_string(job.fieldId), false;
  }
  return true;
}

Digest run(bool checkInvariants) {
  Game game = newIsland();
  for (double t : tickTimes()) {
    tick(game, t);
    if (!checkInvariants) continue;
    std::string broken;
    EXPECT_TRUE(invariantsHold(game, t, &broken)) << "at " << t - kStart << " s: " << broken;
    if (!broken.empty()) break;
  }
  Digest digest;
  digest.save = encode(game, true);
  digest.working = workingState(game);
  digest.rng = game.rng;
  digest.harvests = game.stats[static_cast<int>(Stat::Harvests)];
  digest.hunted = game.stats[static_cast<int>(Stat::Hunted)];
  return digest;
}

TEST(Determinism, SameTimesGiveTheSameIsland) {
  const Digest first = run(false);
  const Digest second = run(false);
  EXPECT_EQ(first.rng, second.rng);
  EXPECT_EQ(first.working, second.working);
  EXPECT_TRUE(first.save == second.save) << "the save texts differ";
  EXPECT_GT(first.harvests, 0) << "the farmers must have been at work";
  EXPECT_GT(first.hunted, 0) << "the hunter must have been at work";
  EXPECT_GT(first.save.size(), 1000u);
}

TEST(Determinism, EveryTickKeepsTheInvariants) {
  const Digest digest = run(true);
  EXPECT_GT(digest.harvests, 0);
  EXPECT_GT(digest.hunted, 0);
}

}  // namespace
}  // namespace core
