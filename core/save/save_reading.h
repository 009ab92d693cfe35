// Internal to the save codec: what the record reader collects for the steps
// that finish a read game (references, legacy harvests, migrations, repairs).
#pragma once

#include <array>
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
  bool rejected = false;     // a malformed ground or zones record ends the read
  int buildingsRead = 0;
  int versionRead = kStateVersion;  // before the version migration raises it
  int buildRead = 0;                // 0 when the text has no "build" line
  std::vector<LegacyHarvest> harvests;
};

// Reads every line of the text into the state.
void readRecords(std::string_view text, ReadState& state);
// Repairs and migrates an accepted text's game; false when it is not acceptable.
bool finishRead(ReadState& state);

}  // namespace core::savetext
