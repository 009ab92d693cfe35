#include "core/trade/supply.h"

namespace core {

// Not built yet.
void tickShip(Game& /*game*/, double /*now*/) {}

}  // namespace core
