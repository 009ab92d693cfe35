// The game switches that set up a telling island before the window opens: a
// player of a given level, gatherers at work, a wolf and a deer, the supply
// ship in port and a farmer in the field. They work on the live game and
// change the save like any play would.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/model/content.h"
#include "core/model/state.h"
#include "core/island/queries.h"
#include "core/work/gatherjobs.h"
#include "core/work/routes.h"
#include "game/shell/switches.h"
#include "platform/log.h"
#include "store/store.h"

namespace game {

void applyLevel(core::Game& g, int level) {
  level = std::clamp(level, 1, 100000);
  g.level = level;
  g.chestSeen = level;
  // Coins are 32-bit; a level of 100000 asks for more than they hold.
  g.coins = int(std::max<long long>(g.coins, std::min<long long>(5000LL * level, 2000000000LL)));
  g.xp = std::max<std::int64_t>(g.xp, core::xpToReachLevel(level));
  for (int item : {30, 31}) g.inventory[std::size_t(item)] = std::max(g.inventory[std::size_t(item)], 20);
  store::saveGame();
}

void applyGather(core::Game& g, int count, double now) {
  static const core::NatureKind kOrder[6] = {core::NatureKind::oak,      core::NatureKind::stone,
                                             core::NatureKind::pine,     core::NatureKind::berryBush,
                                             core::NatureKind::birch,    core::NatureKind::mushrooms};
  for (int i = 0; i < count && i < int(g.villagers.size()); ++i) {
    const core::Villager person = g.villagers[std::size_t(i)];
    float rx = 24, rz = 24;
    core::villagerRest(g, person, &rx, &rz);
    const core::NatureKind kind = kOrder[i % 6];
    const core::Nature* best = nullptr;
    float bestDistance = 0;
    for (const core::Nature& n : g.nature) {
      if (n.kind != kind || !g.zoneOpenAt(n.x, n.y) || core::gatherAt(g, n.x, n.y)) continue;
      const float d = std::hypot(float(n.x) + 0.5f - rx, float(n.y) + 0.5f - rz);
      if (!best || d < bestDistance) best = &n, bestDistance = d;
    }
    if (!best) continue;
    const int x = best->x, z = best->y;
    logline("INFO", "test: villager " + std::to_string(person.id) + " gathers at " + std::to_string(x) + "," +
                        std::to_string(z));
    core::startGather(g, person.id, x, z, now, nullptr);
  }
}

void applyWolf(core::Game& g, float x, float z, bool hunt, double now) {
  core::Wild wolf;
  wolf.id = g.nextWildId++;
  wolf.kind = core::WildKind(3);
  wolf.x = x;
  wolf.z = z;
  wolf.seed = 11;
  g.wilds.push_back(wolf);
  core::Wild deer;
  deer.id = g.nextWildId++;
  deer.kind = core::WildKind(0);
  deer.x = x + 1.5f;
  deer.z = z;
  deer.seed = 12;
  g.wilds.push_back(deer);
  if (!hunt || g.villagers.empty()) return;
  g.villagers.front().job = core::Job::hunter;
  const float stand[2] = {x + 4, z + 0.5f};
  core::startHunt(g, g.villagers.front().id, deer.id, now, stand);
}

void applyShip(core::Game& g) {
  if (g.shipState != 1) g.shipBack = 0;
}

void applyFarm(core::Game& g, double now) {
  if (g.villagers.empty()) return;
  for (const core::Building& b : g.buildings)
    if (b.kind == core::Kind(0) && !b.planted) {
      core::startFarm(g, g.villagers.front().id, b.id, now, nullptr);
      return;
    }
}

}  // namespace game
