#include "core/sea/colony.h"

#include <algorithm>

#include "core/model/calendar.h"
#include "core/model/content.h"
#include "core/island/newgame.h"

namespace core {

namespace {

// Warehouse, harbour, town hall and market are the only buildings a colony
// starts with; everything else is for its settlers to build.
bool keptByColony(Kind kind) { return kind >= Kind::warehouse && kind <= Kind::market; }

}  // namespace

void newColony(Game& game, double now, uint32_t seed) {
  newGame(game, now, seed, seed);

  std::erase_if(game.buildings, [](const Building& building) { return !keptByColony(building.kind); });

  // The harbour is built first, then the rest of the town.
  double harbourDone = now;
  for (Building& building : game.buildings) {
    if (building.kind != Kind::harbor) continue;
    building.buildStart = now;
    building.buildEnd = addWorkTime(game, now, 600);
    harbourDone = building.buildEnd;
  }
  for (Building& building : game.buildings) {
    if (building.kind == Kind::harbor) continue;
    building.buildStart = harbourDone;
    building.buildEnd = addWorkTime(game, harbourDone, 900);
  }

  for (uint8_t& tile : game.ground)
    if (tile == static_cast<uint8_t>(Ground::Path)) tile = static_cast<uint8_t>(Ground::Grass);

  game.villagers.clear();
  game.inventory.fill(0);
  game.orders.fill(Order{});

  game.shipState = 0;
  game.shipBack = 0;
  game.shipTime2 = 0;
  game.shipCrates.clear();
  game.shipCoins = 0;
  game.shipXp = 0;

  game.nextArrival = now + 600;
}

}  // namespace core
