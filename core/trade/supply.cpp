// The supply ship (arrival, departure, crates, sending off) and the three
// storage commands (selling, discarding, locking).
#include "core/trade/supply.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/economy/economy.h"
#include "core/economy/market.h"
#include "core/economy/progress.h"
#include "core/island/orders.h"
#include "core/model/events.h"
#include "core/model/random.h"
#include "core/rewards/goals.h"
#include "core/model/calendar.h"

namespace core {

namespace {

constexpr int kOneUnitPrice = 60;   // goods this dear come one to a crate
constexpr int kCheapPrice = 20;     // goods below this come three to six
constexpr double kShipPayFactor = 1.6;

// The checks selling and discarding share; short stock is `invalid` here, as
// the storage panel only offers what is there.
Result checkTake(const Game& game, Item good, int quantity) {
  // A negative quantity would add stock in the callers' subtraction, so it stops here; validItem
  // runs before good is used as an index.
  if (!validItem(good) || quantity <= 0) return Result::invalid;
  const int id = static_cast<int>(good);
  if (game.inventory[id] < quantity) return Result::invalid;
  if (game.locked[id] != 0) return Result::item_locked;
  return Result::ok;
}

void shipArrives(Game& game, double now) {
  std::vector<Item> goods = producible(game);
  // The draw below takes a remainder by the size of goods, which must not be zero.
  if (goods.empty()) goods.push_back(Item::wheat);
  game.shipCrates.clear();
  int64_t value = 0;
  int64_t xp = 0;
  for (int index = 0; index < kShipCrates; ++index) {
    Crate crate;
    crate.item = goods[rnd(game) % goods.size()];
    const ItemDef* row = item(crate.item);
    if (row->price >= kOneUnitPrice) {
      crate.quantity = 1;  // no draw
    } else {
      // Below a price of 20 the low two bits give 3 to 6 units; from 20 to 59 the low bit gives 2
      // or 3.
      const uint32_t roll = rnd(game);
      crate.quantity = row->price < kCheapPrice ? static_cast<int>(roll & 3u) + 3 : 2 + static_cast<int>(roll & 1u);
    }
    // Uses the item table's price, not the market's, so the pay is fixed on arrival: six crates of
    // 4 units at price 15 are worth 360, and shipCoins becomes 576.
    value += static_cast<int64_t>(row->price) * crate.quantity;
    xp += static_cast<int64_t>(row->xp) * crate.quantity;
    game.shipCrates.push_back(crate);
  }
  // std::llround rounds halves away from zero.
  game.shipCoins = clampToInt(std::llround(kShipPayFactor * static_cast<double>(value)));
  game.shipXp = clampToInt(2 * xp);
  game.shipState = 1;
  game.shipTime2 = now + kShipStay;
}

}  // namespace

// ---- The ship ----

void tickShip(Game& game, double now) {
  // One call makes at most one change of state: an arrival sets shipTime2 7200 s ahead, so the
  // departure test below fails, and a departure waits for a later call to bring the next ship.
  // Delays count from now, so ships missed in a long absence are not made up.
  if (game.shipState == 0 && now >= game.shipBack) shipArrives(game, now);
  if (game.shipState == 1 && now >= game.shipTime2) {
    game.shipState = 0;
    game.shipBack = now + kShipBackUnfilled;
    // Goods already loaded leave with the ship: fillCrate took them from the inventory and nothing
    // puts them back.
    game.shipCrates.clear();
  }
}

Result fillCrate(Game& game, int index) {
  if (index < 0 || game.shipState != 1) return Result::invalid;
  if (index >= static_cast<int>(game.shipCrates.size())) return Result::invalid;
  const Crate& crate = game.shipCrates[index];
  // A damaged save must not turn a crate into free pay.
  if (crate.filled != 0 || !validItem(crate.item) || crate.quantity < 1) return Result::invalid;
  const int id = static_cast<int>(crate.item);
  if (game.inventory[id] < crate.quantity) return Result::no_material;
  if (game.locked[id] != 0) return Result::item_locked;

  game.inventory[id] -= crate.quantity;
  logEvent(game, "ev.crate", goodsField(crate.item, crate.quantity));
  game.shipCrates[index].filled = 1;
  addXp(game, 1);
  return Result::ok;
}

Result sendShip(Game& game, double now) {
  if (!validTime(now)) return Result::invalid;

  if (game.shipState != 1) return Result::invalid;
  for (const Crate& crate : game.shipCrates)
    if (crate.filled == 0) return Result::not_ready;

  const int paid = earnCoins(game, game.shipCoins, EcoCat::Ship, now);
  addXp(game, game.shipXp);
  countStat(game, Stat::Ships);
  // The maximum keeps lastTick from running backwards when now is older; sellItem books its sales
  // at that time.
  game.lastTick = std::max(game.lastTick, now);
  logEvent(game, "ev.ship", std::to_string(paid));
  // Leaving state 1 is what stops a second payout, since sendShip and fillCrate both demand it.
  game.shipState = 0;
  game.shipCrates.clear();
  game.shipBack = now + kShipBackSent;
  return Result::ok;
}

// ---- Storage ----

Result sellItem(Game& game, Item good, int quantity) {
  const Result check = checkTake(game, good, quantity);
  if (check != Result::ok) return check;
  const int id = static_cast<int>(good);
  const int price = marketPrice(game, good);  // before the sale lowers it
  game.inventory[id] -= quantity;
  // Multiplied in 64 bits, as price times quantity can pass the int range. This call gets no
  // category or time, so ecoBook below files the amount under Sales, at lastTick because the
  // command receives no clock.
  const int paid = earnCoins(game, static_cast<int64_t>(price) * quantity);
  ecoSold(game, good, quantity, game.lastTick);
  ecoBook(game, EcoCat::Sales, paid, game.lastTick);
  marketSold(game, good, quantity);
  logEvent(game, "ev.sold", joinArgs({goodsField(good, quantity), std::to_string(paid)}));
  return Result::ok;
}

Result discardItem(Game& game, Item good, int quantity) {
  const Result check = checkTake(game, good, quantity);
  if (check != Result::ok) return check;
  // Neither marketSold nor ecoSold is called here, so discarded units do not count as a sale.
  game.inventory[static_cast<int>(good)] -= quantity;
  logEvent(game, "ev.discard", goodsField(good, quantity));
  return Result::ok;
}

Result setItemLocked(Game& game, Item good, bool locked) {
  if (!validItem(good)) return Result::invalid;
  uint8_t& flag = game.locked[static_cast<int>(good)];
  // Compared as a truth value, so any nonzero flag counts as locked, and a request that changes
  // nothing logs no event.
  if ((flag != 0) == locked) return Result::nothing;
  flag = locked ? 1 : 0;
  logEvent(game, locked ? "ev.lock" : "ev.unlock", itemField(good));
  return Result::ok;
}

}  // namespace core
