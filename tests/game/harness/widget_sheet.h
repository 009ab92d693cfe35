// A frame's worth of widgets for the benchmark and the allocation test:
// `count` widgets in rows (text buttons, cards with a label and badges,
// round buttons), as a full HUD and an open panel draw them. Labels are made
// once, outside the frame, as the catalogue's texts are.
#pragma once

#include <string>
#include <vector>

#include "game/shell/app.h"
#include "i18n/i18n.h"

namespace harness {

struct WidgetSheet {
  std::vector<std::string> labels;
  int taps = 0;

  WidgetSheet() {
    for (const char* key : {"btn.move", "btn.sell", "panel.build", "panel.storage", "panel.villagers", "panel.sea"})
      labels.push_back(i18n::tr(key));
  }

  void draw(game::App& app, int count) {
    const float s = app.uiScale;
    core::Gear gear;
    gear.slot = 1;
    for (int i = 0; i < count; ++i) {
      const float x = 10 * s + float(i % 10) * 125 * s, y = 10 * s + float(i / 10) * 34 * s;
      const std::string& label = labels[std::size_t(i) % labels.size()];
      switch (i % 4) {
        case 0:
        case 1:
          app.button(x, y, 118 * s, 30 * s, label, [this] { ++taps; }, i % 7 != 0, i % 3 ? 0 : 0x3F7FBF);
          break;
        case 2:
          app.card(x, y, 118 * s, 30 * s, i % 8 == 2);
          app.ui.fitText(2, x + 8 * s, y + 6 * s, label, render::rgba(0x3E2E22), 70 * s, 0);
          app.stackBadge(x + 112 * s, y + 28 * s, 100 + i);
          gear.rarity = core::Rarity(i % 6);
          app.gearIcon(gear, x + 84 * s, y + 2 * s, 26 * s);
          break;
        default:
          app.roundButton(x + 15 * s, y + 15 * s, 14 * s, 128 + i % 4, "", [this] { ++taps; }, i % 2 == 0, i % 5);
          app.attentionBadge(x + 40 * s, y + 15 * s, 20 * s);
          app.moodFace(x + 70 * s, y + 15 * s, 13 * s, i % 4);
          app.coinIcon(x + 90 * s, y + 4 * s, 22 * s);
          break;
      }
    }
  }
};

}  // namespace harness
