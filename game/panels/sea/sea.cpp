// The sea panel: two tabs, the fleet and the sea chart, over the body of the
// open one.
#include <algorithm>
#include <array>

#include "game/shell/app.h"
#include "game/ui/hitentry.h"
#include "i18n/i18n.h"
#include "platform/ztlayoutcheck.h"

namespace game {

namespace {

constexpr render::Font kBold = 1;
constexpr render::Align kCentre = 1;
constexpr std::array<const char*, 2> kTabKeys = {"sea.tab_fleet", "sea.tab_chart"};

}  // namespace

void App::drawSea(float x, float y, float w, float h) {
  const float s = uiScale;
  seaTab = std::clamp(seaTab, 0, 1);
  const float tw = (w - 8 * s) / 2, tabH = 40 * s;
  for (int i = 0; i < 2; ++i) {
    const float tx = x + float(i) * (tw + 8 * s);
    const bool active = i == seaTab;
    tabBg(tx, y, tw, tabH, active, hover(tx, y, tw, tabH));
    if (ztlayout::enabled()) ui.lcBox(tx, y, tw, tabH, "tab", true);
    ui.fitText(kBold, tx + tw / 2, y + (tabH - ui.lineHeight(kBold)) / 2, i18n::tr(kTabKeys[std::size_t(i)]),
               render::rgba(active ? 0x3A2A10 : 0x7A6450), std::max(tw - 12 * s, 0.0f), kCentre);
    // A tab at each click, told apart by its index.
    const HitEntry entry(*this, entryKey({i}));
    const std::size_t before = hits.size();
    addHit(tx, y, tw, tabH, [this, i] {
      seaTab = i;
      panelScroll = 0;
      confirmKey.clear();  // a boat's armed sale ends with its tab
    });
    againLast(before);
  }
  const float top = y + 52 * s, bodyH = std::max(h - 52 * s, 0.0f);
  if (seaTab == 1)
    drawChart(x, top, w, bodyH);
  else
    drawFleet(x, top, w, bodyH);
}

}  // namespace game
