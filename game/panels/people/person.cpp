// The villager page: one villager, their clothes and their name.
// The body comes with its panel; until then the host shows the title alone.
#include "game/shell/app.h"

namespace game {

void App::drawPerson(float, float, float, float) {}

}  // namespace game
