// The rewards panel: goals, daily tasks, achievements and the album.
// The body comes with its panel; until then the host shows the title alone.
#include "game/shell/app.h"

namespace game {

void App::drawRewards(float, float, float, float) {}

}  // namespace game
