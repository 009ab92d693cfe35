// Damaged and truncated font files: refused with a reason before stb_truetype
// reads them, never a crash; every font the build derives passes.
#include "render/text/fontcheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/files.h"
#include "render/text/engine_impl.h"
#include "tests/render/text/fontdir.h"
#include "tests/render/text/tiny_font.h"

namespace {

std::string readFont(const std::string& name) {
  std::string bytes;
  EXPECT_TRUE(platform::fs::readFile(fonttest::fontDir() + "/" + name, &bytes)) << name;
  return bytes;
}

std::uint32_t be32(const std::string& b, std::size_t at) {
  return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint8_t(b[at + 3]);
}
void put16(std::string& b, std::size_t at, unsigned v) { b[at] = char(v >> 8), b[at + 1] = char(v); }
void put32(std::string& b, std::size_t at, std::uint32_t v) { put16(b, at, v >> 16), put16(b, at + 2, v & 0xFFFF); }

// Offset of a table's directory record, or 0.
std::size_t record(const std::string& b, const char* tag) {
  unsigned tables = (std::uint8_t(b[4]) << 8) | std::uint8_t(b[5]);
  for (unsigned i = 0; i < tables; ++i)
    if (std::memcmp(b.data() + 12 + i * 16, tag, 4) == 0) return 12 + i * 16;
  return 0;
}

// Glyph i + 1 of `font` is case i: the check and the raster agree on whether
// it draws, and one that draws inks some pixels.
template <typename Cases>
void expectGlyphs(const std::string& font, const Cases& cases) {
  std::string error;
  render::FontLayout layout;
  ASSERT_TRUE(render::checkFont(font, &layout, &error)) << error;
  render::TextEngine engine;
  ASSERT_TRUE(engine.addFontData(font, false, "", &error)) << error;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    const int glyph = int(i) + 1;
    render::GlyphMemo memo;  // each glyph judged alone
    EXPECT_EQ(render::checkGlyph(font, layout, glyph, &memo), cases[i].draws);
    render::GlyphBitmap bitmap;
    EXPECT_EQ(engine.raster(0, glyph, 40, 0, &bitmap), cases[i].draws);
    if (cases[i].draws) {
      EXPECT_NE(std::count_if(bitmap.pixels.begin(), bitmap.pixels.end(), [](auto p) { return p > 128; }), 0);
    }
  }
}

bool refused(const std::string& bytes, const std::string& reason) {
  std::string error;
  render::FontLayout layout;
  if (render::checkFont(bytes, &layout, &error)) return false;
  EXPECT_NE(error.find(reason), std::string::npos) << error;
  render::TextEngine engine;  // and the engine refuses it the same way
  std::string again;
  EXPECT_FALSE(engine.addFontData(bytes, false, "", &again));
  return again == error;
}

TEST(FontCheck, EveryDerivedFontPasses) {
  std::vector<std::string> names = {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf"};
  for (const auto& row : render::kFontFiles) names.push_back(row.file);
  for (const std::string& name : names) {
    std::string error;
    render::FontLayout layout;
    EXPECT_TRUE(render::checkFont(readFont(name), &layout, &error)) << name << ": " << error;
    EXPECT_EQ(layout.trueType, name.find(".otf") == std::string::npos) << name;
  }
}

// No glyph of a font the game ships is taken for damaged, compound glyphs
// placed by offsets and matrices among them.
TEST(FontCheck, EveryGlyphOfTheShippedFontsPasses) {
  std::vector<std::string> names = {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf"};
  for (const auto& row : render::kFontFiles) names.push_back(row.file);
  for (const std::string& name : names) {
    const std::string font = readFont(name);
    std::string error;
    render::FontLayout layout;
    ASSERT_TRUE(render::checkFont(font, &layout, &error)) << name << ": " << error;
    render::GlyphMemo memo;
    int refused = 0;
    for (int glyph = 0; glyph < layout.glyphCount; ++glyph) refused += !render::checkGlyph(font, layout, glyph, &memo);
    EXPECT_EQ(refused, 0) << name;
  }
}

TEST(FontCheck, TruncatedFilesAreRefusedAtEveryLength) {
  const std::string whole = readFont("NotoSans-Regular.ttf");
  for (std::size_t length : {std::size_t(0), std::size_t(11), std::size_t(100), whole.size() / 2, whole.size() - 1})
    EXPECT_TRUE(refused(whole.substr(0, length), length < 12 ? "too short" : "past the end")) << length;
  const std::string cjk = readFont("VarnolleOstrelKR-Regular.otf");
  EXPECT_TRUE(refused(cjk.substr(0, cjk.size() - 4096), "past the end"));
}

TEST(FontCheck, DamagedStructuresAreRefused) {
  const std::string font = readFont("NotoSans-Regular.ttf");
  std::string many = font;
  put16(many, 4, 0xFFFF);  // more table records than the file holds
  EXPECT_TRUE(refused(many, "directory past the end"));
  std::string collection = font;
  std::memcpy(collection.data(), "ttcf", 4);
  EXPECT_TRUE(refused(collection, "collections are not supported"));
  std::string junk = font;
  std::memcpy(junk.data(), "JUNK", 4);
  EXPECT_TRUE(refused(junk, "not an OpenType font"));

  std::string loca = font;  // an outline offset far past the glyf table
  std::size_t at = be32(loca, record(loca, "loca") + 8);
  const bool longOffsets = loca[be32(loca, record(loca, "head") + 8) + 51] == 1;
  if (longOffsets) put32(loca, at + 5 * 4, 0x7FFFFFF0);
  else put16(loca, at + 5 * 2, 0xFFFF);
  EXPECT_TRUE(refused(loca, "past the glyf table"));

  std::string flat = font;  // ascent and descent equal: the pixel scale would be infinite
  const std::size_t hhea = be32(flat, record(flat, "hhea") + 8);
  put16(flat, hhea + 4, 100);
  put16(flat, hhea + 6, 100);
  EXPECT_TRUE(refused(flat, "no line height"));

  std::string cmap = font;  // cmap records past the table's own end
  put16(cmap, be32(cmap, record(cmap, "cmap") + 8) + 2, 0x7FFF);
  EXPECT_TRUE(refused(cmap, "cmap records"));

  std::string cff = readFont("VarnolleOstrelJP-Regular.otf");
  std::size_t table = be32(cff, record(cff, "CFF ") + 8);
  cff[table + 2] = char(0xF0);  // header size pointing into the middle of nowhere
  EXPECT_TRUE(refused(cff, "CFF"));
}

TEST(FontCheck, ADamagedOutlineRastersNothingInsteadOfReadingPastIt) {
  std::string font = readFont("NotoSans-Regular.ttf");
  render::TextEngine engine;
  std::string error;
  ASSERT_TRUE(engine.addFontData(font, false, "", &error)) << error;
  const render::Shaped* shaped = engine.shape(false, 40, "H");
  const int glyph = shaped->glyphs[0].glyph;
  // The glyph's contour end points claim far more points than its bytes hold.
  const render::FontLayout& face = engine.impl->faces[0].layout;
  std::uint32_t start = face.locaFormat ? be32(font, face.locaOffset + glyph * 4)
                                        : 2u * ((std::uint8_t(font[face.locaOffset + glyph * 2]) << 8) |
                                                std::uint8_t(font[face.locaOffset + glyph * 2 + 1]));
  std::string damaged = font;
  put16(damaged, face.glyfOffset + start + 10, 0x7FF0);
  render::TextEngine broken;
  ASSERT_TRUE(broken.addFontData(damaged, false, "", &error)) << error;  // the directory is sound
  render::GlyphBitmap bitmap;
  EXPECT_TRUE(engine.raster(0, glyph, 40, 0, &bitmap));
  EXPECT_FALSE(broken.raster(0, glyph, 40, 0, &bitmap));
  EXPECT_FALSE(broken.raster(0, 1 << 20, 40, 0, &bitmap));  // a glyph id past the font
  // A box tens of ems wide would stall the frame rasterising it: refused.
  std::string huge = font;
  put16(huge, face.glyfOffset + start + 6, 0x7FFF);  // xMax
  render::TextEngine wide;
  ASSERT_TRUE(wide.addFontData(huge, false, "", &error)) << error;
  EXPECT_FALSE(wide.raster(0, glyph, 40, 0, &bitmap));
  EXPECT_TRUE(wide.raster(0, shaped->glyphs[0].glyph + 1, 40, 0, &bitmap));  // its neighbour draws
}

TEST(FontCheck, AComponentPlacedByMatchingPointsIsRefused) {
  std::string font = readFont("NotoSans-Regular.ttf");
  render::TextEngine engine;
  std::string error;
  ASSERT_TRUE(engine.addFontData(font, false, "", &error)) << error;
  const render::FontLayout& face = engine.impl->faces[0].layout;
  ASSERT_TRUE(face.trueType);
  auto glyphStart = [&](int g) {
    return face.glyfOffset + (face.locaFormat ? be32(font, face.locaOffset + g * 4)
                                              : 2u * ((std::uint8_t(font[face.locaOffset + g * 2]) << 8) |
                                                      std::uint8_t(font[face.locaOffset + g * 2 + 1])));
  };
  int compound = -1;
  for (int g = 0; g < face.glyphCount && compound < 0; ++g) {
    std::uint32_t at = glyphStart(g);
    if (glyphStart(g + 1) > at && std::int16_t((std::uint8_t(font[at]) << 8) | std::uint8_t(font[at + 1])) < 0)
      compound = g;
  }
  ASSERT_GE(compound, 0) << "the font has accented letters made of components";
  render::GlyphBitmap bitmap;
  EXPECT_TRUE(engine.raster(0, compound, 40, 0, &bitmap));
  // Its first component's "arguments are x and y offsets" flag cleared.
  std::string damaged = font;
  const std::uint32_t flagsAt = glyphStart(compound) + 10;
  put16(damaged, flagsAt, ((std::uint8_t(font[flagsAt]) << 8) | std::uint8_t(font[flagsAt + 1])) & ~2u);
  render::TextEngine broken;
  ASSERT_TRUE(broken.addFontData(damaged, false, "", &error)) << error;
  EXPECT_FALSE(broken.raster(0, compound, 40, 0, &bitmap));
  EXPECT_TRUE(broken.raster(0, compound - 1, 40, 0, &bitmap) || compound == 0) << "its neighbour is untouched";
}

// Compound glyphs whose components' offsets and matrices carry a point out of
// 16 bits (stb_truetype turns each placed point into a short: undefined past
// the range, as a fuzzer found) are refused; healthy ones, nested, mirrored or
// reaching the very edge of the range, draw.
TEST(FontCheck, ACompoundGlyphPlacingAPointPast16BitsIsRefused) {
  using tinyfont::kOne;
  using tinyfont::Part;
  const int big = 0x7FFF;  // just under 2.0 in F2Dot14
  const struct {
    const char* what;
    std::string glyph;
    bool draws;
  } cases[] = {
      // Glyph 1 is a simple box (100..500, 0..700); glyph 2 and 3 build on it.
      {"a simple glyph", tinyfont::polygon({{100, 0}, {500, 0}, {500, 700}, {100, 700}}), true},
      {"a component moved", tinyfont::compound({{0, 1, 50, 20, {}}}, 150, 20, 550, 720), true},
      {"a compound of a compound", tinyfont::compound({{0, 2, 20000, 0, {}}}, 20150, 20, 20550, 720), true},
      {"a mirrored component", tinyfont::compound({{tinyfont::kTwoByTwo, 1, 1000, 0, {-kOne, 0, 0, kOne}}},
                                                  500, 0, 900, 700), true},
      {"a point on the very edge", tinyfont::compound({{0, 1, 32267, -32768, {}}}, 32367, -32768, 32767, -32068),
       true},
      {"an offset past the range", tinyfont::compound({{0, 1, 32700, 0, {}}}, 150, 0, 550, 700), false},
      {"an offset that fits, scaled past", tinyfont::compound({{tinyfont::kScale, 1, 16000, 0, {big}}}, 0, 0, 500, 700),
       false},
      {"mirrored below the range", tinyfont::compound({{tinyfont::kTwoByTwo, 1, -32700, 0, {-kOne, 0, 0, kOne}}},
                                                       -500, 0, -100, 700), false},
      {"x sheared into y past the range",
       tinyfont::compound({{tinyfont::kTwoByTwo, 1, 0, 31500, {kOne, big, 0, kOne}}}, 0, 0, 500, 700), false},
      {"nested, each level fitting alone", tinyfont::compound({{0, 3, 13000, 0, {}}}, 150, 20, 550, 720), false},
      {"the second component past", tinyfont::compound({{0, 1, 0, 0, {}}, {0, 1, 32700, 0, {}}}, 0, 0, 500, 700),
       false},
  };
  std::vector<std::string> glyphs = {""};  // glyph 0 has no outline
  for (const auto& c : cases) glyphs.push_back(c.glyph);
  const std::string font = tinyfont::font(glyphs);
  expectGlyphs(font, cases);
}

// stb_truetype sizes a glyph's bitmap from the box the glyph claims and clips
// each edge outside it, pixel by pixel on every row (thousands of edges make
// seconds a glyph). A simple glyph's points may pass that box by a unit, as
// fonts' tools round it, and no further; a compound's points, which
// stb_truetype places outside its box in real fonts, draw in the box they make.
TEST(FontCheck, AGlyphWhosePointsPassItsBoxIsRefused) {
  using tinyfont::claiming;
  using tinyfont::polygon;
  const auto square = [](int x0, int y0, int x1, int y1) { return polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}); };
  const struct {
    const char* what;
    std::string glyph;
    bool draws;
  } cases[] = {
      {"a square within the box it claims", square(100, 0, 500, 400), true},
      {"a side a unit left of its box", claiming(square(99, 0, 500, 400), 100, 0, 500, 400), true},
      {"a side a unit above its box", claiming(square(100, 0, 500, 401), 100, 0, 500, 400), true},
      {"a box claimed larger than the square", claiming(square(100, 0, 500, 400), -900, -900, 900, 900), true},
      {"a side two units left of its box", claiming(square(98, 0, 500, 400), 100, 0, 500, 400), false},
      {"a side two units right of its box", claiming(square(100, 0, 502, 400), 100, 0, 500, 400), false},
      {"a side two units below its box", claiming(square(100, -2, 500, 400), 100, 0, 500, 400), false},
      {"a side two units above its box", claiming(square(100, 0, 500, 402), 100, 0, 500, 400), false},
      {"a square far right of a small box", claiming(square(100, 0, 500, 400), -10, 0, 0, 10), false},
      {"a compound placing a square far out of its box", tinyfont::compound({{0, 1, 3000, 0, {}}}, 100, 0, 500, 400),
       true},
      {"a compound of a glyph two units out of its box", tinyfont::compound({{0, 5, 0, 0, {}}}, 98, 0, 500, 400),
       false},
  };
  std::vector<std::string> glyphs = {""};  // glyph 0 has no outline
  for (const auto& c : cases) glyphs.push_back(c.glyph);
  expectGlyphs(tinyfont::font(glyphs), cases);
}

// A char string's operands, each a number, then its operator.
std::string step(std::initializer_list<int> operands, const std::string& op) {
  std::string code;
  for (const int v : operands) code += tinyfont::number(v);
  return code + op;
}
// A 16.16 fixed operand.
std::string fixed(double v) {
  const auto bits = std::uint32_t(std::int32_t(v * 65536));
  return {char(0xFF), char(bits >> 24), char(bits >> 16), char(bits >> 8), char(bits)};
}

// Char strings whose pen carries a point, control points included, out of 16
// bits (stb_truetype keeps each point in a short and its box in ints, which
// the box's scaling then overflows, as a fuzzer found) are refused, whichever
// operator moves it; outlines reaching the very edge of the range draw.
TEST(FontCheck, ACharStringReachingPast16BitsIsRefused) {
  const std::string rmoveto = "\x15", hmoveto = "\x16", vmoveto = "\x04", rlineto = "\x05", hlineto = "\x06",
                    vlineto = "\x07", rrcurveto = "\x08", vhcurveto = "\x1E", hvcurveto = "\x1F",
                    vvcurveto = "\x1A", hhcurveto = "\x1B", rcurveline = "\x18", rlinecurve = "\x19",
                    hflex = "\x0C\x22", flex = "\x0C\x23", hflex1 = "\x0C\x24", flex1 = "\x0C\x25",
                    endchar = "\x0E";
  // Two sides of a triangle of 4000 units from wherever the pen stands.
  const std::string sides = step({4000, 0}, rlineto) + step({0, 4000}, rlineto);
  const struct {
    const char* what;
    std::string glyph;
    bool draws;
  } cases[] = {
      {"a triangle", tinyfont::triangle(), true},
      {"a triangle touching the top corner", step({28767, 28767}, rmoveto) + sides + endchar, true},
      {"a triangle touching the bottom corner", step({-32768, -32768}, rmoveto) + sides + endchar, true},
      {"a line a fraction short of the range's end",
       step({28767, 0}, rmoveto) + fixed(4000.5) + tinyfont::number(0) + rlineto + step({0, 4000}, rlineto) + endchar,
       true},
      {"lines turning before the edge", step({28000, 28000}, rmoveto) + step({4000, 4000, -4000}, hlineto) + endchar,
       true},
      {"a curve coming back within", step({28000, 28000}, rmoveto) +
                                         step({4000, 0, 0, 4000, -4000, 0}, rrcurveto) + endchar, true},
      {"a flex whose last point comes back down", step({28000, 32000}, rmoveto) +
                                                     step({1000, 200, 1000, 200, 0, 0, 1000, 200, 1000}, hflex1) +
                                                     step({0, -4000}, rlineto) + endchar, true},

      {"a line one unit past the top", step({28767, 0}, rmoveto) + step({4001, 0}, rlineto) + endchar, false},
      {"the same by a fixed operand",
       step({28767, 0}, rmoveto) + fixed(4001) + tinyfont::number(0) + rlineto + endchar, false},
      {"a move one unit below the bottom", step({-32768, 0}, rmoveto) + step({-1}, hmoveto) + sides + endchar, false},
      {"a move one unit above the top", step({0, 32767}, rmoveto) + step({1}, vmoveto) + sides + endchar, false},
      {"lines each fitting, together past", step({0, 20000, 0, 20000}, rlineto) + endchar, false},
      {"a vertical line past", step({0, 32000}, rmoveto) + step({1000}, vlineto) + endchar, false},
      {"a horizontal line turning up past", step({0, 32000}, rmoveto) + step({100, 1000}, hlineto) + endchar, false},
      {"a control point past, the curve coming back",
       step({32000, 0}, rmoveto) + step({1000, 0, 0, 500, -1000, 0}, rrcurveto) + endchar, false},
      {"a curve starting upwards past",
       step({0, 32000}, rmoveto) + step({1000, 500, -500, -500}, vhcurveto) + endchar, false},
      {"a curve starting sideways past",
       step({32000, 0}, rmoveto) + step({1000, 500, -500, -500}, hvcurveto) + endchar, false},
      {"the second of two curves turning upwards past",
       step({0, 32000}, rmoveto) + step({100, 0, 0, 0, 1000, 0, 0, 0}, hvcurveto) + endchar, false},
      {"a curve's fifth operand ending it past",
       step({0, 32000}, rmoveto) + step({0, 0, 0, 0, 1000}, vhcurveto) + endchar, false},
      {"a horizontal curve past", step({32000, 0}, rmoveto) + step({1000, 0, 0, -1000}, hhcurveto) + endchar, false},
      {"a horizontal curve's first rise past",
       step({0, 32000}, rmoveto) + step({1000, 0, 0, 0, 0}, hhcurveto) + endchar, false},
      {"a vertical curve past", step({0, 32000}, rmoveto) + step({1000, 0, 0, -1000}, vvcurveto) + endchar, false},
      {"a curve and a line past",
       step({32000, 0}, rmoveto) + step({100, 0, 100, 0, 100, 0, 1000, 0}, rcurveline) + endchar, false},
      {"a line and a curve past",
       step({32000, 0}, rmoveto) + step({100, 0, 100, 0, 100, 0, 1000, 0}, rlinecurve) + endchar, false},
      {"a flex past",
       step({32000, 0}, rmoveto) + step({100, 0, 100, 0, 100, 0, 100, 0, 100, 0, 1000, 0, 50}, flex) + endchar,
       false},
      {"a horizontal flex rising past", step({0, 32000}, rmoveto) + step({0, 0, 1000, 0, 0, 0, 0}, hflex) + endchar,
       false},
      {"a flex whose last point runs on along its longer side",
       step({32000, 0}, rmoveto) + step({100, 0, 100, 0, 100, 0, 100, 0, 100, 0, 1000}, flex1) + endchar, false},
      {"a subroutine's line run twice", tinyfont::callGlobal(0) + tinyfont::callGlobal(0) + endchar, false},
  };
  std::vector<std::string> glyphs = {""};  // glyph 0 draws nothing
  for (const auto& c : cases) glyphs.push_back(c.glyph);
  const std::string font = tinyfont::cffFont(glyphs, {step({0, 20000}, rlineto) + tinyfont::kReturn});
  expectGlyphs(font, cases);
}

TEST(FontCheck, ADamagedBaseFontFailsLoadingWithTheReason) {
  std::string dir = std::string(std::getenv("TMPDIR")) + "/damaged-fonts";
  std::filesystem::create_directories(dir);
  const std::string font = readFont("NotoSans-Regular.ttf");
  ASSERT_TRUE(platform::fs::writeFile(dir + "/NotoSans-Regular.ttf", font.substr(0, font.size() / 3)));
  render::TextEngine engine;
  std::string msg;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(engine.load(dir, &msg));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(msg.rfind("font damaged: " + dir + "/NotoSans-Regular.ttf: font table '", 0), 0u) << msg;
}

}  // namespace
