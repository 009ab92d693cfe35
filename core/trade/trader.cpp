#include "core/trade/trader.h"

namespace core {

// Not built yet.
void tickTrader(Game& /*game*/, double /*now*/) {}

}  // namespace core
