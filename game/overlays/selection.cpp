// The card over the selected villager: who it is and what to do with it,
// with two round pills under it, an eye that looks through the villager's
// eyes and a switch that lets it find work by itself. The card of an adult
// without a job opens the job picker.
#include <algorithm>
#include <string>

#include "core/economy/hiring.h"
#include "core/model/state.h"
#include "game/panels/people/people.h"
#include "game/shell/app.h"
#include "game/ui/disc.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBold = 1, kSmall = 2;
constexpr render::Align kCentre = 1;

}  // namespace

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
  // Inside the window by 6 s; on a window too narrow the left edge wins.
  const float cx = std::max(W / 2 + 6 * s, std::min(hx, float(screenW) - W / 2 - 6 * s));
  const float left = cx - W / 2, top = hy - H - 6 * s, corner = std::min(14 * s, H / 2);
  ui.shadow(left, top + 2 * s, W, H, corner, 4 * s, 0.25f);
  ui.rect(left, top, W, H, render::rgba(0xFFF6DF, 0xF4), corner);
  ui.lcBox(left, top, W, H, "card", true);
  const bool jobless = v->job == core::Job::none && !(v->child & 1);
  ui.text(kBold, cx, top + 5 * s, title, render::rgba(jobless ? 0xC0532A : 0x3E2E22), kCentre);
  ui.text(kSmall, cx, top + 7 * s + ui.lineHeight(kBold), hint, render::rgba(0x7A6450), kCentre);
  const int id = v->id;
  if (jobless)
    addHit(left, top, W, H, [this, id] {
      jobPickVillager = id;
      panel = 8;
    });

  // The pills: eye and auto work.
  const core::Gather* job = core::gatherOf(g, id);
  const bool on = autoWorkOn(g, *v);
  const bool allowed = !(v->child & 1) && (core::autoJob(v->job) || (job && !job->stopping));
  const float p = std::clamp(std::max(fy - hy, 1.0f) * 0.2f, 8 * s, 12 * s);
  const float rowY = top - 6 * s - p;
  auto pill = [&](float px, std::uint32_t colour, const char* label, const Handler& handler) {
    const bool hovered = !fromTouch && pointerX >= px - p && pointerX < px + p && pointerY >= rowY - p &&
                         pointerY < rowY + p;
    ui.shadow(px - p, rowY - p + 2 * s, 2 * p, 2 * p, p, 3 * s, 0.3f);
    disc(ui, px, rowY, p, render::rgba(0xFFFFFF));
    addHit(px - p - 6 * s, rowY - p - 6 * s, 2 * p + 12 * s, 2 * p + 12 * s, handler);
    const float q = p - std::max(0.12f * p, 1.5f);
    disc(ui, px, rowY, q, render::rgba(colour, hovered ? 0xD8 : 0xFF));
    ui.lcBox(px - p, rowY - p, 2 * p, 2 * p, label, true);
    addHit(px - p, rowY - p, 2 * p, 2 * p, handler);
  };
  const float eyeX = cx - 1.25f * p, autoX = cx + 1.25f * p;
  pill(eyeX, 0x2E5E8C, "eye", Handler([this, id] {
         selectedVillager = scene.selectedVillager = 0;
         enterFirstPerson(id);
       }));
  eyeIcon(eyeX, rowY, 0.62f * p);
  pill(autoX, on ? 0x5FA544 : 0x9A938A, "auto", Handler([this, id, on, allowed] { autoWorkTapped(id, on, allowed); }));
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
