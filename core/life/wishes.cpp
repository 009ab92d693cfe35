// Wishes: the cap, the roll of a good in the house's price band, the tick step
// that lapses and rolls them, and the hand-over.
#include "core/life/wishes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/economy/economy.h"
#include "core/economy/progress.h"
#include "core/economy/villagers.h"
#include "core/island/orders.h"
#include "core/life/foodgroups.h"
#include "core/life/mood.h"
#include "core/model/events.h"
#include "core/model/random.h"
#include "core/work/tick.h"
#include "core/model/calendar.h"

namespace core {

namespace {

constexpr double kFirstRoll = 60;
constexpr double kRollGap = 1200;
constexpr uint32_t kRollSpread = 1201;  // 1200 to 2400 s between rolls
constexpr uint32_t kWishPercent = 35;
constexpr int kBonusEvery = 5;
constexpr int kVillagerXp = 2;

// Both ends belong to the band.
struct PriceBand {
  int low;
  int high;
};

// The bands overlap, so a good priced 42 suits every house. Any kind other than villa or townhouse
// falls into the cheapest band.
PriceBand bandOf(Kind home) {
  if (home == Kind::villa) return {40, 999};
  if (home == Kind::townhouse) return {15, 90};
  return {0, 45};
}

bool fleetFishes(const Game& game) {
  if (game.count(Kind::fishinghut) > 0) return true;
  for (const Vessel& boat : game.vessels)
    if (boat.crew != 0) return true;
  return false;
}

}  // namespace

// ---- Queries ----

int wishCap(const Game& game) {
  if (game.level < kWishLevel) return 0;
  // Whole tens of the level add a wish each, and the minimum stops this at two: level 45 still
  // gives 3.
  return std::min(game.level / 10, 2) + 1;
}

bool wishGood(Item item) {
  if (foodGroup(item) >= 0 || isDrink(item)) return true;
  switch (item) {
    case Item::sweater: case Item::candle: case Item::brooch: case Item::ring: case Item::belt:
    case Item::goldchain:
      return true;
    default:
      return false;
  }
}

// Returns the first match; tickWishes keeps it to one wish per villager by passing over those who
// have one. The pointer leads into game.wishes and must not be used after the list changes.
const Wish* wishOf(const Game& game, int villagerId) {
  for (const Wish& wish : game.wishes)
    if (wish.villager == villagerId) return &wish;
  return nullptr;
}

Wish* wishOf(Game& game, int villagerId) {
  // Casting const away is sound here because the game was passed in as non-const.
  return const_cast<Wish*>(wishOf(static_cast<const Game&>(game), villagerId));
}

// ---- Commands ----

bool wishPick(Game& game, const Villager& villager, Wish* wish) {
  std::vector<Item> pool = producible(game);
  pool.push_back(Item::berry);
  pool.push_back(Item::mushroom);
  if (fleetFishes(game)) pool.push_back(Item::fish);

  const Building* home = game.building(villager.home);
  // A villager whose home is not found is priced like a cottage dweller.
  const PriceBand band = bandOf(home != nullptr ? home->kind : Kind::cottage);
  std::array<bool, kItemCount> seen{};
  std::vector<Item> candidates;
  for (Item good : pool) {
    // The goods added above may already be in the pool; skipping repeats gives each good the same
    // weight in the draw.
    if (!validItem(good) || seen[static_cast<int>(good)]) continue;
    seen[static_cast<int>(good)] = true;
    const int price = item(good)->price;
    if (wishGood(good) && price >= band.low && price <= band.high) candidates.push_back(good);
  }
  if (candidates.empty()) return false;

  const Item good = candidates[rnd(game) % candidates.size()];
  // The pay grows with price and level: a good priced 20 at level 5 brings 5 + 36 + 10 = 51 coins
  // and 20 / 15 + 3 = 4 experience.
  const int value = item(good)->price;
  wish->item = good;
  wish->quantity = 1;
  // std::lround rounds halves away from zero.
  wish->coins = game.level + static_cast<int>(std::lround(1.8 * value)) + 10;
  wish->xp = value / 15 + 3;
  return true;
}

// Clears out lapsed and surplus wishes on every call, before the clock is looked at, so the roll
// sees the true number of open wishes.
void tickWishes(Game& game, double now) {
  std::erase_if(game.wishes, [&](const Wish& wish) {
    return now >= wish.expires || game.villager(wish.villager) == nullptr;
  });
  // New wishes are appended, so when the cap is exceeded the newest go first.
  if (game.level < kWishLevel) {
    game.wishes.clear();
  } else {
    while (static_cast<int>(game.wishes.size()) > wishCap(game)) game.wishes.pop_back();
  }
  // Older saves kept wishes for several units; they are one unit now.
  for (Wish& wish : game.wishes) {
    if (wish.quantity <= 1) continue;
    // Both rewards are divided before quantity is reset, as they need the old value. 50 coins for
    // 3 units become 16; the minimum of 1 keeps small rewards from vanishing.
    wish.coins = std::max(1, wish.coins / wish.quantity);
    wish.xp = std::max(1, wish.xp / wish.quantity);
    wish.quantity = 1;
  }

  if (game.level < kWishLevel || now < game.wishNext) return;
  // An unset clock is only started here; the first roll comes 60 s later.
  if (game.wishNext <= 0) {
    game.wishNext = now + kFirstRoll;
    return;
  }
  // Set before the cap and chance are tested, so a roll that brings no wish also costs the full
  // wait. This draw is made even when the cap is reached, which matters for the generator's
  // sequence.
  game.wishNext = now + kRollGap + static_cast<double>(rnd(game) % kRollSpread);
  if (static_cast<int>(game.wishes.size()) >= wishCap(game)) return;
  if (rnd(game) % 100 >= kWishPercent) return;

  std::vector<int> candidates;
  // Only adults with a home, not marked sick and without an open wish can be chosen.
  for (const Villager& villager : game.villagers)
    if ((villager.child & 1) == 0 && villager.home != 0 && !(villager.sickUntil > 0) &&
        wishOf(game, villager.id) == nullptr)
      candidates.push_back(villager.id);
  if (candidates.empty()) return;
  const int chosen = candidates[rnd(game) % candidates.size()];
  const Villager* villager = game.villager(chosen);
  Wish wish;
  wish.villager = chosen;
  wish.expires = now + kWishSeconds;
  if (!wishPick(game, *villager, &wish)) return;
  const std::string name = villager->name;
  game.wishes.push_back(wish);
  pushNews(game, {"wish.new", name});
}

Result fulfillWish(Game& game, int villagerId, double now) {
  // Without this, a now that is not a number would pass the expiry test below, since comparisons
  // with it are false.
  if (!validTime(now)) return Result::invalid;

  const Wish* open = wishOf(game, villagerId);
  // A damaged save must not turn a wish into a gift or a debt.
  if (open == nullptr || now >= open->expires || !validItem(open->item) || open->quantity < 1)
    return Result::invalid;
  const int id = static_cast<int>(open->item);
  // Tested before the lock, so a good that is both short and locked reports no_material. Nothing
  // has been changed up to here.
  if (game.inventory[id] < open->quantity) return Result::no_material;
  if (game.locked[id] != 0) return Result::item_locked;

  // A copy, because the calls below work on the game while the wish's values are needed until the
  // end.
  const Wish wish = *open;
  game.inventory[id] -= wish.quantity;
  const std::string name = vname(game, villagerId);
  // A full purse takes what fits; the lines tell what arrived.
  const int paid = earnCoins(game, wish.coins, EcoCat::Wishes, now);
  logEvent(game, "ev.wish", joinArgs({name, goodsField(wish.item, wish.quantity), std::to_string(paid)}));
  addXp(game, wish.xp);
  villagerGainXp(game, villagerId, kVillagerXp);
  ++game.wishesDone;
  if (game.villager(villagerId) != nullptr)
    logEvent(game, "wish.done", joinArgs({name, std::to_string(paid)}));
  // The count is already raised, so the fifth, tenth and so on pay the bonus: the same coins once
  // more, again as far as the purse takes them.
  if (game.wishesDone % kBonusEvery == 0) {
    const int bonus = earnCoins(game, wish.coins, EcoCat::Wishes, now);
    pushNews(game, {"wish.bonus", std::to_string(bonus)});
  }
  // Searched afresh instead of relying on the earlier pointer, in case the list changed in
  // between. wishNext stays as it is, so the freed slot waits for a regular roll.
  const auto held = std::find_if(game.wishes.begin(), game.wishes.end(),
                                 [&](const Wish& other) { return other.villager == villagerId; });
  if (held != game.wishes.end()) game.wishes.erase(held);
  return Result::ok;
}

}  // namespace core
