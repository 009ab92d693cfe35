// A piece of clothing made to order: its slot (0 hat, 1 shirt, 2 shoes,
// 3 tool), rarity, loot, pace and carrying bonuses, and whether it is metal.
#pragma once

#include <cstdint>

#include "core/model/records.h"

namespace geartest {

inline core::Gear piece(int slot, int rarity, int loot = 0, int pace = 0, int carry = 0, int metal = 0) {
  core::Gear gear;
  gear.slot = std::uint8_t(slot);
  gear.rarity = core::Rarity(rarity);
  gear.loot = std::uint8_t(loot);
  gear.pace = std::uint8_t(pace);
  gear.carry = std::uint8_t(carry);
  gear.metal = std::uint8_t(metal);
  return gear;
}

}  // namespace geartest
