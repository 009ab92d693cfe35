// Fonts made byte by byte for the font check's tests: the tables the check
// and stb_truetype ask for (a cmap, long loca offsets, 1000 units per em)
// around TrueType outlines or CFF char strings the test writes itself, so a
// damaged glyph can be exactly the one a fuzzer found.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tinyfont {

inline void put16(std::string& b, unsigned v) { b += char(v >> 8), b += char(v); }
inline void put32(std::string& b, std::uint32_t v) { put16(b, v >> 16), put16(b, v & 0xFFFF); }

// A glyph's record in the glyf table: the contour count and box, then the rest.
inline std::string glyphHeader(int contours, int xMin, int yMin, int xMax, int yMax) {
  std::string g;
  for (const int v : {contours, xMin, yMin, xMax, yMax}) put16(g, unsigned(v) & 0xFFFF);
  return g;
}

// One contour of on-curve corners, every coordinate a 16-bit delta.
inline std::string polygon(const std::vector<std::pair<int, int>>& corners) {
  int xMin = corners[0].first, yMin = corners[0].second, xMax = xMin, yMax = yMin;
  for (const auto& [x, y] : corners) {
    xMin = std::min(xMin, x), yMin = std::min(yMin, y), xMax = std::max(xMax, x), yMax = std::max(yMax, y);
  }
  std::string g = glyphHeader(1, xMin, yMin, xMax, yMax);
  put16(g, unsigned(corners.size() - 1));  // the contour's last point
  put16(g, 0);                             // no instructions
  for (std::size_t i = 0; i < corners.size(); ++i) g += char(1);
  int previous = 0;
  for (const auto& corner : corners) put16(g, unsigned(corner.first - previous) & 0xFFFF), previous = corner.first;
  previous = 0;
  for (const auto& corner : corners) put16(g, unsigned(corner.second - previous) & 0xFFFF), previous = corner.second;
  return g;
}

// A simple glyph claiming a box other than the one its points make (the
// raster sizes its bitmap from the box claimed; a fuzzer's glyph claims any).
inline std::string claiming(const std::string& glyph, int xMin, int yMin, int xMax, int yMax) {
  return glyph.substr(0, 2) + glyphHeader(0, xMin, yMin, xMax, yMax).substr(2) + glyph.substr(10);
}

// A component record: its flags (more components and the matrix kind are the
// caller's), the glyph, 16-bit x and y offsets and the matrix's F2Dot14 values.
struct Part {
  unsigned flags;
  int glyph, dx, dy;
  std::vector<int> matrix;
};
inline constexpr unsigned kWords = 0x0001, kOffsets = 0x0002, kScale = 0x0008, kMore = 0x0020, kTwoByTwo = 0x0080;
inline constexpr int kOne = 0x4000;  // 1.0 in F2Dot14

// A compound glyph claiming the box given (a fuzzer's glyph claims a small one).
inline std::string compound(const std::vector<Part>& parts, int xMin, int yMin, int xMax, int yMax) {
  std::string g = glyphHeader(-1, xMin, yMin, xMax, yMax);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Part& part = parts[i];
    put16(g, part.flags | kWords | kOffsets | (i + 1 < parts.size() ? kMore : 0));
    put16(g, unsigned(part.glyph));
    put16(g, unsigned(part.dx) & 0xFFFF);
    put16(g, unsigned(part.dy) & 0xFFFF);
    for (const int v : part.matrix) put16(g, unsigned(v) & 0xFFFF);
  }
  return g;
}

// What a test may change of the tables around the outlines.
struct Shape {
  int maxpGlyphs = -1;   // the glyph count maxp claims; -1: the glyphs given
  int mappedGlyph = 0;   // every code point from U+0020 to U+FFFD is this glyph; 0: none is mapped
  int ascent = 800, descent = -200;  // hhea's: a line height of one unit makes a pixel of every unit
  int unitsPerEm = 1000;
};

// The tables the check and stb_truetype ask for besides the outlines, and the
// file around them all (tables in tag order).
inline std::string wrap(std::uint32_t version, std::vector<std::pair<std::string, std::string>> tables,
                        unsigned glyphs, const Shape& shape) {
  const unsigned count = shape.maxpGlyphs >= 0 ? unsigned(shape.maxpGlyphs) : glyphs;
  std::string head;
  put32(head, 0x00010000), put32(head, 0), put32(head, 0), put32(head, 0x5F0F3CF5);
  put16(head, 0), put16(head, unsigned(shape.unitsPerEm));  // flags, units per em
  head.append(16, char(0));          // created, modified
  for (const int v : {-1000, -1000, 1000, 1000}) put16(head, unsigned(v) & 0xFFFF);
  put16(head, 0), put16(head, 8), put16(head, 2), put16(head, 1), put16(head, 0);  // ... long loca offsets
  std::string hhea;
  put32(hhea, 0x00010000), put16(hhea, unsigned(shape.ascent) & 0xFFFF), put16(hhea, unsigned(shape.descent) & 0xFFFF);
  put16(hhea, 0);
  put16(hhea, 1000);
  hhea.append(22, char(0));
  put16(hhea, count);  // advance widths for every glyph
  std::string hmtx;
  for (unsigned i = 0; i < count; ++i) put16(hmtx, 600), put16(hmtx, 0);
  std::string maxp;
  put32(maxp, 0x00005000), put16(maxp, count);
  std::string cmap;  // one Windows Unicode subtable: mapping nothing, or many code points to one glyph
  put16(cmap, 0), put16(cmap, 1), put16(cmap, 3), put16(cmap, 1), put32(cmap, 12);
  if (shape.mappedGlyph > 0) {
    put16(cmap, 13), put16(cmap, 0), put32(cmap, 28), put32(cmap, 0), put32(cmap, 1);
    put32(cmap, 0x20), put32(cmap, 0xFFFD), put32(cmap, std::uint32_t(shape.mappedGlyph));
  } else {
    put16(cmap, 6), put16(cmap, 10), put16(cmap, 0), put16(cmap, 0), put16(cmap, 0);
  }
  for (auto& table : std::vector<std::pair<std::string, std::string>>{
           {"cmap", cmap}, {"head", head}, {"hhea", hhea}, {"hmtx", hmtx}, {"maxp", maxp}})
    tables.push_back(std::move(table));
  std::sort(tables.begin(), tables.end());
  std::string file;
  put32(file, version), put16(file, unsigned(tables.size())), put16(file, 64), put16(file, 2), put16(file, 48);
  std::uint32_t offset = 12 + std::uint32_t(tables.size()) * 16;
  std::string body;
  for (const auto& [tag, bytes] : tables) {
    file += tag;
    put32(file, 0), put32(file, offset + std::uint32_t(body.size())), put32(file, std::uint32_t(bytes.size()));
    body += bytes;
    while (body.size() % 4) body += char(0);
  }
  return file + body;
}

// The whole TrueType file around the glyphs (glyph 0 is the first given).
inline std::string font(const std::vector<std::string>& glyphs, const Shape& shape = {}) {
  std::string glyf, loca;
  for (const std::string& g : glyphs) {
    put32(loca, std::uint32_t(glyf.size()));
    glyf += g;
    while (glyf.size() % 4) glyf += char(0);
  }
  put32(loca, std::uint32_t(glyf.size()));
  return wrap(0x00010000, {{"glyf", glyf}, {"loca", loca}}, unsigned(glyphs.size()), shape);
}

// CFF ---------------------------------------------------------------------------
// A char string's number operand (-107 to 107 in one byte, up to 1131 in two,
// any other 16-bit number in three).
inline std::string number(int v) {
  if (v >= -107 && v <= 107) return std::string(1, char(v + 139));
  if (v < -1131 || v > 1131) return {char(28), char(unsigned(v) >> 8), char(unsigned(v))};
  const int magnitude = (v < 0 ? -v : v) - 108;
  return {char((v < 0 ? 251 : 247) + magnitude / 256), char(magnitude % 256)};
}
inline constexpr char kRmoveto = 0x15, kRlineto = 0x05, kCallGlobal = 0x1D, kReturn = 0x0B, kEndchar = 0x0E;
// The global subroutine a call names: the number less the bias of a small INDEX.
inline std::string callGlobal(int subroutine) { return number(subroutine - 107) + kCallGlobal; }
// A triangle of about half an em.
inline std::string triangle() {
  return number(100) + number(100) + kRmoveto + number(400) + number(0) + kRlineto + number(0) + number(400) +
         kRlineto + kEndchar;
}

// A CFF INDEX with four-byte offsets.
inline std::string cffIndex(const std::vector<std::string>& entries) {
  std::string index;
  put16(index, unsigned(entries.size()));
  if (entries.empty()) return index;
  index += char(4);
  std::uint32_t at = 1;
  put32(index, at);
  for (const std::string& e : entries) put32(index, at += std::uint32_t(e.size()));
  for (const std::string& e : entries) index += e;
  return index;
}

// A CFF font of these char strings and global subroutines (no private dict).
inline std::string cffFont(const std::vector<std::string>& charStrings, const std::vector<std::string>& globals,
                           const Shape& shape = {}) {
  const std::string header = {1, 0, 4, 4}, names = cffIndex({"T"}), strings = cffIndex({}),
                    subrs = cffIndex(globals);
  const std::size_t topSize = cffIndex({std::string(6, '\0')}).size();  // one operand of five bytes, one operator
  std::string top(1, char(29));
  put32(top, std::uint32_t(header.size() + names.size() + topSize + strings.size() + subrs.size()));
  top += char(17);  // CharStrings
  const std::string cff = header + names + cffIndex({top}) + strings + subrs + cffIndex(charStrings);
  return wrap(0x4F54544F, {{"CFF ", cff}}, unsigned(charStrings.size()), shape);
}

}  // namespace tinyfont
