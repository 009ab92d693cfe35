// The red close button of the panel frame, and the rule behind it: the
// wheel goes back to the rewards, a panel opened from another returns to it,
// anything else closes. The Escape key closes without following back links.
#include "game/shell/app.h"
#include "game/ui/hitentry.h"

namespace game {

namespace {

constexpr int kVillagerList = 7, kRewards = 17, kWheel = 18, kVillagerPage = 19;

}  // namespace

void App::closeButton(float cx, float cy) {
  const float s = uiScale, radius = 18 * s, left = cx - radius, top = cy - radius, side = 2 * radius;
  const bool hovered = hover(left, top, side, side);
  ui.shadow(left, top + 2 * s, side, side, radius, 4 * s, 0.3f);
  ui.rectV(left, top, side, side, render::rgba(hovered ? 0xF0745E : 0xE4604C),
           render::rgba(hovered ? 0xC8402E : 0xB83A2A), radius);
  ui.rectV(cx - 0.7f * radius, cy - 0.85f * radius, 1.4f * radius, 0.7f * radius, render::rgba(0xFFFFFF, 0x66),
           render::rgba(0xFFFFFF, 0), 0.5f * radius);
  ui.ring(left, top, side, side, render::rgba(0xFFFFFF), radius, 2.5f * s);
  ui.ring(left - 1.5f * s, top - 1.5f * s, side + 3 * s, side + 3 * s, render::rgba(0x8C2E22), radius + 1.5f * s,
          1.5f * s);
  ui.lcBox(cx - 0.7f * radius, cy - 0.7f * radius, 1.4f * radius, 1.4f * radius, "close", true);
  // The cross as two diagonals of nine dots each.
  const float d = 0.42f * radius, dot = 3.2f * s;
  for (int i = 0; i <= 8; ++i) {
    const float t = 2 * d * float(i) / 8 - d;
    ui.rect(cx + t - dot / 2, cy + t - dot / 2, dot, dot, render::rgba(0xFFFFFF), dot / 2);
    ui.rect(cx + t - dot / 2, cy - t - dot / 2, dot, dot, render::rgba(0xFFFFFF), dot / 2);
  }
  // The panel it closes is what it stands for: the parent a child panel goes
  // back to draws its own close at the same place, and the second click of a
  // double click on the child's must leave the parent open.
  const HitEntry entry(*this, entryKey({panel, backPanel, backLink}));
  addHit(left, top, side, side, [this, open = panel] {
    if (panel == open) closeTapped();
  });
}

void App::closeTapped() {
  // Leaving a panel stops the rename editor (the name is not applied) and
  // forgets the clothes slot being chosen.
  auto stopEditor = [this] {
    stopRenaming();
    wearSlot = -1;
  };
  const int open = panel;
  bool back = false;
  if (open == kWheel) {
    // Outside a spin the wheel hands back to the rewards it was opened from;
    // during one it follows a back link other than to itself, or closes.
    if (wheelSpinStart < 0) {
      panel = kRewards;
      return;
    }
    back = backPanel != 0 && backPanel != kWheel;
  } else if (backPanel != 0 && backPanel != open) {
    back = true;
  } else if (open == kVillagerPage && backLink) {
    stopEditor();
    panel = kVillagerList;
    panelScroll = backLinkScroll;
    backLink = false;
    return;
  }
  if (back) {
    stopEditor();
    panel = backPanel;
    panelScroll = backScroll;
    backPanel = 0;
    return;
  }
  closePanel();
}

}  // namespace game
