// Feeds arbitrary text to the save reader: it must never crash or read out of
// bounds, a refused text must leave the game alone, and an accepted one must
// be in range, and its written text must read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/save/savetext.h"
#include "core/model/state.h"

namespace {

bool onGrid(int x, int y) { return x >= 0 && x < core::kGridSize && y >= 0 && y < core::kGridSize; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // main sets the real build number; texts of this build are never migrated.
  core::kSaveBuild = 1325;
  const std::string text(reinterpret_cast<const char*>(data), size);
  core::Game game;
  game.coins = 4321;
  if (!core::decode(text, &game)) {
    if (game.coins != 4321 || !game.buildings.empty()) std::abort();
    return 0;
  }
  if (game.buildings.empty() || game.level < 1 || game.warehouseLevel < 1 || game.version < 3) std::abort();
  for (const core::Building& building : game.buildings) {
    if (!onGrid(building.x, building.y) || building.rot < 0 || building.rot > 3) std::abort();
    if (building.damage < 0 || building.damage > 3) std::abort();
  }
  for (const core::Nature& object : game.nature) {
    if (!onGrid(object.x, object.y)) std::abort();
  }
  for (const core::Gather& job : game.gathers) {
    if (job.targetX >= 0 && !onGrid(job.targetX, job.targetZ)) std::abort();
    if (static_cast<int>(job.phase) > 5 || job.route.size() > 4096) std::abort();
  }
  for (const core::Villager& villager : game.villagers) {
    if (villager.name.empty()) std::abort();
    for (const core::Gear& piece : villager.gear) {
      if (piece.slot > 3 || static_cast<int>(piece.rarity) > 5) std::abort();
    }
  }
  if (game.fog.size() != 540) std::abort();
  // What the writer makes of an accepted game settles at once: the lines of its
  // own text come in the order the reader wants, so its second generation
  // already reads back unchanged. (The first may still change where the input
  // named an owner before the owner's own line.)
  const std::string first = core::encode(game, true);
  core::Game again;
  if (!core::decode(first, &again)) std::abort();
  const std::string second = core::encode(again, true);
  // Usually the first generation is settled already; then the third would
  // only repeat the second.
  if (second == first) return 0;
  core::Game third;
  if (!core::decode(second, &third) || core::encode(third, true) != second) std::abort();
  return 0;
}
