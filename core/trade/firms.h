// Firms and shares: share prices, dividends and busts.
#pragma once

#include "core/model/state.h"

namespace core {

// ---- Commands ----

// Moves share prices every 600 s and pays dividends every six hours. Not built yet.
void tickFirms(Game& game, double now);

}  // namespace core
