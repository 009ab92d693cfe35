// Where the selected villager's card and its two pills go (the card itself
// is App::drawSelection, selection.cpp). Kept apart from the drawing so a
// table can put the villager anywhere on the window and test the rectangles.
#pragma once

namespace game {

struct SelectionPlace {
  float cardX = 0, cardY = 0, cardW = 0, cardH = 0;
  float pillR = 0;          // each pill's radius
  float pillY = 0;          // the pills' centre line
  float eyeX = 0, autoX = 0;  // the eye's and the auto switch's centres
  float pillPad = 0;        // how far a pill's tap area reaches beyond its disc
  bool below = false;       // under the villager's feet, the pills under the card
};

// The card (cardW x cardH) centred over the villager's head at (headX,
// headY), with the pills over it; when they would reach above `clearTop`
// (under the HUD's top bar and the toast row) all of it goes under the
// villager's feet (footY), the pills under the card. Kept inside the window
// by `margin`: on a window too narrow the left edge wins, on one too short
// the window's edges win over the toast row, which takes no taps.
SelectionPlace selectionPlace(float headX, float headY, float footY, float cardW, float cardH, int screenW,
                              int screenH, float scale, float clearTop);

}  // namespace game
