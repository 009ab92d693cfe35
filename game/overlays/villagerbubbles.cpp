// Bubbles over villagers: why a worker waits (with a toast when the wait
// begins), who stands idle, what a villager wishes for; and the letters that
// rise over inhabited houses while the village sleeps.
//   Waiting ....... the reason, its bubble, label pill, tap and toast
//   Idle .......... villagers without work
//   Wishes ........ the bubble and fulfillWishTap
//   Sleep ......... zZz over houses at night
#include <algorithm>
#include <cmath>
#include <string>

#include "core/economy/hiring.h"
#include "core/island/queries.h"
#include "core/life/wishes.h"
#include "core/model/calendar.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "core/work/farmphases.h"
#include "game/overlays/bubble.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "platform/ztlayoutcheck.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBold = 1, kSmall = 2, kLarge = 3;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kHuntCell = 175;

bool poseOf(const App& app, const core::Game& g, const core::Villager& v, float* x, float* z) {
  float facing = 0;
  bool walking = false;
  return render::Scene::villagerPose(g, v, app.now(), float(app.appTime), x, z, &facing, &walking);
}

// ==== Waiting ====

// What a waiting job's bubble shows and does, by its reason.
struct WaitLook {
  int cell = 0;
  const char* label = "";
  const char* toastKey = "";
  int panel = 0;           // 0: the tap does nothing
  bool amber = false;      // a calm wait: amber "?" instead of a red "!"
};

int waitReason(const core::Game& g, const core::Gather& job) {
  if (job.waitReason != 0) return job.waitReason;
  if (job.carryCount > 0) return int(core::Result::storage_full);
  // A farmer by an emptied field (a loaded game forgets why he waits) is short
  // of coins only when they do not cover his seed; else he is soon at work.
  if (job.fieldId != 0 && core::seedShort(g, job.crop)) return int(core::Result::no_coins);
  return int(core::Result::nothing);
}

WaitLook waitLook(const core::Gather& job, int reason) {
  WaitLook look;
  switch (core::Result(reason)) {
    case core::Result::storage_full: look = {131, "why.full", "gather.store_full", 6}; break;
    case core::Result::need_farmer: look = {134, "why.farmer", "farm.need_farmer", 7}; break;
    case core::Result::need_level: look = {129, "why.level", "farm.need_level", 0}; break;
    case core::Result::no_coins: look = {kCoinCell, "why.coins", "farm.no_seed", 4}; break;
    default:
      if (job.fieldId != 0) {
        look = {itemCell(int(job.crop)), "why.none", "gather.none_ripe", 0};
      } else if (job.hunt) {
        look = {kHuntCell, "why.no_prey", "gather.none_ripe", 0};
      } else {
        const core::GatherDef* def = core::gatherDef(job.natureKind);
        look = {def ? itemCell(int(def->item)) : kCoinCell, "why.regrow", "gather.none_ripe", 0};
      }
  }
  look.amber = reason == int(core::Result::nothing);
  return look;
}

void waitTap(App& app, int panel) {
  if (panel == 7) app.hireFor = 0;
  if (panel == 4) app.ordersTab = 1;  // the market's goods
  app.openPanel(panel);
  app.panelScroll = 0;
}

// ==== Idle ====

void idleTap(App& app, int villagerId) {
  const core::Villager* v = store::game().villager(villagerId);
  if (!v) return;
  app.selectedVillager = app.scene.selectedVillager = v->id;
  if (v->job == core::Job::none) {
    app.jobPickVillager = v->id;
    app.openPanel(8);
  } else {
    app.toast(app.villagerTitle(*v) + ": " + app.selectHint(*v), false);
  }
}

}  // namespace

void App::drawGatherBubbles() {
  const core::Game& g = store::game();
  const float s = uiScale, line = ui.lineHeight(kSmall);
  for (const core::Gather& job : g.gathers) {
    if (job.phase != core::GatherPhase::Waiting || job.stopping) continue;
    // A farmer with empty hands by a sown field is only waiting for it to grow.
    if (job.fieldId != 0 && job.carryCount <= 0)
      if (const core::Building* field = g.building(job.fieldId); field && (field->planted & 1)) continue;
    const core::Villager* v = g.villager(job.villagerId);
    float x = 0, z = 0;
    if (!v || !poseOf(*this, g, *v, &x, &z)) continue;
    const int reason = waitReason(g, job);
    const WaitLook look = waitLook(job, reason);
    const std::uint32_t colour = look.amber ? 0xF2B33D : 0xD2533F;
    Bubble bubble;
    if (placeBubble(*this, x, 0.75f, z, {0.24f, 8, 20, 1.5f, 3, float(v->id)}, &bubble)) {
      const float cx = bubble.cx, cy = bubble.cy, r = bubble.r;
      drawBubble(*this, bubble, {4, 0.25f, render::rgba(kWhite, 0xF2), render::rgba(colour), 2});
      ui.icon(look.cell, cx - 0.8f * r, cy - 0.8f * r, 1.6f * r, 1);
      centredOutlined(*this, kBold, cx + 0.6f * r, cy - 1.1f * r, look.amber ? "?" : "!", kWhite, colour);
      const char* label = i18n::tr(look.label);
      const float w = ui.measure(kSmall, label) + 12 * s, h = line + 4 * s, top = cy + r + 3 * s;
      ui.rect(cx - w / 2, top, w, h, render::rgba(look.amber ? 0x5A4636 : 0x8E2F22, 0xE5), h / 2);
      ui.text(kSmall, cx, top + 2 * s, label, render::rgba(kWhite), 1);
      if (look.panel != 0) {
        App* app = this;
        const int panelId = look.panel;
        const HitEntry entry(*this, entryKey({v->id}));
        addHit(cx - std::max(r, w / 2), cy - r, std::max(2 * r, w), 2 * r + h + 3 * s,
               [app, panelId] { waitTap(*app, panelId); });
      }
    }
    // One toast per wait, when it begins.
    JobEffects& seen = jobEffects[v->id];
    if (seen.waitShown != reason + 1) {
      seen.waitShown = reason + 1;
      const bool findsWork = core::autoJob(v->job) && (v->autoWork & 1);
      if (!(look.amber && findsWork)) toast(i18n::fmt(look.toastKey, {v->name}), !look.amber);
    }
  }
  // A villager no longer waiting is toasted again when the next wait begins.
  for (auto& [villagerId, seen] : jobEffects) {
    const core::Gather* job = core::gatherOf(g, villagerId);
    if (!job || job->phase != core::GatherPhase::Waiting) seen.waitShown = 0;
  }
}

void App::drawIdle() {
  const core::Game& g = store::game();
  for (const core::Villager& v : g.villagers) {
    if (v.work != 0 || (v.child & 1) || v.id == selectedVillager || core::gatherOf(g, v.id)) continue;
    float x = 0, z = 0;
    Bubble bubble;
    if (!poseOf(*this, g, v, &x, &z) || !placeBubble(*this, x, 0.8f, z, {0.17f, 6, 13, 1.5f, 2.5f, float(v.id)}, &bubble))
      continue;
    const float cx = bubble.cx, cy = bubble.cy, r = bubble.r;
    drawBubble(*this, bubble, {3, 0.2f, render::rgba(kWhite, 0xE5), render::rgba(0xE07A1F), 2});
    ui.icon(portraitCell(int(v.job)), cx - 0.8f * r, cy - 0.85f * r, 1.6f * r, 1);
    attentionBadge(cx + 0.85f * r, cy - 0.8f * r, r);
    App* app = this;
    const int id = v.id;
    const HitEntry entry(*this, entryKey({id}));
    addHit(cx - r, cy - r, 2 * r, 2 * r, [app, id] { idleTap(*app, id); });
  }
}

void App::drawWishes() {
  const core::Game& g = store::game();
  if (panel != 0 || placing || g.wishes.empty()) return;
  for (const core::Wish& wish : g.wishes) {
    const core::Villager* v = g.villager(wish.villager);
    float x = 0, z = 0;
    Bubble bubble;
    if (!v || !poseOf(*this, g, *v, &x, &z) ||
        !placeBubble(*this, x, 1.15f, z, {0.32f, 12, 24, 1.5f, 2.2f, float(v->id)}, &bubble))
      continue;
    const float cx = bubble.cx, cy = bubble.cy, r = bubble.r;
    const bool isShort = g.inventory[int(wish.item)] < wish.quantity;
    drawBubble(*this, bubble,
               {3, 0.2f, render::rgba(kWhite, 0xF2), render::rgba(isShort ? 0xE58ACB : 0x5FA544), isShort ? 2 : 2.5f});
    ui.icon(itemCell(int(wish.item)), cx - 0.78f * r, cy - 0.85f * r, 1.56f * r, 1);
    if (wish.quantity >= 2)
      ui.textOutlined(kSmall, cx + 0.95f * r, cy + 0.1f * r, Digits(wish.quantity, "\u00D7").view(),
                      render::rgba(0x3E2E22), render::rgba(kWhite), 0);
    App* app = this;
    const int id = v->id;
    // One bubble is one villager's wish: a neighbour's bubble under the
    // second click of a double click is another wish.
    const HitEntry entry(*this, entryKey({id, int(wish.item), wish.quantity}));
    addHit(cx - r, cy - r, 2 * r, 2 * r, [app, id] { app->fulfillWishTap(id); });
  }
}

void App::fulfillWishTap(int villagerId) {
  core::Game& g = store::game();
  const core::Wish* wish = core::wishOf(g, villagerId);
  if (!wish) return;
  const int coins = wish->coins, quantity = wish->quantity;
  const core::Item item = wish->item;
  const core::Result r = core::fulfillWish(g, villagerId, now());
  if (r == core::Result::no_material) {
    sound::play(sound::Sfx::Fail);
    const std::string lacking = num(std::int64_t(quantity) - g.inventory[int(item)]) + " " + itemName(item);
    toast(i18n::fmt("miss.list", {lacking}), true);
    return;
  }
  if (r != core::Result::ok) return result(r, true);
  sound::play(sound::Sfx::Sparkle);
  const std::string reward = "+" + num(coins);
  const core::Villager* v = g.villager(villagerId);
  float x = 0, z = 0;
  if (v && poseOf(*this, g, *v, &x, &z))
    floatAt(x, z, reward, kCoinCell, 0xFFE27A);
  else
    toast(reward, false);  // indoors: nowhere on the island to float it from
  afterAction();
}

void App::drawSleep() {
  const core::Game& g = store::game();
  if (!core::sleepTime(g, now())) return;
  const float s = uiScale, T = float(appTime);
  for (const core::Building& b : g.buildings) {
    const core::KindDef* kd = core::kind(b.kind);
    if (!kd || kd->group != 3) continue;
    if (std::none_of(g.villagers.begin(), g.villagers.end(), [&](const core::Villager& v) { return v.home == b.id; }))
      continue;
    int w = 1, d = 1;
    core::footprint(b.kind, b.rot, &w, &d);
    float sx = 0, sy = 0;
    if (!camera.worldToScreen({float(b.x) + float(w) / 2, 1.7f, float(b.y) + float(d) / 2}, &sx, &sy)) continue;
    for (int i = 0; i < 3; ++i) {
      ztlayout::layer();  // the letters drift through each other and past the neighbours' on purpose
      const float q = T * 0.35f + float(i) / 3 + float(b.id) * 0.17f;
      const float p = q - std::floor(q);
      const float fade = p < 0.2f ? p / 0.2f : 1 - (p - 0.2f) / 0.8f;
      const float x = sx + (30 * p + 5 * std::sin(6 * p)) * s, y = sy - 56 * p * s;
      ui.textOutlined(i == 1 ? kLarge : kBold, x, y, i == 1 ? "Z" : "z", render::rgba(kWhite, std::uint32_t(fade * 255)),
                      render::rgba(0x2A3550, std::uint32_t(fade * 0.8f * 255)), 1);
    }
  }
}

}  // namespace game
