// Fields and orchards: sowing, clearing and harvesting a plot by hand. The
// farm work of the villagers sows through plant() as well.
#pragma once

#include "core/model/content.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Commands ----

// Sows the crop. With `free` a farm job on this plot says it bought the seed on
// its way: when one of the game's jobs really holds that paid seed, seedPaid
// keeps its value and nothing is paid; otherwise (and without `free`) the seed
// cost is paid here.
Result plant(Game& game, int buildingId, Item crop, double now, bool free);
// Throws a growing or ripe crop away without refunding the seed; the crop stays named.
Result clearField(Game& game, int buildingId);
// Takes in a ripe crop; an orchard grows again at once, a field lies empty.
Result harvest(Game& game, int buildingId, double now);

}  // namespace core
