// What the swap shop's counter decides before it draws: the goods it can
// take and give, the amount, the paging of the want grid and the line of
// his next share.
#pragma once

#include <array>

#include "core/model/content.h"
#include "core/model/state.h"

namespace game {

// Goods in id order, without a heap list: the first `count` of `items`.
struct SwapGoods {
  std::array<core::Item, core::kItemCount> items{};
  int count = 0;
  bool has(int item) const;
};
SwapGoods swapGiveList(const core::Game& game);            // in stock and not locked
SwapGoods swapWantList(int give);                          // with a market price, without the good given
int clampSwapAmount(int amount, int stock);                // 1 below 1 or with under 2 in stock, else at most the stock
int swapPageStep(int page, int step, int pages);           // one page back (-1) or on (+1), wrapping
int swapNextShare(int level);                              // his share once the level after `level` is reached

}  // namespace game
