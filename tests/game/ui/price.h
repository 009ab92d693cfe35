// A price made to order: coins and up to two goods with their quantities
// (a quantity of 0 leaves that good out).
#pragma once

#include "core/model/content.h"

namespace uitest {

inline core::Cost price(int coins, core::Item a = core::Item::wheat, int qa = 0, core::Item b = core::Item::wheat,
                        int qb = 0) {
  core::Cost cost;
  cost.coins = coins;
  cost.item1 = a;
  cost.qty1 = qa;
  cost.item2 = b;
  cost.qty2 = qb;
  return cost;
}

}  // namespace uitest
