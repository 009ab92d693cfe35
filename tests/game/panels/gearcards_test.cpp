// Clothing as every panel shows it: names for each slot, material and rarity,
// bonus lines, the stacks of equal pieces, and the card's ring, text colours
// and fallback to one line when the bonus lines would not fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/records.h"
#include "game/panels/gearcards.h"
#include "i18n/i18n.h"
#include "tests/core/economy/gear_piece.h"
#include "tests/game/harness/panel_harness.h"

namespace {

using geartest::piece;

TEST(GearCards, NamesForEverySlotMaterialAndRarity) {
  harness::Panel h;
  const char* const slots[4][2] = {{"Hat", "Helmet"}, {"Shirt", "Breastplate"}, {"Shoes", "Iron boots"}, {"Tool", "Tool"}};
  const char* const rarities[6] = {"Plain", "Good", "Fine", "Rare", "Epic", "Legendary"};
  for (int slot = 0; slot < 4; ++slot)
    for (int metal = 0; metal < 2; ++metal)
      for (int rarity = 0; rarity < 6; ++rarity)
        EXPECT_EQ(h.app().gearName(piece(slot, rarity, 0, 0, 0, metal)),
                  std::string(slots[slot][metal]) + " \xC2\xB7 " + rarities[rarity]);
  // A rarity beyond the table keeps its number in the key, shown as it stands.
  EXPECT_EQ(h.app().gearName(piece(0, 7, 0, 0, 0, 1)), "Helmet \xC2\xB7 rarity.7");
}

TEST(GearCards, BonusLines) {
  harness::Panel h;
  const struct {
    int loot, pace, carry;
    const char* line;
  } rows[] = {
      {0, 0, 0, "No stats"},
      {2, 0, 1, "+2 Loot \xC2\xB7 +1 Carrying"},
      {0, 3, 0, "+3 Pace"},
      {1, 2, 4, "+1 Loot \xC2\xB7 +2 Pace \xC2\xB7 +4 Carrying"},
  };
  for (const auto& row : rows) EXPECT_EQ(h.app().gearStats(piece(1, 3, row.loot, row.pace, row.carry, 0)), row.line);
}

TEST(GearCards, StacksGroupEqualPiecesInOrderOfFirstAppearance) {
  harness::Panel h;
  core::Game& g = h.game();
  g.wardrobe = {
      piece(0, 2, 1, 1, 0, 0),  // 0
      piece(0, 2, 1, 1, 0, 1),  // 1: only the material differs
      piece(0, 2, 1, 1, 0, 0),  // 2: as 0
      piece(0, 2, 1, 0, 1, 0),  // 3: one bonus differs
      piece(3, 5, 3, 2, 2, 0),  // 4
      piece(0, 2, 1, 1, 0, 0),  // 5: as 0, far away
  };
  using Stacks = std::vector<std::vector<int>>;
  EXPECT_EQ(game::gearStacks(g, {}), Stacks{});
  EXPECT_EQ(game::gearStacks(g, {0, 1, 2, 3, 4, 5}), (Stacks{{0, 2, 5}, {1}, {3}, {4}}));
  EXPECT_EQ(game::gearStacks(g, {5, 4, 3, 2}), (Stacks{{5, 2}, {4}, {3}}));
  EXPECT_EQ(game::gearStacks(g, {1, 9, -1}), (Stacks{{1}}));  // indices outside the wardrobe are left out
  // Every rarity stacks only with itself.
  g.wardrobe.clear();
  for (int rarity = 0; rarity < 6; ++rarity)
    for (int copy = 0; copy < 2; ++copy) g.wardrobe.push_back(piece(2, rarity, 0, 0, 0, 0));
  EXPECT_EQ(game::gearStacks(g, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
            (Stacks{{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}}));
}

TEST(GearCards, CardRingColoursAndFit) {
  harness::Panel h;
  const std::uint32_t rings[] = {0xB9B1A0, 0x3A7D36, 0xB88A12, 0x2E5690, 0x6A4290, 0xB65A0C, 0xB65A0C};
  for (int rarity = 0; rarity <= 6; ++rarity) {
    SCOPED_TRACE(rarity);
    EXPECT_EQ(game::gearRingColour(rarity), rings[rarity]);
    const core::Gear gear = piece(1, rarity, 1, 0, 0, 0);
    h.draw([&](game::App& app) { app.gearCard(100, 100, 400, 90, gear, false, 0); });
    bool ring = false;
    for (const render::DrawOp* op : h.ops(render::DrawOp::Ring))
      ring |= op->colour == render::rgba(rings[rarity]) && op->x == 100 && op->w == 400 && op->line == 2.5f;
    EXPECT_TRUE(ring);
    const render::DrawOp* stats = h.text("+1 Loot");
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->colour, render::rgba(rarity == 0 ? 0x7A6450 : 0x5FA544));
    const render::DrawOp* name = h.text(h.app().gearName(gear));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x, 100 + 90 + 2);  // 12 right of the swatch
  }
  // Three bonuses on a narrow card wrap to two lines; on a low card they stay on one.
  const core::Gear full = piece(1, 4, 1, 2, 4, 1);
  const std::string line = h.app().gearStats(full);
  h.draw([&](game::App& app) { app.gearCard(0, 0, 330, 120, full, true, 60); });
  const int wrapped = int(h.texts().size());
  EXPECT_EQ(h.text(line), nullptr);
  h.draw([&](game::App& app) { app.gearCard(0, 0, 330, 60, full, true, 60); });
  EXPECT_NE(h.text(line), nullptr);
  EXPECT_EQ(int(h.texts().size()), wrapped - 1);
  // The reserved width stays free: no text reaches into it.
  for (const render::DrawOp* op : h.ops(render::DrawOp::Text)) EXPECT_LE(op->x + op->w, 330 - 60 - 10 + 0.5f);
}

}  // namespace
