#include "core/trade/firms.h"

namespace core {

// Not built yet.
void tickFirms(Game& /*game*/, double /*now*/) {}

}  // namespace core
