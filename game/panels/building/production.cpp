// The production section of the building panel: staff, queue, waiting goods
// and recipes. Handlers capture ids and indices and look everything up again.
#include "game/panels/building/production.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/building/production.h"
#include "core/economy/clothes.h"
#include "core/economy/hiring.h"
#include "core/island/queries.h"
#include "core/island/seachart.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "platform/ztlayoutcheck.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBody = 0, kBold = 1, kSmall = 2;
constexpr render::Align kLeft = 0, kCentre = 1;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kRed = 0xD2533F;

// A queued task as its X knows it. Its times cannot tell it from the task
// that takes its slot: a sick worker or a strike moves every task's start and
// end on each tick. A task leaves the queue only when it finishes or is
// cancelled, and that is what moves another one into the slot; the building
// counts those, while new tasks join at the back and leave the slot alone.
struct SlotTask {
  int recipe = 0;
  int gone = 0;  // the building's tasksGone
};

SlotTask slotTask(const core::Building& b, int index) { return {b.queue[std::size_t(index)].recipe, b.tasksGone}; }

bool sameTask(const SlotTask& a, const SlotTask& b) { return a.recipe == b.recipe && a.gone == b.gone; }

// Whether the slot still holds the task its X was drawn on.
bool slotHolds(int buildingId, int index, const SlotTask& drawn) {
  const core::Building* b = store::game().building(buildingId);
  return b && index >= 0 && index < int(b->queue.size()) && sameTask(slotTask(*b, index), drawn);
}

bool cancelArmed(const App& app, int buildingId, int index, const SlotTask& task) {
  return app.cancelBuilding == buildingId && app.cancelSlot == index &&
         sameTask({app.cancelEntry.recipe, app.cancelGone}, task) && app.appTime - app.cancelTime < kConfirmSeconds;
}

// One tap on a slot's X: the first warns, a second one within the time
// cancels. Both act only on the task the X was drawn on: a task that finished
// or was cancelled before the tap moves the next one into its slot, and that
// one the player never saw under this X.
void cancelTap(App& app, int buildingId, int index, const SlotTask& drawn) {
  if (!slotHolds(buildingId, index, drawn)) return;
  if (cancelArmed(app, buildingId, index, drawn)) {
    const core::Result r = core::cancelTask(store::game(), buildingId, index, app.now());
    app.result(r, true);
    app.cancelBuilding = 0;
    app.cancelSlot = -1;
    if (r == core::Result::ok) app.saveSoon = true;  // a refused cancel changed nothing
    return;
  }
  app.cancelBuilding = buildingId;
  app.cancelSlot = index;
  app.cancelEntry = store::game().building(buildingId)->queue[std::size_t(index)];
  app.cancelGone = drawn.gone;
  app.cancelTime = app.appTime;
  app.keyToast("queue.cancel_confirm", false);
}

void queueTap(App& app, int buildingId, int recipeIndex) {
  core::Game& game = store::game();
  const core::Recipe* recipe = core::recipe(recipeIndex);
  const core::Result r = core::enqueue(game, buildingId, recipeIndex, app.now());
  if (!recipe) return app.result(r, true);
  if (r == core::Result::no_material) {
    sound::play(sound::Sfx::Fail, 1.0f);
    app.toast(app.missingText(*recipe), true);
    return;
  }
  if (r == core::Result::item_locked) {
    std::string list;
    for (int i = 0; i < recipe->nIn; ++i) {
      const core::Item item = recipe->inputs[i].item;
      if (!game.locked[std::size_t(item)]) continue;
      if (!list.empty()) list += ", ";
      list += itemName(item);
    }
    journalline("result msg.item_locked " + list);
    sound::play(sound::Sfx::Fail, 1.0f);
    app.toast(i18n::fmt("msg.item_locked_n", {list}), true);
    return;
  }
  // A full fleet says why in its own words, without the refusal's sound or result line.
  if (r == core::Result::max_reached && recipe->boat >= 0) {
    app.keyToast("sea.fleet_full", true);
    return;
  }
  app.result(r, true);
  if (r == core::Result::ok) app.afterAction();
}

// The icon of what a recipe makes.
void outputIcon(App& app, const core::Recipe& recipe, int buildingLevel, float x, float y, float size, float opacity) {
  if (recipe.boat >= 0) return app.ui.icon(boatCell(recipe.boat), x, y, size, opacity);
  if (recipe.gearSlot >= 0) {
    core::Gear gear;
    gear.slot = std::uint8_t(recipe.gearSlot);
    core::Rarity lowest = core::Rarity(1), highest = core::Rarity(1);
    if (buildingLevel > 0) core::gearCraftRange(buildingLevel, lowest, highest);
    gear.rarity = buildingLevel > 0 ? highest : core::Rarity(1);
    gear.metal = std::uint8_t(recipe.metal);
    return app.gearIcon(gear, x + size / 8, y + size / 8, size * 0.75f);
  }
  app.ui.icon(app.recipeOutCell(recipe), x, y, size, opacity);
}

// A number written in a buffer of the caller.
std::string_view digits(char (&buffer)[16], int value) {
  return {buffer, std::size_t(std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer)};
}

std::string_view recipeName(App& app, const core::Recipe& recipe) {
  if (recipe.boat >= 0) return boatText(core::VesselType(recipe.boat));
  if (recipe.gearSlot >= 0) return gearKindName(recipe.gearSlot, recipe.metal != 0);
  const char* name = itemText(recipe.out);
  if (recipe.outQty < 2) return name;
  char count[16];
  std::string& text = app.frameText();
  text.append(digits(count, recipe.outQty)).append("× ").append(name);
  return text;
}

}  // namespace

int shownSlots(int places, float width, float uiScale) {
  const int fit = std::max(1, int(width / 2 / (72 * uiScale)));
  return std::clamp(places, 0, fit);
}

void drawStaffAndQueue(App& app, const core::Building& b, float x, float y, float w, float) {
  const float s = app.uiScale;
  render::UI& ui = app.ui;
  const core::Game& game = store::game();
  const core::KindDef* def = core::kind(b.kind);
  const int id = b.id;
  const int places = core::buildingSlots(b);
  const int shown = shownSlots(places, w, s);
  const float line1 = ui.lineHeight(kBold);

  if (def && def->job != core::Job::none) {
    const core::Villager* worker = nullptr;
    for (const core::Villager& v : game.villagers)
      if (b.worker != 0 && v.id == b.worker) worker = &v;
    if (worker) {
      ui.icon(portraitCell(int(worker->job)), x + 120 * s, y, 56 * s, 1);
      std::string& title = app.frameText();
      title.append(worker->name).append(" · ").append(jobText(worker->job));
      const float end = x + 180 * s + ui.text(kBold, x + 180 * s, y + 6 * s, title, render::rgba(kDark), kLeft);
      const float r = 17 * s, cx = end + 14 * s + r, cy = y + 6 * s + line1 / 2;
      const bool over = app.hover(cx - r, cy - r, 2 * r, 2 * r);
      ui.rect(cx - r, cy - r, 2 * r, 2 * r, render::rgba(over ? 0x24507A : 0x2E5E8C), r);
      app.eyeIcon(cx, cy, 0.62f * r);
      if (ztlayout::enabled()) ui.lcBox(cx - r, cy - r, 2 * r, 2 * r, "eye", true);
      const int workerId = worker->id;
      const HitEntry entry(app, entryKey({workerId}));
      app.addHit(cx - r - 6 * s, cy - r - 6 * s, 2 * r + 12 * s, 2 * r + 12 * s,
                 [&app, workerId] { app.enterFirstPerson(workerId); });
      ui.text(kBody, x + 180 * s, y + 8 * s + line1,
              app.tf("worker.level", {app.numView(b.level), app.numView(8 * b.level - 8)}), render::rgba(kGrey), kLeft);
    } else {
      ui.text(kBold, x + 126 * s, y + 6 * s, app.tf("worker.none", {jobText(def->job)}), render::rgba(kRed), kLeft);
      const float hy = y + 12 * s + line1;
      const float room = (w - 126 * s) - float(shown) * 72 * s - 20 * s;
      const int candidate = core::hireCandidate(game, id);
      if (candidate == 0) {
        ui.fitText(kBody, x + 126 * s, hy + 10 * s, i18n::tr("hire.nobody"), render::rgba(kGrey), std::max(room, 0.0f),
                   kLeft);
      } else {
        const core::Villager* v = nullptr;
        for (const core::Villager& each : game.villagers)
          if (each.id == candidate) v = &each;
        const std::string_view name = v ? std::string_view(v->name) : std::string_view();
        const int cost = core::hireCost(game, candidate, id);
        const std::string_view label =
            cost < 1 ? app.tf("hire.offer", {name}) : app.tf("hire.offer_train", {name, app.numView(cost)});
        // "Pick another" gets the room its own words need (long in some languages),
        // the offer takes what is left, and neither is narrower than a finger.
        const std::string_view other = i18n::tr("hire.other");
        const float ow = std::max(140 * s, std::min(ui.measure(kBold, other) + 24 * s, 0.4f * room));
        const float bw = std::max(std::min(ui.measure(kBold, label) + 40 * s, room - ow - 10 * s), 60 * s);
        {
          // The offer is the candidate at his training price; his name in the
          // label is his to change and must not turn a press away.
          const HitEntry entry(app, entryKey({id, candidate, cost}));
          const ByEntry byEntry(app);
          app.button(x + 126 * s, hy, bw, 44 * s, label, [&app, id, candidate] {
            const core::Result r = core::hire(store::game(), id, candidate);
            app.result(r, true);
            if (r != core::Result::ok) return;
            sound::play(sound::Sfx::Confirm, 1.0f);
            app.afterAction();
          }, game.coins >= cost);
        }
        app.button(x + 126 * s + bw + 10 * s, hy, ow, 44 * s, other, [&app, id] {
          app.panel = 7;
          app.panelScroll = 0;
          app.hireFor = id;
        }, true, 0x3F7FBF);
      }
    }
  }

  if (shown > 0) {
    const float top = y + 22 * s, size = 64 * s, first = x + w - 72 * s * float(shown);
    const double now = app.now();
    const int queued = int(b.queue.size());
    // When the places outnumber the room the last slot counts the rest.
    const int single = shown < places ? shown - 1 : shown;
    for (int i = 0; i < single; ++i) {
      const float sx = first + 72 * s * float(i);
      ui.rect(sx, top, size, size, render::rgba(i < queued ? 0xFFFDF8 : 0xF0E4CC), 10 * s);
      ui.ring(sx, top, size, size, render::rgba(0xE6D3AE), 10 * s, 1.5f * s);
      if (i >= queued) continue;
      const core::Task& task = b.queue[std::size_t(i)];
      const core::Recipe* recipe = core::recipe(task.recipe);
      if (recipe) outputIcon(app, *recipe, 0, sx + 4 * s, top + 2 * s, 56 * s, 1);
      drawAutoMarker(app, b, task, sx, top);
      if (i == 0) {
        const double f = std::clamp((now - task.start) / std::max(task.end - task.start, 1.0), 0.0, 1.0);
        ui.rect(sx + 4 * s, top + size - 12 * s, 56 * s, 8 * s, render::rgba(0x5A4636, 0x99), 4 * s);
        ui.rect(sx + 4 * s, top + size - 12 * s, std::max(56 * s * float(f), 8 * s), 8 * s, render::rgba(0x5FA544),
                4 * s);
        ui.textOutlined(kSmall, sx + size / 2, top + size + 2 * s, app.timeText(task.end - now), render::rgba(kDark),
                        render::rgba(0xFBF3E4), kCentre);
      }
      const SlotTask drawn = slotTask(b, i);
      const bool armed = cancelArmed(app, id, i, drawn);
      if (armed) ui.ring(sx, top, size, size, render::rgba(kRed), 10 * s, 3 * s);
      const float bx = sx + size - 7.2f * s, by = top + 7.2f * s, br = 12 * s;
      ui.rect(bx - br, by - br, 2 * br, 2 * br, render::rgba(0xFFFFFF), br);
      ui.rect(bx - 10 * s, by - 10 * s, 20 * s, 20 * s, render::rgba(armed ? kRed : 0x9A938A), 10 * s);
      const float arm = 0.42f * br;
      app.thickLine(bx - arm, by - arm, bx + arm, by + arm, 2.4f * s, render::rgba(0xFFFFFF));
      app.thickLine(bx - arm, by + arm, bx + arm, by - arm, 2.4f * s, render::rgba(0xFFFFFF));
      if (ztlayout::enabled()) ui.lcBox(bx - br, by - br, 2 * br, 2 * br, "x", true);
      const HitEntry entry(app, entryKey({id, i, drawn.recipe, drawn.gone}));
      app.addHit(bx - br - 6 * s, by - br - 6 * s, 2 * br + 12 * s, 2 * br + 12 * s,
                 [&app, id, i, drawn] { cancelTap(app, id, i, drawn); });
    }
    if (single < shown) {
      const float sx = first + 72 * s * float(single);
      ui.rect(sx, top, size, size, render::rgba(queued > single ? 0xFFFDF8 : 0xF0E4CC), 10 * s);
      ui.ring(sx, top, size, size, render::rgba(0xE6D3AE), 10 * s, 1.5f * s);
      char more[32];
      std::snprintf(more, sizeof more, "+%d", places - single);
      ui.fitText(kBold, sx + size / 2, top + (size - line1) / 2, more, render::rgba(kDark), size - 8 * s, kCentre);
    }
    ui.text(kSmall, first, top - 2 * s - ui.lineHeight(kSmall), i18n::tr("building.queue"), render::rgba(kGrey), kLeft);
  }

  if (!b.ready.empty()) {
    // Under the worker's line while someone works here, so that the goods stay
    // clear of the Move button and the level row below the kind's icon.
    const bool staffed = def && def->job != core::Job::none && b.worker != 0;
    const float rx = staffed ? x + 180 * s : x;
    const float ry = staffed ? y + 16 * s + line1 + ui.lineHeight(kBody) : y + (22 + 64 + 26) * s;
    const float end = rx + ui.text(kSmall, rx, ry, i18n::tr("building.ready"), render::rgba(kGrey), kLeft);
    const int count = std::min<int>(8, int(b.ready.size()));
    for (int i = 0; i < count; ++i)
      ui.icon(itemCell(b.ready[std::size_t(i)]), end + 10 * s + 34 * s * float(i), ry - 6 * s, 34 * s, 1);
  }
}

void drawRecipes(App& app, const core::Building& b, float x, float top, float w, float bottom) {
  const float s = app.uiScale;
  render::UI& ui = app.ui;
  const core::Game& game = store::game();
  const std::vector<const core::Recipe*>& recipes = core::kindRecipes(b.kind);
  const float visible = std::max(bottom - top, 0.0f);
  const int n = int(recipes.size());
  const int columns = std::max(1, std::min(int(std::floor((w + 12 * s) / (272 * s))), n));
  const float cw = (w - 12 * s * float(columns - 1)) / float(columns), ch = 120 * s, step = 132 * s;
  const int rows = (n + columns - 1) / columns;
  app.panelScrollMax = std::max(0.0f, float(rows) * step - 12 * s - visible);
  app.panelScroll = std::clamp(app.panelScroll, 0.0f, app.panelScrollMax);
  app.block(x, top, w, visible);
  app.clipPush(x - 4 * s, top, w + 8 * s, visible);
  const int id = b.id;
  for (int i = 0; i < n; ++i) {
    const core::Recipe& recipe = *recipes[std::size_t(i)];
    const float cx = x + float(i % columns) * (cw + 12 * s), cy = top + float(i / columns) * step - app.panelScroll;
    if (cy + ch < top || cy > top + visible) continue;
    const bool whole = cy >= top - 1 && cy + ch <= top + visible + 1;
    const bool playerLock = game.level < recipe.level, tierLock = b.level < recipe.tier;
    const bool locked = playerLock || tierLock;
    app.card(cx, cy, cw, ch, whole && !locked && app.hover(cx, cy, cw, ch));
    const float opacity = recipe.gearSlot >= 0 ? 1.0f : (recipe.boat >= 0 ? locked : playerLock) ? 0.4f : 1.0f;
    outputIcon(app, recipe, b.level, cx + 6 * s, cy + 8 * s, 70 * s, opacity);
    if (recipe.gearSlot >= 0 && locked)
      ui.rect(cx + 6 * s, cy + 8 * s, 70 * s, 70 * s, render::rgba(0xFFFDF8, 0x99), 10 * s);
    const float nameW = std::max(cw - 92 * s - (core::autoAllowed(recipe) ? 40 * s : 0), 0.0f);
    ui.fitText(kBold, cx + 84 * s, cy + 10 * s, recipeName(app, recipe), render::rgba(kDark), nameW, kLeft);
    if (locked) {
      const std::string_view why = playerLock ? app.tf("build.need_level", {app.numView(recipe.level)})
                                              : app.tf("recipe.need_blevel", {app.numView(recipe.tier)});
      ui.fitText(kBody, cx + 84 * s, cy + 44 * s, why, render::rgba(kRed), std::max(cw - 92 * s, 0.0f), kLeft);
      continue;
    }
    // Inputs: icon, stock and need; smaller when they do not fit.
    const float rowTop = cy + 42 * s, start = cx + 84 * s, room = cx + cw - 8 * s - start;
    bool inStock = true;
    if (recipe.nIn == 0) {
      ui.text(kSmall, start, rowTop + 6 * s, i18n::tr("building.no_input"), render::rgba(kGrey), kLeft);
    } else {
      char texts[3][32];
      float need = 0;
      for (int k = 0; k < recipe.nIn; ++k) {
        const core::RecipeInput& in = recipe.inputs[k];
        std::snprintf(texts[k], sizeof texts[k], "%d/%d", game.inventory[std::size_t(in.item)], in.qty);
        need += ui.measure(kSmall, texts[k]) + 40 * s;
      }
      const bool small = need > room;
      const float icon = small ? 24 * s : 32 * s, gap = small ? 3 * s : 8 * s;
      float ix = start;
      for (int k = 0; k < recipe.nIn; ++k) {
        const core::RecipeInput& in = recipe.inputs[k];
        const int stock = game.inventory[std::size_t(in.item)];
        const bool itemLocked = game.locked[std::size_t(in.item)] != 0;
        if (small && stock > 99) std::snprintf(texts[k], sizeof texts[k], "99+/%d", in.qty);
        const bool shortOf = stock < in.qty || itemLocked;
        inStock = inStock && stock >= in.qty;
        ui.icon(itemCell(int(in.item)), ix, rowTop + (32 * s - icon) / 2, icon, 1);
        app.itemTip(in.item, ix, rowTop + (32 * s - icon) / 2, icon);
        ix += icon;
        ix += ui.text(kSmall, ix, rowTop + 8 * s, texts[k], render::rgba(shortOf ? kRed : kDark), kLeft);
        if (itemLocked) {
          app.lockIcon(ix + 2 * s, rowTop + 8 * s, 16 * s, render::rgba(0xF2B33D), render::rgba(0x5A4636));
          ix += 20 * s;
        }
        ix += gap;
      }
    }
    std::string& time = app.frameText();
    time = app.timeText(core::taskSeconds(game, b, recipe));  // a short clock text: no allocation
    if (recipe.gearSlot >= 0) {
      core::Rarity lowest{}, highest{};
      core::gearCraftRange(b.level, lowest, highest);
      char one[16], two[16];
      const std::string_view range[] = {trKey({"rarity.", digits(one, int(lowest))}),
                                        trKey({"rarity.", digits(two, int(highest))})};
      time.append(" · ");
      i18n::fmtInto(&time, "recipe.quality", range, 2);
    }
    // The quality range is long in many languages: when it does not fit beside the
    // picture, the line starts under the picture instead, which ends above it.
    const float besideW = std::max(cw - 132 * s, 0.0f);
    const bool beside = ui.measure(kSmall, time) <= besideW;
    ui.fitText(kSmall, beside ? cx + 84 * s : cx + 10 * s, cy + ch - 28 * s, time, render::rgba(kGrey),
               beside ? besideW : std::max(cw - 58 * s, 0.0f), kLeft);
    const float px = cx + cw - 30 * s, py = cy + ch - 30 * s;
    ui.rect(px - 16 * s, py - 16 * s, 32 * s, 32 * s, render::rgba(inStock ? 0x5FA544 : 0xB8A890), 16 * s);
    ui.text(kBold, px, py - ui.lineHeight(kBold) / 2, "+", render::rgba(0xFFFFFF), kCentre);
    if (!whole) continue;
    const int index = int(&recipe - core::allRecipes().data());
    {
      // Boats and clothing have no good to name their cards by: the recipe
      // tells the cards apart. Each click of a double click queues one more.
      const HitEntry entry(app, entryKey({id, index}));
      const std::size_t before = app.hits.size();
      app.addHit(cx, cy, cw, ch, [&app, id, index] { queueTap(app, id, index); });
      // A goods card is named by its good's key in the trace; boats and clothing
      // name only their material, so their cards stay unnamed.
      if (recipe.gearSlot < 0 && recipe.boat < 0) app.nameHit(before, core::itemKey(recipe.out));
      app.againLast(before);
    }
    if (core::autoAllowed(recipe)) drawAutoGear(app, b, index, cx + cw, cy);
  }
  app.clipPop();
}

}  // namespace game
