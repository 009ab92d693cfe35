// Daily rewards, drift crates, the gull and lucky finds.
#pragma once

#include "core/model/state.h"

namespace core {

// ---- Commands ----

// A delivery of goods may turn up a lucky find. Not built yet: finds nothing.
void luckyFind(Game& game);

}  // namespace core
