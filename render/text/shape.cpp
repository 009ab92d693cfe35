// Contents: cache · code points and faces · runs · shaping
#include <algorithm>
#include <charconv>
#include <cmath>

#include "render/text/bidi.h"
#include "render/text/engine_impl.h"

namespace render {

namespace {

// Turns text into positioned glyphs and keeps each result under its weight, size and text. On a
// miss, code points get faces, the text is put into runs in visual order, runs are cut where the
// face changes, and HarfBuzz shapes the pieces while one pen moves through them all. The key
// leaves out the language, so entries hold only while that stays the same.
constexpr std::size_t kCacheLimit = 8000;

bool rightToLeftBlock(std::uint32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Spaces, digits, punctuation and combining marks: they take the face of the
// text around them when that face can draw them.
bool neutral(std::uint32_t c) {
  return c <= 0x40 || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0xBF) ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F) ||
         (c >= 0xFF01 && c <= 0xFF20) || c == 0x25CC;
}

}  // namespace

bool rightToLeftLanguage(const std::string& lang) {
  return lang == "ar" || lang == "fa" || lang == "ur" || lang == "ps" || lang == "he";
}

// Cache ---------------------------------------------------------------------------
const Shaped* TextEngine::shape(bool bold, float px, std::string_view text) {
  // Every text of every frame is looked up here: the key is built in a kept
  // buffer so that a steady frame does not allocate.
  std::string& key = impl->shapeKey;
  key.assign(bold ? "B" : "R");
  char size[24];
  // Sizes are cut to 1/64 pixel: 16.30 and 16.31 both give 1043 and share the entry shaped first.
  const auto written = std::to_chars(size, size + sizeof size, static_cast<long long>(px * 64.0f));
  key.append(size, written.ptr);
  // Keeps size and text apart: size 102 with text "4a" would otherwise have the key of size 1024
  // with "a".
  key += '\x1F';
  key.append(text);
  auto found = impl->shapeCache.find(key);
  if (found != impl->shapeCache.end()) return &found->second;
  // Must come before the insertion, or the new entry would go too. The count can reach 8001, as
  // the test precedes the adding.
  if (impl->shapeCache.size() > kCacheLimit) impl->shapeCache.clear();
  Shaped& out = impl->shapeCache[key];
  if (!impl->faces.empty() && !text.empty()) impl->shapeInto(out, bold, px, text);
  return &out;
}

void TextEngine::clear() { impl->shapeCache.clear(); }

std::size_t TextEngine::cacheSize() const { return impl->shapeCache.size(); }

float TextEngine::Impl::baseScale(float px) const {
  if (faces.empty()) return 0;
  return stbtt_ScaleForPixelHeight(&faces[0].info, px);
}

// With 1000 units per em and 1250 from ascent to descent, 20 px gives a scale of 0.016 and an em
// of 16 px.
float TextEngine::Impl::baseEm(float px) const {
  if (faces.empty()) return 0;
  return baseScale(px) * static_cast<float>(faces[0].upem);
}

// Shaping -------------------------------------------------------------------------
void TextEngine::Impl::shapeInto(Shaped& out, bool bold, float px, std::string_view text) {
  struct Cp {
    std::uint32_t code;
    int offset;
    int face;
  };
  struct Run {
    int offset, length;
    bool rtl;
  };
  struct Seg {
    int offset, length, face;
  };

  // Code points and faces.
  std::vector<Cp> cps;
  cps.reserve(text.size());
  bool anyRtl = false;
  for (std::size_t pos = 0; pos < text.size();) {
    int offset = static_cast<int>(pos);
    std::uint32_t code = utf8Next(text, pos);
    anyRtl = anyRtl || rightToLeftBlock(code);
    cps.push_back({code, offset, -1});
  }
  for (Cp& cp : cps)
    if (!neutral(cp.code)) cp.face = faceFor(bold, cp.code);
  // Going forwards lets a neutral pass its face on to the next. Only the nearest settled face on
  // each side is tried, the one behind first: in "a, b" the comma, then the space, take the face
  // of "a" if it has them.
  for (std::size_t i = 0; i < cps.size(); ++i) {
    Cp& cp = cps[i];
    if (cp.face >= 0 || !neutral(cp.code)) continue;
    for (std::size_t back = i; back-- > 0;) {
      if (cps[back].face < 0) continue;
      if (hasGlyph(cps[back].face, cp.code)) cp.face = cps[back].face;
      break;
    }
    if (cp.face < 0) {
      for (std::size_t ahead = i + 1; ahead < cps.size(); ++ahead) {
        if (cps[ahead].face < 0 || neutral(cps[ahead].code)) continue;
        if (hasGlyph(cps[ahead].face, cp.code)) cp.face = cps[ahead].face;
        break;
      }
    }
    if (cp.face < 0) cp.face = faceFor(bold, cp.code);
  }
  // Code points no face covers go to the head of the chain, so faces[piece.face] below never gets
  // a negative index.
  const int base = chains[bold ? 1 : 0].empty() ? 0 : chains[bold ? 1 : 0][0];
  for (Cp& cp : cps)
    if (cp.face < 0) cp.face = base;

  // Runs in visual order, as byte ranges.
  const int length = static_cast<int>(text.size());
  // The index just past the last code point gives the text's end, which the end of a final run
  // needs.
  auto byteAt = [&](int index) { return index < static_cast<int>(cps.size()) ? cps[index].offset : length; };
  std::vector<Run> runs;
  if (!anyRtl) {
    runs.push_back({0, length, false});
  } else {
    std::vector<std::uint32_t> codes(cps.size());
    for (std::size_t i = 0; i < cps.size(); ++i) codes[i] = cps[i].code;
    for (const BidiRun& run : bidiRuns(codes, rightToLeftLanguage(lang))) {
      int start = byteAt(run.start);
      runs.push_back({start, byteAt(run.start + run.length) - start, (run.level & 1) != 0});
    }
  }

  if (!hbBuf) hbBuf = hb_buffer_create();
  const std::string tag = lang == "zh_TW" ? "zh-TW" : lang;
  const hb_language_t language = hb_language_from_string(tag.c_str(), -1);
  const float em = baseEm(px);
  float pen = 0;
  std::size_t first = 0;  // the first code point of the current run (runs cover cps in order of bytes)
  std::vector<Seg> pieces;
  for (const Run& run : runs) {
    pieces.clear();
    // Visual order can step backwards through the bytes, so each run's start is searched for
    // afresh in cps, whose offsets ascend.
    first = static_cast<std::size_t>(std::lower_bound(cps.begin(), cps.end(), run.offset,
                                                      [](const Cp& cp, int at) { return cp.offset < at; }) -
                                     cps.begin());
    for (std::size_t i = first; i < cps.size() && cps[i].offset < run.offset + run.length; ++i) {
      if (!pieces.empty() && pieces.back().face == cps[i].face) continue;
      if (!pieces.empty()) pieces.back().length = cps[i].offset - pieces.back().offset;
      pieces.push_back({cps[i].offset, 0, cps[i].face});
    }
    if (!pieces.empty()) pieces.back().length = run.offset + run.length - pieces.back().offset;
    // The pen moves rightwards, so a right-to-left run starts with its last piece in the text.
    if (run.rtl) std::reverse(pieces.begin(), pieces.end());
    for (const Seg& piece : pieces) {
      const Face& face = faces[piece.face];
      hb_buffer_clear_contents(hbBuf);
      // Given the whole text, HarfBuzz sees the letters around the piece, which Arabic joining
      // needs, and clusters stay byte offsets in the full text.
      hb_buffer_add_utf8(hbBuf, text.data(), length, static_cast<unsigned>(piece.offset), piece.length);
      hb_buffer_set_direction(hbBuf, run.rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
      hb_buffer_set_language(hbBuf, language);
      // Fills in only what is unset, here the script. Clearing the buffer also drops direction and
      // language, hence setting them for each piece.
      hb_buffer_guess_segment_properties(hbBuf);
      hb_shape(face.hbFont, hbBuf, nullptr, 0);
      unsigned count = 0;
      const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(hbBuf, &count);
      const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(hbBuf, &count);
      // Font units to pixels: at an em of 16 px, 1024 units of a 2048-unit face make 8 px.
      const float k = em / static_cast<float>(face.upem);
      for (unsigned g = 0; g < count; ++g) {
        ShapedGlyph glyph;
        glyph.face = piece.face;
        glyph.glyph = static_cast<int>(info[g].codepoint);
        glyph.x = pen + static_cast<float>(pos[g].x_offset) * k;
        glyph.y = -(static_cast<float>(pos[g].y_offset) * k);
        glyph.cluster = info[g].cluster;
        out.glyphs.push_back(glyph);
        pen += static_cast<float>(pos[g].x_advance) * k;
      }
    }
  }
  out.advance = pen;
  for (const ShapedGlyph& glyph : out.glyphs)
    if (glyph.cluster != 0 && glyph.cluster < static_cast<std::uint32_t>(length)) out.clusters.push_back(glyph.cluster);
  // Right-to-left runs give descending clusters, and glyphs can share one: 4, 2, 2, 0 ends as 2,
  // 4.
  std::sort(out.clusters.begin(), out.clusters.end());
  out.clusters.erase(std::unique(out.clusters.begin(), out.clusters.end()), out.clusters.end());
}

}  // namespace render
