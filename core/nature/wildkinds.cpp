/*
 * Fixed stats for each animal kind, read through a lookup that indexes by the kind's numeric
 * value.
 */
#include "core/nature/wildkinds.h"

namespace core {

const WildDef kWild[kWildKindCount] = {
    {"deer", 2, 2},
    {"boar", 3, 3},
    {"rabbit", 1, 1},
    {"wolf", 0, 3},
};

const WildDef& wildDef(WildKind kind) {
  const int index = static_cast<int>(kind);
  return kWild[index < kWildKindCount ? index : kWildKindCount - 1];
}

}  // namespace core
