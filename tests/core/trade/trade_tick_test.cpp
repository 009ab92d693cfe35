// The trade steps as the simulation tick runs them: big orders and firms
// after the market, the festival and the trader with the island's later steps.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/island/builders.h"
#include "core/trade/contracts.h"
#include "core/trade/festival.h"
#include "core/trade/firms.h"
#include "core/trade/trader.h"
#include "core/work/tick.h"
#include "tests/core/trade/trade_island.h"

namespace {

using core::Kind;
using namespace tradetest;

constexpr double kTraderWindow = 1699999200 + 60;  // 04:01 UTC

// The save lines of the trade records.
std::string tradeLines(const core::Game& game) {
  std::istringstream text(core::encode(game, true));
  std::string line, lines;
  for (const char* prefix : {"con", "firm", "fest", "ftask", "trader", "tbuy", "tsell", "swap"}) {
    text.clear();
    text.seekg(0);
    while (std::getline(text, line))
      if (line.rfind(std::string(prefix) + " ", 0) == 0) lines += line + "\n";
  }
  return lines;
}

class TradeTick : public testing::Test {
 protected:
  void SetUp() override {
    core::resetFestivalShift();
    core::resetTraderShift();
  }
  void TearDown() override { SetUp(); }
};

TEST_F(TradeTick, OneTickRunsEveryTradeStep) {
  core::Game game = island(10);
  core::addBuilding(game, Kind::harbor, 30, 30);
  core::addBuilding(game, Kind::goldsmith, 4, 4);
  core::forceFestival(kTraderWindow, 3);
  core::tick(game, kTraderWindow);
  EXPECT_EQ(game.contracts.size(), 1u);
  EXPECT_EQ(game.contractNext, kTraderWindow + 7200);
  EXPECT_EQ(game.firms.size(), 6u);
  EXPECT_EQ(game.firmNext, kTraderWindow + 600);
  EXPECT_EQ(game.festTasks.size(), 3u);
  EXPECT_EQ(game.traderBuys.size(), 3u);
  EXPECT_EQ(game.traderSells.size(), 3u);
}

TEST_F(TradeTick, NothingOfItBelowTheLevels) {
  core::Game game = island(3);
  core::addBuilding(game, Kind::harbor, 30, 30);
  core::forceFestival(kTraderWindow, 0);
  core::tick(game, kTraderWindow);
  core::tick(game, kTraderWindow + 3 * 86400);
  EXPECT_TRUE(game.contracts.empty());
  EXPECT_TRUE(game.firms.empty());
  EXPECT_TRUE(game.festTasks.empty());
  EXPECT_TRUE(game.traderBuys.empty());
  EXPECT_EQ(game.contractNext, 0);
  EXPECT_EQ(game.firmNext, 0);
}

// A saved and reloaded island carries on with the same orders, firms, tasks
// and trader lists, and rolls nothing twice.
TEST_F(TradeTick, AReloadedIslandCarriesOn) {
  core::Game game = island(10);
  core::addBuilding(game, Kind::harbor, 30, 30);
  core::addBuilding(game, Kind::goldsmith, 4, 4);
  core::forceFestival(kTraderWindow, 3);
  core::tick(game, kTraderWindow);
  core::Game loaded;
  ASSERT_TRUE(core::decode(core::encode(game, true), &loaded));
  core::tick(game, kTraderWindow + 30);
  core::tick(loaded, kTraderWindow + 30);
  EXPECT_EQ(tradeLines(loaded), tradeLines(game));
  EXPECT_EQ(loaded.rng, game.rng);
  EXPECT_NE(tradeLines(game).find("tsell 2 5 650"), std::string::npos);
  EXPECT_EQ(loaded.festTasks.size(), 3u);
  EXPECT_EQ(loaded.traderBuys.size(), 3u);
}

}  // namespace
