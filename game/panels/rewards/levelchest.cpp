// The level chest, over the whole screen after a level-up.
// The body comes with its panel; until then it shows its title alone.
#include "game/shell/app.h"

namespace game {

void App::drawLevelChest() { fullScreenStub("panel.levelup"); }

}  // namespace game
