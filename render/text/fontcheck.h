// Checks a font file before stb_truetype sees it. stb_truetype trusts every
// offset in a font, so a truncated or damaged file would make it read past the
// bytes: the table directory, the tables it reads, the CFF structures it walks
// and each TrueType outline are checked against the real sizes first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace render {

// Types -----------------------------------------------------------------------
struct FontLayout {
  bool trueType = true;            // glyf outlines; false: CFF
  std::uint32_t glyfOffset = 0, glyfLength = 0, locaOffset = 0;
  int locaFormat = 0;              // 0 short offsets, 1 long
  int glyphCount = 0;
};

// Queries ---------------------------------------------------------------------
// True when the file is a single OpenType font whose directory, required
// tables and (for CFF) outline structures lie inside it; else the reason.
bool checkFont(std::string_view bytes, FontLayout* layout, std::string* error);
// True when glyph's outline, and those of its components, can be read
// without leaving the glyph's bytes, and every point of a compound glyph,
// placed by its components' offsets and matrices, stays within 16 bits.
// Always true for CFF fonts, whose reader bounds itself once checkFont passed.
bool checkGlyph(std::string_view bytes, const FontLayout& layout, int glyph);

}  // namespace render
