// Fonts made to cost a reader endless work or to carry a reader past its
// numbers: compounds that nest or repeat their components, char strings that
// call subroutines within subroutines, a glyph count past the char strings, an
// outline reaching far past 16 bits, edges far outside the box their glyph
// claims. Each is refused or drawn within a second, the glyphs around it
// still draw, and a verdict once reached is remembered.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "render/text/engine_impl.h"
#include "render/text/fontcheck.h"
#include "tests/render/text/hostile_font.h"
#include "tests/render/text/tiny_font.h"

namespace {

struct Case {
  const char* what;
  std::string font;
  std::vector<std::pair<int, bool>> glyphs;  // a glyph and whether it draws
};

std::vector<Case> cases() {
  using namespace hostile;
  const int parts = int(render::kMaxGlyphParts);
  return {
      {"8 levels of 8 components each", nestedFont(8, 8), {{1, false}, {9, true}}},
      {"the same font with every code point on its outermost compound", nestedFont(8, 8, true),
       {{1, false}, {8, true}, {9, true}}},
      {"a compound of 30,000 components", wideFont(30000), {{1, false}, {2, true}}},
      {"a compound of 10,000 components", wideFont(10000), {{1, false}, {2, true}}},
      {"a compound of as many components as allowed", wideFont(parts), {{1, true}, {2, true}}},
      {"a compound of one more", wideFont(parts + 1), {{1, false}, {2, true}}},
      // The deepest a glyph may nest is 8 levels: the top of 9 is refused, the
      // compound one level down still draws, whichever is drawn first.
      {"9 levels of one component", nestedFont(9, 1), {{1, false}, {2, true}, {10, true}}},
      {"9 levels of one component, the lower drawn first", nestedFont(9, 1), {{2, true}, {1, false}, {10, true}}},
      {"8 levels of one component", nestedFont(8, 1), {{1, true}, {9, true}}},
      {"a char string of 1,000 calls 4 subroutines deep", callsFont(4, 1000), {{1, false}, {2, true}}},
      {"a char string of a few calls", callsFont(2, 5), {{1, true}, {2, true}}},
      // stb_truetype stops at 10 nested calls itself: nothing to draw, soon.
      {"a subroutine calling itself",
       tinyfont::cffFont({tinyfont::callGlobal(0) + tinyfont::triangle()}, {tinyfont::callGlobal(0)}), {{0, true}}},
      {"maxp's 256 glyphs over char strings of 3", pastCharStringsFont(),
       {{1, true}, {2, true}, {3, false}, {5, false}, {255, false}}},
      // stb_truetype would floor its box, billions of pixels, into an int.
      {"a char string climbing 1.6e8 units on a face one unit high", farReachFont(), {{1, false}, {2, true}}},
      // stb_truetype sizes the bitmap from the box a glyph claims and clips
      // each edge outside it pixel by pixel, row by row: seconds a glyph.
      {"4,096 edges left of the 8000-unit box their glyph claims", leftEdgesFont(false), {{1, false}, {2, true}}},
      {"the same on a face one unit high, where a unit is 40 pixels", leftEdgesFont(true), {{1, false}, {2, true}}},
      // A simple glyph within a unit of its box (as real glyphs reach) draws,
      // and so does a compound whose points lie anywhere (stb_truetype places
      // real fonts' scaled components outside their box), each in a bitmap
      // that holds every edge.
      {"a side running 4,093 times a unit out of the box", aUnitOutFont(false), {{1, true}}},
      {"the same on a face one unit high", aUnitOutFont(true), {{1, true}}},
      {"a compound placing 16 glyphs of 256 edges left of its box", leftEdgesCompoundFont(false),
       {{1, true}, {2, true}}},
      {"the same on a face one unit high", leftEdgesCompoundFont(true), {{1, true}, {2, true}}},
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
        // Refused by the check itself, not by luck at the raster's size limit.
        render::TextEngine::Impl::Face& face = engine.impl->faces[0];
        EXPECT_EQ(render::checkGlyph(face.file(), face.layout, glyph, &face.checked), draws) << "glyph " << glyph;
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
  const std::string font = hostile::nestedFont(3, 4);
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

// A base face one unit high makes the common em 16,384 times the pixel size
// (its units per em); a face of 16 units per em drawn at that em scales each of
// its units to 1,024 times the pixel size. A glyph of that face near the end of
// its 16 bits, at 100 px, lies billions of pixels from the pen: refused before
// stb_truetype floors its box into ints, while the base face's glyph draws.
TEST(HostileFont, AGlyphScaledPastAnIntIsRefused) {
  const std::string unitSquare = tinyfont::polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  const std::string farSquare = tinyfont::polygon({{32000, 32000}, {32767, 32000}, {32767, 32767}, {32000, 32767}});
  render::TextEngine engine;
  std::string error;
  ASSERT_TRUE(engine.addFontData(tinyfont::font({"", unitSquare}, {.ascent = 1, .descent = 0, .unitsPerEm = 16384}),
                                 false, "", &error))
      << error;
  ASSERT_TRUE(engine.addFontData(tinyfont::font({"", farSquare}, {.unitsPerEm = 16}), false, "", &error)) << error;
  render::GlyphBitmap bitmap;
  EXPECT_FALSE(engine.raster(1, 1, 100, 0.25f, &bitmap));
  ASSERT_TRUE(engine.raster(0, 1, 100, 0.25f, &bitmap));
  EXPECT_GT(inked(bitmap), 0);
}

// A glyph whose corner lies a unit left of the box it claims, on a face where
// a unit is 40 pixels across: its bitmap starts that unit further left, and
// the sliver outside the box is inked, not cut off.
TEST(HostileFont, AGlyphWithinAUnitOfItsBoxIsDrawnWhole) {
  const std::string glyph = tinyfont::claiming(tinyfont::polygon({{48, 0}, {48, 48}, {0, 48}, {-1, 0}}), 0, 0, 48, 48);
  render::TextEngine engine;
  std::string error;
  ASSERT_TRUE(engine.addFontData(tinyfont::font({"", glyph}, {.ascent = 1, .descent = 0}), false, "", &error))
      << error;
  render::GlyphBitmap bitmap;
  ASSERT_TRUE(engine.raster(0, 1, 40, 0, &bitmap));
  EXPECT_EQ(bitmap.x0, -40);
  EXPECT_EQ(bitmap.w, 49 * 40);
  ASSERT_EQ(bitmap.h, 48 * 40);
  // The sliver is 40 pixels wide at the baseline, so the bottom row's leftmost
  // pixels hold ink.
  EXPECT_GT(bitmap.pixels[std::size_t(bitmap.h - 1) * bitmap.w + 10], 128);
}

}  // namespace

// The fonts above, small, as seeds of the font fuzz target (make fuzz-corpus).
TEST(HostileFont, WritesFuzzSeedsWhenAsked) {
  const char* directory = std::getenv("OSTREL_FUZZ_CORPUS");
  if (directory == nullptr || *directory == '\0') GTEST_SKIP() << "OSTREL_FUZZ_CORPUS is not set";
  const std::filesystem::path fonts = std::filesystem::path(directory) / "font";
  std::filesystem::create_directories(fonts);
  for (const auto& [name, bytes] : hostile::fuzzSeeds()) {
    render::TextEngine engine;  // every seed loads: the fuzzer starts past the file check
    std::string error;
    EXPECT_TRUE(engine.addFontData(bytes, false, "", &error)) << name << ": " << error;
    EXPECT_TRUE(platform::fs::writeFile((fonts / name).string(), bytes)) << name;
  }
}
