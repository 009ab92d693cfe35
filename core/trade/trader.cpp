/*
 * Turns the clock into numbered visits of the trader, rolls his wants and offers once per visit
 * and carries out the trades. The calendar queries work on the shifted clock and convert their
 * results back to real time. tickTrader compares the current visit number with game.traderVisit to
 * decide whether to roll, keep or empty the two lists. sellToTrader and buyFromTrader address
 * entries of those lists by index, so a tick inside the window must have filled them first. Both
 * make all their checks before changing anything, so a refused trade leaves the game as it was.
 */
#include "core/trade/trader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/economy/clothes.h"
#include "core/economy/economy.h"
#include "core/economy/progress.h"
#include "core/island/orders.h"
#include "core/model/calendar.h"
#include "core/model/content.h"
#include "core/model/events.h"
#include "core/model/random.h"

namespace core {

// shifted() adds this and the queries that return a time subtract it again, so both directions
// must use it. forceTrader picks it so that the shifted clock stands 60 s past a multiple of the
// period, which keeps the visit number of the unshifted calendar.
double g_traderShift = 0;

namespace {

// The goods he looks for first, in this order.
const std::vector<Item>& rareGoods() {
  using enum Item;
  static const std::vector<Item> goods = {
      leather, candle, sweater, cheese,   jam,      apricotjam, compote, fruitpunch, grapejuice, cake,   plumcake,
      sausage, smokedmeat, peach, kiwi, silverore, goldore,   honey,   brooch,     ring,       belt,   goldchain,
  };
  return goods;
}

// He always finds these, whatever the island makes.
constexpr Item kAlwaysThere[] = {Item::honey, Item::silverore, Item::goldore, Item::copperore, Item::tinore};

constexpr int kFeedGroup = 3;
constexpr int kCandidatesFilledTo = 5;  // ordinary goods join while at most this many are held
constexpr int kDearFrom = 100;          // a good of a higher base price is wanted in threes
constexpr int kDearQuantity = 3;
constexpr int kWantCoins = 600;         // what a want of a cheaper good is worth
constexpr int kMaxWantQuantity = 20;
constexpr int kBrickUnits = 15;
constexpr int kTokenUnits = 5;
constexpr int kTokenPrice = 650;
constexpr double kForcedSince = 60;  // a summoned trader docked this long ago

double shifted(double now) { return now + kTraderOffset + g_traderShift; }

// Rounds down, not toward zero, so that times before zero still fall into periods of full length.
// Example: 04:00 UTC is 14400 s, shifted 21600, hence visit 1 of that day's count.
int64_t visitOf(double t) { return static_cast<int64_t>(std::floor(t / kTraderPeriod)); }

// The window is the first kTraderStay seconds of a period, its end excluded: at 04:45 the shifted
// time is 24300, the remainder is 2700 and he is gone.
bool openAt(double t) { return t - kTraderPeriod * static_cast<double>(visitOf(t)) < kTraderStay; }

bool eligible(const Game& game) { return game.level >= kTraderLevel && game.count(Kind::harbor) > 0; }

// Lists the goods he may ask for, without duplicates. Honey, silver ore and gold ore are both in
// the pool and among the rare goods, so at least three candidates come out, enough for the three
// wants.
std::vector<Item> wantCandidates(const Game& game) {
  std::vector<Item> pool = producible(game);
  pool.insert(pool.end(), std::begin(kAlwaysThere), std::end(kAlwaysThere));
  // Marks the pool by item so that the rare goods can be tested without searching it; an item that
  // is in the pool twice is marked once.
  std::array<bool, kItemCount> inPool{};
  for (Item id : pool) inPool[static_cast<std::size_t>(id)] = true;

  std::vector<Item> candidates;
  std::array<bool, kItemCount> taken{};
  for (Item id : rareGoods()) {
    if (!inPool[static_cast<std::size_t>(id)]) continue;
    candidates.push_back(id);
    taken[static_cast<std::size_t>(id)] = true;
  }
  for (Item id : pool) {
    // Tested before each addition, so ordinary goods fill the list up to six. With four rare goods
    // two ordinary ones join; with six or more rare ones none does, and the rare ones themselves
    // are not capped.
    if (static_cast<int>(candidates.size()) > kCandidatesFilledTo) break;
    const ItemDef* def = item(id);
    if (taken[static_cast<std::size_t>(id)] || !def || def->group == kFeedGroup) continue;
    candidates.push_back(id);
    taken[static_cast<std::size_t>(id)] = true;
  }
  return candidates;
}

// The draws come in a fixed order: the three wants, then the clothing piece.
void rollStock(Game& game) {
  std::vector<Item> candidates = wantCandidates(game);
  for (int want = 0; want < kTraderWants && !candidates.empty(); ++want) {
    const auto pick = static_cast<std::ptrdiff_t>(rnd(game) % static_cast<uint32_t>(candidates.size()));
    const Item id = candidates[static_cast<std::size_t>(pick)];
    // Taken out so that the next draw cannot pick the same good again.
    candidates.erase(candidates.begin() + pick);
    const int base = itemPrice(id);
    TraderBuy entry;
    entry.item = id;
    entry.price = 2 * base;
    // Cheaper goods are wanted to a value of about 600 coins at his doubled price. Base 40 pays 80
    // each, so 600 / 80 gives 7; base 10 would give 30 and is cut to 20. The inner max keeps a
    // base price of 0 from dividing by zero.
    entry.quantity = base > kDearFrom ? kDearQuantity : std::min(kWantCoins / std::max(2 * base, 1), kMaxWantQuantity);
    game.traderBuys.push_back(entry);
  }

  TraderSell gear;
  gear.kind = kOfferGear;
  gear.gear = rollGear(game, Rarity::Rare, Rarity::Legendary, -1, -1);
  gear.quantity = 1;
  gear.price = 3 * gearPrice(gear.gear) + 200;
  game.traderSells.push_back(gear);

  TraderSell bricks;
  bricks.kind = kOfferBricks;
  bricks.quantity = kBrickUnits;
  // Multiplied before dividing, so nothing is lost to integer rounding: 15 * 4 / 5 makes exactly
  // 12 base prices for 15 bricks.
  bricks.price = kBrickUnits * itemPrice(Item::brick) * 4 / 5;  // a fifth off the base price
  game.traderSells.push_back(bricks);

  TraderSell tokens;
  tokens.kind = kOfferTokens;
  tokens.quantity = kTokenUnits;
  tokens.price = kTokenPrice;
  game.traderSells.push_back(tokens);
}

void emptyLists(Game& game) {
  game.traderBuys.clear();
  game.traderSells.clear();
}

}  // namespace

// ---- Queries ----

bool traderWindow(double now) { return openAt(shifted(now)); }

int64_t traderVisitAt(double now) { return visitOf(shifted(now)); }

bool traderHere(const Game& game, double now) { return traderWindow(now) && eligible(game); }

double traderLeavesAt(double now) {
  // Outside the window this lies in the past: at 05:00 it still gives 04:45 of the same period.
  return kTraderPeriod * static_cast<double>(traderVisitAt(now)) + kTraderStay - kTraderOffset - g_traderShift;
}

double traderComesAt(double now) {
  const double t = shifted(now);
  // While he is docked this is the start of the running visit. At 05:00 the window of visit 1 is
  // closed, so visit 2 counts: 43200 - 7200 = 36000, which is 10:00.
  const int64_t visit = visitOf(t) + (openAt(t) ? 0 : 1);
  return kTraderPeriod * static_cast<double>(visit) - kTraderOffset - g_traderShift;
}

// ---- Commands ----

void forceTrader(double now) { g_traderShift = kForcedSince - std::fmod(now + kTraderOffset, kTraderPeriod); }

void resetTraderShift() { g_traderShift = 0; }

void tickTrader(Game& game, double now) {
  if (!traderWindow(now)) {
    emptyLists(game);  // the visit number stays: a reload in the same window must not roll again
    return;
  }
  const int64_t visit = traderVisitAt(now);
  if (!eligible(game)) {
    // Lists left from an earlier visit go, but those of this visit stay, so a harbour lost and
    // rebuilt during the window brings back the same wants and offers. The visit is not recorded
    // here: a player who becomes eligible within the window still gets his roll at the next tick.
    if (visit != game.traderVisit) emptyLists(game);
    return;
  }
  if (visit == game.traderVisit) return;
  game.traderVisit = visit;
  emptyLists(game);
  rollStock(game);
  pushNews(game, {"trader.arrived", ""});
}

Result sellToTrader(Game& game, int wantIndex, int quantity, double now) {
  if (!validTime(now)) return Result::invalid;
  if (!traderHere(game, now)) return Result::invalid;
  if (wantIndex < 0 || wantIndex >= static_cast<int>(game.traderBuys.size())) return Result::invalid;
  TraderBuy& want = game.traderBuys[static_cast<std::size_t>(wantIndex)];
  // A request beyond the want is cut to what is left of it, so asking for 10 when 3 are wanted
  // sells 3. A filled want or a quantity of zero or less ends in invalid.
  const int n = std::min(want.quantity, quantity);
  if (n <= 0) return Result::invalid;
  const auto index = static_cast<std::size_t>(want.item);
  if (index >= static_cast<std::size_t>(kItemCount)) return Result::invalid;
  // The stock must cover all of n; a smaller stock is refused, not sold in part.
  if (game.inventory[index] < n) return Result::no_material;
  if (game.locked[index]) return Result::item_locked;

  game.inventory[index] -= n;
  want.quantity -= n;
  const int paid = earnCoins(game, int64_t{n} * want.price, EcoCat::Trader, now);
  logEvent(game, "ev.sold", joinArgs({goodsField(want.item, n), std::to_string(paid)}));
  // One point and another for every three units: 1 unit gives 1, 7 units give 3.
  addXp(game, n / 3 + 1);
  return Result::ok;
}

Result buyFromTrader(Game& game, int offerIndex, double now) {
  if (!validTime(now)) return Result::invalid;
  if (!traderHere(game, now)) return Result::invalid;
  if (offerIndex < 0 || offerIndex >= static_cast<int>(game.traderSells.size())) return Result::invalid;
  TraderSell& offer = game.traderSells[static_cast<std::size_t>(offerIndex)];
  // Kinds past the tokens are turned away here because the last branch below treats whatever is
  // neither gear nor bricks as tokens.
  if (offer.bought || offer.kind > kOfferTokens) return Result::invalid;
  if (game.coins < offer.price) return Result::no_coins;
  // Only the bricks take up storage. With 190 of 200 used, 15 more would make 205 and the purchase
  // is refused before any coin moves.
  if (offer.kind == kOfferBricks && int64_t{game.storageUsed()} + offer.quantity > game.storageCap())
    return Result::storage_full;

  const int paid = addCoins(game, -int64_t{offer.price});
  ecoBook(game, EcoCat::Trader, paid, now);
  // The entry stays in the list, marked, so that the indexes of the other offers do not shift.
  offer.bought = 1;
  if (offer.kind == kOfferGear) {
    game.wardrobe.push_back(offer.gear);
  } else if (offer.kind == kOfferBricks) {
    int& stock = game.inventory[static_cast<std::size_t>(Item::brick)];
    stock = clampToInt(int64_t{stock} + offer.quantity);
  } else {
    game.festPoints = clampToInt(int64_t{game.festPoints} + offer.quantity);
  }
  return Result::ok;
}

}  // namespace core
