// The save slots: three cards over the title or the game, to continue, to
// switch to another island, to start one in an empty slot and to overwrite
// or delete a slot with a second tap. Also the one way the App takes up a
// different game: the store call, then everything of the old island dropped
// and the camera on the new one's town hall.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#include "core/island/seachart.h"
#include "core/model/state.h"
#include "game/front/front.h"
#include "game/shell/app.h"
#include "game/ui/hitentry.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "store/store.h"

namespace game {

namespace {

// The two-tap keys of the slots' delete and overwrite buttons.
constexpr const char* kSlotKeys[store::kSlots] = {"slot:1", "slot:2", "slot:3"};

// "%d.%m.%Y, %H:%M" in local time, or "-" for no time.
std::string savedText(double seconds) {
  if (seconds <= 0) return "-";
  const std::time_t whole = std::time_t(seconds);
  std::tm local{};
  localtime_r(&whole, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d.%m.%Y, %H:%M", &local);
  return text;
}

enum class Adopt { Load, NewGame, NewIsland };

// A slot's button acts only on the slots as they were drawn: the same slot
// current and the same two-tap state. A second tap of one frame, after the
// first took up another game, deleted a slot or armed its confirmation,
// meets another state and does nothing.
bool asDrawn(const App& app, int slot, int current, bool armed) {
  return store::currentSlot() == current && app.confirmArmed(kSlotKeys[slot]) == armed;
}

}  // namespace

int App::slotConfirm() const {
  for (int slot = 0; slot < store::kSlots; ++slot)
    if (confirmArmed(kSlotKeys[slot])) return slot;
  return -1;
}

void App::drawSlots(float x, float y, float w, float h) {
  const float s = uiScale;
  if (appTime - slotInfosAt > 2) {
    slotInfos.clear();
    for (int slot = 0; slot < store::kSlots; ++slot) slotInfos.push_back(store::slotInfo(slot));
    slotInfosAt = appTime;
  }
  const int current = store::currentSlot();
  const int confirming = slotConfirm();
  const bool newGame = slotsNewGame;

  if (newGame) {
    ui.fitText(kFontBold, x, y, i18n::tr("slots.where"), render::rgba(0x8A5A35), w, kLeft);
    const float skip = ui.lineHeight(kFontBold) + 12 * s;
    y += skip;
    h -= skip;
  }
  const float ch = std::min((h - 2 * 12 * s) / 3, 120 * s);
  const float lineBold = ui.lineHeight(kFontBold), lineText = ui.lineHeight(kFontText);
  const float tw = w - 2 * 170 * s - 3 * 12 * s - 30 * s;
  for (int slot = 0; slot < store::kSlots; ++slot) {
    const store::SlotInfo info = slot < int(slotInfos.size()) ? slotInfos[std::size_t(slot)] : store::SlotInfo{};
    const float cy = y + float(slot) * (ch + 12 * s);
    const bool active = slot == current;
    // What the slot holds, not when it was saved: the time moves at every
    // autosave while the player looks at the same slot.
    const HitEntry entry(*this, entryKey({slot, info.exists, std::int64_t(info.seed)}));
    card(x, cy, w, ch, active);

    // The text block: title, what the slot holds, when it was saved.
    const float tx = x + 18 * s, top = cy + (ch - (lineBold + 2 * lineText + 8 * s)) / 2;
    std::string title = i18n::fmt("slots.n", {std::to_string(slot + 1)});
    if (active) title += std::string("  \xC2\xB7  ") + i18n::tr("slots.active");
    ui.fitText(kFontBold, tx, top, title, render::rgba(active ? 0x8A5A35 : 0x3E2E22), tw, kLeft);
    const float second = top + lineBold + 4 * s;
    if (!info.exists) {
      ui.fitText(kFontText, tx, second, i18n::tr("slots.empty"), render::rgba(0x7A6450), tw, kLeft);
    } else {
      const std::string what = i18n::fmt(
          "slots.info", {core::isleName(info.seed), std::to_string(info.level), std::to_string(info.villagers)});
      ui.fitText(kFontText, tx, second, what, render::rgba(0x3E2E22), tw, kLeft);
      ui.fitText(kFontText, tx, second + lineText + 4 * s, i18n::fmt("slots.saved", {savedText(info.saved)}),
                 render::rgba(0x7A6450), tw, kLeft);
    }

    // The buttons, with what they saw when drawn.
    const float by = cy + (ch - 46 * s) / 2, right = x + w - 14 * s - 170 * s, left = right - 12 * s - 170 * s;
    const bool armed = confirming == slot;
    if (newGame && !info.exists) {
      button(right, by, 170 * s, 46 * s, i18n::tr("slots.here"),
             [this, slot, current, armed] {
               if (asDrawn(*this, slot, current, armed)) newGameIn(slot);
             },
             true, 0xF2B33D);
    } else if (newGame) {
      button(left, by, 352 * s, 46 * s, i18n::tr(armed ? "slots.overwrite_sure" : "slots.overwrite"),
             [this, slot, current, armed] {
               if (!asDrawn(*this, slot, current, armed)) return;
               if (armed) {
                 confirmKey.clear();
                 newGameIn(slot);
               } else {
                 confirmTap(kSlotKeys[slot]);
               }
             },
             true, 0xD2533F);
    } else if (!info.exists) {
      button(right, by, 170 * s, 46 * s, i18n::tr("slots.new"),
             [this, slot, current, armed] {
               if (asDrawn(*this, slot, current, armed)) loadSlot(slot);
             },
             true, 0xF2B33D);
    } else {
      button(left, by, 170 * s, 46 * s, i18n::tr(active ? "menu.continue" : "slots.play"),
             [this, slot, current, armed] {
               if (!asDrawn(*this, slot, current, armed)) return;
               if (slot != current)
                 loadSlot(slot);
               else
                 enterGame();
             },
             true, 0x5FA544);
      button(right, by, 170 * s, 46 * s, i18n::tr(armed ? "slots.sure" : "slots.delete"),
             [this, slot, current, armed] {
               if (!asDrawn(*this, slot, current, armed)) return;
               if (!armed) {
                 confirmTap(kSlotKeys[slot]);
                 return;
               }
               confirmKey.clear();
               const int wasCurrent = store::currentSlot();
               if (store::deleteSlot(slot, now())) {
                 toast(i18n::fmt("slots.deleted", {std::to_string(slot + 1)}), false);
                 if (slot == wasCurrent) {
                   // The store made another slot current, or a fresh island
                   // in this one: take it up, but stay here over the title.
                   const int keep = panel;
                   loadSlot(store::currentSlot());
                   screen = kTitle;
                   panel = keep;
                 }
               }
               slotInfosAt = -100;
             },
             true, 0xD2533F);
    }
  }
}

namespace {

// The shared part of taking up another game, after the store call.
void adopt(App& app, Adopt how, int slot) {
  core::Game& g = store::game();
  char line[128];
  if (how == Adopt::Load)
    std::snprintf(line, sizeof line, "action: slot %d (level %d)", slot + 1, g.level);
  else if (how == Adopt::NewGame)
    std::snprintf(line, sizeof line, "action: new game in slot %d (island %u)", slot + 1, unsigned(g.islandSeed));
  else
    std::snprintf(line, sizeof line, "action: new game (island %u)", unsigned(g.islandSeed));
  logline("INFO", line);

  // 1. The view of the new island: the default camera on its town hall.
  app.islandView = render::Camera{};
  for (const core::Building& b : g.buildings)
    if (b.kind == core::Kind::townhall) {
      app.islandView.tx = float(b.x) + 1.5f;
      app.islandView.tz = float(b.y) + 3.0f;
    }
  // 2. No level-up left over from the old island.
  app.levelFrom = app.levelTo = g.level;
  // 3. Nothing of the old island stays selected or remembered.
  app.forgetIsland();
  app.stopRenaming();
  // 4. The journal starts over with a fresh state line.
  if (how != Adopt::NewIsland) {
    app.journalStarted = false;
    journalline(how == Adopt::Load ? "slot " + std::to_string(slot + 1) : "new game in slot " + std::to_string(slot + 1));
  }
  // 5. and 6. Panels closed, then the game view.
  app.enterGame();
}

}  // namespace

void App::loadSlot(int slot) {
  store::selectSlot(slot, now());
  adopt(*this, Adopt::Load, slot);
}

void App::newGameIn(int slot) {
  store::newGameInSlot(slot, now());
  slotsNewGame = false;
  adopt(*this, Adopt::NewGame, slot);
}

void App::startNewIsland() {
  store::newIsland(now());
  adopt(*this, Adopt::NewIsland, store::currentSlot());
}

}  // namespace game
