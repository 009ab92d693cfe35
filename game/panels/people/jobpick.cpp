// The job picker: a job for one villager.
// The body comes with its panel; until then the host shows the title alone.
#include "game/shell/app.h"

namespace game {

void App::drawJobPick(float, float, float, float) {}

}  // namespace game
