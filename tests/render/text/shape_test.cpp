// Shaping: faces per piece, visual order, clusters, the shaped-string cache,
// raster, metrics and the ink sample; one sample of every script the game
// writes in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/text/bidi.h"
#include "render/text/engine_impl.h"
#include "tests/render/text/fontdir.h"

namespace {

using render::Shaped;

constexpr int kArabic = 2, kHebrew = 4, kDevanagari = 12, kThai = 30, kMyanmar = 34, kKhmer = 36;
constexpr int kJp = 38, kKr = 40, kSc = 42, kTc = 44;

std::vector<int> facesOf(const Shaped& shaped) {
  std::vector<int> faces;
  for (const auto& glyph : shaped.glyphs)
    if (faces.empty() || faces.back() != glyph.face) faces.push_back(glyph.face);
  return faces;
}

std::vector<std::uint32_t> clustersOf(const Shaped& shaped) {
  std::vector<std::uint32_t> clusters;
  for (const auto& glyph : shaped.glyphs) clusters.push_back(glyph.cluster);
  return clusters;
}

struct Sample {
  const char* name;
  const char* text;
  const char* lang;
  std::size_t glyphs;
  std::vector<int> faces;  // the faces of the pieces, left to right
};

// One sample per script, shaped in its own UI language at 19 px regular.
// Glyph counts are HarfBuzz's with the derived Noto faces: fewer glyphs than
// code points where the script joins letters into ligatures or conjuncts.
const std::vector<Sample>& samples() {
  static const std::vector<Sample> table = {
      {"latin ligature", "office", "en", 4, {0}},                       // o, ffi, c, e
      {"arabic", "مرحبا", "ar", 5, {kArabic}},
      {"hebrew digits latin", "שלום 123 abc", "he", 12, {0, kHebrew}},
      {"devanagari", "क्षत्रिय", "hi", 4, {kDevanagari}},                 // 8 code points
      {"thai", "สวัสดี", "th", 6, {kThai}},
      {"khmer", "ខ្មែរ", "km", 4, {kKhmer}},
      {"myanmar", "မြန်မာ", "my", 6, {kMyanmar}},
      {"japanese", "日本語のテキスト", "ja", 8, {kJp}},
      {"korean", "한국어", "ko", 3, {kKr}},
      {"simplified chinese", "简体中文", "zh", 4, {kSc}},
      {"traditional chinese", "正體中文", "zh_TW", 4, {kTc}},
  };
  return table;
}

TEST(Shape, EveryScriptSampleTakesItsFaceAndCount) {
  render::TextEngine engine;
  ASSERT_TRUE(engine.load(fonttest::fontDir(), nullptr));
  for (const Sample& sample : samples()) {
    engine.setLanguage(sample.lang);
    const Shaped* shaped = engine.shape(false, 19, sample.text);
    EXPECT_EQ(shaped->glyphs.size(), sample.glyphs) << sample.name;
    EXPECT_EQ(facesOf(*shaped), sample.faces) << sample.name;
    EXPECT_GT(shaped->advance, 0) << sample.name;
    for (const auto& glyph : shaped->glyphs) EXPECT_NE(glyph.glyph, 0) << sample.name << ": a missing glyph";
  }
}

TEST(Shape, LatinTextIsOneRunOfTheBaseFace) {
  const Shaped* shaped = fonttest::engine().shape(false, 19, "Hello, sea");
  EXPECT_EQ(facesOf(*shaped), std::vector<int>{0});
  EXPECT_EQ(shaped->clusters, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  for (std::size_t i = 1; i < shaped->glyphs.size(); ++i)
    EXPECT_GT(shaped->glyphs[i].x, shaped->glyphs[i - 1].x);
  // The ffi ligature is one glyph: no cluster starts inside it.
  EXPECT_EQ(fonttest::engine().shape(false, 19, "office")->clusters, (std::vector<std::uint32_t>{1, 4, 5}));
}

TEST(Shape, RightToLeftRunsComeInVisualOrder) {
  render::TextEngine engine;
  ASSERT_TRUE(engine.load(fonttest::fontDir(), nullptr));
  // A Hebrew UI: the whole string is one right-to-left run, drawn from its
  // last letter on the left to its first on the right.
  engine.setLanguage("he");
  const Shaped* hebrew = engine.shape(false, 19, "שלום");
  EXPECT_EQ(clustersOf(*hebrew), (std::vector<std::uint32_t>{6, 4, 2, 0}));
  for (std::size_t i = 1; i < hebrew->glyphs.size(); ++i) EXPECT_GT(hebrew->glyphs[i].x, hebrew->glyphs[i - 1].x);
  // Hebrew with digits and Latin: the Latin and the digits keep their own
  // order, the Hebrew word reads right to left at the right end.
  const Shaped* mixed = engine.shape(false, 19, "שלום 123 abc");
  EXPECT_EQ(clustersOf(*mixed), (std::vector<std::uint32_t>{13, 14, 15, 12, 9, 10, 11, 8, 6, 4, 2, 0}));
  // Arabic then a number in brackets, in an English UI: the first strong
  // letter makes the line right to left; the brackets are mirrored, so the
  // glyph drawn leftmost belongs to the closing bracket at the text's end.
  engine.setLanguage("en");
  const Shaped* arabic = engine.shape(false, 19, "عربي (12)");
  std::vector<std::uint32_t> order = clustersOf(*arabic);
  EXPECT_EQ(order, (std::vector<std::uint32_t>{12, 10, 11, 9, 8, 6, 4, 2, 0}));
  EXPECT_EQ(arabic->glyphs.back().face, kArabic);
  EXPECT_EQ(arabic->glyphs[4].face, kArabic);  // the blank joins the Arabic before it
}

TEST(Shape, BidiRunsThroughFriBidi) {
  // "abc אבג 12", left to right: the digits after the Hebrew rise to level
  // 2 and the blank between them joins the Hebrew, so the number comes
  // before the Hebrew word on screen.
  std::vector<std::uint32_t> text = {'a', 'b', 'c', ' ', 0x5D0, 0x5D1, 0x5D2, ' ', '1', '2'};
  std::vector<render::BidiRun> runs = render::bidiRuns(text, false);
  ASSERT_EQ(runs.size(), 3u);
  struct Want { int start, length, level; } want[] = {{0, 4, 0}, {8, 2, 2}, {4, 4, 1}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(runs[i].start, want[i].start) << i;
    EXPECT_EQ(runs[i].length, want[i].length) << i;
    EXPECT_EQ(runs[i].level, want[i].level) << i;
  }
  // Without a strong letter the default decides the direction.
  std::vector<std::uint32_t> digits = {'1', ' ', '2'};
  EXPECT_EQ(render::bidiRuns(digits, false)[0].level, 0);
  EXPECT_EQ(render::bidiRuns(digits, true).size(), 3u);  // "2", blank, "1" at levels 2, 1, 2
  EXPECT_EQ(render::bidiRuns(digits, true)[0].start, 2);
}

TEST(Shape, MixedScriptsSplitIntoPiecesAlongOnePen) {
  const Shaped* shaped = fonttest::engine().shape(false, 19, "Hello ไทย");
  EXPECT_EQ(facesOf(*shaped), (std::vector<int>{0, kThai}));
  EXPECT_GE(shaped->glyphs[6].x, shaped->glyphs[5].x);  // the pen runs on into the Thai piece
  // A combining accent stays with its Latin letter when that face has it.
  const Shaped* accent = fonttest::engine().shape(false, 19, "e\xCC\x81");
  EXPECT_EQ(facesOf(*accent), std::vector<int>{0});
}

TEST(Shape, TraditionalChineseGoesToHarfBuzzAsZhTw) {
  render::TextEngine engine;
  ASSERT_TRUE(engine.load(fonttest::fontDir(), nullptr));
  engine.setLanguage("zh_TW");
  engine.shape(false, 19, "中文");
  EXPECT_STREQ(hb_language_to_string(hb_buffer_get_language(engine.impl->hbBuf)), "zh-tw");
}

TEST(Shape, EmptyTextsAndAnEngineWithoutFontsGiveEmptyResults) {
  render::TextEngine empty;
  const Shaped* none = empty.shape(false, 19, "Hello");
  EXPECT_TRUE(none->glyphs.empty());
  EXPECT_EQ(none->advance, 0);
  EXPECT_EQ(fonttest::engine().shape(true, 19, "")->advance, 0);
}

TEST(Shape, CacheKeysOnWeightSizeAndTextAndEmptiesPastItsLimit) {
  render::TextEngine engine;
  ASSERT_TRUE(engine.load(fonttest::fontDir(), nullptr));
  const Shaped* first = engine.shape(false, 19, "sea");
  EXPECT_EQ(engine.shape(false, 19.01f, "sea"), first);  // under 1/64 px apart: one entry
  EXPECT_NE(engine.shape(true, 19, "sea"), first);
  EXPECT_NE(engine.shape(false, 19.5f, "sea"), first);
  engine.clear();
  for (int i = 0; i < 8000; ++i) engine.shape(false, 12, std::to_string(i));
  EXPECT_EQ(engine.cacheSize(), 8000u);
  engine.shape(false, 12, "one more");
  EXPECT_EQ(engine.cacheSize(), 8001u);
  engine.shape(false, 12, "and another");
  EXPECT_EQ(engine.cacheSize(), 1u);
  EXPECT_GT(engine.shape(false, 12, "and another")->advance, 0);
}

TEST(Raster, GlyphBitmapsAndTheirFailures) {
  render::TextEngine& engine = fonttest::engine();
  const Shaped* shaped = engine.shape(false, 19, "H ");
  render::GlyphBitmap bitmap;
  ASSERT_TRUE(engine.raster(0, shaped->glyphs[0].glyph, 19, 0, &bitmap));
  EXPECT_GT(bitmap.w, 5);
  EXPECT_GE(bitmap.h, 10);  // the cap height of a 13.95 px em
  EXPECT_LT(bitmap.y0, 0);  // above the baseline
  EXPECT_EQ(bitmap.pixels.size(), std::size_t(bitmap.w * bitmap.h));
  int inked = 0;
  for (auto v : bitmap.pixels) inked += v > 128;
  EXPECT_GT(inked, 20);
  // A quarter-pixel shift changes the coverage, not the glyph.
  render::GlyphBitmap shifted;
  ASSERT_TRUE(engine.raster(0, shaped->glyphs[0].glyph, 19, 0.5f, &shifted));
  EXPECT_NE(shifted.pixels, bitmap.pixels);
  // A blank has no outline; a bad face leaves the bitmap alone.
  render::GlyphBitmap blank;
  ASSERT_TRUE(engine.raster(0, shaped->glyphs[1].glyph, 19, 0, &blank));
  EXPECT_EQ(blank.w, 0);
  EXPECT_EQ(blank.h, 0);
  EXPECT_FALSE(engine.raster(-1, 1, 19, 0, &bitmap));
  EXPECT_FALSE(engine.raster(engine.faceCount(), 1, 19, 0, &bitmap));
  EXPECT_GT(bitmap.w, 5);
  // CFF outlines of the CJK faces rasterise too.
  const Shaped* han = engine.shape(false, 19, "中");
  ASSERT_TRUE(engine.raster(han->glyphs[0].face, han->glyphs[0].glyph, 19, 0, &bitmap));
  EXPECT_GT(bitmap.w, 10);
}

// The raster sizes a glyph's bitmap itself, to hold points a glyph places
// outside the box it claims. Every glyph within its box, of a TrueType face
// and of a CFF one, is drawn exactly as stb_truetype draws it; the others
// (Noto Sans's superscript letters, whose scaled components stb_truetype
// scales twice) in a bitmap around stb_truetype's.
TEST(Raster, AGlyphWithinItsBoxIsDrawnAsStbTruetypeDrawsIt) {
  render::TextEngine& engine = fonttest::engine();
  for (const int face : {0, kJp}) {
    render::TextEngine::Impl::Face& f = engine.impl->faces[face];
    const float scale = stbtt_ScaleForMappingEmToPixels(&f.info, engine.impl->baseEm(19));
    int same = 0, wider = 0;
    for (int glyph = 0; glyph < std::min(f.layout.glyphCount, 3000); ++glyph) {
      SCOPED_TRACE(testing::Message() << "face " << face << " glyph " << glyph);
      render::GlyphBitmap bitmap;
      ASSERT_TRUE(engine.raster(face, glyph, 19, 0.25f, &bitmap));
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      stbtt_GetGlyphBitmapBoxSubpixel(&f.info, glyph, scale, scale, 0.25f, 0, &x0, &y0, &x1, &y1);
      const int w = std::max(x1 - x0, 0), h = std::max(y1 - y0, 0);
      int inkX0 = 0, inkY0 = 0, inkX1 = 0, inkY1 = 0, boxX0 = 0, boxY0 = 0, boxX1 = 0, boxY1 = 0;
      if (render::glyphInk(f.checked, glyph, &inkX0, &inkY0, &inkX1, &inkY1) &&
          stbtt_GetGlyphBox(&f.info, glyph, &boxX0, &boxY0, &boxX1, &boxY1) &&
          (inkX0 < boxX0 || inkY0 < boxY0 || inkX1 > boxX1 || inkY1 > boxY1)) {
        EXPECT_LE(bitmap.x0, x0);
        EXPECT_LE(bitmap.y0, y0);
        EXPECT_GE(bitmap.x0 + bitmap.w, x0 + w);
        EXPECT_GE(bitmap.y0 + bitmap.h, y0 + h);
        ++wider;
        continue;
      }
      std::vector<unsigned char> pixels(std::size_t(w) * h);
      if (w > 0 && h > 0) stbtt_MakeGlyphBitmapSubpixel(&f.info, pixels.data(), w, h, w, scale, scale, 0.25f, 0, glyph);
      ASSERT_EQ(bitmap.x0, x0);
      ASSERT_EQ(bitmap.y0, y0);
      ASSERT_EQ(bitmap.w, w);
      ASSERT_EQ(bitmap.h, h);
      ASSERT_EQ(bitmap.pixels, pixels);
      ++same;
    }
    EXPECT_GT(same, 2000) << "face " << face;
    EXPECT_LT(wider, same / 10) << "face " << face;
  }
}

TEST(Metrics, InkSampleRaisesTheLineForTallScripts) {
  render::TextEngine engine;
  ASSERT_TRUE(engine.load(fonttest::fontDir(), nullptr));
  float ascent = 0, line = 0;
  engine.metrics(false, 19, &ascent, &line);
  EXPECT_NEAR(ascent, 19 * 1069.0f / (1069 + 293), 0.05f);  // Noto Sans: ascent 1069, descent 293
  EXPECT_NEAR(line, 19, 0.05f);
  engine.shape(false, 19, "cached");
  engine.setInkSample("Hello");  // Latin ink stays inside the font's own extent
  EXPECT_EQ(engine.cacheSize(), 0u);
  float same = 0, sameLine = 0;
  engine.metrics(false, 19, &same, &sameLine);
  EXPECT_FLOAT_EQ(same, ascent);
  // Myanmar's medials and stacked vowels reach below Noto Sans's descent
  // (0.47 em against 0.29): the line grows by that, plus 4 %.
  engine.setInkSample("မြန်မာ ဤ ဿ ၍");
  float myanmar = 0, myanmarLine = 0;
  engine.metrics(false, 19, &myanmar, &myanmarLine);
  EXPECT_FLOAT_EQ(myanmar, ascent);
  EXPECT_NEAR(myanmarLine, ascent + engine.impl->inkDescent * 1.04f * 19 * 1000 / 1362, 0.01f);
  EXPECT_GT(myanmarLine, line + 2);
}

}  // namespace
