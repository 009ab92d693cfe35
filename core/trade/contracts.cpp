#include "core/trade/contracts.h"

namespace core {

// Not built yet.
void tickContracts(Game& /*game*/, double /*now*/) {}

}  // namespace core
