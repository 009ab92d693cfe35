// The visiting trader: what he buys and what he sells.
// The body comes with its panel; until then the host shows the title alone.
#include "game/shell/app.h"

namespace game {

void App::drawTrader(float, float, float, float) {}

}  // namespace game
