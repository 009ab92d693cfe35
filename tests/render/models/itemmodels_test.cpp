// Goods, planks and gear icons.
#include "render/models/items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "render/models/gear.h"
#include "render/scene/gl.h"
#include "tests/render/models/model_helpers.h"

namespace {

using core::Item;
using render::MeshBuilder;
using testmodels::colourOf;
using testmodels::countColour;

// Each call starts from a fresh builder, so the smooth and detail values read afterwards are those
// this one item left behind.
MeshBuilder itemModel(Item i) {
  MeshBuilder builder;
  render::buildItem(builder, i);
  return builder;
}

// Compares positions bit for bit and in order, ignoring normals, colours and sway. Two models that
// differ in paint alone therefore count as the same shape, while the same triangles in another
// order do not.
bool samePlaces(const MeshBuilder& a, const MeshBuilder& b) {
  if (a.verts.size() != b.verts.size()) return false;
  for (size_t i = 0; i < a.verts.size(); ++i)
    if (std::memcmp(&a.verts[i].pos, &b.verts[i].pos, sizeof(render::V3)) != 0) return false;
  return true;
}

TEST(Items, OnlyTheElevenFacetedGoodsHaveFlatNormals) {
  const int faceted[] = {0, 5, 10, 14, 20, 36, 41, 45, 46, 47, 48};
  int flat = 0;
  for (int i = 0; i < core::kItemCount; ++i) {
    MeshBuilder b = itemModel(static_cast<Item>(i));
    bool expected = std::find(std::begin(faceted), std::end(faceted), i) != std::end(faceted);
    // The builder's smooth flag is read after the build, so it shows the state the item's model
    // ended in.
    EXPECT_EQ(b.smooth, !expected) << i;
    EXPECT_EQ(b.detail, 2);
    flat += !b.smooth;
  }
  // The total also guards the list itself: a number listed twice or beyond the catalogue would
  // never be met as a separate item in the loop, and the count would fall short of eleven.
  EXPECT_EQ(flat, 11);
  for (int i : {86, 200, 255}) {
    MeshBuilder fallback = itemModel(static_cast<Item>(i));
    EXPECT_TRUE(fallback.smooth);
    // One ball, subdivided to the detail level of 2: 320 triangles.
    EXPECT_EQ(fallback.verts.size(), 960u);
  }
}

TEST(Items, SiblingsShareShapesAndDifferInColourOrAPart) {
  EXPECT_TRUE(samePlaces(itemModel(Item::fish), itemModel(Item::smokedfish)));
  EXPECT_NE(colourOf(itemModel(Item::fish).verts[0]), colourOf(itemModel(Item::smokedfish).verts[0]));
  MeshBuilder venison = itemModel(Item::venison), smoked = itemModel(Item::smokedmeat);
  // A box here is 30 vertices: four sides and a top of six each, with no bottom. That is why 24 of
  // the added vertices keep the plain string colour.
  ASSERT_EQ(smoked.verts.size(), venison.verts.size() + 30);  // the string
  EXPECT_EQ(countColour(smoked, 0xD8C39A), 24);  // its four sides; the top is brightened
  for (Item juice : {Item::orangejuice, Item::grapejuice, Item::lemonade, Item::sunfloweroil})
    EXPECT_TRUE(samePlaces(itemModel(Item::applejuice), itemModel(juice))) << static_cast<int>(juice);
  // Only the oil's cap is brown; the juices' caps are cream.
  EXPECT_GT(countColour(itemModel(Item::sunfloweroil), 0x6E4A2C), 0);
  for (Item juice : {Item::applejuice, Item::orangejuice, Item::grapejuice, Item::lemonade})
    EXPECT_EQ(countColour(itemModel(juice), 0x6E4A2C), 0);
}

TEST(Items, PlankColoursByLog) {
  EXPECT_EQ(render::plankColor(Item::oaklog), 0x9A6534u);
  EXPECT_EQ(render::plankColor(Item::birchlog), 0xEADBB8u);
  EXPECT_EQ(render::plankColor(Item::palmlog), 0xC27B4Eu);
  // Anything but the three special logs gets the common plank colour, including a number cast from
  // outside the named items.
  for (Item other : {Item::wood, Item::plank, Item::wheat, static_cast<Item>(200)})
    EXPECT_EQ(render::plankColor(other), 0xD8A866u);
  MeshBuilder planks;
  render::buildPlankOf(planks, Item::birchlog);
  std::vector<testmodels::BoxSeen> boxes = testmodels::boxesOf(planks);
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_EQ(boxes[1].side, 0xEADBB8u);
  EXPECT_EQ(boxes[3].side, render::shade(0xEADBB8, 0.78f));
  EXPECT_EQ(boxes[4].side, render::shade(0xEADBB8, 0.78f));
}

TEST(Items, EveryGoodTakesItsCatalogueColourSomewhere) {
  // Cotton, sugar, the birch log, cherry and plum cakes and the herb are drawn in fixed colours.
  const int fixed[] = {5, 20, 39, 44, 71, 72};
  // One vertex near the catalogue colour is enough for an item to pass. The fixed list is skipped
  // because those items need not show that colour at all.
  for (int i = 0; i < core::kItemCount; ++i) {
    if (std::find(std::begin(fixed), std::end(fixed), i) != std::end(fixed)) continue;
    uint32_t c = core::item(static_cast<Item>(i))->colour;
    MeshBuilder b = itemModel(static_cast<Item>(i));
    bool found = false;
    for (const render::Vertex& v : b.verts) {
      // Within the shading of a face (flat balls ×0.94..1.02, box tops ×1.06) or shade(c, f).
      uint32_t got = colourOf(v);
      // The channels are cast to int before subtracting, since unsigned differences would wrap
      // when the drawn colour is the darker one.
      int dr = std::abs(int(got >> 16) - int(c >> 16)), dg = std::abs(int((got >> 8) & 255) - int((c >> 8) & 255)),
          db = std::abs(int(got & 255) - int(c & 255));
      // The limit is on the sum of the three channel differences. A colour of 200, 150, 100
      // brightened by 1.06 becomes 212, 159, 106, which is 12 + 9 + 6 = 27 and passes.
      if (dr + dg + db <= 45) found = true;
    }
    EXPECT_TRUE(found) << i;
  }
}

TEST(GearIcons, MasksKeepTheGeometryInWhiteAndBlack) {
  for (int kind = 0; kind < 7; ++kind) {
    MeshBuilder plain, mask;
    render::buildGearIcon(plain, kind, false);
    render::buildGearIcon(mask, kind, true);
    // This has to be an ASSERT, because the loop below uses the plain icon's vertex count to index
    // the mask.
    ASSERT_TRUE(samePlaces(plain, mask)) << kind;
    for (size_t i = 0; i < plain.verts.size(); ++i) {
      uint32_t m = colourOf(mask.verts[i]);
      // Box tops are brightened in a mask as well, so the shaded forms of white and black are
      // accepted beside the pure ones.
      ASSERT_TRUE(m == 0xFFFFFF || m == 0 || m == render::shade(0xFFFFFF, 1.06f) || m == render::shade(0, 1.06f))
          << kind;
    }
    EXPECT_TRUE(plain.stack.empty());
  }
}

TEST(GearIcons, OtherKindsAreTheToolAndTheMasksShowWhatIsTinted) {
  MeshBuilder tool, seven, nine;
  render::buildGearIcon(tool, 6, false);
  render::buildGearIcon(seven, 7, false);
  render::buildGearIcon(nine, 9, false);
  EXPECT_TRUE(samePlaces(tool, seven));
  EXPECT_TRUE(samePlaces(tool, nine));
  // The share is counted in vertices, not in visible area. One channel suffices because mask
  // colours are near white or near black. An empty mask would give 0/0, a NaN that fails both
  // comparisons below.
  auto whiteShare = [](int kind) {
    MeshBuilder mask;
    render::buildGearIcon(mask, kind, true);
    int white = 0;
    for (const render::Vertex& v : mask.verts) white += v.col[0] > 128;
    return static_cast<float>(white) / static_cast<float>(mask.verts.size());
  };
  EXPECT_LT(whiteShare(1), 0.5f);  // the helmet: only rim and crest
  EXPECT_GT(whiteShare(0), 0.5f);  // the cap: all but its band
}

}  // namespace
