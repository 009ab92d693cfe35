// The language screen, over the whole screen.
// The body comes with its panel; until then it shows its title alone.
#include "game/shell/app.h"

namespace game {

void App::drawLanguage() { fullScreenStub("settings.language"); }

}  // namespace game
