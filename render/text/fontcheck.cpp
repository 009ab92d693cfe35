// Contents: byte readers · table directory · CFF structures · TrueType outlines
#include "render/text/fontcheck.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace render {

namespace {

// Byte readers ------------------------------------------------------------------
std::uint32_t u8(std::string_view b, std::uint64_t at) { return static_cast<unsigned char>(b[at]); }
std::uint32_t u16(std::string_view b, std::uint64_t at) { return (u8(b, at) << 8) | u8(b, at + 1); }
std::uint32_t u32(std::string_view b, std::uint64_t at) { return (u16(b, at) << 16) | u16(b, at + 2); }
std::int32_t s16(std::string_view b, std::uint64_t at) { return static_cast<std::int16_t>(u16(b, at)); }

bool fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

struct Table {
  std::uint64_t offset = 0, length = 0;
  bool found = false;
};

// CFF structures ----------------------------------------------------------------
// The CFF table as stb_truetype walks it: header, name, top dict, strings and
// global subroutines, then the char strings, the private dict and its local
// subroutines, and for CID fonts the font dicts and the selector.
struct Cff {
  std::string_view b;   // the CFF table alone
  bool ok = true;

  bool has(std::uint64_t at, std::uint64_t n) const { return at <= b.size() && n <= b.size() - at; }
  // The end of the INDEX at `at`, or 0 when it does not fit.
  std::uint64_t index(std::uint64_t at, std::uint32_t* count = nullptr) {
    if (!has(at, 2)) return ok = false, 0;
    std::uint32_t n = u16(b, at);
    if (count) *count = n;
    if (n == 0) return at + 2;
    if (!has(at, 3)) return ok = false, 0;
    std::uint32_t size = u8(b, at + 2);
    if (size < 1 || size > 4) return ok = false, 0;
    std::uint64_t offsets = at + 3;
    if (!has(offsets, std::uint64_t(n + 1) * size)) return ok = false, 0;
    std::uint64_t previous = 1;
    for (std::uint32_t i = 0; i <= n; ++i) {
      std::uint64_t value = 0;
      for (std::uint32_t k = 0; k < size; ++k) value = (value << 8) | u8(b, offsets + i * size + k);
      if (value < previous && i > 0) return ok = false, 0;
      if (i == 0 && value != 1) return ok = false, 0;
      previous = value;
    }
    std::uint64_t data = offsets + std::uint64_t(n + 1) * size - 1;
    if (!has(data, previous)) return ok = false, 0;
    return data + previous;
  }
  // The byte range of entry i of the INDEX at `at` (already checked).
  std::string_view entry(std::uint64_t at, std::uint32_t i) const {
    std::uint32_t n = u16(b, at), size = u8(b, at + 2);
    if (i >= n) return {};
    auto read = [&](std::uint32_t k) {
      std::uint64_t value = 0;
      for (std::uint32_t j = 0; j < size; ++j) value = (value << 8) | u8(b, at + 3 + k * size + j);
      return value;
    };
    std::uint64_t data = at + 3 + std::uint64_t(n + 1) * size - 1;
    return b.substr(data + read(i), read(i + 1) - read(i));
  }
};

// Reads the integer operands of a DICT operator (two-byte operators as
// 0x100 | second byte), as stb_truetype does; false when absent.
bool dictInts(std::string_view dict, int op, int count, std::int64_t* out) {
  std::size_t at = 0;
  std::int64_t operands[48];
  int n = 0;
  while (at < dict.size()) {
    std::uint32_t v = u8(dict, at);
    // Every byte from 28 up starts an operand, as stb_truetype reads it (the
    // reserved 31 and 255 as one byte of value 0), so both see the same values.
    if (v >= 28) {
      std::int64_t value = 0;
      if (v == 31 || v == 255) {
        at += 1;
      } else if (v <= 246 && v >= 32) {
        value = std::int64_t(v) - 139;
        at += 1;
      } else if (v >= 247 && v <= 254) {
        if (at + 1 >= dict.size()) return false;
        std::int64_t magnitude = (std::int64_t(v) - (v <= 250 ? 247 : 251)) * 256 + u8(dict, at + 1) + 108;
        value = v <= 250 ? magnitude : -magnitude;
        at += 2;
      } else if (v == 28) {
        if (at + 2 >= dict.size()) return false;
        value = s16(dict, at + 1);
        at += 3;
      } else if (v == 29) {
        if (at + 4 >= dict.size()) return false;
        value = static_cast<std::int32_t>(u32(dict, at + 1));
        at += 5;
      } else {  // a real number: its nibbles end in 0xF
        ++at;
        while (at < dict.size() && (u8(dict, at) & 0x0F) != 0x0F && (u8(dict, at) >> 4) != 0x0F) ++at;
        ++at;
      }
      if (n < 48) operands[n++] = value;
      continue;
    }
    int code = static_cast<int>(v);
    ++at;
    if (v == 12) {
      if (at >= dict.size()) return false;
      code = 0x100 | static_cast<int>(u8(dict, at));
      ++at;
    }
    if (code == op) {
      if (n < count) return false;
      for (int i = 0; i < count; ++i) out[i] = operands[i];
      return true;
    }
    n = 0;
  }
  return false;
}

bool checkPrivate(Cff& cff, std::string_view dict) {
  std::int64_t loc[2];
  if (!dictInts(dict, 18, 2, loc)) return true;  // no private dict: no local subroutines
  std::int64_t size = loc[0], offset = loc[1];
  if (size < 0 || offset < 0 || !cff.has(offset, size)) return false;
  std::int64_t subrs = 0;
  if (dictInts(cff.b.substr(offset, size), 19, 1, &subrs) && subrs != 0) {
    if (subrs < 0 || cff.index(std::uint64_t(offset + subrs)) == 0) return false;
  }
  return true;
}

bool checkCff(std::string_view table, int glyphCount, std::string* error) {
  Cff cff{table};
  if (!cff.has(0, 4)) return fail(error, "CFF table too short");
  std::uint64_t at = u8(table, 2);
  std::uint64_t names = cff.index(at);
  if (!cff.ok) return fail(error, "CFF name index out of bounds");
  std::uint64_t topAt = names;
  std::uint32_t topCount = 0;
  std::uint64_t strings = cff.index(topAt, &topCount);
  if (!cff.ok || topCount < 1) return fail(error, "CFF top dict out of bounds");
  std::uint64_t globals = cff.index(strings);
  if (!cff.ok || cff.index(globals) == 0 || !cff.ok) return fail(error, "CFF indexes out of bounds");
  std::string_view top = cff.entry(topAt, 0);
  std::int64_t charStrings = 0;
  if (!dictInts(top, 17, 1, &charStrings) || charStrings <= 0) return fail(error, "CFF without char strings");
  std::uint32_t glyphs = 0;
  if (cff.index(std::uint64_t(charStrings), &glyphs) == 0) return fail(error, "CFF char strings out of bounds");
  if (!checkPrivate(cff, top)) return fail(error, "CFF private dict out of bounds");
  std::int64_t fdArray = 0, fdSelect = 0;
  if (dictInts(top, 0x100 | 36, 1, &fdArray) && fdArray != 0) {
    if (!dictInts(top, 0x100 | 37, 1, &fdSelect) || fdSelect <= 0) return fail(error, "CFF font dicts without selector");
    std::uint32_t dicts = 0;
    if (fdArray < 0 || cff.index(std::uint64_t(fdArray), &dicts) == 0) return fail(error, "CFF font dicts out of bounds");
    for (std::uint32_t i = 0; i < dicts; ++i)
      if (!checkPrivate(cff, cff.entry(std::uint64_t(fdArray), i))) return fail(error, "CFF private dict out of bounds");
    std::uint64_t s = std::uint64_t(fdSelect);
    if (!cff.has(s, 1)) return fail(error, "CFF selector out of bounds");
    std::uint32_t format = u8(table, s);
    std::uint64_t count = std::max<std::uint64_t>(glyphs, std::uint64_t(glyphCount));
    if (format == 0) {
      if (!cff.has(s + 1, count)) return fail(error, "CFF selector out of bounds");
      for (std::uint64_t g = 0; g < count; ++g)
        if (u8(table, s + 1 + g) >= dicts) return fail(error, "CFF selector names a missing font dict");
    } else if (format == 3) {
      if (!cff.has(s + 1, 2)) return fail(error, "CFF selector out of bounds");
      std::uint64_t ranges = u16(table, s + 1);
      if (!cff.has(s + 3, ranges * 3 + 2)) return fail(error, "CFF selector out of bounds");
      for (std::uint64_t r = 0; r < ranges; ++r)
        if (u8(table, s + 3 + r * 3 + 2) >= dicts) return fail(error, "CFF selector names a missing font dict");
    } else {
      return fail(error, "CFF selector of an unknown format");
    }
  }
  return true;
}

// TrueType outlines ---------------------------------------------------------------
bool glyphRange(std::string_view b, const FontLayout& f, int glyph, std::uint64_t* start, std::uint64_t* end) {
  if (glyph < 0 || glyph >= f.glyphCount) return false;
  std::uint64_t a, z;
  if (f.locaFormat == 0) {
    a = u16(b, f.locaOffset + glyph * 2ull) * 2ull;
    z = u16(b, f.locaOffset + glyph * 2ull + 2) * 2ull;
  } else {
    a = u32(b, f.locaOffset + glyph * 4ull);
    z = u32(b, f.locaOffset + glyph * 4ull + 4);
  }
  if (z < a || z > f.glyfLength) return false;
  *start = f.glyfOffset + a;
  *end = f.glyfOffset + z;
  return true;
}

// The box around every coordinate of a glyph's outline as stb_truetype holds
// it, control points included.
struct Box {
  bool any = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  void add(double x, double y) {
    if (!any) x0 = x1 = x, y0 = y1 = y, any = true;
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
};

// One coordinate's delta: a byte whose sign is the "same" bit, nothing when
// only that bit is set, else a signed 16-bit number.
std::int32_t delta(std::string_view b, std::uint64_t* at, std::uint32_t flags, std::uint32_t byteBit,
                   std::uint32_t sameBit) {
  if (flags & byteBit) {
    const std::int32_t d = static_cast<std::int32_t>(u8(b, (*at)++));
    return (flags & sameBit) ? d : -d;
  }
  if (flags & sameBit) return 0;
  const std::int32_t d = s16(b, *at);
  *at += 2;
  return d;
}

// The points of a simple outline (its flags, x and y arrays already checked):
// stb_truetype sums the deltas in 32 bits and keeps each point in 16, and its
// straight segments carry the origin as their control point.
void outlineBox(std::string_view b, std::uint64_t flagsAt, std::uint64_t xAt, std::uint64_t yAt,
                std::uint64_t points, Box* box) {
  box->add(0, 0);
  std::int32_t x = 0, y = 0;
  for (std::uint64_t p = 0; p < points;) {
    const std::uint32_t flags = u8(b, flagsAt++);
    std::uint64_t repeat = 1;
    if (flags & 8) repeat += u8(b, flagsAt++);
    for (repeat = std::min(repeat, points - p); repeat > 0; --repeat, ++p) {
      x += delta(b, &xAt, flags, 2, 16);
      y += delta(b, &yAt, flags, 4, 32);
      box->add(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    }
  }
}

// A component's placement as stb_truetype applies it: p' = (m (a x + c y + e),
// n (b x + d y + f)), m and n the lengths of the matrix's columns.
struct Placement {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// Places the component's box into the compound's; false when a point would
// leave 16 bits, which stb_truetype's float-to-short conversion does not
// survive. Its float arithmetic rounds differently from ours by far less than
// one unit: the bounds keep one unit in hand and the box grows by one.
bool place(const Box& part, const Placement& t, Box* box) {
  if (!part.any) return true;
  const double m = std::sqrt(t.a * t.a + t.b * t.b), n = std::sqrt(t.c * t.c + t.d * t.d);
  for (const double x : {part.x0, part.x1})
    for (const double y : {part.y0, part.y1}) {
      const double px = m * (t.a * x + t.c * y + t.e), py = n * (t.b * x + t.d * y + t.f);
      if (px < -32768 || px > 32767 || py < -32768 || py > 32767) return false;
      box->add(px - 1, py - 1);
      box->add(px + 1, py + 1);
    }
  return true;
}

bool glyphSound(std::string_view b, const FontLayout& f, int glyph, int depth, Box* box) {
  if (depth > 8) return false;  // stb_truetype follows components without a limit
  std::uint64_t start = 0, end = 0;
  if (!glyphRange(b, f, glyph, &start, &end)) return false;
  if (start == end) return true;
  std::uint64_t length = end - start;
  if (length < 10) return false;
  std::int32_t contours = s16(b, start);
  if (contours > 0) {
    std::uint64_t at = 10;
    if (at + contours * 2ull + 2 > length) return false;
    std::int64_t previous = -1, lastStart = 0;
    for (std::int32_t c = 0; c < contours; ++c) {
      std::int64_t endPoint = u16(b, start + at + c * 2ull);
      if (endPoint <= previous) return false;
      lastStart = previous + 1;
      previous = endPoint;
    }
    std::uint64_t points = std::uint64_t(previous) + 1;
    at += contours * 2ull;
    at += 2 + u16(b, start + at);
    const std::uint64_t flagsAt = at;
    std::uint64_t xBytes = 0, yBytes = 0;
    for (std::uint64_t p = 0; p < points;) {
      if (at >= length) return false;
      std::uint32_t flags = u8(b, start + at++);
      std::uint64_t repeat = 1;
      if (flags & 8) {
        if (at >= length) return false;
        repeat += u8(b, start + at++);
      }
      repeat = std::min(repeat, points - p);
      // stb_truetype reads the point after a contour's off-curve first point;
      // for a last contour of one such point that is past its vertex array.
      if (p + repeat == points && std::uint64_t(lastStart) == points - 1 && !(flags & 1)) return false;
      xBytes += repeat * ((flags & 2) ? 1 : ((flags & 16) ? 0 : 2));
      yBytes += repeat * ((flags & 4) ? 1 : ((flags & 32) ? 0 : 2));
      p += repeat;
    }
    if (at + xBytes + yBytes > length) return false;
    outlineBox(b, start + flagsAt, start + at, start + at + xBytes, points, box);
    return true;
  }
  if (contours == 0) return true;
  std::uint64_t at = 10;
  for (;;) {
    if (at + 4 > length) return false;
    std::uint32_t flags = u16(b, start + at);
    int component = static_cast<int>(u16(b, start + at + 2));
    // stb_truetype places a component by its x and y offsets only: for one
    // placed by matching points it skips no arguments (asserting in a debug
    // build) and reads the rest of the record from the wrong bytes.
    if (!(flags & 2)) return false;
    std::uint64_t next = at + 4 + ((flags & 1) ? 4 : 2);
    const std::uint64_t matrixAt = start + next;
    if (flags & 8) next += 2;
    else if (flags & 64) next += 4;
    else if (flags & 128) next += 8;
    if (next > length) return false;
    Placement t;
    if (flags & 1) {
      t.e = s16(b, start + at + 4), t.f = s16(b, start + at + 6);
    } else {
      t.e = static_cast<std::int8_t>(u8(b, start + at + 4)), t.f = static_cast<std::int8_t>(u8(b, start + at + 5));
    }
    auto f2dot14 = [&](int i) { return s16(b, matrixAt + i * 2ull) / 16384.0; };
    if (flags & 8) {
      t.a = t.d = f2dot14(0);
    } else if (flags & 64) {
      t.a = f2dot14(0), t.d = f2dot14(1);
    } else if (flags & 128) {
      t.a = f2dot14(0), t.b = f2dot14(1), t.c = f2dot14(2), t.d = f2dot14(3);
    }
    at = next;
    Box part;
    if (component == glyph || !glyphSound(b, f, component, depth + 1, &part)) return false;
    if (!place(part, t, box)) return false;
    if (!(flags & 32)) return true;
  }
}

}  // namespace

// Table directory ------------------------------------------------------------------
bool checkFont(std::string_view b, FontLayout* layout, std::string* error) {
  if (b.size() < 12) return fail(error, "font file too short");
  std::uint32_t version = u32(b, 0);
  if (version == 0x74746366u) return fail(error, "font collections are not supported");
  if (version != 0x00010000u && version != 0x4F54544Fu && version != 0x74727565u)
    return fail(error, "not an OpenType font");
  std::uint64_t tables = u16(b, 4);
  if (12 + tables * 16 > b.size()) return fail(error, "font table directory past the end of the file");
  Table head, hhea, maxp, cmap, loca, glyf, cff, hmtx;
  struct Wanted { const char* tag; Table* table; } wanted[] = {
      {"head", &head}, {"hhea", &hhea}, {"maxp", &maxp}, {"cmap", &cmap},
      {"loca", &loca}, {"glyf", &glyf}, {"CFF ", &cff},  {"hmtx", &hmtx}};
  for (std::uint64_t i = 0; i < tables; ++i) {
    std::uint64_t record = 12 + i * 16;
    std::uint64_t offset = u32(b, record + 8), length = u32(b, record + 12);
    if (offset > b.size() || length > b.size() - offset)
      return fail(error, "font table '" + std::string(b.substr(record, 4)) + "' past the end of the file");
    for (Wanted& w : wanted)
      if (std::memcmp(b.data() + record, w.tag, 4) == 0 && !w.table->found) *w.table = {offset, length, true};
  }
  if (!head.found || head.length < 54) return fail(error, "font without a head table");
  if (!hhea.found || hhea.length < 36) return fail(error, "font without an hhea table");
  if (!maxp.found || maxp.length < 6) return fail(error, "font without a maxp table");
  if (!cmap.found || cmap.length < 4) return fail(error, "font without a cmap table");
  std::uint64_t encodings = u16(b, cmap.offset + 2);
  if (4 + encodings * 8 > cmap.length) return fail(error, "font cmap records past the table");
  FontLayout f;
  f.glyphCount = static_cast<int>(u16(b, maxp.offset + 4));
  if (u16(b, head.offset + 18) < 16) return fail(error, "font with a bad units per em");
  // The pixel scale divides by the line's height: none would make it infinite.
  if (s16(b, hhea.offset + 4) - s16(b, hhea.offset + 6) <= 0) return fail(error, "font with no line height");
  if (glyf.found) {
    if (!loca.found) return fail(error, "font without a loca table");
    f.trueType = true;
    f.locaFormat = s16(b, head.offset + 50);
    if (f.locaFormat != 0 && f.locaFormat != 1) return fail(error, "font with a bad loca format");
    std::uint64_t entry = f.locaFormat ? 4 : 2;
    if ((std::uint64_t(f.glyphCount) + 1) * entry > loca.length) return fail(error, "font loca table too short");
    f.locaOffset = static_cast<std::uint32_t>(loca.offset);
    f.glyfOffset = static_cast<std::uint32_t>(glyf.offset);
    f.glyfLength = static_cast<std::uint32_t>(glyf.length);
    for (int g = 0; g <= f.glyphCount; ++g) {
      std::uint64_t value = f.locaFormat ? u32(b, loca.offset + g * 4ull) : u16(b, loca.offset + g * 2ull) * 2ull;
      if (value > glyf.length) return fail(error, "font outline offsets past the glyf table");
    }
  } else if (cff.found) {
    f.trueType = false;
    if (!checkCff(b.substr(cff.offset, cff.length), f.glyphCount, error)) return false;
  } else {
    return fail(error, "font without outlines");
  }
  if (layout) *layout = f;
  return true;
}

bool checkGlyph(std::string_view bytes, const FontLayout& layout, int glyph) {
  if (!layout.trueType) return true;
  Box box;
  return glyphSound(bytes, layout, glyph, 0, &box);
}

}  // namespace render
