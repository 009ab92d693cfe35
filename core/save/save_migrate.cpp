// What the reader does once the last line is read: acceptance, repairs of
// references that no longer fit, the legacy harvests, the migrations of texts
// from older builds and versions, and the id counters.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "core/island/builders.h"
#include "core/model/content.h"
#include "core/economy/progress.h"
#include "core/save/save_fields.h"
#include "core/save/save_reading.h"
#include "core/save/savetext.h"
#include "core/island/seachart.h"
#include "core/model/state.h"
#include "core/rewards/tasks.h"


namespace core::savetext {

namespace {

// Builds up to these wrote saves whose fire state predates the fire service.
constexpr int kLastBuildBeforeFire = 1290;
// Builds up to this one had woodcutters and masons gather outdoors; the
// feller and quarrier jobs took that work over.
constexpr int kLastBuildBeforeGatherJobs = 1241;

// The look-ups go through the reader's index: a text of many villagers and
// buildings is repaired in n log n.
void repairReferences(ReadState& state) {
  for (Villager& villager : state.game.villagers) {
    if (villager.work != 0 && state.building(villager.work) == nullptr) villager.work = 0;
    if (villager.home != 0 && state.building(villager.home) == nullptr) villager.home = 0;
  }
  for (Building& building : state.game.buildings) {
    if (building.worker != 0 && state.villager(building.worker) == nullptr) building.worker = 0;
  }
}

// Old saves booked a finished harvest as a pending record: its goods go into
// storage and the gathered object leaves its cell. The cells are marked first
// and cleared in one pass over the nature.
void applyHarvests(Game& game, const std::vector<LegacyHarvest>& harvests) {
  std::array<uint8_t, kTileCount> harvested{};
  bool any = false;
  for (const LegacyHarvest& harvest : harvests) {
    const GatherDef* row = gatherDef(static_cast<NatureKind>(harvest[2]));
    if (row == nullptr) continue;
    int& stock = game.inventory[static_cast<int>(row->item)];
    stock = static_cast<int>(std::min<int64_t>(int64_t(stock) + harvest[3], INT_MAX));
    // Nature stands on the grid only: a cell off it has nothing to clear.
    if (!tileOnGrid(harvest[0], harvest[1])) continue;
    harvested[static_cast<size_t>(harvest[1] * kGridSize + harvest[0])] = 1;
    any = true;
  }
  if (!any) return;
  std::erase_if(game.nature, [&harvested](const Nature& object) {
    return tileOnGrid(object.x, object.y) && harvested[static_cast<size_t>(object.y * kGridSize + object.x)] != 0;
  });
}

void repairLevelChest(Game& game, bool sawChest) {
  if (sawChest) {
    game.chestSeen = std::min(game.chestSeen, game.level);
    return;
  }
  game.chestSeen = game.level - 1;
  if (game.levelChest.empty() && game.level >= 2) {
    game.levelChest = chestBase(game.level);
    Reward spin;
    spin.coins = -1;
    game.levelChest.push_back(spin);
  }
}

void migrateFire(Game& game) {
  for (Building& building : game.buildings) {
    building.fireStart = 0;
    building.damage = 0;
  }
  game.fireRuns.clear();
}

void migrateGatherJobs(ReadState& state) {
  for (Villager& villager : state.game.villagers) {
    const Building* workplace = state.building(villager.work);
    if (villager.job == Job::woodcutter && (workplace == nullptr || workplace->kind == Kind::lumberjack)) {
      villager.job = Job::feller;
    } else if (villager.job == Job::mason && workplace == nullptr) {
      villager.job = Job::quarrier;
    }
  }
}

// A text's build line names its writer; this build's own texts and those of
// newer builds are never migrated, whatever number this build was given.
bool fromBuildUpTo(const ReadState& state, int lastBuild) {
  return state.buildRead >= 1 && state.buildRead <= lastBuild && state.buildRead < kSaveBuild;
}

// Snapshots carry no build line, so a missing one proves nothing about the
// writer's age; only a version below 3 does.
bool fromOldGatherBuild(const ReadState& state) {
  if (state.buildRead == 0) return state.versionRead < kStateVersion;
  return fromBuildUpTo(state, kLastBuildBeforeGatherJobs);
}

// Counters must stay above every id in use, or the next new building, villager
// or boat would share an id with an old one.
template <typename List>
int aboveIds(int counter, const List& list) {
  int64_t next = std::max(counter, 1);
  for (const auto& entry : list) next = std::max<int64_t>(next, int64_t(entry.id) + 1);
  return static_cast<int>(std::min<int64_t>(next, INT_MAX));
}

void raiseCounters(Game& game) {
  game.nextBuildingId = aboveIds(game.nextBuildingId, game.buildings);
  game.nextVillagerId = aboveIds(game.nextVillagerId, game.villagers);
  game.nextContractId = aboveIds(game.nextContractId, game.contracts);
  game.nextFirmId = aboveIds(game.nextFirmId, game.firms);
  game.nextWildId = aboveIds(game.nextWildId, game.wilds);
  game.nextDriftId = aboveIds(game.nextDriftId, game.drifts);
  game.nextVesselId = aboveIds(game.nextVesselId, game.vessels);
}

}  // namespace

bool finishRead(ReadState& state) {
  if (state.rejected || !state.sawMagic || !state.sawEnd || state.buildingsRead == 0) return false;
  Game& game = state.game;
  repairReferences(state);
  applyHarvests(game, state.harvests);
  game.level = std::clamp(game.level, 1, kMaxPlayerLevel);
  if (game.version <= 1) {
    // Old islands get the palms, birches and iron ore newer ones are made with.
    addCoastAndOre(game, true);
    game.version = kStateVersion;
  } else if (game.version == 2) {
    game.version = kStateVersion;
  }
  game.warehouseLevel = std::max(game.warehouseLevel, 1);
  // A seeded market prices every good; a factor its text left out would make
  // that good free.
  if (game.mktNext > 0) {
    for (float& factor : game.mktFactor) factor = std::clamp(factor, 0.3f, 3.0f);
  }
  ensureChart(game);
  for (int slot = 0; slot < kTaskSlots; ++slot) {
    if (game.taskClaimed[slot] == 1) newTask(game, slot);
  }
  repairLevelChest(game, state.sawChest);
  for (Building& building : game.buildings) {
    if (building.kind == Kind::orchard && building.planted != 0) building.seedPaid = 1;
  }
  if (fromBuildUpTo(state, kLastBuildBeforeFire)) migrateFire(game);
  if (fromOldGatherBuild(state)) migrateGatherJobs(state);
  raiseCounters(game);
  return true;
}

}  // namespace core::savetext
