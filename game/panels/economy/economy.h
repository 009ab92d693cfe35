// The economy panel: the frame with its six tabs, the card list and the amount
// selector the tabs share (economy.cpp); the overview (overview.cpp), market
// and goods (market.cpp), workshops (workshops.cpp), big orders
// (contracts.cpp) and shares (shares.cpp). The deciding halves are the free
// functions below; the drawers only lay them out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/economy/economy.h"
#include "core/model/state.h"

namespace game {

struct App;
struct MarketOrder;

// ---- Types -------------------------------------------------------------------

inline constexpr int kEconomyPanel = 29, kEconomyTabs = 6;
inline constexpr std::array<int, 5> kAmountSteps = {1, 10, 50, 100, 1000};
// Fonts and the colours that carry meaning on every tab.
namespace eco {
inline constexpr int kBody = 0, kBold = 1, kSmall = 2;
inline constexpr int kLeft = 0, kCentre = 1, kRight = 2;
inline constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kHeading = 0x8A5A35, kRed = 0xD2533F,
                               kGreen = 0x5FA544, kBlue = 0x3F7FBF, kGold = 0xF2B33D;
}  // namespace eco

// What every tab body gets: its area in pixels, the clock and the two totals
// summed once at the start of the frame.
struct EcoBody {
  float x = 0, top = 0, w = 0, h = 0;
  double now = 0;
  const core::EcoTotals* hour = nullptr;  // the current clock hour
  const core::EcoTotals* day = nullptr;   // the current hour and the 23 before it
};

// A scrolled list of equal cards, as beginCards laid it out (pixels).
struct CardList {
  float x = 0, top = 0, height = 0, cardW = 0, cardH = 0, gap = 0;
  float scroll = 0;
};

// One row of the overview's income or spending column.
struct CatAmount {
  std::int64_t amount = 0;
  int category = 0;
};

// ---- Queries -------------------------------------------------------------------

int amountStep(int index);                               // the step at index clamped to 0..4
float listScrollMax(int count, float cardH, float gap, float listH);  // never below 0
float cardTop(const CardList& list, int index);
bool cardShown(const CardList& list, float top);         // overlaps the list area at all
bool cardWhole(const CardList& list, float top);         // lies wholly inside it
// Overview: categories of at least 1 coin, largest first, equal amounts in category order.
int columnRows(const std::array<std::int64_t, core::kEcoCatCount>& amounts,
               std::array<CatAmount, core::kEcoCatCount>* rows);
int chartScale(const std::array<int, 24>& nets);         // largest |net|, at least 1
// Market and goods: items in store first, each group in id order.
int marketItems(const core::Game& game, std::array<core::Item, core::kItemCount>* items);
// The market tab's order for a frame: the kept one while the tab was drawn in
// the frame before (`hitFrame` is App::hitFrame), whatever the amount step,
// else marketItems taken afresh; notes this frame's drawing in `kept`.
const std::array<core::Item, core::kItemCount>& marketOrder(const core::Game& game, MarketOrder* kept,
                                                            std::uint32_t hitFrame);
int goodsItems(const core::Game& game, const core::EcoTotals& day, std::array<core::Item, core::kItemCount>* items);
// How long the stock lasts at the 24-hour flows: text and colour 0xRRGGBB.
std::string_view goodsOutlook(App& app, std::int64_t inflow, std::int64_t outflow, int stock, std::uint32_t* colour);
// Workshops: finished buildings of recipe-making kinds, shortest queue first.
void workshopList(const core::Game& game, std::vector<const core::Building*>* list);
std::string_view workshopStatus(App& app, const core::Game& game, const core::Building& building);
std::int64_t portfolioValue(const core::Game& game);     // shares held at their sell price

// A trade goes through only at the price its card showed: one whose price
// moved between the frame drawn and the tap is a trade the player never saw.
// Says so after the tap's journal words and returns false.
bool tradeRefused(const std::string& tap, int drawn, int now);

// ---- Drawing -------------------------------------------------------------------

// The list scheme: publishes the scroll maximum, clamps the offset, blocks and
// clips the list area; endCards pops the clip.
CardList beginCards(App& app, float x, float top, float w, float height, int count, float cardH, float gap);
void endCards(App& app);
// The row of five amount buttons, 40 high at top.
void drawAmountSelector(App& app, float x, float top, float w);
// A green rising or red falling triangle centred at (cx, cy); direction 0 draws nothing.
void trendTriangle(App& app, float cx, float cy, int direction);
// The text "Big orders and shares from level 6" alone, for the locked tabs.
void drawLockedTab(App& app, const EcoBody& body);

void drawEcoOverview(App& app, const EcoBody& body);
void drawEcoMarket(App& app, const EcoBody& body);
void drawEcoGoods(App& app, const EcoBody& body);
void drawEcoWorkshops(App& app, const EcoBody& body);
void drawEcoContracts(App& app, const EcoBody& body);
void drawEcoShares(App& app, const EcoBody& body);

}  // namespace game
