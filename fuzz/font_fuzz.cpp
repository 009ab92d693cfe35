// Feeds arbitrary bytes to the font loading path: the file check, stb_truetype
// and HarfBuzz set-up, then shaping, metrics, the ink sample and the raster
// of every glyph shaped. A damaged font must be refused or drawn, never crash
// nor stall (a hostile seed nests compounds and subroutine calls deeply).
#include <cstddef>
#include <cstdint>
#include <string>

#include "render/text/textengine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  render::TextEngine engine;
  std::string error;
  if (!engine.addFontData(std::string(reinterpret_cast<const char*>(data), size), false, "", &error)) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  engine.setInkSample("Aa\xC3\xA9 \xE0\xB8\x81 \xE4\xB8\xAD \xD7\xA9");
  float ascent = 0, line = 0;
  engine.metrics(false, 24, &ascent, &line);
  const render::Shaped* shaped = engine.shape(false, 24, "Hello, \xD7\xA9\xD7\x9C office \xE0\xB8\x81\xE0\xB8\xB1");
  std::vector<render::ShapedGlyph> glyphs = shaped->glyphs;
  render::GlyphBitmap bitmap;
  for (const render::ShapedGlyph& glyph : glyphs) engine.raster(glyph.face, glyph.glyph, 24, 0.25f, &bitmap);
  for (int glyph = 0; glyph < 8; ++glyph) engine.raster(0, glyph, 13, 0, &bitmap);
  return 0;
}
