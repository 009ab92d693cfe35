// The trade commands at times the game cannot use: each is set up so that it
// succeeds at a good time, and at a bad one it answers invalid and changes
// nothing. A bad time is not a number, infinite, absurdly far, or just past
// the game's range at a moment the trader is docked or a festival runs.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/island/builders.h"
#include "core/model/calendar.h"
#include "core/trade/contracts.h"
#include "core/trade/festival.h"
#include "core/trade/firms.h"
#include "core/trade/swapshop.h"
#include "core/trade/trader.h"
#include "tests/core/trade/trade_island.h"

namespace {

using core::Item;
using core::Kind;
using core::Result;
using namespace tradetest;

// Twenty seconds into a trader's visit, and ten seconds into a festival.
constexpr double kWindow = 1699999200 + 20;
constexpr double kFestival = 172800.0 * 9843 + 10;

bool always(double) { return true; }

// The first minute past the game's range where `holds` is true.
double pastTheRange(bool (*holds)(double)) {
  double t = 2 * core::kMaxGameTime;
  for (int minute = 0; minute < 4000 && !holds(t); ++minute) t += 60;
  EXPECT_TRUE(holds(t));
  return t;
}

core::Game traderIsland() {
  core::Game game = island(5);
  core::addBuilding(game, Kind::harbor, 30, 30);
  core::tickTrader(game, kWindow - 10);
  game.traderBuys[0] = {Item::wheat, 20, 4};
  stock(game, Item::wheat) = 30;
  return game;
}

core::Game festivalIsland() {
  core::Game game = island(10);
  core::addBuilding(game, Kind::goldsmith, 2, 2);
  core::tickFest(game, kFestival);
  if (!game.festTasks.empty()) stock(game, game.festTasks[0].item) = game.festTasks[0].quantity;
  return game;
}

core::Game firmIsland() {
  core::Game game = island(6);
  core::tickFirms(game, kNow);
  game.firmNext = kNow + 1e9;
  game.dividendNext = kNow + 1e9;
  return game;
}

core::Game holderIsland() {
  core::Game game = firmIsland();
  core::buyShares(game, game.firms[0].id, 5, kNow);
  return game;
}

core::Game swapIsland() {
  core::Game game = island(8);
  core::addBuilding(game, Kind::swapshop, 4, 4);
  stock(game, Item::goldchain) = 1;
  return game;
}

core::Game offerIsland() {
  core::Game game = island(6);
  core::tickContracts(game, kNow);
  return game;
}

core::Game takenIsland() {
  core::Game game = offerIsland();
  core::takeContract(game, game.contracts[0].id, kNow);
  stock(game, game.contracts[0].lines[0].item) = 5;
  return game;
}

struct Command {
  const char* name;
  core::Game (*setup)();
  double good;
  bool (*when)(double);  // the calendar that lets the command through
  Result (*run)(core::Game&, double);
};

const Command kCommands[] = {
    {"sellToTrader", traderIsland, kWindow, core::traderWindow,
     [](core::Game& g, double t) { return core::sellToTrader(g, 0, 20, t); }},
    {"buyFromTrader", traderIsland, kWindow, core::traderWindow,
     [](core::Game& g, double t) { return core::buyFromTrader(g, 0, t); }},
    {"deliverFestTask", festivalIsland, kFestival, core::festivalActive,
     [](core::Game& g, double t) { return core::deliverFestTask(g, 0, t); }},
    {"buyShares", firmIsland, kNow, always,
     [](core::Game& g, double t) { return core::buyShares(g, g.firms[0].id, 3, t); }},
    {"sellShares", holderIsland, kNow, always,
     [](core::Game& g, double t) { return core::sellShares(g, g.firms[0].id, 2, t); }},
    {"swapGoods", swapIsland, kNow, always,
     [](core::Game& g, double t) { return core::swapGoods(g, Item::goldchain, 1, Item::wheat, t, nullptr); }},
    {"takeContract", offerIsland, kNow, always,
     [](core::Game& g, double t) { return core::takeContract(g, g.contracts[0].id, t); }},
    {"deliverContract", takenIsland, kNow + 10, always,
     [](core::Game& g, double t) { return core::deliverContract(g, g.contracts[0].id, t, nullptr); }},
};

class TradeTimes : public testing::Test {
 protected:
  void SetUp() override {
    core::resetTraderShift();
    core::resetFestivalShift();
  }
};

TEST_F(TradeTimes, ABadTimeIsRefusedAndChangesNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const Command& command : kCommands) {
    const core::Game base = command.setup();
    core::Game good = base;
    ASSERT_EQ(command.run(good, command.good), Result::ok) << command.name << " at a good time";

    for (const double t : {nan, inf, -inf, 1e300, -1e300, pastTheRange(command.when)}) {
      core::Game game = base;
      const std::string before = fingerprint(game);
      EXPECT_EQ(command.run(game, t), Result::invalid) << command.name << " at " << t;
      EXPECT_TRUE(fingerprint(game) == before) << command.name << " changed the game at " << t;
    }
  }
}

}  // namespace
