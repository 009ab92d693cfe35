// Icons, badges and faces through the panel harness: cells, sizes, colours
// and texts of what they draw; none of them registers a hit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/game/harness/panel_harness.h"

namespace {

using render::DrawOp;
using render::rgba;

// Runs the app's drawing helpers inside a harness panel and compares the recorded draw operations
// with expected cells, colours and geometry. The operations are picked by kind or by text and come
// back in painting order, so an index such as discs[0] stands for a layer: the rim lies under the
// disc. Cases that draw take a new panel, which keeps their records apart. Two tests, for recipe
// cells and bubble sizes, draw nothing and compare returned values.
TEST(Badges, CoinAndStarAreTheirAtlasCells) {
  harness::Panel h;
  h.draw([&](game::App& app) {
    app.coinIcon(10, 20, 24);
    app.starIcon(40, 20, 30, 0xFF0000);
  });
  auto icons = h.ops(DrawOp::Icon);
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons[0]->id, 128);
  EXPECT_FLOAT_EQ(icons[0]->w, 24);
  EXPECT_EQ(icons[1]->id, 129);
  EXPECT_FLOAT_EQ(icons[1]->line, 1) << "opaque";
  EXPECT_TRUE(h.app().lastHits.empty());
}

TEST(Badges, AttentionRadiusIsClampedAndTheSmallFontServesBelowSeven) {
  // The radius is 0.45 of the size, held between 5 and 9 times the scale. At scale 1, size 4 gives
  // 1.8 and becomes 5, and size 40 gives 18 and becomes 9. Sizes 15 and 16 lie on either side of
  // the font change at 7: 6.75 takes font 2, 7.2 takes font 1.
  struct Case {
    int width, height;
    float size, radius;
    int font;
  } cases[] = {{1280, 720, 4, 5, 2},    {1280, 720, 40, 9, 1},   {1280, 720, 15, 6.75f, 2},
               {1280, 720, 16, 7.2f, 1}, {1920, 1080, 6, 7.5f, 2}};  // scale 1.5: 5 s = 7.5, below 7 s
  for (const Case& c : cases) {
    harness::Panel h(c.width, c.height);
    h.draw([&](game::App& app) { app.attentionBadge(100, 100, c.size); });
    auto discs = h.ops(DrawOp::Box);
    ASSERT_EQ(discs.size(), 2u);
    EXPECT_NEAR(discs[1]->w, 2 * c.radius, 1e-4) << c.size;
    EXPECT_EQ(discs[1]->colour, rgba(0xE07A1F));
    // The rim is 3 scaled pixels wider in diameter, so 1.5 show on each side.
    EXPECT_NEAR(discs[0]->w, 2 * c.radius + 3 * h.app().uiScale, 1e-4) << "the white rim";
    const DrawOp* mark = h.text("?");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->id, c.font) << c.size;
    // The text is placed by its top edge, so half a line height above 100 centres it on the badge.
    EXPECT_FLOAT_EQ(mark->y, 100 - h.app().ui.lineHeight(c.font) / 2);
  }
}

TEST(Badges, StackCountGroupedByLanguageAndNothingBelowTwo) {
  // A null text means that nothing may be drawn. The literals are split after \x97 because a hex
  // escape takes in the digits that follow it: joined, "\x972" would be read as a single
  // character.
  struct Case {
    const char* language;
    int n;
    const char* text;
  } cases[] = {{"en", 0, nullptr}, {"en", 1, nullptr}, {"en", 2, "\xC3\x97" "2"},
               {"en", 1500, "\xC3\x97" "1,500"}, {"de", 1500, "\xC3\x97" "1.500"}};
  for (const Case& c : cases) {
    harness::Panel h(1280, 720, c.language);
    h.draw([&](game::App& app) { app.stackBadge(300, 200, c.n); });
    if (!c.text) {
      // Looks at the whole record, not just the texts, so a stray outline or box would fail too.
      EXPECT_TRUE(h.log.ops.empty()) << c.n;
      continue;
    }
    // The same text is drawn six times, so the colour is needed to pick the fill from its outline.
    const DrawOp* fill = h.text(c.text, rgba(0x3E2E22));
    ASSERT_NE(fill, nullptr) << c.text;
    EXPECT_EQ(fill->align, 2) << "right-aligned at x";
    EXPECT_EQ(fill->id, 1);
    EXPECT_FLOAT_EQ(fill->x, 300);
    EXPECT_FLOAT_EQ(fill->y, std::round(200 - h.app().ui.lineHeight(1))) << "sits above y";
    EXPECT_EQ(h.ops(DrawOp::Text).size(), 6u) << "outlined: shadow, four edges, fill";
  }
}

TEST(Badges, PadlockGeometry) {
  harness::Panel h;
  h.draw([&](game::App& app) { app.lockIcon(100, 100, 50, rgba(0x8A5A35), rgba(0xE0E0E0)); });
  auto rings = h.ops(DrawOp::Ring);
  ASSERT_EQ(rings.size(), 1u);
  // The shackle is 24 wide and centred over the size of 50, so it starts at 113. It runs from 103
  // to 134 and so overlaps the body, whose top is at 124.
  EXPECT_FLOAT_EQ(rings[0]->x, 100 + (50 - 24) / 2.0f);
  EXPECT_FLOAT_EQ(rings[0]->y, 103);
  EXPECT_FLOAT_EQ(rings[0]->h, 31);
  EXPECT_FLOAT_EQ(rings[0]->line, 6) << "max(1.5 s, 0.12 size)";
  auto boxes = h.ops(DrawOp::Box);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_FLOAT_EQ(boxes[0]->y, 124);  // bottom at y + size
  EXPECT_FLOAT_EQ(boxes[0]->w, 36);
  EXPECT_EQ(boxes[0]->colour, rgba(0x8A5A35));
  EXPECT_NEAR(boxes[1]->x + boxes[1]->w / 2, 125, 1e-4) << "the keyhole is centred";
  // The body is 26 high, from 124 to 150, and the keyhole's centre lies 0.45 of the way down, at
  // 135.7.
  EXPECT_NEAR(boxes[1]->y + boxes[1]->h / 2, 124 + 0.45f * 26, 1e-4);
}

TEST(Badges, GearSwatchByRarityAndSlot) {
  // For slots 0 to 2 the cell is 140 + 4 x slot, plus 2 when the last number is 1: slot 2 with 1
  // gives 150. Slot 3 gives 152 even with a 1. A rarity past the known ones, here 9, takes the
  // colours of Legendary, and Plain has a fill of its own instead of its tint's colour at 0x28.
  struct Case {
    core::Gear gear;
    int cell;
    render::RGBA fill, ring, tint;
  } cases[] = {
      {{0, core::Rarity::Good, 0, 0, 0, 0}, 140, rgba(0x4FA34A, 0x28), rgba(0x3A7D36), rgba(0x4FA34A)},
      {{0, core::Rarity::Fine, 0, 0, 0, 1}, 142, rgba(0xE9B422, 0x28), rgba(0xB88A12), rgba(0xE9B422)},
      {{1, core::Rarity::Rare, 0, 0, 0, 0}, 144, rgba(0x3F72B8, 0x28), rgba(0x2E5690), rgba(0x3F72B8)},
      {{2, core::Rarity::Epic, 0, 0, 0, 1}, 150, rgba(0x8E5BB8, 0x28), rgba(0x6A4290), rgba(0x8E5BB8)},
      {{3, core::Rarity::Legendary, 0, 0, 0, 1}, 152, rgba(0xE97A16, 0x28), rgba(0xB65A0C), rgba(0xE97A16)},
      {{1, core::Rarity(9), 0, 0, 0, 0}, 144, rgba(0xE97A16, 0x28), rgba(0xB65A0C), rgba(0xE97A16)},
      {{2, core::Rarity::Plain, 0, 0, 0, 0}, 148, rgba(0xE9E2D4, 0x7F), rgba(0xB9B1A0), rgba(0xF4F1EA)},
  };
  for (const Case& c : cases) {
    harness::Panel h;
    h.draw([&](game::App& app) { app.gearIcon(c.gear, 10, 10, 100); });
    auto fill = h.ops(DrawOp::Box);
    auto ring = h.ops(DrawOp::Ring);
    auto icon = h.ops(DrawOp::IconTint);
    ASSERT_EQ(fill.size(), 1u);
    ASSERT_EQ(ring.size(), 1u);
    ASSERT_EQ(icon.size(), 1u);
    EXPECT_EQ(fill[0]->colour, c.fill) << int(c.gear.rarity);
    EXPECT_EQ(ring[0]->colour, c.ring) << int(c.gear.rarity);
    EXPECT_EQ(icon[0]->id, c.cell) << int(c.gear.slot);
    EXPECT_EQ(icon[0]->colour, c.tint);
    // The icon is 88 wide inside 100, which leaves 6 on each side: 10 + 6 = 16.
    EXPECT_FLOAT_EQ(icon[0]->x, 16);
    EXPECT_FLOAT_EQ(icon[0]->w, 88);
  }
}

TEST(Badges, RecipeProductCellShowsThePlanksWood) {
  harness::Panel h;
  auto recipe = [](core::Item out, int inputs, core::Item first) {
    core::Recipe r{};
    r.out = out;
    // Given apart from inputs[0], so a case can hold oaklog in the first place and still count no
    // inputs; the count decides.
    r.nIn = inputs;
    r.inputs[0] = {first, 2};
    return r;
  };
  // A plank takes its cell from the first input, 216 to 219 for the four woods, and falls back to
  // 30 for anything else. The written sums keep base and offset apart: 83 takes 96 while 84 takes
  // 162, so the ring and belt rows sit on both sides of that jump.
  struct Case {
    core::Recipe recipe;
    int cell;
  } cases[] = {
      {recipe(core::Item::plank, 1, core::Item::wood), 216},
      {recipe(core::Item::plank, 1, core::Item::oaklog), 217},
      {recipe(core::Item::plank, 2, core::Item::birchlog), 218},
      {recipe(core::Item::plank, 1, core::Item::palmlog), 219},
      {recipe(core::Item::plank, 1, core::Item::stone), 30},
      {recipe(core::Item::plank, 0, core::Item::oaklog), 30},  // no inputs: the plank itself
      {recipe(core::Item::bread, 1, core::Item::flour), 21},
      {recipe(core::Item::applejuice, 1, core::Item::apple), 65 + 96},
      {recipe(core::Item::ring, 1, core::Item::goldore), 83 + 96},
      {recipe(core::Item::belt, 1, core::Item::leather), 84 + 162},
  };
  for (const Case& c : cases) EXPECT_EQ(h.app().recipeOutCell(c.recipe), c.cell) << int(c.recipe.out);
}

// The discs of a face, as (centre x, centre y, radius) rounded to 1/1000.
std::vector<std::array<long, 3>> faceShapes(int mood) {
  harness::Panel h;
  h.draw([&](game::App& app) { app.moodFace(200, 200, 50, mood); });
  // Rounded to whole thousandths so that two faces can be compared with ==. The third number is
  // the full width of the disc's box.
  std::vector<std::array<long, 3>> shapes;
  for (const DrawOp* op : h.ops(DrawOp::Box))
    shapes.push_back({std::lround((op->x + op->w / 2) * 1000), std::lround((op->y + op->h / 2) * 1000),
                      std::lround(op->w * 1000)});
  return shapes;
}

TEST(Faces, MoodIsClampedAndEachMoodHasItsFeatures) {
  // Four face discs, then: mood 0 two eyes, eight brow dots, eleven mouth dots;
  // moods 1 and 2 eyes and mouth; mood 3 ten arch dots and thirteen bars.
  EXPECT_EQ(faceShapes(0).size(), 4u + 2 + 8 + 11);
  EXPECT_EQ(faceShapes(1).size(), 4u + 2 + 11);
  EXPECT_EQ(faceShapes(3).size(), 4u + 10 + 13);
  // Moods outside 0 to 3 are drawn as the nearest end: -2 as 0 and 7 as 3.
  EXPECT_EQ(faceShapes(-2), faceShapes(0));
  EXPECT_EQ(faceShapes(7), faceShapes(3));
  // The mouth's middle dot: mood 0 frowns below its line, mood 2 smiles below its own.
  auto frown = faceShapes(0), smile = faceShapes(2);
  // Index 19 passes four face discs, two eyes and eight brow dots to reach the sixth of eleven
  // mouth dots. The line is at 200 + 20 = 220 and the dot at 220 - 6.05 = 213.95.
  EXPECT_NEAR(frown[4 + 2 + 8 + 5][1] / 1000.0, 200 + 0.4 * 50 - 0.22 * 50 * 0.55, 0.002);
  // Mood 2 has no brow dots, so the middle dot is at index 11, at 215 + 8.25 = 223.25.
  EXPECT_NEAR(smile[4 + 2 + 5][1] / 1000.0, 200 + 0.3 * 50 + 0.22 * 50 * 0.75, 0.002);
  harness::Panel h;
  h.draw([&](game::App& app) { app.moodFace(200, 200, 50, 1); });
  EXPECT_EQ(h.ops(DrawOp::Box)[2]->colour, rgba(0xF5CB48));
  EXPECT_EQ(h.ops(DrawOp::Box)[1]->colour, rgba(0xB07A1E));
}

TEST(Faces, TurnArrowDirectionZeroTurnsLikePlusOne) {
  auto arrow = [](int direction) {
    harness::Panel h;
    h.draw([&](game::App& app) { app.turnArrow(100, 100, 50, direction, 0xFFFFFF); });
    // The coordinates of the operations in one flat list, so two arrows can be compared with ==.
    // The operations are returned as copies because the panel ends with the call.
    std::vector<float> corners;
    for (const DrawOp& op : h.log.ops) corners.insert(corners.end(), {op.x, op.y, op.w, op.h, op.x3, op.y3});
    return std::make_pair(h.log.ops, corners);
  };
  auto [ops, plus] = arrow(1);
  EXPECT_EQ(arrow(0).second, plus);
  EXPECT_NE(arrow(-1).second, plus);
  // 22 segments of two triangles and two caps, then the head.
  ASSERT_EQ(ops.size(), 22u * 4 + 1);
  const DrawOp& head = ops.back();
  EXPECT_EQ(head.kind, DrawOp::Tri);
  EXPECT_FLOAT_EQ(ops[2].w, 8) << "the caps' diameter is the line width, 0.16 size";
  // The arc begins at angle -pi/2 - 0.35 on a circle of 0.42 size.
  const double start = -M_PI / 2 - 0.35;
  // The third operation is the first segment's starting cap, so its centre is the start of the
  // arc: radius 0.42 x 50 = 21 puts it near (92.8, 80.3).
  EXPECT_NEAR(ops[2].x + ops[2].w / 2, 100 + 21 * std::cos(start), 1e-3);
  EXPECT_NEAR(ops[2].y + ops[2].h / 2, 100 + 21 * std::sin(start), 1e-3);
}

TEST(Faces, ThickLineQuadAndCapsAndAZeroLengthLine) {
  harness::Panel h;
  h.draw([&](game::App& app) {
    app.thickLine(0, 0, 10, 0, 4, rgba(0x123456));
    app.thickLine(50, 50, 50, 50, 6, rgba(0x123456));
  });
  const auto& ops = h.log.ops;
  // Four operations a line, two triangles and then two caps: 0 to 3 belong to the first line and 4
  // to 7 to the second.
  ASSERT_EQ(ops.size(), 8u);
  // A horizontal line: the quad spans y = -2..2.
  EXPECT_FLOAT_EQ(ops[0].y, 2);
  // For a triangle, w and h hold the second corner and x3 and y3 the third, not a size.
  EXPECT_FLOAT_EQ(ops[0].h, 2);
  EXPECT_FLOAT_EQ(ops[0].y3, -2);
  EXPECT_FLOAT_EQ(ops[2].w, 4) << "cap of the line's width";
  // The end cap is 4 wide and centred on x = 10, so its left edge is at 8.
  EXPECT_FLOAT_EQ(ops[3].x, 8);
  // Zero length: the quad has no area, the two caps coincide.
  EXPECT_FLOAT_EQ(ops[4].x, ops[4].w);
  // Dividing by the zero length would give NaN, which equals nothing and so would fail these
  // comparisons.
  EXPECT_FLOAT_EQ(ops[4].y, ops[4].h);
  EXPECT_EQ(ops[6].x, ops[7].x);
  EXPECT_EQ(ops[6].y, ops[7].y);
  EXPECT_FLOAT_EQ(ops[6].w, 6);
}

TEST(Faces, BubbleRadiusFromTheCameraDistance) {
  harness::Panel h(1920, 1080);  // scale 1.5
  game::App& app = h.app();
  // The limits are multiplied by the scale of 1.5, so 10 and 80 become 15 and 120. With zoom 9,
  // 0.1 tiles give 6 and are raised to 15, and 3 tiles give 180 and are cut to 120. In the last
  // row 0.05 x 1080 / 2 = 27; dividing by twice the real zoom of 0.5 would give 54.
  struct Case {
    float zoom, tiles, minimum, maximum, pixels;
  } cases[] = {{9, 0.5f, 10, 80, 30},      // 0.5 x 1080 / 18
               {9, 0.1f, 10, 80, 15},      // below the minimum: 10 s
               {9, 3, 10, 80, 120},        // above the maximum: 80 s
               {0.5f, 0.05f, 10, 80, 27}}; // a distance below 1 counts as 1
  for (const Case& c : cases) {
    // Nothing is drawn here, so one panel serves the whole table and just the zoom changes.
    app.camera.zoom = c.zoom;
    EXPECT_FLOAT_EQ(app.bubbleR(c.tiles, c.minimum, c.maximum), c.pixels) << c.zoom << " " << c.tiles;
  }
}

}  // namespace
