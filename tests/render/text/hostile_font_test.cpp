// Fonts made to cost a reader endless work: compounds that nest or repeat
// their components, char strings that call subroutines within subroutines, a
// glyph count past the char strings. Each is refused or drawn within a second,
// the glyphs around it still draw, and a verdict once reached is remembered.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "render/text/engine_impl.h"
#include "render/text/fontcheck.h"
#include "tests/render/text/tiny_font.h"

namespace hostile {

using tinyfont::Part;

// A square of 400 units, drawn wherever a compound places it.
inline std::string square() { return tinyfont::polygon({{100, 0}, {500, 0}, {500, 400}, {100, 400}}); }

// Glyph 1 holds `width` components of glyph 2, which holds `width` of glyph 3,
// and so on for `levels` compounds; the last glyph is a square. Glyph 0 is empty.
inline std::vector<std::string> nested(int levels, int width) {
  std::vector<std::string> glyphs = {""};
  for (int level = 0; level < levels; ++level)
    glyphs.push_back(tinyfont::compound(std::vector<Part>(std::size_t(width), Part{0, level + 2, 0, 0, {}}), 100,
                                        0, 500, 400));
  glyphs.push_back(square());
  return glyphs;
}

// Glyph 1 holds `count` components of glyph 2, a square.
inline std::vector<std::string> wide(int count) {
  return {"", tinyfont::compound(std::vector<Part>(std::size_t(count), Part{0, 2, 0, 0, {}}), 100, 0, 500, 400),
          square()};
}

// A char string calling global subroutine 0 `width` times; subroutine k calls
// k + 1 as often, `levels` deep, and the last only returns.
inline std::pair<std::string, std::vector<std::string>> calls(int levels, int width) {
  std::vector<std::string> subrs;
  for (int k = 0; k < levels; ++k) {
    std::string subr;
    for (int i = 0; i < width; ++i) subr += tinyfont::callGlobal(k + 1);
    subrs.push_back(subr + tinyfont::kReturn);
  }
  subrs.push_back(std::string(1, tinyfont::kReturn));
  std::string glyph;
  for (int i = 0; i < width; ++i) glyph += tinyfont::callGlobal(0);
  return {glyph + tinyfont::triangle(), subrs};
}

}  // namespace hostile

namespace {

struct Case {
  const char* what;
  std::string font;
  std::vector<std::pair<int, bool>> glyphs;  // a glyph and whether it draws
};

std::vector<Case> cases() {
  using namespace hostile;
  const auto deep = calls(4, 1000), shallow = calls(2, 5);
  // Char string 0 ends at once; its last four bytes, read as the fifth
  // glyph's offset in a four-byte INDEX of three, are the largest int.
  const std::string endsEarly = {tinyfont::kEndchar, 0, 0, 0, 0x7F, char(0xFF), char(0xFF), char(0xFF)};
  return {
      {"8 levels of 8 components each", tinyfont::font(nested(8, 8)), {{1, false}, {9, true}}},
      {"the same font with every code point on its deepest glyph",
       tinyfont::font(nested(8, 8), {.mappedGlyph = 1}), {{1, false}, {8, true}, {9, true}}},
      {"a compound of 30,000 components", tinyfont::font(wide(30000)), {{1, false}, {2, true}}},
      {"a compound of 10,000 components", tinyfont::font(wide(10000)), {{1, false}, {2, true}}},
      {"a compound of as many components as allowed", tinyfont::font(wide(int(render::kMaxGlyphParts))),
       {{1, true}, {2, true}}},
      {"a compound of one more", tinyfont::font(wide(int(render::kMaxGlyphParts) + 1)), {{1, false}, {2, true}}},
      // The deepest a glyph may nest is 8 levels: the top of 9 is refused, the
      // compound one level down, read on the way, still draws.
      {"9 levels of one component", tinyfont::font(nested(9, 1)), {{1, false}, {2, true}, {10, true}}},
      {"9 levels of one component, the lower drawn first", tinyfont::font(nested(9, 1)),
       {{2, true}, {1, false}, {10, true}}},
      {"8 levels of one component", tinyfont::font(nested(8, 1)), {{1, true}, {9, true}}},
      {"a char string of 1,000 calls 4 subroutines deep",
       tinyfont::cffFont({"", deep.first, tinyfont::triangle()}, deep.second), {{1, false}, {2, true}}},
      {"a char string of a few calls", tinyfont::cffFont({"", shallow.first}, shallow.second), {{1, true}}},
      {"a subroutine calling itself",
       tinyfont::cffFont({tinyfont::callGlobal(0) + tinyfont::triangle()}, {tinyfont::callGlobal(0)}), {{0, true}}},
      {"maxp's 256 glyphs over char strings of 3",
       tinyfont::cffFont({endsEarly, tinyfont::triangle(), tinyfont::triangle()}, {}, {.maxpGlyphs = 256}),
       {{1, true}, {2, true}, {3, false}, {5, false}, {255, false}}},
  };
}

int inked(const render::GlyphBitmap& bitmap) {
  return int(std::count_if(bitmap.pixels.begin(), bitmap.pixels.end(), [](auto p) { return p > 128; }));
}

TEST(HostileFont, EachIsRefusedOrDrawnWithinASecond) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    const auto began = std::chrono::steady_clock::now();
    render::TextEngine engine;
    std::string error;
    ASSERT_TRUE(engine.addFontData(c.font, false, "", &error)) << error;
    // Drawn twice, as frames do: the second meets the verdict of the first.
    for (int pass = 0; pass < 2; ++pass)
      for (const auto& [glyph, draws] : c.glyphs) {
        render::GlyphBitmap bitmap;
        EXPECT_EQ(engine.raster(0, glyph, 40, 0, &bitmap), draws) << "glyph " << glyph;
        if (draws && glyph != 0) {
          EXPECT_GT(inked(bitmap), 0) << "glyph " << glyph;
        }
      }
    // The ink sample and the shaper meet whatever the cmap maps.
    engine.setInkSample("Hello, sea");
    const render::Shaped* shaped = engine.shape(false, 24, "Hello, sea");
    for (const render::ShapedGlyph& glyph : std::vector<render::ShapedGlyph>(shaped->glyphs)) {
      render::GlyphBitmap bitmap;
      engine.raster(glyph.face, glyph.glyph, 24, 0, &bitmap);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_LT(seconds, 1.0);
  }
}

// The check reads each glyph once: a verdict stays in the face's memo, and a
// compound's components are read once however many compounds share them.
TEST(HostileFont, AVerdictIsReachedOnceAndRemembered) {
  const std::string font = tinyfont::font(hostile::nested(3, 4));
  render::FontLayout layout;
  std::string error;
  ASSERT_TRUE(render::checkFont(font, &layout, &error)) << error;
  render::GlyphMemo memo;
  render::prepareGlyphMemo(layout, &memo);
  ASSERT_EQ(memo.verdict.size(), 5u);
  EXPECT_TRUE(render::checkGlyph(font, layout, 1, &memo));
  // Glyph 1 holds 4 of glyph 2, each 4 of glyph 3, each 4 squares: 84 parts, 256 points.
  EXPECT_EQ(memo.outlines[1].parts, 4u + 4u * (4u + 4u * 4u));
  EXPECT_EQ(memo.outlines[1].points, 4u * 4u * 4u * 4u);
  EXPECT_EQ(memo.outlines[1].height, 3);
  EXPECT_EQ(memo.verdict[1], 1);
  EXPECT_EQ(memo.verdict[2], 0) << "a component's own verdict waits until it is drawn";
  // Asked again, the memo answers without reading the bytes (here all zero).
  EXPECT_TRUE(render::checkGlyph(std::string(font.size(), '\0'), layout, 1, &memo));
}

}  // namespace
