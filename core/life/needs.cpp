#include "core/life/needs.h"

namespace core {

// Not built yet.
void tickNeeds(Game& /*game*/, double /*now*/, double /*dt*/) {}

}  // namespace core
