// Contents: font slots · glyph atlas · drawing · outlined and fitted text
#include <algorithm>
#include <cmath>
#include <cstdio>

#include <sys/mman.h>

#include "platform/ztlayoutcheck.h"
#include "render/text/ui.h"

namespace render {

namespace {

// The size is in pixels at scale 1; bakeFonts() multiplies it by the scale.
struct SlotDesign {
  float px;
  bool bold;
};
// The index is the Font slot. fitText() falls back to slots 2 and 5 by number, so their places
// matter, and the count of 6 is repeated in validSlot() and bakeFonts().
constexpr SlotDesign kSlots[6] = {{19, false}, {19, true}, {15, false}, {30, true}, {64, true}, {12.5f, false}};

bool validSlot(Font slot) { return slot >= 0 && slot < 6; }
std::uint32_t alphaOf(RGBA colour) { return colour >> 24; }
// Alpha must fit in 8 bits, as higher bits are shifted out.
RGBA withAlpha(RGBA colour, std::uint32_t alpha) { return (colour & 0x00FFFFFFu) | (alpha << 24); }

}  // namespace

// Font slots ----------------------------------------------------------------------
void UI::bakeFonts() {
  // Works out all slots for the current scale, then drops shaped text and glyphs. A glyph key
  // holds the slot but not the pixel size, so a bitmap kept from the old size would be found and
  // drawn.
  const float s = std::max(scale, 0.5f);
  for (int slot = 0; slot < 6; ++slot) {
    FontSlot& font = fonts[slot];
    font.px = kSlots[slot].px * s;
    font.bold = kSlots[slot].bold;
    engine.metrics(font.bold, font.px, &font.ascent, &font.lineHeight);
  }
  engine.clear();
  resetGlyphs();
  bakedScale = s;
}

void UI::setScale(float newScale) {
  scale = newScale;
  // Compared at the size actually baked: below 0.5 every scale bakes as 0.5,
  // and comparing the raw scale would re-bake (and empty the atlas) every frame.
  const float s = std::max(scale, 0.5f);
  // Small changes keep the baked sizes: baked at 1.0, a scale of 1.1 changes nothing and 1.15
  // bakes again. A bakedScale of 0, as lost() leaves it, always bakes.
  if (bakedScale <= 0 || std::fabs(s - bakedScale) / bakedScale > 0.12f) bakeFonts();
}

void UI::setLanguage(const std::string& code, std::string_view sample) {
  // The same language returns early because baking empties the atlas. The engine is told of the
  // language before bakeFonts() asks it for metrics.
  if (code == language) return;
  language = code;
  engine.setLanguage(code);
  engine.setInkSample(sample);
  bakeFonts();
}

float UI::lineHeight(Font slot) const { return validSlot(slot) ? fonts[slot].lineHeight : 0; }

float UI::measure(Font slot, std::string_view text) {
  if (!validSlot(slot) || fonts[slot].px <= 0 || text.empty()) return 0;
  // This is the same shaping call text() makes, so the measured width is the drawn one.
  return engine.shape(fonts[slot].bold, fonts[slot].px, text)->advance;
}

// Glyph atlas ---------------------------------------------------------------------
void ZeroedBytes::zero(std::size_t n) {
  // The old mapping goes first, so after a failure the object is empty with size 0; glyph() tests
  // for that. Anonymous pages arrive zeroed from the kernel and need no clearing.
  release();
  if (n == 0) return;
  void* at = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) return;
  bytes = static_cast<std::uint8_t*>(at);
  count = n;
}

// Can be called repeatedly, as the pointer is cleared. The count must stay the mapped length,
// since munmap needs it.
void ZeroedBytes::release() {
  if (bytes) ::munmap(bytes, count);
  bytes = nullptr;
  count = 0;
}

// Fills shelves from left to right with a gap of one pixel, so filtering does not mix neighbours.
// In an atlas 100 wide, packX = 95 and w = 10 start a new shelf below the tallest glyph of the
// last. The width is not tested again after the wrap, so w must be below atlasW. On false x and y
// are not set, and the position may already have moved.
bool shelfPlace(int* packX, int* packY, int* shelfH, int atlasW, int atlasH, int w, int h, int* x, int* y) {
  if (*packX + w >= atlasW) {
    *packX = 0;
    *packY += *shelfH + 1;
    *shelfH = 0;
  }
  if (*packY + h >= atlasH) return false;
  *x = *packX;
  *y = *packY;
  *packX += w + 1;
  *shelfH = std::max(*shelfH, h);
  return true;
}

void UI::resetGlyphs() {
  flush();  // quads already batched still sample the old atlas
  // Map, packer, pixels and texture are emptied together; an old map entry would point at a place
  // that is soon given to another glyph.
  glyphs.clear();
  packX = packY = shelfH = 0;
  atlasPixels.zero(static_cast<std::size_t>(atlasW) * atlasH);
  uploadAtlas();
}

UI::GlyphSlot UI::glyph(Font slot, const ShapedGlyph& g, int phase) {
  const std::uint64_t key = glyphKey(g.face, g.glyph, phase, slot);
  auto found = glyphs.find(key);
  if (found != glyphs.end()) return found->second;
  GlyphSlot placed;
  GlyphBitmap bitmap;
  const float px = validSlot(slot) ? fonts[slot].px : 0;
  // A bitmap at least as large as the atlas cannot be packed at all; it draws
  // nothing rather than writing past the atlas.
  if (engine.raster(g.face, g.glyph, px, phase * 0.25f, &bitmap) && bitmap.w < atlasW && bitmap.h < atlasH) {
    int x = 0, y = 0;
    // A full atlas is emptied whole and the glyph placed again, which cannot fail since it is
    // smaller than the atlas. Slots returned earlier are void after that, so a caller must build
    // its quad before asking for the next glyph.
    if (!shelfPlace(&packX, &packY, &shelfH, atlasW, atlasH, bitmap.w, bitmap.h, &x, &y)) {
      resetGlyphs();
      shelfPlace(&packX, &packY, &shelfH, atlasW, atlasH, bitmap.w, bitmap.h, &x, &y);
    }
    placed = {x, y, bitmap.w, bitmap.h, bitmap.x0, bitmap.y0};
    const std::size_t whole = static_cast<std::size_t>(atlasW) * atlasH;
    if (bitmap.w > 0 && bitmap.h > 0) {
      // The mapping may have failed at the last reset, so it is tried once more here.
      if (atlasPixels.size() != whole) atlasPixels.zero(whole);
      if (atlasPixels.size() != whole) {
        placed = {};  // no memory for the atlas: the glyph draws nothing
      } else {
        for (int row = 0; row < bitmap.h; ++row)
          std::copy_n(bitmap.pixels.data() + static_cast<std::size_t>(row) * bitmap.w, bitmap.w,
                      atlasPixels.data() + static_cast<std::size_t>(y + row) * atlasW + x);
        uploadAtlasRect(x, y, bitmap.w, bitmap.h);
      }
    }
  }
  // Stored only now, because a reset above would have cleared it. Failures are stored too, as an
  // empty slot, so they are not rasterised again at each draw.
  glyphs.emplace(key, placed);
  return placed;
}

// Drawing -------------------------------------------------------------------------
float alignStart(float x, float w, Align align) {
  // Rounded so that text starts on a whole pixel: centred at x = 100, a width of 31 gives 84.5 and
  // starts at 85.
  return std::round(align == 1 ? x - w / 2 : align == 2 ? x - w : x);
}

int subpixelPhase(float gx) {
  const float left = std::floor(gx);
  // Quarter-pixel steps: 10.6 gives phase 2, drawn as an offset of 0.5. The limit of 3 matters for
  // a tiny negative gx, where the difference rounds to 1.0 and would give phase 4.
  return std::min(static_cast<int>((gx - left) * 4), 3);
}

float UI::text(Font slot, float x, float y, std::string_view text, RGBA colour, Align align) {
  if (!validSlot(slot) || fonts[slot].px <= 0 || text.empty()) return 0;
  const FontSlot& font = fonts[slot];
  // glyph() rasterises but never shapes, so this pointer holds for the loop.
  const Shaped* shaped = engine.shape(font.bold, font.px, text);
  const float w = shaped->advance;
  const float start = alignStart(x, w, align);
  if (recording) {
    DrawOp& op = recording->ops.emplace_back();
    op.kind = DrawOp::Text;
    op.x = x, op.y = y, op.w = w, op.h = font.lineHeight;
    op.colour = op.colour2 = colour;
    op.id = slot;
    op.align = align;
    op.textAt = static_cast<std::uint32_t>(recording->texts.size());
    op.textSize = static_cast<std::uint32_t>(text.size());
    recording->texts += text;
  }
  // Text with an alpha of 40 or less is too faint to be checked.
  const bool check = ztlayout::enabled() && !lcSuppress && alphaOf(colour) > 40;
  std::array<int, 4> clip = clips.empty() ? std::array<int, 4>{0, 0, screenW, screenH} : clips.back();
  auto inside = [&](int px, int py) {
    return px >= clip[0] && py >= clip[1] && px < clip[0] + clip[2] && py < clip[1] + clip[3];
  };
  if (check) {
    const int sx = static_cast<int>(start), sy = static_cast<int>(std::round(y));
    if (inside(sx, sy))
      ztlayout::item(sx, sy, static_cast<int>(std::ceil(w)), static_cast<int>(font.lineHeight), "text", text);
    ztlayout::textBegin(text);
  }
  // The baseline sits on a whole pixel, so glyphs need phases only across, not down.
  const float baseline = std::round(y + font.ascent);
  for (const ShapedGlyph& g : shaped->glyphs) {
    const float gx = start + g.x;
    const float left = std::floor(gx);
    const int phase = subpixelPhase(gx);
    const GlyphSlot cell = glyph(slot, g, phase);
    // Blank glyphs such as a space have no cell; the shaped positions already include their
    // advance.
    if (cell.w < 1 || cell.h < 1) continue;
    const float qx = left + cell.x0;
    const float qy = std::round(baseline + g.y) + cell.y0;
    quad(qx, qy, cell.w, cell.h, float(cell.x) / atlasW, float(cell.y) / atlasH,
         float(cell.x + cell.w) / atlasW, float(cell.y + cell.h) / atlasH, colour, colour, 0, 0, 0, 0, 0);
    // Reports each pixel with coverage above 109 of 255 that lies inside the clip, read from the
    // CPU copy of the atlas.
    if (check && ztlayout::detail::gCollect) {
      for (int row = 0; row < cell.h; ++row)
        for (int col = 0; col < cell.w; ++col) {
          if (atlasPixels[static_cast<std::size_t>(cell.y + row) * atlasW + cell.x + col] <= 109) continue;
          const int px = static_cast<int>(qx) + col, py = static_cast<int>(qy) + row;
          if (inside(px, py)) ztlayout::ink(px, py, 1, 1);
        }
    }
  }
  if (check) ztlayout::textEnd();
  return w;
}

float UI::textOutlined(Font slot, float x, float y, std::string_view text, RGBA fill, RGBA outline, Align align) {
  x = std::round(x);
  y = std::round(y);
  // The offset is a whole number of pixels and at least 1: a scale of 2.6 gives 2. Copies are
  // drawn before the face, since later quads cover earlier ones.
  const float d = std::max(std::floor(scale), 1.0f);
  const std::uint32_t a = alphaOf(outline);
  // The shadow and the four edge copies belong to the one text: the layout
  // checker judges the face alone, not copies that touch each other.
  const bool suppress = lcSuppress;
  lcSuppress = true;
  // An outline alpha of 255 gives 114 for the shadow and 204 for the edges. Only the layout checks
  // are suppressed, so a recording holds all six texts.
  this->text(slot, x + d, y + 2 * d, text, withAlpha(outline, static_cast<std::uint32_t>(a * 0.45f)), align);
  const RGBA edge = withAlpha(outline, static_cast<std::uint32_t>(a * 0.8f));
  this->text(slot, x - d, y, text, edge, align);
  this->text(slot, x + d, y, text, edge, align);
  this->text(slot, x, y - d, text, edge, align);
  this->text(slot, x, y + d, text, edge, align);
  // The former value is put back, not false, so a caller that suppresses checks itself stays
  // suppressed.
  lcSuppress = suppress;
  return this->text(slot, x, y, text, fill, align);
}

// Fitted text ---------------------------------------------------------------------
float UI::fitText(Font slot, float x, float y, std::string_view text, RGBA colour, float maxW, Align align) {
  // Tries the slot asked for, then slot 2, then slot 5, and at last cuts the text in slot 2 with
  // an ellipsis.
  if (measure(slot, text) <= maxW) return this->text(slot, x, y, text, colour, align);
  // Centres the smaller line in the height of the asked one: heights 30 and 20 move it down by 5.
  const float y2 = y + (lineHeight(slot) - lineHeight(2)) / 2;
  const float w2 = measure(2, text);
  if (w2 <= maxW) return this->text(2, x, y2, text, colour, align);
  if (measure(5, text) <= maxW) return this->text(5, x, y + (lineHeight(slot) - lineHeight(5)) / 2, text, colour, align);
  if (ztlayout::enabled() && !lcSuppress)
    std::fprintf(stderr, "FITCHECK %s ellipsis \"%.*s\" (%.0f > %.0f)\n", screenName.c_str(),
                 static_cast<int>(text.size()), text.data(), w2, maxW);
  static const std::string kEllipsis = "\xE2\x80\xA6";
  // A copy: measuring the candidates shapes new strings, and the cache may be
  // emptied under a pointer into it.
  std::vector<std::uint32_t> clusters;
  if (fonts[2].px > 0) clusters = engine.shape(fonts[2].bold, fonts[2].px, text)->clusters;
  std::size_t best = 0;
  std::string candidate;
  // Each cluster value is taken as the number of bytes to keep. The search ends at the first
  // candidate that is too wide; if none fits, best stays 0 and the ellipsis is drawn alone, even
  // if it is wider than maxW.
  for (std::uint32_t cut : clusters) {
    candidate.assign(text.substr(0, cut));
    candidate += kEllipsis;
    if (measure(2, candidate) > maxW) break;
    best = cut;
  }
  // Spaces at the cut are dropped, so the ellipsis follows the last word directly.
  std::string shown(text.substr(0, best));
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  shown += kEllipsis;
  return this->text(2, x, y2, shown, colour, align);
}

}  // namespace render
