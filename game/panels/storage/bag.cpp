// The clothes bag and the wear picker; their bodies join with the clothes cards.
#include "game/shell/app.h"

namespace game {

void App::drawGearBag(float, float, float, float) {}
void App::drawWearPick(float, float, float, float) {}

}  // namespace game
