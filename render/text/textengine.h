// The text engine: UTF-8 strings to positioned glyphs and glyph bitmaps.
// Fonts and fallback chains (fonts.cpp), the bidirectional order and shaping
// with its cache (bidi.cpp, shape.cpp), glyph raster, line metrics and the ink
// extent of a language's texts (raster.cpp). Main thread only.
//
// Every face is drawn with the em of the base face (Noto Sans Regular) at the
// scale stb_truetype gives it for the pixel size, so fallback glyphs match the
// Latin text in size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace render {

// Types -----------------------------------------------------------------------
struct FontFile {
  const char* file;      // relative to the font directory
  bool bold;
  const char* language;  // the UI language the face is preferred for; "" for all
};
inline constexpr int kFontFileCount = 44;
extern const FontFile kFontFiles[kFontFileCount];  // 18 script pairs, then JP, KR, SC, TC
extern const char* const kCjkOrder[4];             // "zh", "zh_TW", "ja", "ko"
// Languages written right to left: a line of them starts at its right end.
bool rightToLeftLanguage(const std::string& lang);

struct ShapedGlyph {
  int face = 0;           // index into the engine's faces
  int glyph = 0;          // glyph id in that face
  float x = 0;            // pixels from the pen origin of the string
  float y = 0;            // pixels from the baseline, y down
  std::uint32_t cluster = 0;  // byte offset of the glyph's cluster in the text
};

struct Shaped {
  std::vector<ShapedGlyph> glyphs;      // visual order, left to right
  float advance = 0;                    // total width in pixels
  std::vector<std::uint32_t> clusters;  // cluster starts other than 0 and the end, ascending
};

struct GlyphBitmap {
  int w = 0, h = 0;    // never negative
  int x0 = 0, y0 = 0;  // top left of the bitmap from the pen on the baseline, y down
  std::vector<std::uint8_t> pixels;  // w * h alpha values, row stride w
};

// Queries ---------------------------------------------------------------------
// Decodes one UTF-8 sequence at pos and moves pos past it. Lenient: stray
// continuation bytes come back as themselves, a sequence cut off by the end of
// the string gives what was gathered so far.
std::uint32_t utf8Next(std::string_view text, std::size_t& pos);

class TextEngine {
 public:
  struct Impl;

  TextEngine();
  ~TextEngine();
  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

  // Queries -------------------------------------------------------------------
  bool covers(std::uint32_t codepoint) const;  // some face of the regular chain has it
  int faceCount() const;
  std::size_t cacheSize() const;               // entries in the shaped-string cache
  std::size_t fontBytes() const;               // bytes of the font files, read or mapped
  // The shaped text, cached by weight, size (1/64 px) and text. The pointer is
  // good until the cache is next emptied: by clear, setLanguage, setInkSample,
  // or by a later shape call once the cache is past its limit. Copy what you
  // keep across further shaping.
  const Shaped* shape(bool bold, float px, std::string_view text);
  // False for a face index out of range, a glyph whose outline is damaged or
  // whose box is more than 8 em or 2048 pixels across (then the bitmap is left
  // untouched).
  bool raster(int face, int glyph, float px, float shift, GlyphBitmap* out);
  void metrics(bool bold, float px, float* ascent, float* lineHeight) const;

  // Commands ------------------------------------------------------------------
  // Loads NotoSans-Regular.ttf (required), NotoSans-Bold.ttf and every file of
  // kFontFiles from the directory, once; builds the chains. msg gets the
  // failure or the count of missing script fonts.
  bool load(const std::string& dir, std::string* msg);
  // Adds one face from bytes in memory (the loading path of tests and the fuzz
  // target); false with the reason when the font is damaged. Rebuilds the chains.
  bool addFontData(std::string bytes, bool bold, const std::string& language,
                   std::string* error);
  void setLanguage(const std::string& code);   // CJK order; empties the cache on a change
  void setInkSample(std::string_view text);    // ink extent of the language's glyphs
  void clear();                                // empties the shaped-string cache

  Impl* impl;
};

}  // namespace render
