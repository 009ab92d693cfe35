// Test and benchmark fixture: a developed island (about 150 buildings,
// 80 villagers, 400 nature objects) on the home island's seed, for frames
// and runs that should feel a busy village rather than a new one.
#pragma once

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/model/state.h"

namespace fixture {

inline void developIsland(core::Game& game) {
  core::newGame(game, 1000, 7, core::kHomeIslandSeed);
  game.zoneOpen.fill(1);
  static constexpr core::Kind kKinds[] = {core::Kind::cottage, core::Kind::bakery, core::Kind::lantern,
                                          core::Kind::townhouse, core::Kind::windmill, core::Kind::field,
                                          core::Kind::fountain, core::Kind::villa};
  int n = 0;
  for (int z = 1; z < 47 && game.buildings.size() < 150; ++z)
    for (int x = 1; x < 47 && game.buildings.size() < 150; ++x) {
      core::Kind kind = kKinds[n % 8];
      if (game.canPlace(kind, x, z, 0, 0) == core::Result::ok) {
        core::addBuilding(game, kind, x, z);
        ++n;
      }
    }
  for (int z = 0; z < 48 && game.nature.size() < 400; ++z)
    for (int x = 0; x < 48 && game.nature.size() < 400; ++x)
      if ((game.ground[z * 48 + x] == 2 || game.ground[z * 48 + x] == 1) && !game.buildingAt(x, z) &&
          !game.natureAt(x, z)) {
        core::Nature nature;
        nature.x = x, nature.y = z;
        nature.kind = static_cast<core::NatureKind>((x * 7 + z) % 14);
        nature.seed = static_cast<uint32_t>(x * 1000 + z);
        game.nature.push_back(nature);
      }
  while (game.villagers.size() < 80) core::addVillager(game, core::Job::none);
}

}  // namespace fixture
