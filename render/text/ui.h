// The immediate-mode 2D interface every screen draws through. Each call
// appends triangles to one CPU batch; the batch goes to the GPU in one draw
// call when it is flushed (a clip change, a glyph atlas reset, the end of the
// frame, or on request). One shader program draws every shape, switching on a
// per-vertex mode. Positions are drawable pixels, origin top left, y down.
//   ui_batch.cpp  GL objects, the program, primitives, clips, the icon atlas
//   ui_text.cpp   font slots, the glyph atlas, drawing and fitting text
//   wrap.cpp      line wrapping
// Main thread only; every call batches or issues GL work for the current context.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/text/textengine.h"

namespace render {

// Types -----------------------------------------------------------------------
// Bytes R, G, B, A in memory (the word reads 0xAABBGGRR).
using RGBA = std::uint32_t;
using Font = int;   // font slot 0..5
using Align = int;  // 0 left, 1 centre, 2 right

// Bytes that start as zero without being written (a fresh anonymous
// mapping): the pages no glyph ever lands in stay the system's, so an
// interface in one script holds a small part of its 4 MiB glyph atlas.
struct ZeroedBytes {
  std::uint8_t* bytes = nullptr;
  std::size_t count = 0;

  ZeroedBytes() = default;
  ZeroedBytes(const ZeroedBytes&) = delete;
  ZeroedBytes& operator=(const ZeroedBytes&) = delete;
  ~ZeroedBytes() { release(); }
  void zero(std::size_t n);  // n zero bytes, or none when the system has no room
  void release();
  std::size_t size() const { return count; }
  std::uint8_t* data() { return bytes; }
  const std::uint8_t* data() const { return bytes; }
  std::uint8_t operator[](std::size_t i) const { return bytes[i]; }
};

// 0xRRGGBB and an alpha to the vertex colour.
inline RGBA rgba(std::uint32_t rgb, std::uint32_t alpha = 255) {
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16) | ((alpha & 0xFF) << 24);
}

// Where a glyph of w x h goes on the shelves of a packer; starts a new shelf
// when the row is used up. False when the atlas is full: the caller empties it
// and places the glyph at (0, 0).
bool shelfPlace(int* packX, int* packY, int* shelfH, int atlasW, int atlasH, int w, int h, int* x, int* y);

// The left edge of a text of width w drawn at x with an alignment, on a whole
// pixel (halves away from zero).
float alignStart(float x, float w, Align align);
// Which of the four quarter-pixel variants draws a glyph starting at gx.
int subpixelPhase(float gx);

// The 64-bit key of a glyph in the atlas: glyph id, subpixel phase, slot, face.
inline std::uint64_t glyphKey(int face, int glyph, int phase, int slot) {
  return (std::uint64_t(std::uint32_t(glyph))) | (std::uint64_t(phase & 15) << 32) |
         (std::uint64_t(slot & 15) << 36) | (std::uint64_t(std::uint32_t(face)) << 40);
}

// One drawing call as a recording UI saw it (tests and benchmarks look at a
// frame without a GPU this way). Boxes, rings, shadows, icons and clips keep
// their rectangle as given; a triangle its corners (x, y), (w, h), (x3, y3).
struct DrawOp {
  enum Kind : std::uint8_t { Box, Ring, Shadow, Tri, Icon, IconTint, Text, PushClip, PopClip };
  Kind kind = Box;
  float x = 0, y = 0, w = 0, h = 0;  // text: where it was asked for, w its advance, h the line height
  float radius = 0;                  // corner radius
  float line = 0;                    // a ring's thickness; a shadow's blur; an icon's opacity
  RGBA colour = 0, colour2 = 0;      // a box's top and bottom; a text's, shadow's, tint's colour; a triangle's first two
  int id = 0;                        // icon cell or font slot
  Align align = 0;
  float x3 = 0, y3 = 0;
  std::uint32_t textAt = 0, textSize = 0;  // a text's bytes in DrawLog::texts
};
// Every call of the frames drawn while a UI points at it. Cleared, it keeps
// its storage, so recording a steady frame allocates nothing.
struct DrawLog {
  std::vector<DrawOp> ops;
  std::string texts;
  void clear() {
    ops.clear();
    texts.clear();
  }
  std::string_view text(const DrawOp& op) const { return std::string_view(texts).substr(op.textAt, op.textSize); }
};

struct UI {
  struct V {             // 40 bytes, interleaved as the vertex stream
    float pos[2];        // aPos, pixels
    float uv[2];         // aUV: texture coordinates, or the offset from a box's centre
    RGBA col;            // aCol, normalised bytes
    float p[4];          // aP, mode parameters
    float mode;          // aMode
  };
  struct FontSlot {
    float px = 0, ascent = 0, lineHeight = 0;
    bool bold = false;
  };
  struct GlyphSlot {
    int x = 0, y = 0, w = 0, h = 0;  // place in the atlas and size
    int x0 = 0, y0 = 0;              // bitmap's top left from the pen on the baseline
  };

  // Batch and rotation.
  std::vector<V> verts;
  bool rotate = false;
  float rotCx = 0, rotCy = 0, rotCos = 1, rotSin = 0;
  // GL objects (0 until made) and uniform locations.
  unsigned prog = 0, vao = 0, vbo = 0, glyphTex = 0, iconTex = 0, atlasFbo = 0, atlasDepth = 0;
  int locScreen = -1, locFont = -1, locIcons = -1;
  // Frame and scale.
  int screenW = 1, screenH = 1;
  float scale = 1, bakedScale = 0;
  // Text.
  TextEngine engine;
  std::string language;
  FontSlot fonts[6];
  // Glyph atlas.
  std::unordered_map<std::uint64_t, GlyphSlot> glyphs;
  int packX = 0, packY = 0, shelfH = 0;
  int atlasW = 2048, atlasH = 2048;
  ZeroedBytes atlasPixels;  // the atlas's own copy, read back for the layout check
  // Clip stack of (x, y, w, h) and layout checking.
  std::vector<std::array<int, 4>> clips;
  std::string screenName;
  bool lcSuppress = false;
  bool noDraw = false;
  DrawLog* recording = nullptr;  // every drawing call is also appended here when set
  int drawCalls = 0;  // draw calls issued since the UI was made (for benchmarks and tests)

  // Queries -------------------------------------------------------------------
  float lineHeight(Font slot) const;
  float measure(Font slot, std::string_view text);         // 0 unbaked or empty
  // Lines that fit maxW in the slot, for text drawn line by line.
  std::vector<std::string> wrap(Font slot, std::string_view text, float maxW);

  // Commands: set-up and frames -------------------------------------------------
  bool init(const std::string& fontDir, std::string* err);  // fonts, GL objects, baking
  void lost();                           // forgets every GL name, deletes nothing
  void begin(int w, int h);
  void end();                            // flush, scissor off, clip stack emptied
  void flush();

  // Commands: shapes ------------------------------------------------------------
  void quad(float x, float y, float w, float h, float uLeft, float vTop, float uRight, float vBottom,
            RGBA top, RGBA bottom, float p0, float p1, float p2, float p3, float mode);
  void rect(float x, float y, float w, float h, RGBA colour, float radius);
  void rectV(float x, float y, float w, float h, RGBA top, RGBA bottom, float radius);
  void ring(float x, float y, float w, float h, RGBA colour, float radius, float thickness);
  void shadow(float x, float y, float w, float h, float radius, float blur, float opacity);
  void tri(float xa, float ya, RGBA ca, float xb, float yb, RGBA cb, float xc, float yc, RGBA cc);
  void glow(float cx, float cy, float r, RGBA inner, RGBA outer, int n);
  void icon(int id, float x, float y, float size, float opacity);
  void iconTint(int id, float x, float y, float size, RGBA tint);
  void pushClip(float x, float y, float w, float h);
  void popClip();
  // Render into the icon atlas (cleared); false when incomplete. Until
  // endAtlas the atlas samples without mipmaps, so a half-drawn atlas draws.
  bool beginAtlas();
  bool resumeAtlas();                    // render into it again, nothing cleared; false before beginAtlas
  void endAtlas();                       // back to the screen, mipmaps
  void lcBox(float x, float y, float w, float h, std::string_view label, bool solid);

  // Commands: text ----------------------------------------------------------------
  void bakeFonts();
  void setScale(float newScale);         // re-bakes on a change above 12 %
  void setLanguage(const std::string& code, std::string_view sample);
  void resetGlyphs();                    // flushes, then empties the glyph cache and the atlas
  GlyphSlot glyph(Font slot, const ShapedGlyph& g, int phase);
  float text(Font slot, float x, float y, std::string_view text, RGBA colour, Align align);
  float textOutlined(Font slot, float x, float y, std::string_view text, RGBA fill, RGBA outline, Align align);
  float fitText(Font slot, float x, float y, std::string_view text, RGBA colour, float maxW, Align align);

 private:
  void uploadAtlas();                    // the whole CPU atlas (GL side of resetGlyphs)
  void uploadAtlasRect(int x, int y, int w, int h);
};

}  // namespace render
