// Big orders of the trading houses: from player level 6 a house of another
// island offers two or three goods in bulk for well above their market value.
// An offer stays open for an hour; taking it costs a deposit and starts a
// delivery time of a few hours, during which the goods may come in parts.
// Complete, it pays the reward and the deposit back; late, the deposit is lost.
// The houses are named by isleName of the order's seed.
#pragma once

#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Types and constants ----

inline constexpr int kContractLevel = 6;           // first player level with big orders
inline constexpr double kContractInterval = 7200;  // a new offer every two hours
inline constexpr int kContractCatchUp = 6;         // offers caught up in one call at most
inline constexpr int kContractOpenMax = 3;         // untaken offers at one time
inline constexpr double kContractOfferTime = 3600;

// ---- Commands ----

// Settles expired orders, then makes the offers due (nothing below level 6).
void tickContracts(Game& game, double now);
// Accepts an open offer and pays its deposit: invalid (unknown, taken or
// expired), no_coins. The delivery time is max(3, lines + 1) hours.
Result takeContract(Game& game, int id, double now);
// Delivers what storage holds of the missing goods; completing the order pays
// reward and deposit and removes it. invalid (unknown, not taken, expired),
// no_material (nothing to deliver), item_locked (only locked goods were
// missing). *done (may be null) tells whether the order was completed.
Result deliverContract(Game& game, int id, double now, bool* done);

}  // namespace core
