#include "core/rewards/rewards.h"

namespace core {

// Not built yet.
void luckyFind(Game& /*game*/) {}

}  // namespace core
