// A harbour island for the renderer's tests and benchmarks: grass down to
// z 21, a strip of sand, the sea from z 24 to the edge, a finished harbour
// and shipyard on the shore, the export ship docked and sixteen boats of
// every type near home: ten at their moorings, three fishing, two setting
// out and one coming back from exploring (all with a crew).
#pragma once

#include "core/island/builders.h"
#include "core/model/state.h"

namespace testgl {

inline core::Game harbourGame(double now) {
  core::Game game;
  game.ground.fill(static_cast<uint8_t>(core::Ground::Grass));
  game.zoneOpen.fill(1);
  game.level = 50;
  for (int z = 22; z < core::kGridSize; ++z)
    for (int x = 0; x < core::kGridSize; ++x)
      game.ground[z * core::kGridSize + x] =
          static_cast<uint8_t>(z < 24 ? core::Ground::Sand : core::Ground::Water);
  core::addBuilding(game, core::Kind::harbor, 20, 20);
  core::addBuilding(game, core::Kind::shipyard, 12, 20);
  game.shipState = 1;
  for (int k = 0; k < 16; ++k) {
    core::Vessel boat;
    boat.id = game.nextVesselId++;
    boat.type = static_cast<core::VesselType>(k % 5);
    boat.home = game.isleId;
    boat.crew = k + 1;
    if (k >= 10 && k < 13) boat.state = core::VesselState::Fishing;
    if (k >= 13) {
      boat.state = core::VesselState::Sailing;
      boat.voyage = k == 15 ? core::Voyage::ReturnFromExplore : core::Voyage::Explore;
      boat.departAt = k == 15 ? now - 900 : now - 15 * (k - 12);
      boat.arriveAt = k == 15 ? now + 30 : now + 900;
    }
    game.vessels.push_back(boat);
  }
  return game;
}

}  // namespace testgl
