#include "core/rewards.h"

namespace core {

// Not built yet.
void luckyFind(Game& /*game*/) {}

}  // namespace core
