// The build menu: what can be built, by tab, with its price.
// The body comes with its panel; until then the host shows the title alone.
#include "game/shell/app.h"

namespace game {

void App::drawBuild(float, float, float, float) {}

}  // namespace game
