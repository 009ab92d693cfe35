#include "core/trade/festival.h"

namespace core {

// Not built yet.
void tickFest(Game& /*game*/, double /*now*/) {}

}  // namespace core
