// Bubbles over buildings that need the player: a fire or patients in the
// hospital, damage to repair or a ruin to clear, and one status bubble (a
// ripe or untended field, a workshop waiting for orders, goods to collect, a
// workplace without a worker). Each bubble is also its button. Three passes
// over the buildings, so that later kinds of bubble lie on top.
//   Passes ........ fire and hospital, repair, status
//   Taps .......... what each bubble does when tapped
#include <algorithm>
#include <array>
#include <string>

#include "core/building/fields.h"
#include "core/building/buildcmds.h"
#include "core/building/production.h"
#include "core/island/queries.h"
#include "core/life/fire.h"
#include "core/life/health.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "game/overlays/bubble.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBold = 1, kSmall = 2;
// Colours here are plain red, green, blue values. centredOutlined and pricePill pass them through
// render::rgba themselves, so they take the bare number. BubbleLook and app.ui.rect need the
// converted value, with the opacity as the second argument where it is not full.
constexpr std::uint32_t kRed = 0xD2533F, kAmber = 0xF2B33D, kGreen = 0x5FA544, kWhite = 0xFFFFFF;
constexpr std::uint32_t kDarkOutline = 0x2A2018, kFireOutline = 0x6A1810;
constexpr int kRepairCell = 223, kRebuildCell = 135, kFieldCell = 113, kAutoCell = 132;

// Kinds that some recipe names as its building; made once for the run.
bool producer(core::Kind kind) {
  // The table is filled on the first call and only read afterwards, so asking for each building in
  // each frame costs one lookup instead of a walk over the recipes. Both the filling and the
  // lookup check the kind against kKindCount, so a kind out of range counts as no producer.
  static const std::array<bool, core::kKindCount> table = [] {
    std::array<bool, core::kKindCount> flags{};
    for (const core::Recipe& recipe : core::allRecipes())
      if (int(recipe.kind) < core::kKindCount) flags[int(recipe.kind)] = true;
    return flags;
  }();
  return int(kind) < core::kKindCount && table[int(kind)];
}

// Takes the corner tile and adds half the footprint as turned by rot: a building at x = 4 that is
// 3 tiles wide has its centre at 5.5. The map's y becomes the world's z.
void footprintCentre(const core::Building& b, float* x, float* z) {
  int w = 1, d = 1;
  core::footprint(b.kind, b.rot, &w, &d);
  *x = float(b.x) + float(w) / 2;
  *z = float(b.y) + float(d) / 2;
}

bool isField(core::Kind kind) { return kind == core::Kind::field || kind == core::Kind::orchard; }

// One of the auto recipes could be queued now: its fee paid and its inputs in stock and free.
bool autoCanRun(const core::Game& g, const core::Building& b) {
  // One recipe that passes is enough. An index without a recipe is skipped, and so is a recipe
  // whose fee exceeds the coins. A locked item fails its recipe however much of it is in stock,
  // and no more than three inputs are read whatever nIn says.
  for (int index : b.autoRecipes) {
    const core::Recipe* recipe = core::recipe(index);
    if (!recipe || g.coins < core::autoCycleCost(g, *recipe)) continue;
    bool stocked = true;
    for (int i = 0; i < recipe->nIn && i < 3; ++i) {
      const int item = int(recipe->inputs[i].item);
      if (g.inventory[item] < recipe->inputs[i].qty || g.locked[item]) stocked = false;
    }
    if (stocked) return true;
  }
  return false;
}

void openBuilding(App& app, int id) {
  app.selectedBuilding = id;
  app.openPanel(2);
  app.panelScroll = 0;
}

// ==== Taps ====

void clearRuinTap(App& app, int id) {
  // Written before the command runs, so the journal also holds taps that the game then refuses.
  journalline("tap \"ruin: do not rebuild\" building#" + std::to_string(id));
  const core::Result r = core::clearRuin(store::game(), id);
  if (r == core::Result::ok) {
    sound::play(sound::Sfx::Clear);
    app.keyToast("ruin.cleared", false);
    app.scene.terrainDirty = true;
  }
  app.result(r, true);
}

// The cost is the one shown when the bubble was drawn. It serves only the journal and the floating
// text; core::repairBuilding is not given it. Repairing and rebuilding a ruin both end here.
void repairTap(App& app, int id, int cost, float x, float z) {
  journalline("tap \"repair\" building#" + std::to_string(id) + " cost " + std::to_string(cost));
  const core::Result r = core::repairBuilding(store::game(), id, app.now());
  if (r == core::Result::ok) {
    sound::play(sound::Sfx::Repair);
    app.floatAt(x, z, "-" + std::to_string(cost), kCoinCell, kAmber);
    app.keyToast("repair.done", false);
  }
  app.result(r, true);
}

// The tap comes after the drawing, so the building is looked up again by id and left alone if it
// is gone or no longer planted. Crop, yield and centre are read before core::harvest, so the
// floating text does not depend on what the command leaves in the building. A crop without a row
// counts as a yield of 1.
void harvestTap(App& app, int id) {
  core::Game& g = store::game();
  const core::Building* b = g.building(id);
  if (!b || b->planted != 1) return;
  const core::Item crop = b->crop;
  const core::CropDef* row = core::cropFor(crop);
  const int yield = row ? row->yield : 1;
  float x = 0, z = 0;
  footprintCentre(*b, &x, &z);
  const core::Result r = core::harvest(g, id, app.now());
  if (r != core::Result::ok) return app.result(r, true);
  sound::play(sound::Sfx::Pop);
  app.floatAt(x, z, "+" + std::to_string(yield), itemCell(int(crop)), kWhite);
  app.afterAction();
}

// Works like harvestTap: look up again, read first, then act. The check for an empty list must
// come before front(), which is undefined on an empty container. The icon is the first ready item,
// while the number is what core::collect reports through count.
void collectTap(App& app, int id) {
  core::Game& g = store::game();
  const core::Building* b = g.building(id);
  if (!b || b->ready.empty()) return;
  const int item = b->ready.front();
  float x = 0, z = 0;
  footprintCentre(*b, &x, &z);
  int count = 0;
  const core::Result r = core::collect(g, id, &count);
  if (r != core::Result::ok) return app.result(r, true);
  sound::play(sound::Sfx::Collect);
  app.floatAt(x, z, "+" + std::to_string(count), itemCell(item), kWhite);
  app.afterAction();
}

// ==== Passes ====

// The price pill under a repair bubble centred on cx; returns its width and height.
void pricePill(App& app, float cx, float top, std::string_view cost, std::uint32_t colour, float* width,
               float* height) {
  // The 18 units of padding are 6 before the coin, 4 between coin and text and 8 after it. With s
  // = 1, a line of 14 and a text 20 wide, the pill is 52 by 18: coin from 6 to 20, text from 24 to
  // 44.
  const float s = app.uiScale, line = app.ui.lineHeight(kSmall);
  const float w = app.ui.measure(kSmall, cost) + line + 18 * s, h = line + 4 * s, left = cx - w / 2;
  app.ui.rect(left, top, w, h, render::rgba(colour, 0xEA), h / 2);
  app.ui.icon(kCoinCell, left + 6 * s, top + 2 * s, line, 1);
  app.ui.text(kSmall, left + 10 * s + line, top + 2 * s, cost, render::rgba(kWhite), 0);
  *width = w;
  *height = h;
}

// Draws at most one bubble per building. Fire goes first: a burning hospital shows the fire, and
// its patients are not even counted.
void fireAndHospital(App& app, const core::Game& g, const core::Building& b) {
  const bool burning = b.fireStart > 0;
  const int patients = !burning && b.kind == core::Kind::hospital ? core::hospitalPatients(g, b.id) : 0;
  if (!burning && patients < 1) return;
  float x = 0, z = 0;
  footprintCentre(b, &x, &z);
  Bubble bubble;
  // A fire bobs faster, at frequency 8 instead of 3. The phase is 0 for every building, so bubbles
  // of the same sort in this pass move in step.
  if (!placeBubble(app, x, 1.9f, z, {0.28f, 9, 20, 2, burning ? 8.0f : 3.0f, 0}, &bubble)) return;
  const float cx = bubble.cx, cy = bubble.cy, r = bubble.r;
  if (burning) {
    drawBubble(app, bubble, {3, 0.25f, render::rgba(kRed, 0xF2), render::rgba(kWhite), 2});
    centredOutlined(app, kBold, cx, cy - app.ui.lineHeight(kBold) / 2, "!", kWhite, kFireOutline);
  } else {
    drawBubble(app, bubble, {3, 0.25f, render::rgba(kWhite, 0xF2), render::rgba(kRed), 2});
    // Two crossed bars make the hospital's cross, each r long and 0.36 r thick. With r = 20 that
    // is 20 by 7.2 pixels, starting 10 and 3.6 pixels from the centre.
    app.ui.rect(cx - 0.5f * r, cy - 0.18f * r, r, 0.36f * r, render::rgba(kRed), 0.054f * r);
    app.ui.rect(cx - 0.18f * r, cy - 0.5f * r, 0.36f * r, r, render::rgba(kRed), 0.054f * r);
    centredOutlined(app, kSmall, cx + 0.85f * r, cy + 0.2f * r, Digits(patients).view(), kWhite, kDarkOutline);
  }
  // The tap handler runs later, so it keeps the id and not the reference b, which may no longer be
  // valid once the list of buildings has changed.
  App* a = &app;
  const int id = b.id;
  app.addHit(cx - r, cy - r, 2 * r, 2 * r, [a, id] { openBuilding(*a, id); });
}

// A burning building gets only its fire bubble from the earlier pass, and one still under
// construction gets no repair bubble.
void repair(App& app, const core::Game& g, const core::Building& b) {
  if (b.damage < 1 || b.fireStart > 0 || b.buildEnd > 0) return;
  float x = 0, z = 0;
  footprintCentre(b, &x, &z);
  Bubble bubble;
  // The id as phase keeps neighbouring bubbles from bobbing in step.
  if (!placeBubble(app, x, 1.5f, z, {0.28f, 9, 20, 1.5f, 3, float(b.id)}, &bubble)) return;
  const float s = app.uiScale, cx = bubble.cx, cy = bubble.cy, r = bubble.r;
  const int cost = core::repairCost(b);
  // Too few coins change only the colours. The tap stays active, and repairTap hands the command's
  // refusal to app.result.
  const bool isShort = g.coins < cost;
  const Digits price(cost);
  App* a = &app;
  const int id = b.id;
  // Lies inside the building's own entry from drawWorldBubbles and adds the price to what is being
  // tapped. It has to stay in scope until the last addHit below.
  const HitEntry priced(app, entryKey({cost}));
  float pillW = 0, pillH = 0;
  // Damage 1 and 2 give one repair bubble; from 3 on the building is a ruin with two buttons.
  if (b.damage < 3) {
    drawBubble(app, bubble, {3, 0.25f, render::rgba(kWhite, 0xF2), render::rgba(isShort ? kRed : kAmber), 2});
    app.ui.icon(kRepairCell, cx - 0.8f * r, cy - 0.8f * r, 1.6f * r, 1);
    pricePill(app, cx, cy + r + 3 * s, price.view(), isShort ? 0x8E2F22 : 0x5A4636, &pillW, &pillH);
    // The tap area covers disc and pill, whichever is wider. With s = 1, r = 20 and a pill of 52
    // by 18 it is 52 wide and 40 + 3 + 18 = 61 high.
    const float half = std::max(r, pillW / 2);
    app.addHit(cx - half, cy - r, std::max(2 * r, pillW), 2 * r + 3 * s + pillH,
               [a, id, cost, x, z] { repairTap(*a, id, cost, x, z); });
    return;
  }
  // A ruin: clear it (left) or rebuild it (right).
  const Bubble left{cx - r - 5 * s, cy, r}, right{cx + r + 5 * s, cy, r};
  // The two discs stand 10 units apart: with s = 1 and r = 20 their centres are at cx - 25 and cx
  // + 25, their inner edges at cx - 5 and cx + 5. They share cy, so they bob together.
  drawBubble(app, left, {3, 0.25f, render::rgba(kRed, 0xF2), render::rgba(kWhite), 2});
  centredOutlined(app, kBold, left.cx, cy - app.ui.lineHeight(kBold) / 2, "\u00D7", kWhite, kFireOutline);
  app.addHit(left.cx - r, cy - r, 2 * r, 2 * r, [a, id] { clearRuinTap(*a, id); });
  drawBubble(app, right, {3, 0.25f, render::rgba(isShort ? 0x8A8A80 : 0x3E9B3A, 0xF2), render::rgba(kWhite), 2});
  app.ui.icon(kRebuildCell, right.cx - 0.75f * r, cy - 0.75f * r, 1.5f * r, 1);
  pricePill(app, right.cx, cy + r + 3 * s, price.view(), isShort ? 0x8E2F22 : 0x2F6E2C, &pillW, &pillH);
  // Only as wide as the disc, even if the pill is wider, so this area cannot reach into the one
  // that clears the ruin.
  app.addHit(right.cx - r, cy - r, 2 * r, 2 * r + 3 * s + pillH,
             [a, id, cost, x, z] { repairTap(*a, id, cost, x, z); });
}

void productionContent(App& app, const core::Game& g, const core::Building& b, const core::KindDef& kd,
                       const Bubble& bubble) {
  const float s = app.uiScale, cx = bubble.cx, cy = bubble.cy, r = bubble.r;
  const bool empty = b.queue.empty();
  if (empty) {
    app.ui.icon(portraitCell(int(kd.job)), cx - 0.8f * r, cy - 0.85f * r, 1.6f * r, 0.45f);
  } else if (const core::Recipe* recipe = core::recipe(b.queue.front().recipe)) {
    // A boat is tested first, then gear, then the ordinary output; a negative number means the
    // recipe makes no such thing. If the recipe is not found, the disc has no picture but still
    // shows its count.
    if (recipe->boat >= 0) {
      app.ui.icon(boatCell(recipe->boat), cx - 0.8f * r, cy - 0.8f * r, 1.6f * r, 1);
    } else if (recipe->gearSlot >= 0) {
      // This piece exists only to choose the icon; it is not added to the game.
      core::Gear piece;
      piece.slot = std::uint8_t(recipe->gearSlot);
      piece.rarity = core::Rarity(1);
      piece.metal = std::uint8_t(recipe->metal);
      app.gearIcon(piece, cx - 0.8f * r, cy - 0.8f * r, 1.6f * r);
    } else {
      app.ui.icon(app.recipeOutCell(*recipe), cx - 0.8f * r, cy - 0.8f * r, 1.6f * r, 1);
    }
  }
  // "queued/slots" under the picture.
  char text[32];
  // Both need names because view() points into their own buffers. A temporary in the head of a
  // range-for could be destroyed before the loop reads it.
  const Digits queued(static_cast<long long>(b.queue.size())), slots(core::buildingSlots(b));
  // Two orders in three slots give "2/3" with n = 3. No terminating zero is written, so the length
  // must go along with the text.
  std::size_t n = 0;
  for (char c : queued.view()) text[n++] = c;
  text[n++] = '/';
  for (char c : slots.view()) text[n++] = c;
  centredOutlined(app, r < 12 * s ? kSmall : kBold, cx, cy + r - 2 * s, std::string_view(text, n),
                  empty ? 0xFFD6CC : kWhite, empty ? kFireOutline : kDarkOutline);
  // The badge shows that automatic work is on and could start a recipe now. autoCanRun stands last
  // so that its walk over recipes and stock runs only after the cheap tests pass.
  if (b.autoOn == 1 && b.autoNote == 0 && !b.autoRecipes.empty() && autoCanRun(g, b)) {
    // Half the disc's radius, but at least 7 units: with s = 1, r = 18 gives 9, and r = 10 gives 7
    // instead of 5.
    const float m = std::max(7 * s, 0.5f * r), mx = cx + 0.78f * r, my = cy - 0.78f * r;
    app.ui.rect(mx - m, my - m, 2 * m, 2 * m, render::rgba(kWhite, 0xF2), m);
    app.ui.icon(kAutoCell, mx - 0.9f * m, my - 0.9f * m, 1.8f * m, 1);
  }
}

// Draws at most one bubble, chosen by the order of the branches below. A ripe field comes before
// everything else, and goods to collect come before a missing worker.
void status(App& app, const core::Game& g, const core::Building& b, bool farming, double now) {
  const core::KindDef* kd = core::kind(b.kind);
  if (!kd) return;
  const bool building = b.buildEnd > 0;
  const bool ripe = isField(b.kind) && b.planted == 1 && now >= b.ripeAt;
  // Also true for whatever is not a field and for a field under construction, so neither is
  // reported as untended.
  const bool tended = !isField(b.kind) || building || farming;
  const bool needsWorker =
      kd->job != core::Job::none && int(kd->job) != 24 && b.worker == 0 && kd->group != 4;
  const bool hasReady = !b.ready.empty();
  // Despite the name, the queue is not tested here: a workshop with orders passes too and shows
  // its current one. Goods to collect or a missing worker rule it out, which leaves the bubble to
  // those branches.
  const bool idleProducer = producer(b.kind) && !hasReady && !needsWorker && !building;
  if (!hasReady && !needsWorker && !ripe && tended && !idleProducer) return;

  float x = 0, z = 0;
  footprintCentre(b, &x, &z);
  // Wider kinds carry their bubble higher: 1.6 for a width of 2, 1.7 for a width of 3. Fields use
  // a fixed 0.5 instead.
  const float high = 1.4f + 0.1f * float(kd->w), phase = float(b.id);
  App* a = &app;
  const int id = b.id;
  Bubble bubble;
  if (ripe) {
    if (!placeBubble(app, x, 0.5f, z, {0.26f, 8, 20, 1.5f, 3, phase}, &bubble)) return;
    const float s = app.uiScale, cx = bubble.cx, cy = bubble.cy, r = bubble.r;
    drawBubble(app, bubble, {3, 0.25f, render::rgba(kWhite, 0xF2), render::rgba(kGreen), 1.5f});
    app.ui.icon(itemCell(int(b.crop)), cx - 0.8f * r, cy - 0.8f * r, 1.6f * r, 1);
    const core::CropDef* row = core::cropFor(b.crop);
    centredOutlined(app, r < 14 * s ? kSmall : kBold, cx + 0.8f * r, cy + 0.15f * r, Digits(row ? row->yield : 1).view(),
                    kWhite, kDarkOutline);
    // A ripe field does not reach the untended branch below, so the missing care is marked here as
    // a badge on the harvest bubble.
    if (!tended) app.attentionBadge(cx + 0.75f * r, cy - 0.75f * r, r);
    app.addHit(cx - r, cy - r, 2 * r, 2 * r, [a, id] { harvestTap(*a, id); });
  } else if (isField(b.kind)) {
    if (!placeBubble(app, x, 0.5f, z, {0.17f, 6, 14, 1.5f, 3, phase}, &bubble)) return;
    const float cx = bubble.cx, cy = bubble.cy, r = bubble.r;
    drawBubble(app, bubble, {3, 0.2f, render::rgba(kWhite, 0xD8), render::rgba(kAmber), 2});
    app.ui.icon(kFieldCell, cx - 0.8f * r, cy - 0.85f * r, 1.6f * r, 0.85f);
    app.attentionBadge(cx + 0.8f * r, cy - 0.8f * r, r);
    // There is nothing to do to the field itself, so the tap only shows a message and needs no id.
    app.addHit(cx - r, cy - r, 2 * r, 2 * r, [a] { a->keyToast("field.untended", false); });
  } else if (idleProducer) {
    const bool empty = b.queue.empty();
    // An empty queue stands still: nothing is happening there.
    if (!placeBubble(app, x, high, z, {0.24f, 8, 18, empty ? 0.0f : 1.5f, 3, phase}, &bubble)) return;
    drawBubble(app, bubble,
               {3, 0.2f, empty ? render::rgba(0xE8E2D6, 0xD8) : render::rgba(kWhite, 0xF2),
                render::rgba(empty ? 0x9A8E7C : kAmber), 2});
    productionContent(app, g, b, *kd, bubble);
    const float r = bubble.r;
    app.addHit(bubble.cx - r, bubble.cy - r, 2 * r, 2 * r, [a, id] {
      journalline("tap workshop bubble #" + std::to_string(id));
      openBuilding(*a, id);
    });
  } else if (hasReady) {
    if (!placeBubble(app, x, high, z, {0.32f, 9, 24, 1.5f, 3, phase}, &bubble)) return;
    const float cx = bubble.cx, cy = bubble.cy, r = bubble.r;
    drawBubble(app, bubble, {4, 0.25f, render::rgba(kWhite, 0xF2), render::rgba(kGreen), 2});
    app.ui.icon(itemCell(b.ready.front()), cx - 0.8f * r, cy - 0.8f * r, 1.6f * r, 1);
    // Counts the entries in the ready list; a single one is shown by its icon alone.
    if (b.ready.size() >= 2)
      centredOutlined(app, kSmall, cx + 0.75f * r, cy + 0.2f * r, Digits(static_cast<long long>(b.ready.size())).view(), kWhite,
                      kDarkOutline);
    app.addHit(cx - r, cy - r, 2 * r, 2 * r, [a, id] { collectTap(*a, id); });
  } else {
    // Only a missing worker can lead here, since the earlier branches and the early return have
    // taken all other cases.
    if (!placeBubble(app, x, high, z, {0.32f, 9, 24, 1.5f, 3, phase}, &bubble)) return;
    const float cx = bubble.cx, cy = bubble.cy, r = bubble.r;
    drawBubble(app, bubble, {4, 0.25f, render::rgba(kWhite, 0xF2), render::rgba(kRed), 2});
    app.ui.icon(portraitCell(int(kd->job)), cx - 0.85f * r, cy - 0.9f * r, 1.7f * r, 0.6f);
    centredOutlined(app, kBold, cx + 0.55f * r, cy - 0.95f * r, "!", kWhite, kRed);
    // No id is kept: the tap clears hireFor and opens the panel without naming this building.
    app.addHit(cx - r, cy - r, 2 * r, 2 * r, [a] {
      a->hireFor = 0;
      a->openPanel(7);
      a->panelScroll = 0;
    });
  }
}

}  // namespace

void App::drawWorldBubbles() {
  const core::Game& g = store::game();
  // Read once, so that all fields of this frame are judged ripe against the same moment. The
  // bobbing runs on appTime instead.
  const double t = now();
  // Each bubble stands for its building: two that overlap are two things to
  // a double click, whose second click must not take the one beneath.
  for (const core::Building& b : g.buildings) {
    // The entry lasts for one turn of the loop, so it covers just the hits of this building. All
    // three passes use the same key for the same building.
    const HitEntry entry(*this, entryKey({b.id}));
    fireAndHospital(*this, g, b);
  }
  for (const core::Building& b : g.buildings) {
    const HitEntry entry(*this, entryKey({b.id}));
    repair(*this, g, b);
  }
  // Any farmer at work tends every field: the test is island-wide on purpose.
  bool farming = false;
  // A gathering job counts only if it has a field and is not stopping. This must be settled before
  // the last pass, which hands the one answer to every building.
  for (const core::Gather& job : g.gathers)
    if (job.fieldId != 0 && !job.stopping) farming = true;
  for (const core::Building& b : g.buildings) {
    const HitEntry entry(*this, entryKey({b.id}));
    status(*this, g, b, farming, t);
  }
}

}  // namespace game
