// The HUD's pieces that stand alone: the clock's text and the small
// pictures of the clock pill, and the counts the HUD's badges show.
// The HUD itself is App::drawHud (hud.cpp), with the clock pill in clock.cpp.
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

}  // namespace game
