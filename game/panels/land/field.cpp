// The field and orchard panel: what grows there and when it is ripe.
// The body comes with its panel; until then the host shows the title alone.
#include "game/shell/app.h"

namespace game {

void App::drawField(float, float, float, float) {}

}  // namespace game
