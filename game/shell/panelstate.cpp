// What the panels keep in the App between frames, and the one reset every
// way of closing a panel goes through, so no panel's half-made choice (a
// wear picker, an armed two-tap button, a hire target) outlives its panel.
#include <SDL.h>

#include "game/shell/app.h"

namespace game {

void App::stopRenaming() {
  if (!renaming) return;
  renaming = false;
  SDL_StopTextInput();
}

void App::resetPanelState() {
  stopRenaming();
  panel = 0;
  // The way back.
  backPanel = 0;
  backChild = 0;
  backLink = false;
  // Choices made inside panels.
  wearSlot = -1;
  logSeen = -1;
  logOpen = {-1, -1};
  hireFor = 0;
  slotsNewGame = false;
  sellItem = -1;
  bagPiece = -1;
  wearPicker = false;
  cancelBuilding = 0;
  cancelSlot = -1;
  // A pending two-tap confirmation never survives its panel.
  confirmKey.clear();
  // While placing, the building being moved stays selected.
  if (!placing) selectedBuilding = 0;
}

void App::closePanel() { resetPanelState(); }

}  // namespace game
