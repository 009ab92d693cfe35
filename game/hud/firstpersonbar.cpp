// The bar over the island while the player looks through a villager's eyes:
// who it is, in a dark pill at the top centre with the eye glyph, a square
// arrow on either side that steps to the previous or next villager, and a
// back button at the top right that gives the ordinary camera back.
//   firstPersonNeighbour  the villager a step away in the list, wrapping
//   firstPersonBarLayout  where the pill, the arrows and the back button go
//   drawFirstPersonBar    the bar itself
// The bar's text is put together in a text of the pass, so a steady frame
// allocates nothing.
#include <algorithm>

#include "core/model/state.h"
#include "game/hud/hud.h"
#include "game/shell/app.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBold = 1;
constexpr render::Align kLeft = 0;
constexpr std::uint32_t kBarColour = 0x14324A, kArrowHover = 0x24507A, kBackColour = 0x3F7FBF;

}  // namespace

int firstPersonNeighbour(const core::Game& game, int villagerId, int step) {
  const int n = int(game.villagers.size());
  if (n == 0) return 0;
  int at = 0;  // someone gone from the list counts as the first
  for (int k = 0; k < n; ++k)
    if (game.villagers[std::size_t(k)].id == villagerId) at = k;
  return game.villagers[std::size_t(((at + step) % n + n) % n)].id;
}

FirstPersonBarLayout firstPersonBarLayout(float textWidth, int screenW, float scale, const int insets[4]) {
  const float s = scale, sw = float(screenW);
  FirstPersonBarLayout bar;
  bar.h = 56 * s;
  // A window too narrow for the arrows and the back button leaves no pill rather than one of negative width.
  bar.w = std::max(std::min(textWidth + 80 * s, sw - 440 * s), 0.0f);
  bar.x = (sw - bar.w) / 2;
  bar.y = 12 * s + float(insets[1]);
  bar.leftX = bar.x - 10 * s - bar.h;
  bar.rightX = bar.x + bar.w + 10 * s;
  bar.backW = 180 * s;
  bar.backH = 48 * s;
  bar.backX = sw - 200 * s - float(insets[2]);
  bar.backY = bar.y + 4 * s;
  return bar;
}

void App::drawFirstPersonBar() {
  const core::Game& g = store::game();
  const core::Villager* v = g.villager(fpVillager);
  if (!v) return;  // the frame leaves first person for a villager gone
  const float s = uiScale;
  const render::RGBA white = render::rgba(0xFFFFFF);

  std::string& text = frameText();
  text += v->name;
  text += " \u00B7 ";
  text += (v->child & 1) ? i18n::tr("fam.child") : jobText(v->job);
  const FirstPersonBarLayout bar = firstPersonBarLayout(ui.measure(kBold, text), screenW, s, insets);
  const float h = bar.h, mid = bar.y + h / 2;

  ui.rect(bar.x, bar.y, bar.w, h, render::rgba(kBarColour, 0xBF), h / 2);
  ui.lcBox(bar.x, bar.y, bar.w, h, "pill", true);
  eyeIcon(bar.x + 34 * s, mid, 14 * s);
  ui.fitText(kBold, bar.x + 60 * s, bar.y + (h - ui.lineHeight(kBold)) / 2, text, white,
             std::max(bar.w - 76 * s, 0.0f), kLeft);

  // The arrows: each handler looks the neighbour up when tapped, not when drawn, as the keys do.
  for (const int step : {-1, 1}) {
    const float ax = step < 0 ? bar.leftX : bar.rightX;
    const std::uint32_t colour = hover(ax, bar.y, h, h) ? kArrowHover : kBarColour;
    ui.rect(ax, bar.y, h, h, render::rgba(colour, 0xCC), 0.25f * h);
    ui.lcBox(ax, bar.y, h, h, step < 0 ? "arrow left" : "arrow right", true);
    const float cx = ax + h / 2, tip = cx + float(step) * 0.18f * h, back = cx - float(step) * 0.12f * h;
    ui.tri(tip, mid, white, back, mid - 0.22f * h, white, back, mid + 0.22f * h, white);
    // Named apart, and a step at every click of a double click.
    const std::size_t before = hits.size();
    addHit(ax, bar.y, h, h, [this, step] { stepFirstPerson(step); });
    nameHit(before, step < 0 ? "fp previous" : "fp next");
    againLast(before);
  }

  button(bar.backX, bar.backY, bar.backW, bar.backH, i18n::tr("btn.back"), [this] { leaveFirstPerson(); }, true,
         kBackColour);
}

}  // namespace game
