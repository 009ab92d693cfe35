#include "core/life/health.h"

namespace core {

// Not built yet.
void tickHealth(Game& /*game*/, double /*now*/, double /*dt*/) {}

}  // namespace core
