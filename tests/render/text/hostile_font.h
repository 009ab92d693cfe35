// Hostile fonts made byte by byte: compounds that nest or repeat their
// components, char strings that call subroutines within subroutines or reach
// far past 16 bits. Shared by the font check's tests, the program's and the
// fuzz target's seeds.
#pragma once

#include <string>
#include <utility>
#include <vector>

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

// Small fonts of each kind for the font fuzz target to start from.
inline std::vector<std::pair<std::string, std::string>> fuzzSeeds() {
  return {
      {"nested-8x8.ttf", nestedFont(8, 8, true)},
      {"nested-9x1.ttf", nestedFont(9, 1)},
      {"wide-200.ttf", wideFont(200)},
      {"cff-deep-calls.otf", callsFont(4, 50)},
      {"cff-maxp-past-char-strings.otf", pastCharStringsFont()},
      {"cff-far-reach.otf", farReachFont()},
  };
}

}  // namespace hostile
