#include "core/trade/contracts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/economy/economy.h"
#include "core/economy/market.h"
#include "core/economy/progress.h"
#include "core/island/seachart.h"
#include "core/model/calendar.h"
#include "core/model/content.h"
#include "core/model/events.h"
#include "core/model/random.h"

namespace core {

namespace {

constexpr int kMinLineQuantity = 25;
constexpr int kMinDeposit = 50;
constexpr int kDepositShare = 8;      // the deposit is an eighth of the reward
constexpr double kHour = 3600;
constexpr int kMinDeliveryHours = 3;

// What an order may ask for at this level, without repeats: the goods of
// unlocked recipes (no clothes, no boats, nothing without a price), then the
// unlocked crops. The list does not depend on what stands on the island: a
// house asks for what the player could learn to make.
std::vector<Item> orderGoods(const Game& game) {
  std::vector<Item> goods;
  std::array<bool, kItemCount> listed{};
  const auto append = [&](Item id) {
    const int index = static_cast<int>(id);
    if (index >= kItemCount || listed[index]) return;
    listed[index] = true;
    goods.push_back(id);
  };
  for (const Recipe& recipe : allRecipes())
    if (recipe.level <= game.level && recipe.gearSlot < 0 && recipe.boat < 0 && itemPrice(recipe.out) > 0)
      append(recipe.out);
  for (const CropDef& crop : crops())
    if (crop.level <= game.level) append(crop.item);
  if (goods.empty()) goods.push_back(Item::wheat);
  return goods;
}

// The order's draws come in a fixed order (id, seed, lines, items and their
// sizes, reward): a saved game must offer the same orders after loading.
void makeOffer(Game& game, double now) {
  Game::Contract contract;
  contract.id = game.nextContractId++;
  contract.seed = rnd(game);

  std::vector<Item> goods = orderGoods(game);
  const int64_t perLevel = 300 * int64_t{game.level} + 3000;
  int64_t value = 0;
  const int lines = rndRange(game, 2, 3);
  for (int line = 0; line < lines && !goods.empty(); ++line) {
    const int pick = rndRange(game, 0, static_cast<int>(goods.size()) - 1);
    const Item id = goods[static_cast<std::size_t>(pick)];
    goods.erase(goods.begin() + pick);
    const int r = rndRange(game, 7, 13);
    const int64_t quantity =
        std::max<int64_t>(kMinLineQuantity, perLevel / std::max(1, itemPrice(id)) * r / 10);
    const int32_t units = clampToInt(quantity);
    contract.lines.push_back({id, units});
    value += int64_t{units} * marketPrice(game, id);
  }
  contract.delivered.assign(contract.lines.size(), 0);

  // The reward is kept in 32 bits: a value too large for it pays the most it can hold.
  contract.reward = clampToInt(value * rndRange(game, 160, 220) / 100);
  contract.deposit = std::max(kMinDeposit, contract.reward / kDepositShare);
  contract.xp = clampToInt(4 * int64_t{game.level} + 20);
  contract.deadline = now + kContractOfferTime;
  contract.taken = false;
  const std::string house = isleName(contract.seed);
  game.contracts.push_back(std::move(contract));
  pushNews(game, {"con.new", house});
}

Game::Contract* contractById(Game& game, int id) {
  for (Game::Contract& contract : game.contracts)
    if (contract.id == id) return &contract;
  return nullptr;
}

bool complete(const Game::Contract& contract) {
  for (std::size_t line = 0; line < contract.lines.size(); ++line)
    if (contract.delivered[line] < contract.lines[line].quantity) return false;
  return true;
}

}  // namespace

// ---- Commands ----

void tickContracts(Game& game, double now) {
  if (game.level < kContractLevel) return;
  if (game.contractNext <= 0) game.contractNext = now;

  // Expiry in list order; the deposit of a taken order was paid when it was taken.
  int open = 0;
  std::vector<Game::Contract> kept;
  kept.reserve(game.contracts.size());
  for (Game::Contract& contract : game.contracts) {
    if (now >= contract.deadline) {
      if (contract.taken)
        pushNews(game, {"con.failed", joinArgs({isleName(contract.seed), std::to_string(contract.deposit)})});
      continue;
    }
    if (!contract.taken) ++open;
    kept.push_back(std::move(contract));
  }
  game.contracts = std::move(kept);

  if (now < game.contractNext) return;
  for (int pass = 0; pass < kContractCatchUp; ++pass) {
    game.contractNext += kContractInterval;
    if (open < kContractOpenMax) {
      makeOffer(game, now);
      ++open;
    }
    if (now < game.contractNext) return;
  }
  // A longer absence is dropped: the next offer comes a whole interval from now.
  game.contractNext = now + kContractInterval;
}

Result takeContract(Game& game, int id, double now) {
  if (!validTime(now)) return Result::invalid;
  Game::Contract* contract = contractById(game, id);
  if (!contract || contract->taken || now >= contract->deadline) return Result::invalid;
  if (game.coins < contract->deposit) return Result::no_coins;

  const int paid = addCoins(game, -int64_t{contract->deposit});
  ecoBook(game, EcoCat::BigOrders, paid, now);
  contract->taken = true;
  const int hours = std::max(static_cast<int>(contract->lines.size()) + 1, kMinDeliveryHours);
  contract->deadline = now + hours * kHour;
  logEvent(game, "ev.con_taken", joinArgs({isleName(contract->seed), std::to_string(contract->deposit)}));
  return Result::ok;
}

Result deliverContract(Game& game, int id, double now, bool* done) {
  if (done) *done = false;
  if (!validTime(now)) return Result::invalid;
  Game::Contract* contract = contractById(game, id);
  if (!contract || !contract->taken || now >= contract->deadline) return Result::invalid;
  if (contract->lines.empty()) return Result::no_material;
  // A record whose delivered list lost step with its lines counts the missing
  // entries as 0; the list is mended only when goods actually move.
  const auto deliveredOf = [contract](std::size_t line) {
    return line < contract->delivered.size() ? contract->delivered[line] : 0;
  };

  // What would move, decided before anything moves.
  std::vector<int> take(contract->lines.size(), 0);
  bool lockedSkipped = false;
  bool any = false;
  for (std::size_t line = 0; line < contract->lines.size(); ++line) {
    const Cargo& wanted = contract->lines[line];
    const int64_t missing = int64_t{wanted.quantity} - deliveredOf(line);
    if (missing < 1) continue;
    const auto index = static_cast<std::size_t>(wanted.item);
    if (index >= static_cast<std::size_t>(kItemCount)) continue;
    if (game.locked[index]) {
      lockedSkipped = true;
      continue;
    }
    const int stock = game.inventory[index];
    if (stock <= 0) continue;
    take[line] = static_cast<int>(std::min<int64_t>(missing, stock));
    any = true;
  }
  if (!any) return lockedSkipped ? Result::item_locked : Result::no_material;

  contract->delivered.resize(contract->lines.size(), 0);
  std::string goods;
  for (std::size_t line = 0; line < contract->lines.size(); ++line) {
    if (take[line] == 0) continue;
    const Item id = contract->lines[line].item;
    game.inventory[static_cast<std::size_t>(id)] -= take[line];
    contract->delivered[line] += take[line];
    addGood(goods, id, take[line]);
  }
  const std::string house = isleName(contract->seed);
  logEvent(game, "ev.con_goods", joinArgs({house, goods}));
  if (!complete(*contract)) return Result::ok;

  // The deposit comes back with the reward but was never earned.
  const int reward = contract->reward;
  const int paid = addCoins(game, int64_t{reward} + contract->deposit);
  ecoBook(game, EcoCat::BigOrders, paid, now);
  // What a full purse took counts as reward first; the news says that much.
  const int credited = static_cast<int>(std::clamp<int64_t>(paid, 0, std::max(reward, 0)));
  game.earned += credited;
  const int xp = contract->xp;
  game.contracts.erase(game.contracts.begin() + (contract - game.contracts.data()));
  addXp(game, xp);
  pushNews(game, {"con.done", joinArgs({house, std::to_string(credited)})});
  if (done) *done = true;
  return Result::ok;
}

}  // namespace core
