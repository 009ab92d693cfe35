// Screens, overlays, the HUD and the panels have their places in the frame
// already; the pieces that draw them fill these bodies in. Until then they
// draw nothing and the game screen shows the island alone.
#include <algorithm>

#include "game/shell/app.h"

namespace game {

void App::soundscape() {}
void App::enterTitle() {
  stopRenaming();
  if (placing) {
    placing = false;
    ghost.active = 0;
  }
  if (screen == kGame) islandView = camera;
  resetPanelState();
  screen = kTitle;
  screenSince = appTime;
  slotInfosAt = -100;
  saveSoon = true;
}
void App::layoutCheckSweep() {}
void App::drawLighthouseBeams() {}
void App::drawWorldBubbles() {}
void App::drawGatherBubbles() {}
void App::drawIdle() {}
void App::drawWishes() {}
void App::drawSleep() {}
void App::drawSites() {}
void App::drawSelection() {}
void App::drawFloaters() {}
void App::drawHud() {}
void App::drawPlacing() {}
// Until the panel host frames them, the front screens' panels are drawn
// plainly in the middle of the window.
void App::drawPanel() {
  if (panel == 0) return;
  if (panel == 10) return drawLanguage();
  const float s = uiScale;
  const float w = std::min(float(screenW) - 40 * s, 940 * s), h = std::min(float(screenH) - 150 * s, 560 * s);
  const float x = (float(screenW) - w) / 2, y = std::max(70 * s, (float(screenH) - h) / 2);
  ui.rect(x - 16 * s, y - 16 * s, w + 32 * s, h + 32 * s, render::rgba(0xFBF3E4), 16 * s);
  block(x - 16 * s, y - 16 * s, w + 32 * s, h + 32 * s);
  switch (panel) {
    case 9: return drawSettings(x, y, w, h);
    case 13: return drawAbout(x, y, w, h);
    case 14: return drawLicenses(x, y, w, h);
    case 16: return drawCrash(x, y, w, h);
    case 25: return drawSlots(x, y, w, h);
    default: return;
  }
}
void App::drawItemTip() {}
void App::drawFlies() {}
void App::drawFirstPersonBar() {}
void App::floatAt(float, float, const std::string&, int, std::uint32_t) {}

}  // namespace game
