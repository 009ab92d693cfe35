// The storage panel: the goods in store, the sell grid and the clothes bag.
// The body comes with its panel; until then the host shows the title alone.
#include "game/shell/app.h"

namespace game {

void App::drawStorage(float, float, float, float) {}

}  // namespace game
