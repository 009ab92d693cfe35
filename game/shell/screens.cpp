// Screens, overlays, the HUD and the panels have their places in the frame
// already; the pieces that draw them fill these bodies in. Until then they
// draw nothing and the game screen shows the island alone.
#include "game/shell/app.h"

namespace game {

void App::drawFirstPersonBar() {}

}  // namespace game
