// The choice of gathering target for an idle gatherer, checked against the
// literal rule (the nearest ready, free object of the job's group; berries
// count 0.6 of their way for a forager) on random islands.
#include <gtest/gtest.h>

#include <cmath>

#include "core/island/builders.h"
#include "core/model/content.h"
#include "core/work/gatherjobs.h"
#include "core/work/idlework.h"
#include "core/work/routes.h"

namespace core {
namespace {

constexpr double kMorning = 1'700'000'000.0 - 1080.0;  // 200 s after 06:00

// The plain choice: every object scored with hypot, the first strictly best wins.
const Nature* plainChoice(const Game& game, const Villager& gatherer, int group) {
  // The rest spot is where distances are measured from. A gatherer without one gets no target, and
  // the test then expects no job either.
  float restX = 0, restY = 0;
  if (!villagerRest(game, gatherer, &restX, &restY)) return nullptr;
  const Nature* best = nullptr;
  // Far above any distance on the island, so the first object that passes the filter is taken
  // whatever its score.
  double bestScore = 1e9;
  for (const Nature& object : game.nature) {
    const GatherDef* row = gatherDef(object.kind);
    // The row is tested first because a kind without a gather row gives null. After that, group,
    // open zone and ripeness must all hold.
    if (!row || row->group != group || !game.zoneOpenAt(object.x, object.y) || !natureReady(object, kMorning)) continue;
    // The half tile moves the measuring point from the object's corner to the middle of its tile.
    double score = std::hypot(object.x + 0.5 - restX, object.y + 0.5 - restY);
    // A bush 5 tiles away scores 3.0 and so beats mushrooms 4 tiles away.
    if (gatherer.job == Job::forager && object.kind == NatureKind::berryBush) score *= 0.6;
    // Strictly less, so of two equal scores the earlier object in the list stays. The scan under
    // test has to break ties the same way.
    if (score < bestScore) {
      bestScore = score;
      best = &object;
    }
  }
  return best;
}

TEST(IdleGatherers, TheFastScanChoosesAsThePlainRule) {
  // The position in this array doubles as the gather group passed to plainChoice, so the order
  // must match the group numbers in the content tables.
  const Job jobs[3] = {Job::feller, Job::quarrier, Job::forager};
  int compared = 0;
  for (uint32_t seed = 1; seed <= 150; ++seed) {
    Game game;
    game.lastTick = kMorning;
    game.ground.fill(static_cast<uint8_t>(Ground::Grass));
    game.zoneOpen.fill(1);
    game.zoneOpen[seed % 16] = 0;  // objects in a closed zone never count
    addBuilding(game, Kind::warehouse, 2 + seed % 40, 2 + (seed * 7) % 40);
    const Building* home = addBuilding(game, Kind::cottage, (seed * 13) % 44, (seed * 5) % 44);
    // The generator below would stay at zero forever if started there. An odd factor never turns a
    // nonzero 32-bit seed into zero.
    uint32_t state = seed * 2654435761u;
    auto next = [&state](uint32_t range) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      return state % range;
    };
    for (int i = 0; i < 120; ++i) {
      Nature object;
      object.x = static_cast<int>(next(48));
      object.y = static_cast<int>(next(48));
      object.kind = static_cast<NatureKind>(next(kNatureKindCount));
      if (next(5) == 0) {  // some still growing
        object.bornAt = kMorning - 10;
        object.growSeconds = 100;
      }
      game.nature.push_back(object);
    }
    Villager person;
    person.id = game.nextVillagerId++;
    person.job = jobs[seed % 3];
    person.home = home->id;
    person.autoWork = 1;
    game.villagers.push_back(person);
    // Chosen before the send, while no object is taken yet. The pointer leads into game.nature and
    // is read again after the send.
    const Nature* expected = plainChoice(game, game.villagers[0], static_cast<int>(seed % 3));
    sendIdleWorkers(game, kMorning);
    const Gather* job = gatherOf(game, person.id);
    if (!expected) {
      EXPECT_EQ(job, nullptr) << seed;
      continue;
    }
    ASSERT_NE(job, nullptr) << seed;
    EXPECT_EQ(job->targetX, expected->x) << seed;
    EXPECT_EQ(job->targetZ, expected->y) << seed;
    ++compared;
  }
  // Guards against a hollow pass: at most 29 of the 150 islands may end without a target to
  // compare.
  EXPECT_GT(compared, 120);
}

TEST(IdleGatherers, AFullStoreSendsNobody) {
  Game game;
  game.lastTick = kMorning;
  game.ground.fill(static_cast<uint8_t>(Ground::Grass));
  game.zoneOpen.fill(1);
  addBuilding(game, Kind::warehouse, 30, 30);
  Nature tree;
  tree.x = 10;
  tree.y = 10;
  game.nature.push_back(tree);
  Villager person;
  person.id = game.nextVillagerId++;
  person.job = Job::feller;
  person.autoWork = 1;
  person.home = addBuilding(game, Kind::cottage, 20, 20)->id;
  game.villagers.push_back(person);
  // Stone fills the whole store although the feller would bring something else: the room is shared
  // by all goods.
  game.inventory[static_cast<int>(Item::stone)] = game.storageCap();
  sendIdleWorkers(game, kMorning);
  EXPECT_EQ(gatherOf(game, person.id), nullptr);
  // Only the stock changes between the two calls, so the job that now appears shows that the full
  // store held him back.
  game.inventory[static_cast<int>(Item::stone)] = 0;
  sendIdleWorkers(game, kMorning);
  EXPECT_NE(gatherOf(game, person.id), nullptr);
}

}  // namespace
}  // namespace core
