#include "core/sea/sea.h"

namespace core {

// Not built yet.
void tickSea(Game& /*game*/, double /*now*/) {}

}  // namespace core
