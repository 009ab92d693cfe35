// Internal to the save codec: what the record reader collects for the steps
// that finish a read game (references, legacy harvests, migrations, repairs).
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string_view>
#include <vector>

#include "core/model/state.h"

namespace core::savetext {

// One harvest of the old "gather" record: cell x, cell z, nature kind, count.
using LegacyHarvest = std::array<int, 4>;

struct ReadState {
  Game game;                 // the working game; the caller's is untouched until the end
  bool sawMagic = false;
  bool sawEnd = false;
  bool sawChest = false;
  bool rejected = false;     // a malformed ground or zones record, or one record more
                             // than a game holds, ends the read
  int buildingsRead = 0;
  int versionRead = kStateVersion;  // before the version migration raises it
  int buildRead = 0;                // 0 when the text has no "build" line
  std::vector<LegacyHarvest> harvests;
  // Where each record read so far sits in its list, by the id that the lines
  // it owns name it by: a text of many records is read in n log n, never in
  // the square of its length. The lists only grow while the text is read.
  std::map<int, std::size_t> buildingAt;  // building id (1 or more) -> index in buildings
  std::map<int, std::size_t> villagerAt;  // villager id (1 or more) -> index in villagers
  std::map<int, std::size_t> jobAt;       // villager id -> index of his job in gathers

  // The record read with that id, else null; ids below 1 name none.
  Building* building(int id);
  Villager* villager(int id);
  // The villager's gathering job, else null.
  Gather* job(int villagerId);
};

// Reads every line of the text into the state.
void readRecords(std::string_view text, ReadState& state);
// Repairs and migrates an accepted text's game; false when it is not acceptable.
bool finishRead(ReadState& state);

}  // namespace core::savetext
