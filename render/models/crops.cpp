// Field crops at three stages and orchard trees and vines at four.
//
//   Field layout ....... rows, columns, jitter and stage scale
//   Plants ............. sprout, then one function per crop
//   Orchard ............ fruit tree, vines
#include "render/models/crops.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"
#include "render/models/conventions.h"
#include "render/scene/gl.h"

namespace render {

namespace {

// Plants a field of up to 30 crops or fills one orchard plot, with every variation drawn from the
// model hash, so the same arguments give the same shapes again. For a field, the grid loop works
// out place, jitter and scale and hands each plant to the sprout or to the switch over crops. For
// an orchard, the stage and fruit are checked first, because the tree and vine builders index a
// table and follow a catalogue pointer without checks. The builder's sway byte is shared state: it
// is set before the plants and put back to 0 afterwards.
constexpr uint8_t kSwayCrop = 150, kSwayVine = 120;

// Made as a temporary for one call, as it holds a reference to the builder. `ripe` comes with s =
// 1, which is why the ripe-only parts below use fixed sizes and leave out s.
struct Plant {
  MeshBuilder& b;
  float x, z;  // the plant's centre
  float j;     // jitter 0.9..1.1, the same at every stage
  float s;     // stage scale: 0.7 growing, 1 ripe
  int column;
  bool ripe;
};

void box(MeshBuilder& b, V3 min, V3 max, uint32_t colour) { b.box(min, max, colour, false); }

// A box x ± hx, z ± hz about (cx, cz), y0..y1.
void post(MeshBuilder& b, float cx, float cz, float hx, float hz, float y0, float y1, uint32_t colour) {
  box(b, {cx - hx, y0, cz - hz}, {cx + hx, y1, cz + hz}, colour);
}

// Takes neither crop nor jitter, so at stage 0 all fields look alike. It starts at y 0.07, the
// base of the later stems, so a plant's foot stays put as it grows.
void sprout(MeshBuilder& b, float x, float z) {
  box(b, {x - 0.02f, 0.07f, z - 0.02f}, {x + 0.02f, 0.15f, z + 0.02f}, 0x7DB847);
  box(b, {x - 0.05f, 0.13f, z - 0.005f}, {x + 0.05f, 0.15f, z + 0.005f}, 0x8BC851);
}

// Stem tops are 0.07 plus height × S × j, so only the part above the base scales: growing wheat
// with j = 0.9 reaches 0.07 + 0.3 × 0.7 × 0.9 = 0.259. A crop without a case appends nothing.
void grownPlant(const Plant& p, core::Item crop) {
  MeshBuilder& b = p.b;
  const float X = p.x, Z = p.z, S = p.s, j = p.j;
  using enum core::Item;
  switch (crop) {
    case wheat: {
      uint32_t c = p.ripe ? 0xD9B24A : 0x9CC35A;
      for (float dx : {-0.05f, 0.0f, 0.05f}) post(b, X + dx, Z, 0.01f, 0.01f, 0.07f, 0.07f + 0.3f * S * j, c);
      if (p.ripe)
        for (float dx : {-0.05f, 0.0f, 0.05f}) b.ball({X + dx, 0.07f + 0.33f * j, Z}, 0.022f, 0.06f, 0.022f, 0xE8C45A, 0);
      break;
    }
    case corn:
      post(b, X, Z, 0.02f, 0.02f, 0.07f, 0.07f + 0.5f * S * j, 0x6E9E3A);
      post(b, X, Z, 0.1f, 0.01f, 0.07f + 0.2f * S, 0.07f + 0.23f * S, 0x7DB847);
      if (p.ripe) b.ball({X + 0.04f, 0.39f, Z + 0.02f}, 0.03f, 0.07f, 0.03f, 0xF2D33B, 0);
      break;
    case carrot:
    case potato:
      // The centre is raised by the ball's own vertical radius, so the leaves rest on 0.07 at both
      // scales.
      b.ball({X, 0.07f + 0.06f * S, Z}, 0.07f * S, 0.06f * S, 0.07f * S, crop == carrot ? 0x6FB043 : 0x5E9A3A, 0);
      if (p.ripe && crop == carrot) b.cone(X, Z, 0.06f, 0.11f, 0.035f, 0.02f, 5, 0xEE7A2A);
      if (p.ripe && crop == potato) b.ball({X, 0.2f, Z}, 0.025f, 0.02f, 0.025f, 0xF2F2F2, 0);
      break;
    case sugarcane: {
      uint32_t c = p.ripe ? 0xA8C94A : 0x8CC63F;
      post(b, X, Z, 0.015f, 0.015f, 0.07f, 0.07f + 0.55f * S * j, c);
      post(b, X + 0.06f, Z, 0.015f, 0.015f, 0.07f, 0.07f + 0.55f * S * j, c);
      break;
    }
    case cotton:
      post(b, X, Z, 0.015f, 0.015f, 0.07f, 0.07f + 0.28f * S, 0x6E8F3A);
      b.ball({X, 0.07f + 0.22f * S, Z}, 0.07f * S, 0.05f * S, 0.07f * S, 0x6E9E3A, 0);
      if (p.ripe) {
        b.ball({X + 0.04f, 0.37f, Z}, 0.04f, 0.04f, 0.04f, 0xF8F6F0, 0);
        b.ball({X - 0.04f, 0.34f, Z + 0.03f}, 0.035f, 0.035f, 0.035f, 0xF8F6F0, 0);
      }
      break;
    case pumpkin:
      // Only columns 0, 2 and 4 carry a plant. A pumpkin is 0.24 across and columns are 0.3 apart,
      // so a full row would be nearly closed.
      if (p.column % 2) break;
      b.ball({X + 0.05f, 0.1f, Z}, 0.12f * S, 0.03f, 0.1f * S, 0x5E9A3A, 0);
      if (p.ripe) b.ball({X + 0.05f, 0.15f, Z}, 0.12f, 0.09f, 0.12f, 0xF08A24, 0);
      break;
    case strawberry:
      b.ball({X, 0.07f + 0.05f * S, Z}, 0.08f * S, 0.05f * S, 0.08f * S, 0x4F8F35, 0);
      if (p.ripe) {
        b.ball({X + 0.05f, 0.12f, Z + 0.04f}, 0.025f, 0.03f, 0.025f, 0xE0303A, 0);
        b.ball({X - 0.04f, 0.11f, Z - 0.03f}, 0.025f, 0.03f, 0.025f, 0xE0303A, 0);
      }
      break;
    case bellpepper:
      post(b, X, Z, 0.01f, 0.01f, 0.07f, 0.07f + 0.18f * S, 0x5E8F35);
      b.ball({X, 0.07f + 0.16f * S, Z}, 0.08f * S, 0.06f * S, 0.08f * S, 0x4F8F35, 0);
      // Odd columns ripen red and even ones yellow, so one field shows both.
      if (p.ripe) b.ball({X + 0.03f, 0.17f, Z + 0.04f}, 0.035f, 0.045f, 0.035f, p.column % 2 ? 0xD8302A : 0xF2C232, 0);
      break;
    case cauliflower:
      b.ball({X, 0.07f + 0.04f * S, Z}, 0.1f * S, 0.05f * S, 0.1f * S, 0x5E8F45, 0);
      if (p.ripe) b.ball({X, 0.15f, Z}, 0.06f, 0.045f, 0.06f, 0xF1EBD6, 0);
      break;
    case cucumber:
      b.ball({X, 0.07f + 0.04f * S, Z}, 0.1f * S, 0.04f * S, 0.08f * S, 0x4F8F35, 0);
      if (p.ripe) b.ball({X + 0.04f, 0.1f, Z + 0.03f}, 0.07f, 0.025f, 0.025f, 0x3E7A2E, 0);
      break;
    case sunflower:
      post(b, X, Z, 0.012f, 0.012f, 0.07f, 0.07f + 0.45f * S * j, 0x5E9A3A);
      b.ball({X + 0.03f, 0.07f + 0.2f * S, Z}, 0.05f * S, 0.015f, 0.03f * S, 0x6FAE4E, 0);
      if (p.ripe) {
        b.cylinder(X, Z + 0.01f, 0.07f + 0.43f * j, 0.07f + 0.46f * j, 0.08f, 10, 0xF2C232, true);
        // The dark centre lies 0.01 × j higher than the petals, so it shows on top of them instead
        // of being buried in the wider disc.
        b.cylinder(X, Z + 0.012f, 0.07f + 0.44f * j, 0.07f + 0.47f * j, 0.035f, 8, 0x6E4A2C, true);
      }
      break;
    default: break;
  }
}

// Stages 2 and 3 have the same size; the fruit alone tells them apart. The index must be 0..3.
constexpr float kOrchardScale[4] = {0.35f, 0.7f, 1, 1};

void fruitTree(MeshBuilder& b, core::Item fruit, int stage) {
  using enum core::Item;
  float s = kOrchardScale[stage];
  b.sway = kSwayTree;
  b.cylinder(1, 1, 0, 0.55f * s, 0.06f * s, 6, kDarkWood, true);
  uint32_t leaf = fruit == orange || fruit == lemon ? 0x3F7A34 : fruit == cherry ? 0x4F8F35 : 0x5E9A3A;
  // The crown's underside is at 0.37 × s, below the trunk's top at 0.55 × s, so the two stay
  // joined at every stage.
  b.ball({1, 0.75f * s, 1}, 0.48f * s, 0.38f * s, 0.48f * s, leaf, 0);
  b.ball({0.82f, 0.88f * s, 1.12f}, 0.3f * s, 0.25f * s, 0.3f * s, shade(leaf, 1.08f), 0);
  b.ball({1.2f, 0.85f * s, 0.86f}, 0.28f * s, 0.24f * s, 0.28f * s, shade(leaf, 1.12f), 0);
  if (stage == 3) {
    int n = fruit == cherry ? 16 : 11;
    float d = fruit == cherry ? 0.035f : fruit == apricot ? 0.05f : 0.06f;
    bool pear = fruit == core::Item::pear;
    uint32_t item = static_cast<uint32_t>(fruit), colour = core::item(fruit)->colour;
    for (int k = 0; k < n; ++k) {
      uint32_t u = static_cast<uint32_t>(k);
      // Each fruit takes three hash values: angle, distance 0.42..0.48 from the trunk and height
      // 0.55..1. The distance keeps it near the crown's widest radius of 0.48, where it can be
      // seen. Angle and height are seeded with the item, so two kinds of tree do not share one
      // pattern.
      float theta = 6.2831855f * modelHash(31 * item, u);
      float g = 0.42f + 0.06f * modelHash(5, u);
      // A pear is 1.35 times as tall; raising it by 0.3 × d puts nearly all the extra length at
      // the top.
      float y = 0.55f + 0.45f * modelHash(17 * item, u) + (pear ? 0.3f * d : 0);
      b.ball({1 + g * std::cos(theta), y, 1 + g * std::sin(theta)}, d, pear ? 1.35f * d : d, d, colour, 0);
    }
  }
  b.sway = 0;
}

void vines(MeshBuilder& b, core::Item fruit, int stage) {
  float s = kOrchardScale[stage];
  bool grape = fruit == core::Item::grape;
  uint32_t leaf = grape ? 0x5E9A3A : 0x4F7F35, colour = core::item(fruit)->colour;
  for (float z : {0.45f, 1.0f, 1.55f}) {
    box(b, {0.275f, 0, z - 0.025f}, {0.325f, 0.62f, z + 0.025f}, kWood);
    box(b, {1.675f, 0, z - 0.025f}, {1.725f, 0.62f, z + 0.025f}, kWood);
    box(b, {0.3f, 0.58f, z - 0.01f}, {1.7f, 0.6f, z + 0.01f}, kRope);
    // Set only once the posts and the wire are in, and cleared at the end of each row, or the next
    // row's posts would sway too.
    b.sway = kSwayVine;
    for (float x : {0.45f, 0.73f, 1.01f, 1.29f, 1.57f}) {
      // The leaves climb as they grow: the centre goes from 0.227 at stage 0 to 0.5 when full,
      // where the top reaches 0.62, just over the wire.
      b.ball({x, 0.08f + 0.42f * s, z}, 0.12f * s, 0.12f * s, 0.07f, leaf, 0);
      if (stage != 3) continue;
      for (int i = 0; i < (grape ? 4 : 3); ++i) {
        float fi = static_cast<float>(i);
        // Each berry hangs 0.035 lower than the last and every second one is shifted 0.03 in x,
        // which makes a zigzag bunch from 0.36 down to 0.255 for grapes.
        b.ball({x + 0.03f * static_cast<float>(i % 2), 0.36f - 0.035f * fi, z + 0.05f}, 0.032f, 0.032f, 0.032f, colour, 0);
      }
    }
    b.sway = 0;
  }
}

}  // namespace

// Tests the numeric order of core::Item, not the catalogue: 0..7 and 59..62 are twelve items, as
// many as grownPlant has cases for. Inserting or reordering items changes the answer without a
// compile error.
bool isFieldCrop(core::Item item) {
  int i = static_cast<int>(item);
  return (i >= 0 && i <= 7) || (i >= 59 && i <= 62);
}

// A stage outside 0..2 is logged once and the field stays empty; it is not clamped as in the
// orchard.
void buildCrop(MeshBuilder& builder, core::Item crop, int stage) {
  if (stage < 0 || stage > 2) logline("WARN", "model: no crop stage " + std::to_string(stage));
  builder.sway = kSwayCrop;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 6; ++c) {
      // Columns run x 0.25..1.75 and rows z 0.2..1.8. The shift of 0.08 in odd rows breaks up the
      // grid and still ends at 1.83.
      float x = 0.25f + 0.3f * static_cast<float>(c) + (r % 2 ? 0.08f : 0.0f), z = 0.2f + 0.4f * static_cast<float>(r);
      if (stage == 0) {
        sprout(builder, x, z);
        continue;
      }
      if (stage != 1 && stage != 2) continue;
      // 5c + 17r differs for all 30 plants, since two could only match if their rows were 5 apart.
      // The stage is not part of the seed, so a tall plant stays tall as it ripens.
      float jitter = 0.9f + 0.2f * modelHash(static_cast<uint32_t>(5 * c + 17 * r), 1);
      grownPlant({builder, x, z, jitter, stage == 1 ? 0.7f : 1.0f, c, stage == 2}, crop);
    }
  builder.sway = 0;
}

void buildOrchardTree(MeshBuilder& builder, core::Item fruit, int stage) {
  if (stage < 0 || stage > 3) {
    logline("WARN", "model: no orchard stage " + std::to_string(stage) + ", clamped");
    // Must come before the scale table is indexed: -1 becomes 0 and 7 becomes 3.
    stage = std::clamp(stage, 0, 3);
  }
  int i = static_cast<int>(fruit);
  if (i >= core::kItemCount) {
    logline("WARN", "model: no orchard fruit " + std::to_string(i));
    return;
  }
  // Any item other than these two gets a tree, with fruit in that item's catalogue colour.
  if (fruit == core::Item::grape || fruit == core::Item::kiwi) vines(builder, fruit, stage);
  else fruitTree(builder, fruit, stage);
}

}  // namespace render
