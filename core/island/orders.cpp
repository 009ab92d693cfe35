#include "core/island/orders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/economy/economy.h"
#include "core/model/events.h"
#include "core/economy/progress.h"
#include "core/island/queries.h"
#include "core/model/random.h"
#include "core/model/calendar.h"
#include "core/rewards/goals.h"

namespace core {

namespace {

constexpr int kFeedGroup = 3;
constexpr double kRewardFactor = 1.35;
constexpr int kRedraws = 19;  // tries to find an item not yet on the order
constexpr double kDeliveredWait = 20;
constexpr double kDroppedWait = 120;

// The slot's order when it is open and every line names a real good in a
// real quantity; a damaged save must not turn a delivery into a gift.
const Order* openOrder(const Game& game, int slot) {
  if (slot < 0 || slot >= kOrderSlots) return nullptr;
  const Order& order = game.orders[slot];
  if (order.lines.empty()) return nullptr;
  for (const OrderLine& line : order.lines)
    if (!validItem(line.item) || line.quantity < 1) return nullptr;
  return &order;
}

}  // namespace

// ---- Queries ----

std::vector<Item> producible(const Game& game) {
  std::array<bool, kKindCount> standing{};
  for (const Building& building : game.buildings)
    if (static_cast<int>(building.kind) < kKindCount) standing[static_cast<int>(building.kind)] = true;

  std::vector<Item> list;
  std::array<bool, kItemCount> listed{};
  const auto append = [&](Item id) {
    if (!validItem(id) || listed[static_cast<int>(id)]) return;
    listed[static_cast<int>(id)] = true;
    list.push_back(id);
  };
  // Fruits count as soon as there is a field: an orchard is one build away.
  if (standing[static_cast<int>(Kind::field)])
    for (const CropDef& crop : crops())
      if (crop.level <= game.level) append(crop.item);
  for (const Recipe& recipe : allRecipes()) {
    if (recipe.level > game.level) continue;
    if (static_cast<int>(recipe.kind) >= kKindCount || !standing[static_cast<int>(recipe.kind)]) continue;
    if (recipe.gearSlot >= 0 || recipe.boat >= 0) continue;
    const ItemDef* output = item(recipe.out);
    if (!output || output->group == kFeedGroup) continue;
    append(recipe.out);
  }
  return list;
}

// ---- Commands ----

void newOrder(Game& game, Order& order, double now) {
  std::vector<Item> goods = producible(game);
  if (goods.empty()) goods.push_back(Item::wheat);
  const uint32_t size = static_cast<uint32_t>(goods.size());

  order.lines.clear();
  order.time = now;
  order.look = static_cast<int32_t>(rnd(game) & 15u);
  const uint32_t maxLines = game.level >= 3 ? 3 : 2;
  const uint32_t lines = std::min(rnd(game) % maxLines + 1, size);

  long long value = 0;
  long long xp = 0;
  for (uint32_t line = 0; line < lines; ++line) {
    const auto onOrder = [&order](Item id) {
      for (const OrderLine& existing : order.lines)
        if (existing.item == id) return true;
      return false;
    };
    Item pick = goods[rnd(game) % size];
    for (int redraw = 0; redraw < kRedraws && onOrder(pick); ++redraw) pick = goods[rnd(game) % size];
    if (onOrder(pick)) continue;  // the order ends up a line short
    const int price = itemPrice(pick);
    int quantity = 0;
    if (price >= 60) {
      quantity = static_cast<int>(rnd(game) % 2 + 1);
    } else if (price < 20) {
      // Cheap goods come in larger lots as the player grows; a level below 1
      // (never reached in play) still asks for at least two.
      const int spread = std::max(game.level / 2 + 2, 1);
      quantity = static_cast<int>(rnd(game) % static_cast<uint32_t>(spread) + 2);
    } else {
      quantity = static_cast<int>(rnd(game) % 3 + 1);
    }
    order.lines.push_back({pick, quantity});
    value += static_cast<long long>(price) * quantity;
    xp += static_cast<long long>(itemXp(pick)) * quantity;
  }

  const int bonus = joyOrderBonus(game);
  // std::round rounds halves away from zero.
  const double coins = std::round(kRewardFactor * static_cast<double>(value) * (1.0 + bonus / 100.0));
  order.coins = static_cast<int32_t>(coins) + game.level;
  order.xp = static_cast<int32_t>(xp + 2);
}

Result deliverOrder(Game& game, int slot, double now) {
  if (!validTime(now)) return Result::invalid;

  const Order* open = openOrder(game, slot);
  if (!open) return Result::invalid;
  for (const OrderLine& line : open->lines)
    if (game.inventory[static_cast<int>(line.item)] < line.quantity) return Result::no_material;
  for (const OrderLine& line : open->lines)
    if (game.locked[static_cast<int>(line.item)]) return Result::item_locked;

  Order& order = game.orders[slot];
  std::string goods;
  for (const OrderLine& line : order.lines) addGood(goods, line.item, line.quantity);
  for (const OrderLine& line : order.lines) game.inventory[static_cast<int>(line.item)] -= line.quantity;
  // A purse at the top of the int range takes what fits; the book and the event record that.
  const int paid = earnCoins(game, order.coins, EcoCat::Orders, now);
  logEvent(game, "ev.order_goods", joinArgs({goods, std::to_string(paid)}));
  addXp(game, order.xp);
  countStat(game, Stat::Orders);
  game.lastTick = std::max(game.lastTick, now);
  order.lines.clear();
  order.time = now + kDeliveredWait;
  return Result::ok;
}

Result dropOrder(Game& game, int slot, double now) {
  if (!validTime(now)) return Result::invalid;

  if (slot < 0 || slot >= kOrderSlots || game.orders[slot].lines.empty()) return Result::invalid;
  Order& order = game.orders[slot];
  order.lines.clear();
  order.time = now + kDroppedWait;
  return Result::ok;
}

}  // namespace core
