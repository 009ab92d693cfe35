// Checks a font file before stb_truetype sees it. stb_truetype trusts every
// offset in a font, so a truncated or damaged file would make it read past the
// bytes: the table directory, the tables it reads, the CFF structures it walks
// and each glyph's outline are checked against the real sizes first. It also
// follows a compound glyph's components and a char string's subroutines
// without a limit on the work: a glyph past the limits below is damaged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace render {

// Types -----------------------------------------------------------------------
struct FontLayout {
  bool trueType = true;            // glyf outlines; false: CFF
  std::uint32_t glyfOffset = 0, glyfLength = 0, locaOffset = 0;
  int locaFormat = 0;              // 0 short offsets, 1 long
  int glyphCount = 0;              // maxp's; for CFF at most the char strings' count
  // CFF: the table in the file, and where in it the INDEXes a char string
  // reads begin (local subroutines 0: none; font dicts and selector 0: not CID).
  std::uint32_t cffOffset = 0, cffLength = 0;
  std::uint32_t charStrings = 0, globalSubrs = 0, localSubrs = 0, fdArray = 0, fdSelect = 0;
};

// What the check keeps of a glyph of a TrueType font for the compounds that
// use it and for the raster: a compound is sound when its components are and
// their placed boxes stay within 16 bits, so each glyph is read once however
// many use it.
struct OutlineFacts {
  std::uint8_t state = 0;          // not read yet, being read, sound, damaged
  std::uint8_t height = 0;         // levels of components below it
  bool inked = false;              // it has points (not an empty glyph)
  std::uint32_t parts = 0, points = 0;  // component records and points stb_truetype assembles
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // its box, control points included, rounded outwards
  std::int32_t inkX0 = 0, inkY0 = 0, inkX1 = 0, inkY1 = 0;  // the box of the points stb_truetype draws
};

// The verdicts of one font's glyphs, sized when the font is loaded, so that a
// glyph is checked once and checking it allocates nothing.
struct GlyphMemo {
  std::vector<std::uint8_t> verdict;   // per glyph: 0 not checked yet, 1 sound, 2 damaged
  std::vector<OutlineFacts> outlines;  // per glyph of a TrueType font; empty for CFF
};

// The limits of one glyph's work: stb_truetype copies the vertices gathered so
// far once per component, and runs a char string (with its subroutines) three
// times per glyph drawn. The shipped fonts stay far below them.
inline constexpr std::uint32_t kMaxGlyphParts = 128;     // component records, nested ones counted each time
inline constexpr std::uint32_t kMaxGlyphPoints = 4096;   // points of all its outlines together
inline constexpr int kMaxComponentDepth = 8;             // levels of components within components
inline constexpr std::uint32_t kMaxCharStringSteps = 10000;  // operands and operators a char string runs

// Queries ---------------------------------------------------------------------
// True when the file is a single OpenType font whose directory, required
// tables and (for CFF) outline structures lie inside it; else the reason.
bool checkFont(std::string_view bytes, FontLayout* layout, std::string* error);
// The box of the points stb_truetype draws of a TrueType glyph that passed the
// check: a simple glyph's within a unit of the box it claims, a compound's
// anywhere. False for CFF glyphs, glyphs not passed (yet) and empty ones.
bool glyphInk(const GlyphMemo& memo, int glyph, int* x0, int* y0, int* x1, int* y1);

// Commands --------------------------------------------------------------------
// Empties the memo and sizes it for the font's glyphs.
void prepareGlyphMemo(const FontLayout& layout, GlyphMemo* memo);
// True when the glyph can be handed to stb_truetype. A TrueType outline, and
// those of its components, must be readable without leaving the glyph's
// bytes, every point of a simple glyph must lie within a unit of the box the
// glyph claims, every point of a compound, placed by its components' offsets
// and matrices, must stay within 16 bits, and the components and points in
// all within the limits. A CFF char string must end within its steps, call
// only subroutines stb_truetype finds in bounds and keep every point it
// reaches, control points included, within 16 bits (stb_truetype makes a CFF
// glyph's box of its points). The verdict is remembered.
bool checkGlyph(std::string_view bytes, const FontLayout& layout, int glyph, GlyphMemo* memo);

}  // namespace render
