// Hostile fonts made byte by byte: compounds that nest or repeat their
// components, char strings that call subroutines within subroutines or reach
// far past 16 bits, outlines outside the box their glyph claims. Shared by the
// font check's tests, the program's and the fuzz target's seeds.
#pragma once

#include <string>
#include <utility>
#include <vector>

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

// Whole fonts of the outlines above. The nested one maps every code point
// from U+0020 on to glyph 1, its outermost compound, when asked, so that any
// text draws it (8 levels of 8 make about a thousand bytes).
inline std::string nestedFont(int levels, int width, bool mapped = false) {
  return tinyfont::font(nested(levels, width), {.mappedGlyph = mapped ? 1 : 0});
}
inline std::string wideFont(int count) { return tinyfont::font(wide(count)); }
// Glyph 1 runs the calls, glyph 2 is a triangle.
inline std::string callsFont(int levels, int width) {
  const auto [glyph, subrs] = calls(levels, width);
  return tinyfont::cffFont({"", glyph, tinyfont::triangle()}, subrs);
}
// maxp claims 256 glyphs over char strings of 3 (glyphs 1 and 2 triangles).
// Char string 0 ends at once; its last four bytes, read as glyph 5's offset in
// the four-byte INDEX, are the largest int.
inline std::string pastCharStringsFont() {
  const std::string endsEarly = {tinyfont::kEndchar, 0, 0, 0, 0x7F, char(0xFF), char(0xFF), char(0xFF)};
  return tinyfont::cffFont({endsEarly, tinyfont::triangle(), tinyfont::triangle()}, {}, {.maxpGlyphs = 256});
}

// A face one unit high, so its em is a thousand times its pixel size, whose
// glyph 1 climbs 200 line steps of 24 lines of 32,767 units: 1.6e8 units,
// within the char string's limit on steps, billions of pixels at any size.
// Glyph 2 is a triangle of one unit, a pixel size across.
inline std::string farReachFont() {
  std::string lines;
  for (int i = 0; i < 24; ++i) lines += tinyfont::number(0) + tinyfont::number(32767);
  std::string climb;
  for (int i = 0; i < 200; ++i) climb += lines + tinyfont::kRlineto;
  const std::string unit = tinyfont::number(0) + tinyfont::number(0) + tinyfont::kRmoveto + tinyfont::number(1) +
                           tinyfont::number(0) + tinyfont::kRlineto + tinyfont::number(0) + tinyfont::number(1) +
                           tinyfont::kRlineto + tinyfont::kEndchar;
  return tinyfont::cffFont({"", climb + tinyfont::kEndchar, unit}, {}, {.ascent = 1, .descent = 0});
}

// Outlines outside the box their glyph claims: `size` units across, 8000, or
// 48 on a face one unit high (where a unit is pixels across). `count` corners
// zigzag between (x, 0) and (x + run, size): as many edges, each slanted
// across every row of pixels the glyph's bitmap has.
inline int boxSize(bool unitFace) { return unitFace ? 48 : 8000; }
inline std::vector<std::pair<int, int>> zigzag(int count, int x, int run, int size) {
  std::vector<std::pair<int, int>> corners;
  for (int i = 0; i < count; ++i) corners.push_back(i % 2 ? std::pair{x + run, size} : std::pair{x, 0});
  return corners;
}
// Their fonts: every code point from U+0020 on drawn by glyph 1 when asked.
inline std::string boxFont(const std::vector<std::string>& glyphs, bool unitFace, bool mapped) {
  tinyfont::Shape shape{.mappedGlyph = mapped ? 1 : 0};
  if (unitFace) shape.ascent = 1, shape.descent = 0;
  return tinyfont::font(glyphs, shape);
}

// Glyph 1 claims a box `size` units square from the origin, and its 4,096
// edges all lie left of it: stb_truetype clips each, pixel by pixel, on every
// row. Glyph 2, a square inside its box, draws.
inline std::string leftEdgesFont(bool unitFace, bool mapped = false) {
  const int size = boxSize(unitFace), points = int(render::kMaxGlyphPoints);
  const std::string glyph = tinyfont::polygon(zigzag(points, -size / 4, size / 8, size));
  const std::string inside = tinyfont::polygon({{0, 0}, {size / 4, 0}, {size / 4, size / 4}, {0, size / 4}});
  return boxFont({"", tinyfont::claiming(glyph, 0, 0, size, size), inside}, unitFace, mapped);
}

// Glyph 1 claims a box 3/4 of `size` wide and places 16 copies of glyph 2 a
// quarter of `size` left of it: 256 edges each, 4,096 in all. Glyph 2 lies
// within its own box: a triangle whose slanted side runs up and down 253 times.
inline std::string leftEdgesCompoundFont(bool unitFace, bool mapped = false) {
  const int size = boxSize(unitFace), points = int(render::kMaxGlyphPoints) / 16;
  std::vector<std::pair<int, int>> corners = {{size / 8, 0}};
  for (const auto& corner : zigzag(points - 2, 0, size / 8, size)) corners.push_back(corner);
  corners.push_back({size / 8, size / 2});
  const std::string glyph =
      tinyfont::compound(std::vector<Part>(16, Part{0, 2, -size / 4, 0, {}}), 0, 0, size * 3 / 4, size);
  return boxFont({"", glyph, tinyfont::polygon(corners)}, unitFace, mapped);
}

// Glyph 1 is a box `size` units square whose left side runs 4,093 times
// between the box's edge and a unit left of it: within a unit, as fonts
// rounded by their tools are, yet outside the bitmap the box claimed.
inline std::string aUnitOutFont(bool unitFace, bool mapped = false) {
  const int size = boxSize(unitFace), points = int(render::kMaxGlyphPoints);
  std::vector<std::pair<int, int>> corners = {{size, 0}, {size, size}};
  for (int i = 2; i < points; ++i) corners.push_back(i % 2 ? std::pair{-1, 0} : std::pair{0, size});
  return boxFont({"", tinyfont::claiming(tinyfont::polygon(corners), 0, 0, size, size)}, unitFace, mapped);
}

// Small fonts of each kind for the font fuzz target to start from.
inline std::vector<std::pair<std::string, std::string>> fuzzSeeds() {
  return {
      {"nested-8x8.ttf", nestedFont(8, 8, true)},
      {"nested-9x1.ttf", nestedFont(9, 1)},
      {"wide-200.ttf", wideFont(200)},
      {"cff-deep-calls.otf", callsFont(4, 50)},
      {"cff-maxp-past-char-strings.otf", pastCharStringsFont()},
      {"cff-far-reach.otf", farReachFont()},
      // Those drawn map nothing: the target draws a mapped glyph two dozen
      // times, and each costs its 4,096 edges on every row of its bitmap.
      {"edges-left-of-box.ttf", leftEdgesFont(false, true)},
      {"edges-left-of-box-unit-face.ttf", leftEdgesFont(true, true)},
      {"edges-left-of-box-compound.ttf", leftEdgesCompoundFont(false)},
      {"edges-left-of-box-compound-unit-face.ttf", leftEdgesCompoundFont(true)},
      {"edges-a-unit-out-unit-face.ttf", aUnitOutFont(true)},
  };
}

}  // namespace hostile
