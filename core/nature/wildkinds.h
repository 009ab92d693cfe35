// The table of wild animal kinds: what a kill yields and how many shots it takes.
#pragma once

#include <string_view>

#include "core/model/records.h"

namespace core {

// ---- Types ----

struct WildDef {
  std::string_view key;  // save key; "wild." + key names the animal
  int meat;              // units of game a kill yields before bonuses; a wolf gives a hide instead
  int shots;             // work hits a hunter needs
};

// One row per WildKind, in id order.
extern const WildDef kWild[kWildKindCount];

// ---- Queries ----

// The row of the kind; kinds past the table read its last row.
const WildDef& wildDef(WildKind kind);

}  // namespace core
