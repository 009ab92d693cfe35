// The HUD's pieces that stand alone: the clock's text and the small
// pictures of the clock pill, the counts the HUD's badges show, and where
// the first-person bar puts its pieces. The HUD itself is App::drawHud
// (hud.cpp), with the clock pill in clock.cpp; the bar that replaces it in
// first person is App::drawFirstPersonBar (firstpersonbar.cpp).
#pragma once

#include <cstddef>

#include "render/scene/environment.h"
#include "render/text/ui.h"

namespace core {
struct Game;
}

namespace game {

// "07:40": the hour of the light, the minutes rounded down to tens.
void clockText(float hour, char* out, std::size_t size);
// A sun (or moon at night), behind a cloud when cloudy, with drops in rain;
// centred at (ix, iy) before the cloud shifts it, sized by the pill height.
void drawWeatherIcon(render::UI& ui, const render::Env& env, float ix, float iy, float pill);
// A flower, a green leaf, a brown leaf or a snowflake for seasons 0..3.
void drawSeasonIcon(render::UI& ui, int season, float cx, float cy, float unit);

// The HUD's counts.
struct HudCounts {
  int jobless = 0;   // adults without a job
  int festival = 0;  // festival tasks that can be handed in now
  int trader = 0;    // wants of the trader that the store can serve
  int orders = 0;    // orders and wishes that can be filled
  int ship = 0;      // 1 while the supply ship is docked
  int sea = 0;       // boats of this island in harbour
  int people = 0;    // villagers without a workplace, farmers aside
  bool seaButton = false;  // a shipyard, a boat or a settled island other than home
};
HudCounts hudCounts(const core::Game& game, double now);
// The lowest pixel row of the HUD's top bar: the settings and sound buttons,
// and while a festival runs its banner under them. What floats over the
// island keeps below it.
float hudTopBarBottom(float scale, bool festival, int topInset);
// The lowest pixel row the top bar and the toast row reach on the island
// view: the controls that float over the island (the selected villager's
// card, the placing buttons) keep below it.
float islandClearTop(float scale, bool festival, int topInset);

// The first-person bar's pieces, pixels: the pill centred at the top, a
// square arrow of its height on either side, the back button at the right.
struct FirstPersonBarLayout {
  float x = 0, y = 0, w = 0, h = 0;  // the pill
  float leftX = 0, rightX = 0;       // the arrows' left edges, at the pill's y
  float backX = 0, backY = 0, backW = 0, backH = 0;
};
// textWidth: the bar's text in font 1; insets: left, top, right, bottom.
FirstPersonBarLayout firstPersonBarLayout(float textWidth, int screenW, float scale, const int insets[4]);
// The villager `step` places on from villagerId in the game's list, wrapping
// both ways (an id not in the list counts as the first); 0 with nobody.
int firstPersonNeighbour(const core::Game& game, int villagerId, int step);

}  // namespace game
