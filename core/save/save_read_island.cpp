// Save text records of the island: ground, zones, nature, wild animals,
// needs, and the buildings with their queues, goods and extras.
//
// Sections:
//   Island            - ground, zones, nature, wild animals, needs
//   Buildings         - bld, task, ready and the building extras
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/content.h"
#include "core/save/numtext.h"
#include "core/save/save_fields.h"
#include "core/save/savetext.h"
#include "core/model/state.h"

namespace core::savetext {

// ==== Island ================================================================

void readGround(ReadState& state, Fields& fields) {
  std::string_view digits;
  // The line needs one mark for each tile, kTileCount in all. Any other length marks the whole
  // text as rejected and leaves the ground untouched, because the loop at the end indexes the
  // digits by tile with no bounds check of its own.
  if (!fields.token(&digits) || digits.size() != static_cast<size_t>(kTileCount)) {
    state.rejected = true;
    return;
  }
  // Control and non-ASCII bytes are water, every other unknown mark tarmac;
  // looked up, as the line is the longest of every save.
  static constexpr std::array<uint8_t, 256> kCodes = [] {
    std::array<uint8_t, 256> codes{};
    for (int character = 0; character < 256; ++character) {
      uint8_t code = 5;
      // Everything below '0' takes code 0, so a space or '/' is treated like a control byte. '3'
      // gives 3, while '5' or 'x' keeps the 5 set above.
      if (character < '0' || character >= 0x80) code = 0;
      else if (character <= '4') code = static_cast<uint8_t>(character - '0');
      codes[static_cast<size_t>(character)] = code;
    }
    return codes;
  }();
  // The cast to unsigned char matters: where char is signed, a byte from 0x80 up would be negative
  // and index in front of the table.
  for (int index = 0; index < kTileCount; ++index)
    state.game.ground[index] = kCodes[static_cast<unsigned char>(digits[index])];
}

void readZones(ReadState& state, Fields& fields) {
  std::string_view digits;
  // As with the ground, a wrong length rejects the text instead of opening some of the zones.
  if (!fields.token(&digits) || digits.size() != static_cast<size_t>(kZoneCount)) {
    state.rejected = true;
    return;
  }
  for (int index = 0; index < kZoneCount; ++index) state.game.zoneOpen[index] = digits[index] == '1' ? 1 : 0;
}

// Adds one object to the island, or drops the line without rejecting the text when the kind or the
// tile is out of range.
void readNature(ReadState& state, Fields& fields) {
  Nature object;
  int kindNumber = -1;
  fields.read(&object.x);
  fields.read(&object.y);
  // The range test stands before the cast to NatureKind, so the enum holds known kinds only.
  if (!fields.read(&kindNumber) || kindNumber < 0 || kindNumber >= kNatureKindCount) return;
  if (!tileOnGrid(object.x, object.y)) return;
  object.kind = static_cast<NatureKind>(kindNumber);
  fields.read(&object.seed);
  // Birth time and growth time count as a pair. A line that ends after bornAt loses that value
  // too, so no object keeps a birth time without its duration.
  if (!fields.read(&object.bornAt) || !fields.read(&object.growSeconds)) {
    object.bornAt = 0;
    object.growSeconds = 0;
  }
  state.game.nature.push_back(object);
}

void readWild(ReadState& state, Fields& fields) {
  Wild animal;
  int kindNumber = -1;
  fields.read(&animal.id);
  fields.read(&kindNumber);
  fields.read(&animal.x);
  fields.read(&animal.z);
  // The seed is the last field, so reading it doubles as the test that the line is complete. The
  // kind starts at -1, outside the accepted range.
  if (!fields.read(&animal.seed) || kindNumber < 0 || kindNumber >= kWildKindCount) return;
  animal.kind = static_cast<WildKind>(kindNumber);
  // An animal's position is passed through onGrid, whereas readNature drops an object whose tile
  // is off the grid.
  animal.x = onGrid(animal.x);
  animal.z = onGrid(animal.z);
  // The cap at INT_MAX is applied in 64 bits, before the cast. An animal id at the top of the int
  // range therefore cannot wrap the counter to a negative number.
  state.game.nextWildId = static_cast<int>(std::min<int64_t>(raised(state.game.nextWildId, animal.id), INT_MAX));
  state.game.wilds.push_back(animal);
}

void readWildSpawn(ReadState& state, Fields& fields) {
  fields.read(&state.game.wildNext);
  // Cleared before the read, so a line holding only wildNext gives 0 here and not a value left
  // from before.
  state.game.wolfNext = 0;
  fields.read(&state.game.wolfNext);
}

void readIslandSeed(ReadState& state, Fields& fields) { fields.read(&state.game.islandSeed); }

void readNeeds(ReadState& state, Fields& fields) {
  Game& game = state.game;
  fields.read(&game.mealNext);
  fields.read(&game.drinkNext);
  fields.read(&game.mealShare);
  fields.read(&game.mealGroups);
  fields.read(&game.drinkShare);
  fields.read(&game.hungryMeals);
  fields.flag(&game.strike);
  // These two end the line and are cleared first, so a shorter line gives 0 for both.
  game.birthNext = 0;
  game.lightShare = 0;
  fields.read(&game.birthNext);
  fields.read(&game.lightShare);
}

void readNatureSpawn(ReadState& state, Fields& fields) { fields.read(&state.game.natureNext); }

// ==== Buildings =============================================================

void readBuilding(ReadState& state, Fields& fields) {
  Building building;
  std::string_view kindKey, cropKey;
  bool found = false;
  fields.read(&building.id);
  if (!fields.token(&kindKey)) return;
  building.kind = kindByKey(kindKey, &found);
  // Every owned line and every link names a building by id: ids are unique.
  if (!found || state.building(building.id) != nullptr) return;
  // Tested after the kind and the id, so lines dropped for either do not count towards the limit.
  // One accepted building too many rejects the text instead of cutting the list short.
  if (state.buildingsRead >= kMaxBuildings) {
    state.rejected = true;
    return;
  }
  fields.read(&building.x);
  fields.read(&building.y);
  fields.read(&building.rot);
  fields.read(&building.level);
  fields.read(&building.worker);
  fields.flag(&building.planted);
  // A key that is present but unknown becomes wheat; with no key on the line the crop keeps its
  // default.
  if (fields.token(&cropKey) && !knownItem(cropKey, &building.crop)) building.crop = Item::wheat;
  fields.read(&building.plantedAt);
  fields.read(&building.ripeAt);
  building.xp = 0;
  fields.read(&building.xp);
  // Start and end are kept together or not at all: if either is missing, both become 0.
  if (!fields.read(&building.buildStart) || !fields.read(&building.buildEnd)) {
    building.buildStart = 0;
    building.buildEnd = 0;
  }
  // The rules use the rotation masked; the footprint must lie on the grid,
  // since every rule walks its tiles as grid indices.
  building.rot &= 3;
  building.level = std::clamp(building.level, 1, kMaxLevel);
  const KindDef* row = kind(building.kind);
  // An odd rotation swaps the sides. A kind with w 3 and h 2 at rotation 1 is 2 wide and 3 deep,
  // so its x may reach kGridSize - 2 and its y kGridSize - 3. A kind with no row counts as one
  // tile.
  const int width = row == nullptr ? 1 : ((building.rot & 1) != 0 ? row->h : row->w);
  const int depth = row == nullptr ? 1 : ((building.rot & 1) != 0 ? row->w : row->h);
  building.x = std::clamp(building.x, 0, kGridSize - width);
  building.y = std::clamp(building.y, 0, kGridSize - depth);
  // Must run before the push_back: the size at this moment is the index the building is about to
  // get. An id of 0 or less gets no entry.
  if (building.id > 0) state.buildingAt.emplace(building.id, state.game.buildings.size());
  state.game.buildings.push_back(std::move(building));
  ++state.buildingsRead;
}

// Reads the id that opens an owned line and finds its building. The search covers only buildings
// read so far, so a building's own line has to come before its tasks, goods and extras; callers
// drop a line that gets null.
Building* ownerBuilding(ReadState& state, Fields& fields) {
  int id = 0;
  if (!fields.read(&id)) return nullptr;
  return state.building(id);
}

void readTask(ReadState& state, Fields& fields) {
  Building* building = ownerBuilding(state, fields);
  std::string_view key;
  if (building == nullptr || !fields.token(&key)) return;
  Task task;
  task.recipe = recipeByKey(key);
  fields.read(&task.start);
  fields.read(&task.end);
  // A task with an unknown recipe is left out, and the others keep their order in the queue.
  if (task.recipe >= 0) building->queue.push_back(task);
}

void readReady(ReadState& state, Fields& fields) {
  Building* building = ownerBuilding(state, fields);
  std::string_view key;
  Item id{};
  if (building != nullptr && fields.token(&key) && knownItem(key, &id)) {
    building->ready.push_back(static_cast<uint8_t>(id));
  }
}

void readFire(ReadState& state, Fields& fields) {
  if (Building* building = ownerBuilding(state, fields)) fields.read(&building->fireStart);
}

void readDamage(ReadState& state, Fields& fields) {
  if (Building* building = ownerBuilding(state, fields)) {
    fields.read(&building->damage);
    // The value is held to 0 to 3, so 7 becomes 3 and -1 becomes 0.
    building->damage = std::clamp(building->damage, 0, 3);
  }
}

void readGuard(ReadState& state, Fields& fields) {
  if (Building* building = ownerBuilding(state, fields)) {
    fields.read(&building->fireGuard);
    building->fireGuard = std::clamp(building->fireGuard, 0, 3);
  }
}

// A recipe of the building's own kind, else -1.
int ownRecipe(const Building& building, std::string_view key) {
  const int index = recipeByKey(key);
  const Recipe* row = recipe(index);
  // An unknown key and a recipe of another kind both end as -1, so readAutoOld and readAuto need
  // only test the sign.
  return row != nullptr && row->kind == building.kind ? index : -1;
}

void readAutoOld(ReadState& state, Fields& fields) {
  Building* building = ownerBuilding(state, fields);
  std::string_view key;
  if (building == nullptr || !fields.token(&key)) return;
  const int index = ownRecipe(*building, key);
  if (index < 0) return;
  // Replaces the list with this single recipe. The switch is read only after the recipe is
  // accepted, so a refused one leaves the building as it was.
  building->autoRecipes.assign(1, index);
  fields.flag(&building->autoOn);
}

void readAuto(ReadState& state, Fields& fields) {
  Building* building = ownerBuilding(state, fields);
  int on = 0;
  if (building == nullptr) return;
  fields.read(&on);
  std::string_view key;
  while (fields.token(&key)) {
    const int index = ownRecipe(*building, key);
    // Recipes are added to those already listed, each once; unknown, foreign and repeated ones are
    // skipped without ending the line.
    if (index >= 0 && !building->hasAuto(index)) building->autoRecipes.push_back(index);
  }
  // Auto work needs something to make: a line that says on but leaves the list empty results in 0.
  building->autoOn = on != 0 && !building->autoRecipes.empty() ? 1 : 0;
}

void readFireRun(ReadState& state, Fields& fields) {
  Game::FireRun run;
  fields.read(&run.station);
  fields.read(&run.target);
  fields.read(&run.departAt);
  fields.read(&run.arriveAt);
  fields.read(&run.fightEnd);
  fields.read(&run.backAt);
  fields.flag(&run.success);
  const bool targetRead = fields.read(&run.x) && fields.read(&run.z);
  // A missing position, or one of exactly 0,0, is taken from the target building: tile 12,7 gives
  // the point 12.5,7.5, half a tile in from its corner. The building must have been read by then.
  // If it is not found, a missing position becomes 0,0.
  if (!targetRead || (run.x == 0 && run.z == 0)) {
    if (const Building* burning = state.building(run.target)) {
      run.x = static_cast<float>(burning->x) + 0.5f;
      run.z = static_cast<float>(burning->y) + 0.5f;
    } else if (!targetRead) {
      run.x = 0;
      run.z = 0;
    }
  }
  run.x = onGrid(run.x);
  run.z = onGrid(run.z);
  state.game.fireRuns.push_back(run);
}

// Building ids are unique, so the one building with the id is every building
// with it; ids below 1, which the game never hands out, name none.
void readChosen(ReadState& state, Fields& fields) {
  // The line carries no value besides the id; its presence sets the flag.
  if (Building* building = ownerBuilding(state, fields)) building->seedPaid = 1;
}

void readWatered(ReadState& state, Fields& fields) {
  Building* building = ownerBuilding(state, fields);
  double until = 0;
  // Read into a local first, so wateredAt changes only when the number was there.
  if (building != nullptr && fields.read(&until)) building->wateredAt = until;
}


}  // namespace core::savetext
