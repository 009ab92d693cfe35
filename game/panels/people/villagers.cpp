// The villagers panel: everyone on the island, by tab.
// The body comes with its panel; until then the host shows the title alone.
#include "game/shell/app.h"

namespace game {

void App::drawVillagers(float, float, float, float) {}

}  // namespace game
