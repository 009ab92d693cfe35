/*
 * Derives a repeating festival calendar from the clock and runs the tasks, tokens and shop that go
 * with it. The calendar queries work on the shifted clock, so one process-wide offset moves them
 * all together. tickFest rolls the opening tasks when it meets a new period, deliverFestTask turns
 * stored goods into festPoints and draws replacements through newFestTask, and buyFestOffer spends
 * the points. festRound names the period whose tasks were rolled and festDone counts its
 * deliveries.
 */
#include "core/trade/festival.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/economy/economy.h"
#include "core/economy/progress.h"
#include "core/island/orders.h"
#include "core/model/calendar.h"
#include "core/model/events.h"
#include "core/model/random.h"
#include "core/rewards/grants.h"

namespace core {

double g_festShift = 0;

namespace {

// The goods each kind of festival asks for, in list order.
const std::vector<Item>& festGoods(int kind) {
  using enum Item;
  static const std::vector<Item> kFestGoods[kFestKinds] = {
      {bread, cake, pumpkinpie, applepie, cherrycake, plumcake, peach, kiwi, pumpkin, salad, beer},  // harvest
      {fish, smokedfish, fishsoup, fries, lemonade, beer},                                          // fishers
      {candle, jam, apricotjam, compote, grapejuice, fruitpunch, honey, cheese},                    // lights
      {leather, sweater, cloth, yarn, plank, brick, smokedmeat, sausage, brooch, belt, ring},      // craftsmen
  };
  return kFestGoods[kind & 3];
}
// Needed only for kinds 0 and 3: newFestTask always admits fish and honey, so the lists of kinds 1
// and 2 never come out empty.
const std::vector<Item> kFestFallback = {Item::bread, Item::fish, Item::plank};

constexpr double kTaskValue = 220;   // coins' worth a task aims at
constexpr int kTaskMinQuantity = 2;
constexpr int kTaskMaxQuantity = 12;
constexpr int kSmallTaskBelow = 120;  // a task worth less pays the fewest tokens
constexpr int kSmallTaskTokens = 2;
constexpr int kCoinsPerToken = 60;
constexpr int kMaxTaskTokens = 8;
constexpr int kTaskBonusCoins = 20;
constexpr int kTaskBonusXp = 3;
constexpr double kForcedSince = 3600;  // a forced festival began this long ago

double shifted(double now) { return now + g_festShift; }

int64_t periodOf(double t) { return static_cast<int64_t>(std::floor(t / kFestPeriod)); }

// At t = 200000 period 1 is 27200 s old, so the festival runs; at t = 100000 period 0 is past its
// 86400 s.
bool activeAt(double t) { return t - kFestPeriod * static_cast<double>(periodOf(t)) < kFestLength; }

int kindOfPeriod(int64_t period) { return static_cast<int>(period & 3); }

}  // namespace

// ---- Queries ----

bool festivalActive(double now) { return activeAt(shifted(now)); }

int festivalKindAt(double now) { return kindOfPeriod(periodOf(shifted(now))); }

int64_t festivalPeriod(double now) { return periodOf(shifted(now)); }

// Between festivals the next period is the answer: with no shift, now = 100000 gives 172800. The
// shift is taken off again to return to the caller's clock.
double festivalStartsAt(double now) {
  const double t = shifted(now);
  const int64_t period = periodOf(t) + (activeAt(t) ? 0 : 1);
  return kFestPeriod * static_cast<double>(period) - g_festShift;
}

double festivalEndsAt(double now) {
  return kFestPeriod * static_cast<double>(periodOf(shifted(now))) + kFestLength - g_festShift;
}

const std::vector<FestOffer>& festOffers() {
  // The order matters: buyFestOffer uses a building's index as its bit in festUnlocks, so moving a
  // building entry would reassign purchases already made.
  static const std::vector<FestOffer> offers = {
      {static_cast<int32_t>(Kind::lanternarch), 0, 20},
      {static_cast<int32_t>(Kind::pavilion), 0, 35},
      {static_cast<int32_t>(Kind::statue), 0, 50},
      {kFestNoKind, 1, 6},
      {kFestNoKind, 3, 15},
  };
  return offers;
}

// ---- Commands ----

void forceFestival(double now, int kind) {
  // Puts now 3600 s into its period, replacing any earlier shift; whole periods are then added
  // until the kind fits. For now = 200000 the shift is -23600, which lands in period 1, and kind 3
  // takes two more periods.
  g_festShift = kForcedSince - (now - kFestPeriod * std::floor(now / kFestPeriod));
  for (int attempt = 0; attempt < kFestKinds; ++attempt) {
    if (festivalKindAt(now) == kind) return;
    g_festShift += kFestPeriod;
  }
}

void resetFestivalShift() { g_festShift = 0; }

FestTask newFestTask(Game& game, double now) {
  std::array<bool, kItemCount> inPool{};
  for (Item id : producible(game)) inPool[static_cast<std::size_t>(id)] = true;
  inPool[static_cast<std::size_t>(Item::fish)] = true;
  inPool[static_cast<std::size_t>(Item::honey)] = true;

  std::vector<Item> candidates;
  for (Item id : festGoods(festivalKindAt(now)))
    if (inPool[static_cast<std::size_t>(id)]) candidates.push_back(id);
  if (candidates.empty()) candidates = kFestFallback;

  // Different goods for the open tasks where the list allows it.
  std::vector<Item> remaining;
  for (Item id : candidates) {
    const bool asked = std::any_of(game.festTasks.begin(), game.festTasks.end(),
                                   [id](const FestTask& task) { return task.item == id; });
    if (!asked) remaining.push_back(id);
  }
  if (remaining.empty()) remaining = candidates;

  FestTask task;
  task.item = remaining[rnd(game) % static_cast<uint32_t>(remaining.size())];
  const int price = std::max(1, itemPrice(task.item));
  // A price of 50 gives lround(4.4) = 4 plus a draw of 0..2: 4 to 6 units worth 200 to 300, paying
  // 3 to 5 tokens and 220 to 320 coins.
  const int quantity = static_cast<int>(rnd(game) % 3) + static_cast<int>(std::lround(kTaskValue / price));
  task.quantity = std::clamp(quantity, kTaskMinQuantity, kTaskMaxQuantity);
  const int value = price * task.quantity;
  // Below 120 the division would give 1 token or none, so such a task pays 2 instead; the cap of 8
  // is reached at a value of 480.
  task.tokens = value < kSmallTaskBelow ? kSmallTaskTokens : std::min(value / kCoinsPerToken, kMaxTaskTokens);
  task.coins = value + kTaskBonusCoins;
  return task;
}

Result deliverFestTask(Game& game, int taskIndex, double now) {
  if (!validTime(now)) return Result::invalid;
  if (taskIndex < 0 || !festivalActive(now)) return Result::invalid;
  if (taskIndex >= static_cast<int>(game.festTasks.size())) return Result::invalid;
  const FestTask task = game.festTasks[static_cast<std::size_t>(taskIndex)];
  const auto index = static_cast<std::size_t>(task.item);
  if (index >= static_cast<std::size_t>(kItemCount) || task.quantity < 1) return Result::invalid;
  if (game.inventory[index] < task.quantity) return Result::no_material;
  if (game.locked[index]) return Result::item_locked;

  game.inventory[index] -= task.quantity;
  logEvent(game, "ev.fest_task", goodsField(task.item, task.quantity));
  const int tokensBefore = game.festPoints;
  game.festPoints = clampToInt(int64_t{game.festPoints} + task.tokens);
  earnCoins(game, task.coins, EcoCat::Festivals, now);
  addXp(game, task.tokens + kTaskBonusXp);
  game.festDone += 1;
  logEvent(game, "fest.done", std::to_string(int64_t{game.festPoints} - tokensBefore));
  // Erased before the new roll, so the delivered good no longer counts as open and may be asked
  // for again. festDone plus the open tasks is the number posted: seven deliveries bring a
  // replacement, the eighth finds 8 + 2 = 10.
  game.festTasks.erase(game.festTasks.begin() + taskIndex);
  if (game.festDone + static_cast<int>(game.festTasks.size()) < kFestTasksMax)
    game.festTasks.push_back(newFestTask(game, now));
  return Result::ok;
}

Result buyFestOffer(Game& game, int offerIndex) {
  const std::vector<FestOffer>& offers = festOffers();
  if (offerIndex < 0 || offerIndex >= static_cast<int>(offers.size())) return Result::invalid;
  const FestOffer& offer = offers[static_cast<std::size_t>(offerIndex)];
  const uint32_t bit = 1u << offerIndex;
  const bool building = offer.kind != kFestNoKind;
  if (building && (game.festUnlocks & bit) != 0) return Result::invalid;
  if (game.festPoints < offer.price) return Result::no_coins;
  // Tokens are never paid for spins the counter cannot take.
  if (int64_t{game.wheelSpins} + offer.spins > INT32_MAX) return Result::max_reached;

  game.festPoints -= offer.price;
  if (building) game.festUnlocks |= bit;
  grantSpins(game, offer.spins);
  return Result::ok;
}

void tickFest(Game& game, double now) {
  const int64_t period = festivalPeriod(now);
  if (!festivalActive(now)) {
    game.festTasks.clear();
    return;
  }
  if (game.level < kFestLevel) {
    // Tasks of an earlier festival do not survive into this one.
    if (!game.festTasks.empty() && period != game.festRound) game.festTasks.clear();
    return;
  }
  // The mark outlasts an emptied list, so finishing every task brings no fresh set. Below
  // kFestLevel it is not set, so a player reaching that level mid-festival still gets tasks at the
  // next tick.
  if (period == game.festRound) return;

  game.festRound = period;
  game.festDone = 0;
  game.festTasks.clear();
  // Each roll sees the tasks before it as open, so the three differ where they can.
  for (int task = 0; task < kFestTasksAtStart; ++task) game.festTasks.push_back(newFestTask(game, now));
  pushNews(game, {"fest.start", textField("fest." + std::to_string(kindOfPeriod(period)))});
}

}  // namespace core
