// Contents: glyph raster · line metrics · ink sample
#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "render/text/engine_impl.h"

namespace render {

bool TextEngine::Impl::glyphSound(Face& face, int glyph) {
  return checkGlyph(face.file(), face.layout, glyph, &face.checked);
}

// Glyph raster --------------------------------------------------------------------
bool TextEngine::raster(int face, int glyph, float px, float shift, GlyphBitmap* out) {
  if (face < 0 || face >= static_cast<int>(impl->faces.size()) || !out) return false;
  Impl::Face& f = impl->faces[face];
  if (!impl->glyphSound(f, glyph)) return false;
  const float scale = stbtt_ScaleForMappingEmToPixels(&f.info, impl->baseEm(px));
  // stb_truetype sizes the bitmap from the box a TrueType glyph claims and
  // clips each edge outside it pixel by pixel on every row, which a few
  // thousand edges make seconds. The check lets a simple glyph's points pass
  // that box by a unit, as fonts' tools round it (on a face of a small line
  // height a unit is pixels across), and a compound's anywhere: the bitmap is
  // made to hold them all.
  int unitX0 = 0, unitY0 = 0, unitX1 = 0, unitY1 = 0;
  const bool outlined = stbtt_GetGlyphBox(&f.info, glyph, &unitX0, &unitY0, &unitX1, &unitY1) != 0;
  int inkX0 = 0, inkY0 = 0, inkX1 = 0, inkY1 = 0;
  if (glyphInk(f.checked, glyph, &inkX0, &inkY0, &inkX1, &inkY1)) {
    unitX0 = std::min(unitX0, inkX0), unitY0 = std::min(unitY0, inkY0);
    unitX1 = std::max(unitX1, inkX1), unitY1 = std::max(unitY1, inkY1);
  }
  // The bitmap box is the glyph's box, times the scale, floored into ints. An
  // outline keeps to 16 bits, but a base face a unit or so high makes the em
  // thousands of pixels, and a face of a small em scales that up again: a
  // glyph reaching a billion pixels from the pen (short of where an int ends
  // by far more than float rounding) is refused before it is floored.
  if (outlined) {
    const int units = std::max({std::abs(unitX0), std::abs(unitY0), std::abs(unitX1), std::abs(unitY1)});
    if (!(static_cast<double>(units) * scale + std::fabs(shift) < 1e9)) return false;
  }
  // The bitmap box as stb_truetype's own, in its float arithmetic, so that a
  // glyph within the box it claims is drawn exactly as stb_truetype draws it.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (outlined) {
    x0 = static_cast<int>(std::floor(static_cast<float>(unitX0) * scale + shift));
    y0 = static_cast<int>(std::floor(static_cast<float>(-unitY1) * scale));
    x1 = static_cast<int>(std::ceil(static_cast<float>(unitX1) * scale + shift));
    y1 = static_cast<int>(std::ceil(static_cast<float>(-unitY0) * scale));
  }
  // No real glyph is many ems across; a damaged box (its corners are plain
  // numbers in the font) would make a bitmap of millions of pixels and stall
  // the frame that rasterises it.
  const float em = impl->baseEm(px);
  const float limit = std::min(8 * em + 16, 2048.0f);  // and never past the glyph atlas
  if (static_cast<float>(x1) - x0 > limit || static_cast<float>(y1) - y0 > limit) return false;
  out->w = std::max(x1 - x0, 0);
  out->h = std::max(y1 - y0, 0);
  out->x0 = x0;
  out->y0 = y0;
  out->pixels.assign(static_cast<std::size_t>(out->w) * out->h, 0);
  if (out->w > 0 && out->h > 0) {
    stbtt_vertex* vertices = nullptr;
    const int count = stbtt_GetGlyphShape(&f.info, glyph, &vertices);
    stbtt__bitmap bitmap{out->w, out->h, out->w, out->pixels.data()};
    // 0.35 pixels: the flatness stb_truetype's own glyph bitmaps draw curves with.
    stbtt_Rasterize(&bitmap, 0.35f, vertices, count, scale, scale, shift, 0.0f, x0, y0, 1, f.info.userdata);
    stbtt_FreeShape(&f.info, vertices);
  }
  return true;
}

// Line metrics --------------------------------------------------------------------
void TextEngine::metrics(bool bold, float px, float* ascent, float* lineHeight) const {
  float a = 0, line = 0;
  if (!impl->faces.empty()) {
    const Impl::Face& f = impl->faces[bold && impl->faces.size() >= 2 ? 1 : 0];
    int fontAscent = 0, fontDescent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f.info, &fontAscent, &fontDescent, &gap);
    const float s = stbtt_ScaleForPixelHeight(&f.info, px);
    const float ink = impl->baseEm(px) * 1.04f;
    a = std::max(static_cast<float>(fontAscent) * s, impl->inkAscent * ink);
    const float descent = std::max(-static_cast<float>(fontDescent) * s, impl->inkDescent * ink);
    line = static_cast<float>(gap) * s + a + descent;
  }
  if (ascent) *ascent = a;
  if (lineHeight) *lineHeight = line;
}

// Ink sample ----------------------------------------------------------------------
void TextEngine::setInkSample(std::string_view text) {
  float up = 0, down = 0;
  auto seen = std::make_unique<std::bitset<0x30000>>();
  for (std::size_t pos = 0; pos < text.size();) {
    std::uint32_t code = utf8Next(text, pos);
    if (code >= 0x30000 || code <= 0x20 || seen->test(code)) continue;
    seen->set(code);
    int face = impl->faceFor(false, code);
    if (face < 0) continue;
    Impl::Face& f = impl->faces[face];
    hb_codepoint_t glyph = 0;
    if (!hb_font_get_nominal_glyph(f.hbFont, code, &glyph) || !impl->glyphSound(f, static_cast<int>(glyph))) continue;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!stbtt_GetGlyphBox(&f.info, static_cast<int>(glyph), &x0, &y0, &x1, &y1)) continue;
    up = std::max(up, static_cast<float>(y1) / static_cast<float>(f.upem));
    down = std::max(down, static_cast<float>(-y0) / static_cast<float>(f.upem));
  }
  impl->inkAscent = up;
  impl->inkDescent = down;
  impl->shapeCache.clear();
}

}  // namespace render
