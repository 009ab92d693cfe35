// The five food groups of the villagers' meals: which goods feed them.
#pragma once

#include "core/model/content.h"

namespace core {

// ---- Queries ----

// 0 bread and pastry, 1 fish and meat, 2 fruit, 3 vegetables, 4 dairy and
// eggs; -1 for goods that are no food (drinks, raw grain, materials).
int foodGroup(Item item);

}  // namespace core
