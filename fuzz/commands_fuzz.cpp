// Plays a new island from its bytes: each step is a player command or a tick,
// with the ids, tiles, quantities and times taken from the bytes, hostile
// values (NaN, infinities, huge and negative numbers, unknown ids) included.
// After every step the model must hold its invariants and its save text must
// read back to a game that writes the very same text.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "core/building/buildcmds.h"
#include "core/building/fields.h"
#include "core/building/production.h"
#include "core/building/upgrades.h"
#include "core/economy/clothes.h"
#include "core/economy/hiring.h"
#include "core/economy/market.h"
#include "core/economy/progress.h"
#include "core/economy/villagers.h"
#include "core/island/newgame.h"
#include "core/island/orders.h"
#include "core/life/fire.h"
#include "core/life/wishes.h"
#include "core/model/calendar.h"
#include "core/model/state.h"
#include "core/rewards/tasks.h"
#include "core/save/savetext.h"
#include "core/sea/sea.h"
#include "core/trade/contracts.h"
#include "core/trade/festival.h"
#include "core/trade/firms.h"
#include "core/trade/supply.h"
#include "core/trade/swapshop.h"
#include "core/trade/trader.h"
#include "core/work/gatherjobs.h"
#include "core/work/tick.h"

namespace {

// Drives the game's commands from libFuzzer input and aborts when a step leaves a broken model.
// LLVMFuzzerTestOneInput copies a ready-made island, takes its coins from the first byte and runs
// step until the bytes or kMaxSteps run out. Each step draws a time, then a command number, then
// that command's arguments from one shared Bytes cursor, so adding or removing a read shifts the
// meaning of all later bytes and changes what a saved input plays. checkInvariants and
// checkRoundTrip run after every step, so an abort points at the step just played.
constexpr double kStart = 1.7e9;
// Bounds the work for one input, since every step also encodes the whole game twice and decodes it
// once.
constexpr int kMaxSteps = 32;

// The input, read front to back; past its end every read gives 0.
struct Bytes {
  // Borrowed from the caller, so a Bytes must not outlive the input buffer.
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;

  bool done() const { return at >= size; }
  // The one place that moves the cursor. At the end it returns 0 without advancing, so `at` never
  // passes `size`.
  std::uint8_t u8() { return at < size ? data[at++] : 0; }
  std::uint32_t u32() {
    std::uint32_t value = 0;
    // The shift binds tighter than the or, so the first byte read ends up highest: 1, 2, 3, 4 give
    // 0x01020304.
    for (int index = 0; index < 4; ++index) value = value << 8 | u8();
    return value;
  }
  // Mostly small, sometimes anything an int holds.
  int number() {
    const std::uint8_t kind = u8();
    // Kinds 0 to 199 give 0 to 63 without a second read: kind 130 gives 2.
    if (kind < 200) return kind % 64;
    // The byte is widened to int before the minus, so the result runs from 0 down to -255.
    if (kind < 230) return -static_cast<int>(u8());
    return static_cast<int>(u32());
  }
  // Usually one of the given count (a list index or a catalogue row), else hostile.
  int pick(int count) {
    const std::uint8_t kind = u8();
    // The count test keeps an empty list away from a modulo by zero; such a pick falls through to
    // number(), which reads a kind byte of its own. Callers must therefore range-check the result
    // before indexing with it.
    if (kind < 224 && count > 0) return static_cast<int>(u8()) % count;
    return number();
  }
};

// A time: mostly the game clock plus a step, sometimes one no clock shows.
double timeFrom(Bytes& in, double now) {
  // The kind byte is read even at the end of the input, where it and the offset are 0 and the
  // result is `now` itself.
  const std::uint8_t kind = in.u8();
  if (kind < 160) return now + static_cast<double>(in.u8()) * 0.5;
  // Up to 199999 seconds, a little over two days, which passes both the kPauseSeconds and the
  // kMaxTickDt limits of advanceClock.
  if (kind < 200) return now + static_cast<double>(in.u32() % 200000);
  if (kind < 210) return now - static_cast<double>(in.u8());
  // Kinds 210 to 255 land here. 210 % 6 is 0 and gives NaN, 211 gives infinity, and 215 reaches
  // the raw bit pattern.
  switch (kind % 6) {
    case 0: return std::numeric_limits<double>::quiet_NaN();
    case 1: return std::numeric_limits<double>::infinity();
    case 2: return -std::numeric_limits<double>::infinity();
    case 3: return 1e300;
    case 4: return -1e11;
    default: {
      double raw = 0;
      // Declarators in one declaration are evaluated left to right, so the high half always comes
      // from the earlier four bytes.
      const std::uint32_t high = in.u32(), low = in.u32();
      const std::uint64_t bits = static_cast<std::uint64_t>(high) << 32 | low;
      // memcpy reinterprets the bits without breaking aliasing rules; any double can come out,
      // including NaNs and subnormals.
      std::memcpy(&raw, &bits, sizeof raw);
      return raw;
    }
  }
}

int villagerId(Bytes& in, const core::Game& game) {
  const int index = in.pick(static_cast<int>(game.villagers.size()));
  // A valid index is turned into the id stored there, because commands take ids and not list
  // positions. Anything else is passed on as if it were an id, and so is every pick from an empty
  // list.
  if (index >= 0 && index < static_cast<int>(game.villagers.size())) return game.villagers[index].id;
  return index;
}

int buildingId(Bytes& in, const core::Game& game) {
  const int index = in.pick(static_cast<int>(game.buildings.size()));
  if (index >= 0 && index < static_cast<int>(game.buildings.size())) return game.buildings[index].id;
  return index;
}

void tile(Bytes& in, const core::Game& game, int* x, int* z) {
  // The extra slot is the way to a free tile: with 10 objects, index 10 matches none and falls
  // through to the two grid picks below. Without it nearly every tile would hold a nature object.
  const int index = in.pick(static_cast<int>(game.nature.size()) + 1);
  if (index >= 0 && index < static_cast<int>(game.nature.size())) {
    *x = game.nature[index].x;
    *z = game.nature[index].y;
    return;
  }
  *x = in.pick(core::kGridSize);
  *z = in.pick(core::kGridSize);
}

// One command or tick. The clock only moves forward with a tick that the
// game takes; commands are given the clock or a time from the bytes.
void step(Bytes& in, core::Game& game, double* clock) {
  // Drawn for every command, even those that take no time, so the command number always follows
  // the time's bytes.
  const double t = timeFrom(in, *clock);
  int x = 0, z = 0;
  switch (in.u8() % 29) {
    case 0:
    case 1:
    case 2: {
      core::tick(game, t);
      // A valid time before the clock still goes into tick, which sets lastTick back to it, but
      // the clock here stays put. Later times are thus counted from the furthest tick taken, and
      // lastTick may lie behind it.
      if (core::validTime(t) && t > *clock) *clock = t;
      break;
    }
    case 3: {
      int id = 0;
      // The cast checks nothing, so a hostile pick can reach place as a kind outside the
      // catalogue.
      core::place(game, static_cast<core::Kind>(in.pick(core::kKindCount)), in.pick(core::kGridSize),
                  in.pick(core::kGridSize), t, &id, in.number());
      break;
    }
    case 4: core::enqueue(game, buildingId(in, game), in.pick(core::kRecipeCount), t); break;
    case 5: core::cancelTask(game, buildingId(in, game), in.number(), t); break;
    case 6: {
      int count = 0;
      core::collect(game, buildingId(in, game), &count);
      break;
    }
    case 7:
      core::plant(game, buildingId(in, game), static_cast<core::Item>(in.pick(core::kItemCount)), t, in.u8() & 1);
      break;
    case 8: core::harvest(game, buildingId(in, game), t); break;
    case 9: core::clearField(game, buildingId(in, game)); break;
    case 10: {
      const int villager = villagerId(in, game);
      tile(in, game, &x, &z);
      // Both coordinates and the NaN choice are read even when the last bit then passes nullptr,
      // so that bit does not shift the bytes that follow.
      float start[2] = {static_cast<float>(in.number()), static_cast<float>(in.number())};
      if (in.u8() & 1) start[0] = std::numeric_limits<float>::quiet_NaN();
      core::startGather(game, villager, x, z, t, (in.u8() & 1) ? start : nullptr);
      break;
    }
    case 11: {
      const int villager = villagerId(in, game);
      core::startFarm(game, villager, buildingId(in, game), t, nullptr);
      break;
    }
    case 12: {
      const int villager = villagerId(in, game);
      const int index = in.pick(static_cast<int>(game.wilds.size()));
      const int wild =
          index >= 0 && index < static_cast<int>(game.wilds.size()) ? game.wilds[index].id : index;
      core::startHunt(game, villager, wild, t, nullptr);
      break;
    }
    case 13: core::stopGather(game, villagerId(in, game), t); break;
    // The quantity may be negative or huge. If such a purchase drove coins or stock below zero,
    // checkInvariants would abort right after this step.
    case 14: core::buyItem(game, static_cast<core::Item>(in.pick(core::kItemCount)), in.number(), t); break;
    case 15: core::deliverOrder(game, in.pick(core::kOrderSlots), t); break;
    case 16: core::dropOrder(game, in.pick(core::kOrderSlots), t); break;
    case 17: {
      // Read in its own statement, so the villager's bytes come before the building's; C++ leaves
      // the order of arguments within a call open.
      const int villager = villagerId(in, game);
      core::hire(game, buildingId(in, game), villager);
      break;
    }
    case 18: core::train(game, villagerId(in, game), static_cast<core::Job>(in.pick(core::kJobCount))); break;
    case 19: core::setAutoWork(game, villagerId(in, game), in.u8() & 1, t); break;
    case 20: {
      switch (in.u8() % 4) {
        case 0: core::upgradeBuilding(game, buildingId(in, game)); break;
        case 1: core::upgradeWarehouse(game); break;
        case 2: core::openZone(game, in.pick(4), in.pick(4)); break;
        default: core::upgradeHouse(game, buildingId(in, game)); break;
      }
      break;
    }
    case 21: {
      const int id = buildingId(in, game);
      switch (in.u8() % 4) {
        case 0: core::sell(game, id); break;
        case 1: core::moveBuilding(game, id, in.pick(core::kGridSize), in.pick(core::kGridSize), in.number()); break;
        case 2: core::clearRuin(game, id); break;
        default:
          tile(in, game, &x, &z);
          core::clearNature(game, x, z);
          break;
      }
      break;
    }
    case 22: {
      const int villager = villagerId(in, game);
      if (in.u8() & 1) {
        core::spendSkill(game, villager, static_cast<core::Skill>(in.pick(core::kSkillCount)));
      } else {
        std::string name;
        // Gives 0 to 11 bytes of any value, zero bytes and broken UTF-8 included. An empty name
        // must not end up on a villager, since checkInvariants aborts on one, and whatever is
        // stored has to survive the save text.
        for (int count = in.u8() % 12; count > 0; --count) name.push_back(static_cast<char>(in.u8()));
        core::renameVillager(game, villager, name);
      }
      break;
    }
    case 23: {
      switch (in.u8() % 4) {
        case 0: core::buyGear(game, in.pick(core::kShopOffers), t); break;
        case 1: core::equipGear(game, villagerId(in, game), in.pick(static_cast<int>(game.wardrobe.size()))); break;
        case 2: core::sellGear(game, in.pick(static_cast<int>(game.wardrobe.size()))); break;
        default: core::unequipGear(game, villagerId(in, game), in.pick(core::kGearSlots)); break;
      }
      break;
    }
    case 24: {
      core::Reward reward;
      core::openChest(game, in.pick(core::kTaskChests), &reward);
      break;
    }
    case 25: {
      switch (in.u8() % 5) {
        case 0: core::claimTask(game, in.pick(core::kTaskSlots), t); break;
        case 1: core::fulfillWish(game, villagerId(in, game), t); break;
        case 2: core::buyFireGuard(game, buildingId(in, game), t); break;
        case 3: core::repairBuilding(game, buildingId(in, game), t); break;
        default: core::sendShip(game, t); break;
      }
      break;
    }
    case 26: {
      const int index = in.pick(static_cast<int>(game.vessels.size()));
      const int boat =
          index >= 0 && index < static_cast<int>(game.vessels.size()) ? game.vessels[index].id : index;
      if (in.u8() & 1) core::startFishing(game, boat, t);
      else core::recallVessel(game, boat, t);
      break;
    }
    case 27: {
      // The trader's lists, the festival's tasks and the open orders hold three at most.
      const int index = in.pick(3);
      // Firm and order are worked out before the sub-command is chosen, so all ten choices start
      // from the same position in the bytes.
      const int firmIndex = in.pick(static_cast<int>(game.firms.size()));
      const int firm = firmIndex >= 0 && firmIndex < static_cast<int>(game.firms.size()) ? game.firms[firmIndex].id : firmIndex;
      // The same index serves as a list position for the trader and festival calls and is mapped
      // to a contract id here.
      const int order = index >= 0 && index < static_cast<int>(game.contracts.size()) ? game.contracts[index].id : index;
      switch (in.u8() % 10) {
        case 0: core::sellToTrader(game, index, in.number(), t); break;
        case 1: core::buyFromTrader(game, index, t); break;
        case 2: core::deliverFestTask(game, index, t); break;
        case 3: core::buyFestOffer(game, index); break;
        case 4: core::buyShares(game, firm, in.number(), t); break;
        case 5: core::sellShares(game, firm, in.number(), t); break;
        case 6: {
          const auto give = static_cast<core::Item>(in.pick(core::kItemCount));
          int got = 0;
          core::swapGoods(game, give, in.number(), static_cast<core::Item>(in.pick(core::kItemCount)), t, &got);
          break;
        }
        case 7: core::takeContract(game, order, t); break;
        case 8: {
          bool done = false;
          core::deliverContract(game, order, t, &done);
          break;
        }
        default:
          // The trader, festivals, firms and big orders wait for a higher
          // level than a new island's: the bytes may lift it.
          game.level = std::max(game.level, 4 + in.u8() % 8);
          break;
      }
      break;
    }
    default: {
      const int id = buildingId(in, game);
      const int recipe = in.pick(core::kRecipeCount);
      if (in.u8() & 1) core::setWorkshopAuto(game, id, recipe, in.u8() & 1);
      else core::toggleAutoRecipe(game, id, recipe);
      break;
    }
  }
}

// The upper bound is inclusive: 48.0 is the far edge of the last tile, and the planner's
// clampedFloor maps it to tile 47. NaN and infinities fail.
bool onGrid(float value) { return std::isfinite(value) && value >= 0 && value <= core::kGridSize; }

// What the model promises whatever the player did.
void checkInvariants(const core::Game& game) {
  // std::abort is used because it also stops a build with NDEBUG, where assert would vanish; the
  // fuzzer then keeps the input that led here.
  if (game.coins < 0 || game.level < 1 || !std::isfinite(game.lastTick) || !core::validTime(game.lastTick)) std::abort();
  for (const int stock : game.inventory)
    if (stock < 0) std::abort();
  for (const core::Building& building : game.buildings) {
    if (building.x < 0 || building.y < 0 || building.x >= core::kGridSize || building.y >= core::kGridSize) std::abort();
    if (!std::isfinite(building.buildEnd) || !std::isfinite(building.ripeAt)) std::abort();
    for (const core::Task& task : building.queue)
      if (!std::isfinite(task.start) || !std::isfinite(task.end)) std::abort();
  }
  for (const core::Gather& job : game.gathers) {
    if (!onGrid(job.legFromX) || !onGrid(job.legFromZ) || !onGrid(job.legToX) || !onGrid(job.legToZ)) std::abort();
    if (!std::isfinite(job.legStart) || !std::isfinite(job.legEnd) || !std::isfinite(job.waitUntil)) std::abort();
    if (job.carryCount < 0 || job.carryCount2 < 0 || job.trips < 0) std::abort();
  }
  for (const core::Villager& villager : game.villagers) {
    if (villager.level < 1 || villager.name.empty()) std::abort();
    // Spent skill points never exceed what the levels gave.
    if (villager.skills[0] + villager.skills[1] + villager.skills[2] > std::max(villager.level, 1) - 1) std::abort();
  }
}

void checkRoundTrip(const core::Game& game) {
  // Comparing texts needs no equality on Game, but a field that encode leaves out is missing from
  // both texts and goes unnoticed here.
  const std::string text = core::encode(game, true);
  core::Game back;
  // The order matters: `back` is encoded only once decode has accepted the text.
  if (!core::decode(text, &back) || core::encode(back, true) != text) std::abort();
}

const core::Game& freshIsland() {
  // Built once, on the first call, and shared by all later inputs. The arguments are fixed, so a
  // kept input replays from the same island.
  static const core::Game base = [] {
    core::Game game;
    core::newGame(game, kStart, 7, 1234);
    core::tick(game, kStart);
    return game;
  }();
  return base;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  core::kSaveBuild = 1325;
  Bytes in{data, size};
  // A copy, so nothing one input does leaks into the next; a reference to the shared island would
  // make failures depend on earlier inputs.
  core::Game game = freshIsland();
  // Rich enough to reach the commands that cost something.
  game.coins = static_cast<int>(in.u8()) * 1000;
  // Matches the time of the tick inside freshIsland, so the first step's offsets count from the
  // island's own last tick.
  double clock = kStart;
  // A step may begin with a single byte left; its remaining reads then give 0, which selects a
  // tick.
  for (int count = 0; count < kMaxSteps && !in.done(); ++count) {
    step(in, game, &clock);
    checkInvariants(game);
    checkRoundTrip(game);
  }
  // libFuzzer expects 0 from a normal run; failures are reported by aborting, not by the return
  // value.
  return 0;
}
