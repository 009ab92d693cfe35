// The workshops tab: every finished workshop, the least busy first, with who
// works there, why it stands still, how full its queue is and what it makes
// next. A card opens the building's panel, whose close comes back here.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/building/production.h"
#include "core/island/queries.h"
#include "game/panels/economy/economy.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "store/store.h"

namespace game {

using namespace eco;

namespace {

constexpr float kCardH = 64, kGap = 6;
constexpr int kBuildingPanel = 2;

bool makesRecipes(core::Kind kind) {
  for (const core::Recipe& recipe : core::allRecipes())
    if (recipe.kind == kind) return true;
  return false;
}

bool anyAutoAllowed(core::Kind kind) {
  for (const core::Recipe& recipe : core::allRecipes())
    if (recipe.kind == kind && core::autoAllowed(recipe)) return true;
  return false;
}

void openWorkshop(App& app, int buildingId) {
  if (!store::game().building(buildingId)) return;  // torn down since the card was drawn
  app.backPanel = kEconomyPanel;
  app.backChild = kBuildingPanel;
  app.backScroll = app.panelScroll;
  app.selectedBuilding = buildingId;
  app.openPanel(kBuildingPanel);
  app.panelScroll = 0;
}

void productIcon(App& app, const core::Recipe& recipe, float x, float y, float size) {
  if (recipe.boat >= 0) return app.ui.icon(boatCell(recipe.boat), x, y, size, 1);
  if (recipe.gearSlot >= 0) {
    core::Gear piece;
    piece.slot = std::uint8_t(recipe.gearSlot);
    piece.rarity = core::Rarity(1);
    piece.metal = std::uint8_t(recipe.metal);
    return app.gearIcon(piece, x, y, size);
  }
  app.ui.icon(app.recipeOutCell(recipe), x, y, size, 1);
}

}  // namespace

void workshopList(const core::Game& game, std::vector<const core::Building*>* list) {
  list->clear();
  for (const core::Building& building : game.buildings)
    if (building.buildEnd <= 0 && makesRecipes(building.kind)) list->push_back(&building);
  // Equal queues keep the island's order (the pointers run in it): a stable
  // sort would take a buffer from the heap every frame.
  std::sort(list->begin(), list->end(), [](const core::Building* a, const core::Building* b) {
    return a->queue.size() != b->queue.size() ? a->queue.size() < b->queue.size() : a < b;
  });
}

std::string_view workshopStatus(App& app, const core::Game& game, const core::Building& building) {
  const core::KindDef* def = core::kind(building.kind);
  if (def && def->job != core::Job::none && !game.villager(building.worker)) return i18n::tr("eco.noworker");
  if (!building.queue.empty()) return {};
  std::string& status = app.frameText();
  status += i18n::tr("eco.idle");
  // Only the first recipe the workshop could start tells what it lacks: that
  // is the one the player would queue first.
  for (const core::Recipe& recipe : core::allRecipes()) {
    if (recipe.kind != building.kind || recipe.level > game.level || recipe.tier > building.level) continue;
    for (int i = 0; i < recipe.nIn; ++i) {
      const std::size_t item = std::size_t(recipe.inputs[i].item);
      if (game.inventory[item] >= recipe.inputs[i].qty && !game.locked[item]) continue;
      status += "  \xC2\xB7  ";
      status += app.tf("eco.missing", {itemText(recipe.inputs[i].item)});
      break;
    }
    break;
  }
  return status;
}

void drawEcoWorkshops(App& app, const EcoBody& body) {
  const float s = app.uiScale;
  render::UI& ui = app.ui;
  const core::Game& game = store::game();
  std::vector<const core::Building*>& list = app.workshopRows;
  workshopList(game, &list);
  const CardList cards =
      beginCards(app, body.x, body.top, body.w, body.h, int(list.size()), kCardH * s, kGap * s);
  const float x = cards.x, cw = cards.cardW, line1 = ui.lineHeight(kBold);
  for (int i = 0; i < int(list.size()); ++i) {
    const float top = cardTop(cards, i);
    if (!cardShown(cards, top)) continue;
    const core::Building& building = *list[std::size_t(i)];
    const HitEntry entry(app, entryKey({building.id}));
    const bool idle = building.queue.empty();
    app.card(x, top, cw, cards.cardH, false);
    ui.icon(kindCell(int(building.kind)), x + 6 * s, top + 4 * s, 56 * s, 1);
    std::string& name = app.frameText();
    name += kindText(building.kind);
    if (const core::Villager* worker = game.villager(building.worker)) name.append("  \xC2\xB7  ").append(worker->name);
    ui.fitText(kBold, x + 72 * s, top + 8 * s, name, render::rgba(kDark), 0.45f * cw, kLeft);
    ui.fitText(kSmall, x + 72 * s, top + 8 * s + line1 + 4 * s, workshopStatus(app, game, building),
               render::rgba(idle ? kRed : kGrey), 0.5f * cw, kLeft);
    ui.fitText(kBold, x + cw - 14 * s, top + (kCardH * s - line1) / 2,
               app.tf("eco.busy", {app.numView(std::int64_t(building.queue.size())),
                                   app.numView(core::buildingSlots(building))}),
               render::rgba(idle ? kRed : kGreen), 0.2f * cw, kRight);
    if (!idle)
      if (const core::Recipe* recipe = core::recipe(building.queue.front().recipe))
        productIcon(app, *recipe, x + 0.7f * cw, top + 8 * s, 48 * s);
    const int id = building.id;
    app.addHit(x, top, cw, cards.cardH, [&app, id] { openWorkshop(app, id); });
    // After the card's tap area, so that a tap on the badge reaches the badge.
    if (anyAutoAllowed(building.kind))
      app.autoBadge(x + 0.7f * cw - 26 * s, top + 32 * s, 15 * s, building, cardWhole(cards, top));
  }
  endCards(app);
}

}  // namespace game
