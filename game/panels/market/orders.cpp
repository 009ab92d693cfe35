// The market's orders: what the buyers want and pay.
// The body comes with its panel; until then the host shows the title alone.
#include "game/shell/app.h"

namespace game {

void App::drawOrders(float, float, float, float) {}

}  // namespace game
