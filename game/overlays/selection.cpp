// The card over the selected villager: who it is and what to do with it,
// with two round pills over it, an eye that looks through the villager's
// eyes and a switch that lets it find work by itself. The card of an adult
// without a job opens the job picker. Near the top of the window the card
// and its pills go under the villager, so that the HUD and the toasts never
// cover them.
//   placing   selectionPlace (what it keeps clear of: islandClearTop, hud.h)
//   drawing   App::drawSelection
//   the switch  App::autoWorkTapped, App::switchAutoWork
#include "game/overlays/selection.h"

#include <algorithm>
#include <string>

#include "core/economy/hiring.h"
#include "core/model/calendar.h"
#include "core/model/state.h"
#include "game/hud/hud.h"
#include "game/panels/people/people.h"
#include "game/shell/app.h"
#include "game/ui/disc.h"
#include "game/ui/hitentry.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBold = 1, kSmall = 2;
constexpr render::Align kCentre = 1;

}  // namespace

// ---- Placing -----------------------------------------------------------------------

SelectionPlace selectionPlace(float headX, float headY, float footY, float cardW, float cardH, int screenW,
                              int screenH, float scale, float clearTop) {
  const float s = scale, margin = 6 * s, gap = 6 * s;
  SelectionPlace place;
  place.cardW = cardW;
  place.cardH = cardH;
  // The pills grow with the villager on screen, within a finger's reach.
  const float p = std::clamp(std::max(footY - headY, 1.0f) * 0.2f, 8 * s, 12 * s);
  place.pillR = p;
  place.pillPad = 6 * s;
  // The card and the pills as one block: the card, a gap, the pills' tap areas.
  const float pillsH = 2 * p + 2 * place.pillPad;
  const float blockH = cardH + gap - place.pillPad + pillsH;
  const float half = std::max(cardW / 2, 2.25f * p + place.pillPad);
  // Inside the window by the margin; on a window too narrow the left edge wins.
  const float cx = std::max(half + margin, std::min(headX, float(screenW) - half - margin));
  // Over the head; under the feet when the pills would reach the top bar or the toasts.
  float blockTop = headY - gap - cardH - gap + place.pillPad - pillsH;
  place.below = blockTop < clearTop + margin;
  if (place.below) blockTop = std::max(footY + gap, clearTop + margin);
  blockTop = std::min(blockTop, float(screenH) - margin - blockH);
  blockTop = std::max(blockTop, margin);
  if (place.below) {
    place.cardY = blockTop;
    place.pillY = place.cardY + cardH + gap + p;
  } else {
    place.pillY = blockTop + place.pillPad + p;
    place.cardY = place.pillY + p + gap;
  }
  place.cardX = cx - cardW / 2;
  place.eyeX = cx - 1.25f * p;
  place.autoX = cx + 1.25f * p;
  return place;
}

// ---- Drawing -----------------------------------------------------------------------

void App::drawSelection() {
  if (!selectedVillager) return;
  const core::Game& g = store::game();
  const core::Villager* v = g.villager(selectedVillager);
  float x = 0, z = 0, facing = 0;
  bool walking = false;
  if (!v || !render::Scene::villagerPose(g, *v, now(), float(appTime), &x, &z, &facing, &walking)) {
    selectedVillager = scene.selectedVillager = 0;
    return;
  }
  float fx = 0, fy = 0, hx = 0, hy = 0;
  if (!camera.worldToScreen({x, 0, z}, &fx, &fy) || !camera.worldToScreen({x, 0.62f, z}, &hx, &hy)) return;

  const float s = uiScale;
  const std::string title = villagerTitle(*v), hint = selectHint(*v);
  const float W = std::max(ui.measure(kBold, title), ui.measure(kSmall, hint)) + 24 * s;
  const float H = ui.lineHeight(kBold) + ui.lineHeight(kSmall) + 14 * s;
  const SelectionPlace place =
      selectionPlace(hx, hy, fy, W, H, screenW, screenH, s, islandClearTop(s, core::festActive(now()), insets[1]));
  const float cx = place.cardX + W / 2, left = place.cardX, top = place.cardY, corner = std::min(14 * s, H / 2);
  ui.shadow(left, top + 2 * s, W, H, corner, 4 * s, 0.25f);
  ui.rect(left, top, W, H, render::rgba(0xFFF6DF, 0xF4), corner);
  ui.lcBox(left, top, W, H, "card", true);
  const bool jobless = v->job == core::Job::none && !(v->child & 1);
  ui.text(kBold, cx, top + 5 * s, title, render::rgba(jobless ? 0xC0532A : 0x3E2E22), kCentre);
  ui.text(kSmall, cx, top + 7 * s + ui.lineHeight(kBold), hint, render::rgba(0x7A6450), kCentre);
  const int id = v->id;
  // Everything here acts on this villager: a press read on one villager's
  // card does nothing once the card shows another.
  const HitEntry villager(*this, entryKey({id}));
  if (jobless)
    addHit(left, top, W, H, [this, id] {
      jobPickVillager = id;
      panel = 8;
    });

  // The pills: eye and auto work.
  const core::Gather* job = core::gatherOf(g, id);
  const bool on = autoWorkOn(g, *v);
  const bool allowed = !(v->child & 1) && (core::autoJob(v->job) || (job && !job->stopping));
  const float p = place.pillR, rowY = place.pillY, pad = place.pillPad;
  auto pill = [&](float px, std::uint32_t colour, const char* label, const Handler& handler) {
    const bool hovered = !fromTouch && pointerX >= px - p && pointerX < px + p && pointerY >= rowY - p &&
                         pointerY < rowY + p;
    ui.shadow(px - p, rowY - p + 2 * s, 2 * p, 2 * p, p, 3 * s, 0.3f);
    disc(ui, px, rowY, p, render::rgba(0xFFFFFF));
    addHit(px - p - pad, rowY - p - pad, 2 * p + 2 * pad, 2 * p + 2 * pad, handler);
    const float q = p - std::max(0.12f * p, 1.5f);
    disc(ui, px, rowY, q, render::rgba(colour, hovered ? 0xD8 : 0xFF));
    ui.lcBox(px - p, rowY - p, 2 * p, 2 * p, label, true);
    addHit(px - p, rowY - p, 2 * p, 2 * p, handler);
  };
  const float eyeX = place.eyeX, autoX = place.autoX;
  pill(eyeX, 0x2E5E8C, "eye", Handler([this, id] {
         selectedVillager = scene.selectedVillager = 0;
         enterFirstPerson(id);
       }));
  eyeIcon(eyeX, rowY, 0.62f * p);
  {
    // A switch is the state it shows: the second click of a double click
    // meets the other state and leaves it, and the tap sets the opposite of
    // what was drawn, whatever the flag says by then.
    const HitEntry state(*this, entryKey({on}));
    pill(autoX, on ? 0x5FA544 : 0x9A938A, "auto",
         Handler([this, id, on, allowed] { autoWorkTapped(id, on, allowed); }));
  }
  const render::RGBA white = render::rgba(0xFFFFFF);
  if (on) {
    const float a = 0.42f * p;
    ui.tri(autoX + a, rowY, white, autoX - 0.7f * a, rowY - a, white, autoX - 0.7f * a, rowY + a, white);
  } else {
    const float bw = 0.24f * p, bh = 0.72f * p, r = std::max(0.06f * p, 1.0f);
    ui.rect(autoX - 0.36f * p, rowY - 0.36f * p, bw, bh, white, r);
    ui.rect(autoX + 0.36f * p - bw, rowY - 0.36f * p, bw, bh, white, r);
  }
}

// ---- The switch --------------------------------------------------------------------

void App::autoWorkTapped(int villagerId, bool on, bool allowed) {
  journalline(std::string("tap auto-work ") + (on ? "off" : "on") + " vil#" + std::to_string(villagerId));
  if (!allowed) {
    keyToast("gather.nothing", false);
    return;
  }
  switchAutoWork(villagerId, on);
}

void App::switchAutoWork(int villagerId, bool wasOn) {
  core::Game& g = store::game();
  core::setAutoWork(g, villagerId, !wasOn, now());
  if (const core::Villager* v = g.villager(villagerId)) toast(i18n::fmt(wasOn ? "auto.off" : "auto.on", {v->name}), false);
  saveSoon = true;
}

}  // namespace game
