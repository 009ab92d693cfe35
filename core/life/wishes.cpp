#include "core/life/wishes.h"

namespace core {

// Not built yet.
void tickWishes(Game& /*game*/, double /*now*/) {}

}  // namespace core
