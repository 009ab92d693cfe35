/*
 * Finds buildings, villagers, wild animals and jobs by scanning the game's own vectors from the
 * front, so a hit is a pointer into the vector and a miss is null.
 */
#include "core/model/state.h"

#include <algorithm>

namespace core {

namespace {

// Linear search for the first record with the id. Ids start at 1, so 0 and
// negatives never match a real record.
template <typename Record>
Record* findById(std::vector<Record>& records, int id) {
  if (id <= 0) return nullptr;
  for (Record& record : records)
    if (record.id == id) return &record;
  return nullptr;
}

template <typename Record>
const Record* findById(const std::vector<Record>& records, int id) {
  // Casting const away selects the overload above instead of calling this one again; the search
  // writes nothing, and the result becomes const on return.
  return findById(const_cast<std::vector<Record>&>(records), id);
}

}  // namespace

bool Building::hasAuto(int recipe) const {
  // Compares recipe indices, not positions in the list; an empty list gives false.
  return std::find(autoRecipes.begin(), autoRecipes.end(), recipe) != autoRecipes.end();
}

Building* Game::building(int id) { return findById(buildings, id); }
const Building* Game::building(int id) const { return findById(buildings, id); }
Villager* Game::villager(int id) { return findById(villagers, id); }
const Villager* Game::villager(int id) const { return findById(villagers, id); }
const Wild* Game::wildById(int id) const { return findById(wilds, id); }

Gather* gatherOf(Game& game, int villagerId) {
  if (villagerId <= 0) return nullptr;
  // Gather has no id member, so findById cannot serve here.
  for (Gather& job : game.gathers)
    if (job.villagerId == villagerId) return &job;
  return nullptr;
}

const Gather* gatherOf(const Game& game, int villagerId) {
  return gatherOf(const_cast<Game&>(game), villagerId);
}

}  // namespace core
