// Contents: TrueType outlines · compound glyphs · CFF char strings · verdicts
#include <algorithm>
#include <cmath>

#include "render/text/fontbytes.h"
#include "render/text/fontcheck.h"

namespace render {

using namespace fontbytes;

namespace {

enum : std::uint8_t { kUnread = 0, kReading, kSound, kDamaged };  // OutlineFacts::state
enum : std::uint8_t { kUnchecked = 0, kPasses, kRefused };        // GlyphMemo::verdict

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
// stb_truetype sums the deltas in 32 bits and keeps each point in 16.
void outlineBox(std::string_view b, std::uint64_t flagsAt, std::uint64_t xAt, std::uint64_t yAt,
                std::uint64_t points, Box* box) {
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

// stb_truetype sizes a glyph's bitmap from the box the glyph's record claims,
// and clips each edge outside it pixel by pixel on every row: a few thousand
// edges just outside a large box take seconds to draw. The tools that write
// fonts round that box, so a point of a simple glyph may pass it by a unit
// (the raster's bitmap holds that unit too); one whose points go further is
// damaged. A compound's points, as stb_truetype places them, leave its box in
// real fonts (it scales a scaled component's points twice): the raster draws
// a compound in the box its points make.
bool withinClaim(std::string_view b, std::uint64_t start, const Box& ink) {
  if (!ink.any) return true;
  const double xMin = s16(b, start + 2), yMin = s16(b, start + 4), xMax = s16(b, start + 6), yMax = s16(b, start + 8);
  return ink.x0 >= xMin - 1 && ink.y0 >= yMin - 1 && ink.x1 <= xMax + 1 && ink.y1 <= yMax + 1;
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

// Places the box of the component's points into the compound's as
// stb_truetype places each point: in float and in its order, truncated to a
// short (place has kept it within 16 bits). Unturned, each coordinate follows its
// own axis alone, so the corners land on the corners of the placed points'
// box; rotated or sheared, rounding may carry a point a unit past them.
void placeInk(const Box& part, const Placement& t, Box* ink) {
  if (!part.any) return;
  const float a = float(t.a), b = float(t.b), c = float(t.c), d = float(t.d), e = float(t.e), f = float(t.f);
  const float m = float(std::sqrt(a * a + b * b)), n = float(std::sqrt(c * c + d * d));
  const double slack = b != 0 || c != 0 ? 1 : 0;
  for (const double x : {part.x0, part.x1})
    for (const double y : {part.y0, part.y1}) {
      const double px = std::trunc(m * (a * float(x) + c * float(y) + e));
      const double py = std::trunc(n * (b * float(x) + d * float(y) + f));
      ink->add(px - slack, py - slack);
      ink->add(px + slack, py + slack);
    }
}

// A simple outline of `contours` contours in the glyph's bytes, the box of
// its points into `ink`: false when stb_truetype would read past them or the
// glyph has too many points.
bool simpleOutline(std::string_view b, std::uint64_t start, std::uint64_t length, std::int32_t contours, Box* ink,
                   std::uint32_t* pointCount) {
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
  if (points > kMaxGlyphPoints) return false;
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
  outlineBox(b, start + flagsAt, start + at, start + at + xBytes, points, ink);
  *pointCount = static_cast<std::uint32_t>(points);
  return true;
}

// Compound glyphs -------------------------------------------------------------------
// Keeps the reach box (`box`) and the box of the points (`ink`); a glyph
// without points keeps neither.
void keepBoxes(const Box& box, const Box& ink, OutlineFacts* facts) {
  facts->inked = box.any && ink.any;
  if (!facts->inked) return;
  facts->x0 = static_cast<std::int32_t>(std::floor(box.x0));
  facts->y0 = static_cast<std::int32_t>(std::floor(box.y0));
  facts->x1 = static_cast<std::int32_t>(std::ceil(box.x1));
  facts->y1 = static_cast<std::int32_t>(std::ceil(box.y1));
  facts->inkX0 = static_cast<std::int32_t>(std::floor(ink.x0));
  facts->inkY0 = static_cast<std::int32_t>(std::floor(ink.y0));
  facts->inkX1 = static_cast<std::int32_t>(std::ceil(ink.x1));
  facts->inkY1 = static_cast<std::int32_t>(std::ceil(ink.y1));
}

Box keptBox(const OutlineFacts& facts) {
  Box box;
  if (facts.inked) box.add(facts.x0, facts.y0), box.add(facts.x1, facts.y1);
  return box;
}

Box keptInk(const OutlineFacts& facts) {
  Box ink;
  if (facts.inked) ink.add(facts.inkX0, facts.inkY0), ink.add(facts.inkX1, facts.inkY1);
  return ink;
}

struct Walk {
  std::string_view b;
  const FontLayout& f;
  std::vector<OutlineFacts>& facts;
};

// Reads a glyph's facts into the memo, its components' first; each glyph is
// read once, so a glyph reused by many compounds costs its bytes once. False
// when the walk stopped at a component nested deeper than any glyph may reach
// from the glyph checked, or one within itself: nothing on the path is kept,
// as its verdict depends on where the walk began.
bool readOutline(Walk& w, int glyph, int depth) {
  OutlineFacts& facts = w.facts[glyph];
  if (facts.state == kSound || facts.state == kDamaged) return true;
  if (facts.state == kReading || depth > kMaxComponentDepth) return false;
  facts = OutlineFacts{};
  std::uint64_t start = 0, end = 0;
  const bool inFile = glyphRange(w.b, w.f, glyph, &start, &end);
  const std::uint64_t length = end - start;
  if (!inFile || (length > 0 && length < 10)) {
    facts.state = kDamaged;
    return true;
  }
  const std::int32_t contours = length == 0 ? 0 : s16(w.b, start);
  Box box, ink;
  if (contours > 0) {
    const bool read = simpleOutline(w.b, start, length, contours, &ink, &facts.points);
    facts.state = read && withinClaim(w.b, start, ink) ? kSound : kDamaged;
    // Its straight segments carry the origin as their control point, which a
    // compound places as any other.
    box = ink;
    box.add(0, 0);
    keepBoxes(box, ink, &facts);
    return true;
  }
  if (contours == 0) {
    facts.state = kSound;
    return true;
  }
  facts.state = kReading;
  auto damaged = [&] {
    w.facts[glyph].state = kDamaged;
    return true;
  };
  std::uint32_t parts = 0, points = 0;
  int height = 0;
  std::uint64_t at = 10;
  for (;;) {
    if (at + 4 > length) return damaged();
    std::uint32_t flags = u16(w.b, start + at);
    int component = static_cast<int>(u16(w.b, start + at + 2));
    // stb_truetype places a component by its x and y offsets only: for one
    // placed by matching points it skips no arguments (asserting in a debug
    // build) and reads the rest of the record from the wrong bytes.
    if (!(flags & 2)) return damaged();
    std::uint64_t next = at + 4 + ((flags & 1) ? 4 : 2);
    const std::uint64_t matrixAt = start + next;
    if (flags & 8) next += 2;
    else if (flags & 64) next += 4;
    else if (flags & 128) next += 8;
    if (next > length || component >= w.f.glyphCount) return damaged();
    Placement t;
    if (flags & 1) {
      t.e = s16(w.b, start + at + 4), t.f = s16(w.b, start + at + 6);
    } else {
      t.e = static_cast<std::int8_t>(u8(w.b, start + at + 4)), t.f = static_cast<std::int8_t>(u8(w.b, start + at + 5));
    }
    auto f2dot14 = [&](int i) { return s16(w.b, matrixAt + i * 2ull) / 16384.0; };
    if (flags & 8) {
      t.a = t.d = f2dot14(0);
    } else if (flags & 64) {
      t.a = f2dot14(0), t.d = f2dot14(1);
    } else if (flags & 128) {
      t.a = f2dot14(0), t.b = f2dot14(1), t.c = f2dot14(2), t.d = f2dot14(3);
    }
    at = next;
    // A component already read may still nest too deep below this one.
    if (!readOutline(w, component, depth + 1) || depth + 1 + w.facts[component].height > kMaxComponentDepth) {
      w.facts[glyph].state = kUnread;
      return false;
    }
    const OutlineFacts& part = w.facts[component];
    if (part.state == kDamaged || !place(keptBox(part), t, &box)) return damaged();
    placeInk(keptInk(part), t, &ink);
    parts += 1 + part.parts;
    points += part.points;
    if (parts > kMaxGlyphParts || points > kMaxGlyphPoints) return damaged();
    height = std::max(height, part.height + 1);
    if (!(flags & 32)) break;
  }
  OutlineFacts& done = w.facts[glyph];
  done.state = kSound;
  done.height = static_cast<std::uint8_t>(height);
  done.parts = parts;
  done.points = points;
  keepBoxes(box, ink, &done);
  return true;
}

// CFF char strings ------------------------------------------------------------------
// The local subroutines a CID glyph's char string calls, as stb_truetype picks
// them through the selector; -1 when it names no font dict (stb_truetype would
// then read the font dicts' INDEX before its first entry).
std::int64_t cidSubrs(Cff& cff, const FontLayout& f, int glyph) {
  const std::uint64_t s = f.fdSelect;
  int selected = -1;
  const std::uint32_t format = u8(cff.b, s);
  if (format == 0) {
    selected = static_cast<int>(u8(cff.b, s + 1 + std::uint64_t(glyph)));
  } else if (format == 3) {
    const std::uint32_t ranges = u16(cff.b, s + 1);
    std::uint32_t first = u16(cff.b, s + 3);
    for (std::uint32_t r = 0; r < ranges; ++r) {
      const std::uint32_t dict = u8(cff.b, s + 5 + r * 3ull), end = u16(cff.b, s + 6 + r * 3ull);
      if (std::uint32_t(glyph) >= first && std::uint32_t(glyph) < end) {
        selected = static_cast<int>(dict);
        break;
      }
      first = end;
    }
  }
  if (selected < 0) return -1;
  return localSubrs(cff, cff.entry(f.fdArray, std::uint32_t(selected)));
}

// Subroutine `number` of the INDEX at `index` (0: none) after the bias its
// count sets; empty when there is none, where stb_truetype stops the glyph.
std::string_view subroutine(const Cff& cff, std::uint64_t index, int number) {
  if (index == 0) return {};
  const int count = static_cast<int>(cff.count(index));
  const int bias = count >= 33900 ? 32768 : count >= 1240 ? 1131 : 107;
  const int n = number + bias;
  if (n < 0 || n >= count) return {};
  return cff.entry(index, std::uint32_t(n));
}

// The pen of a char string, moved in stb_truetype's float arithmetic and
// order. It turns every point it reaches, control points included, into an
// int for the glyph's box and a short for its outline: a point past 16 bits
// would put the box, once scaled, past an int where the outline drawn wraps
// around. TrueType outlines hold 16 bits by their format; these are held to it.
struct Pen {
  float x = 0, y = 0;
  bool within = true;  // every point so far keeps a short (stb_truetype truncates towards zero)
  void reach(float px, float py) {
    within = within && px > -32769.0f && px < 32768.0f && py > -32769.0f && py < 32768.0f;
  }
  void line(float dx, float dy) {
    x += dx, y += dy;
    reach(x, y);
  }
  void curve(float dx1, float dy1, float dx2, float dy2, float dx3, float dy3) {
    const float cx1 = x + dx1, cy1 = y + dy1, cx2 = cx1 + dx2, cy2 = cy1 + dy2;
    x = cx2 + dx3, y = cy2 + dy3;
    reach(cx1, cy1), reach(cx2, cy2), reach(x, y);
  }
};

// Runs the glyph's char string as stb_truetype does, keeping only what
// decides its path and its reach (the operand stack, the hint mask's size, the
// subroutine calls, the pen): false when it would run past its steps, read a
// missing font dict or end with a point past 16 bits. Wherever stb_truetype
// gives the glyph up, so does this, and the glyph passes: it draws nothing, in
// bounded time, however far its pen went.
bool charStringSound(std::string_view bytes, const FontLayout& f, int glyph) {
  Cff cff{bytes.substr(f.cffOffset, f.cffLength)};
  struct Code {
    std::string_view b;
    std::size_t at = 0;
  };
  Code code{cff.entry(f.charStrings, std::uint32_t(glyph))};
  Code calls[10];  // stb_truetype's own limit on nested calls
  int calling = 0, sp = 0, maskBits = 0;
  bool inHeader = true, subrsPicked = false;
  std::int64_t subrs = f.localSubrs;
  float stack[48];
  Pen pen;
  auto next = [&]() -> std::uint32_t { return code.at < code.b.size() ? u8(code.b, code.at++) : 0; };
  for (std::uint32_t steps = 0; code.at < code.b.size(); ++steps) {
    if (steps >= kMaxCharStringSteps) return false;
    const std::uint32_t op = next();
    bool clear = true;
    switch (op) {
      case 0x13: case 0x14:  // hintmask, cntrmask: the mask's bytes follow
        if (inHeader) maskBits += sp / 2;
        inHeader = false;
        code.at = std::min<std::size_t>(code.at + std::size_t(maskBits + 7) / 8, code.b.size());
        break;
      case 0x01: case 0x03: case 0x12: case 0x17:  // stems
        maskBits += sp / 2;
        break;
      case 0x15:  // rmoveto
        inHeader = false;
        if (sp < 2) return true;
        pen.line(stack[sp - 2], stack[sp - 1]);
        break;
      case 0x04: case 0x16:  // vmoveto, hmoveto
        inHeader = false;
        if (sp < 1) return true;
        if (op == 0x04) pen.line(0, stack[sp - 1]);
        else pen.line(stack[sp - 1], 0);
        break;
      case 0x05:  // rlineto
        if (sp < 2) return true;
        for (int i = 0; i + 1 < sp; i += 2) pen.line(stack[i], stack[i + 1]);
        break;
      case 0x06: case 0x07:  // hlineto, vlineto: the lines turn, the first as named
        if (sp < 1) return true;
        for (int i = 0; i < sp; ++i) {
          if ((i % 2 == 0) == (op == 0x06)) pen.line(stack[i], 0);
          else pen.line(0, stack[i]);
        }
        break;
      case 0x1E: case 0x1F:  // vhcurveto, hvcurveto: the curves turn, the first as named
        if (sp < 4) return true;
        for (int i = 0; i + 3 < sp; i += 4) {
          const float last = sp - i == 5 ? stack[i + 4] : 0.0f;
          if ((i % 8 == 0) == (op == 0x1E)) pen.curve(0, stack[i], stack[i + 1], stack[i + 2], stack[i + 3], last);
          else pen.curve(stack[i], 0, stack[i + 1], stack[i + 2], last, stack[i + 3]);
        }
        break;
      case 0x1A: case 0x1B: {  // vvcurveto, hhcurveto
        if (sp < 4) return true;
        int i = 0;
        float first = 0.0f;
        if (sp & 1) first = stack[i++];
        for (; i + 3 < sp; i += 4, first = 0.0f) {
          if (op == 0x1B) pen.curve(stack[i], first, stack[i + 1], stack[i + 2], stack[i + 3], 0.0f);
          else pen.curve(first, stack[i], stack[i + 1], stack[i + 2], 0.0f, stack[i + 3]);
        }
        break;
      }
      case 0x08:  // rrcurveto
        if (sp < 6) return true;
        for (int i = 0; i + 5 < sp; i += 6)
          pen.curve(stack[i], stack[i + 1], stack[i + 2], stack[i + 3], stack[i + 4], stack[i + 5]);
        break;
      case 0x18: {  // rcurveline
        if (sp < 8) return true;
        int i = 0;
        for (; i + 5 < sp - 2; i += 6)
          pen.curve(stack[i], stack[i + 1], stack[i + 2], stack[i + 3], stack[i + 4], stack[i + 5]);
        if (i + 1 >= sp) return true;
        pen.line(stack[i], stack[i + 1]);
        break;
      }
      case 0x19: {  // rlinecurve
        if (sp < 8) return true;
        int i = 0;
        for (; i + 1 < sp - 6; i += 2) pen.line(stack[i], stack[i + 1]);
        if (i + 5 >= sp) return true;
        pen.curve(stack[i], stack[i + 1], stack[i + 2], stack[i + 3], stack[i + 4], stack[i + 5]);
        break;
      }
      case 0x0A: case 0x1D: {  // callsubr, callgsubr
        if (op == 0x0A && !subrsPicked) {
          if (f.fdSelect) subrs = cidSubrs(cff, f, glyph);
          subrsPicked = true;
        }
        if (op == 0x0A && subrs < 0) return false;
        if (sp < 1) return true;
        const int number = static_cast<int>(stack[--sp]);
        if (calling >= 10) return true;
        calls[calling++] = code;
        code = Code{subroutine(cff, op == 0x0A ? std::uint64_t(subrs) : f.globalSubrs, number)};
        if (code.b.empty()) return true;
        clear = false;
        break;
      }
      case 0x0B:  // return
        if (calling <= 0) return true;
        code = calls[--calling];
        clear = false;
        break;
      case 0x0E:  // endchar: the only way the glyph gets a box and an outline
        return pen.within;
      case 0x0C: {  // flex and its kin, always drawn as two curves; any other escape ends the glyph
        const std::uint32_t second = next();
        const int needs = second == 0x22 ? 7 : second == 0x23 ? 13 : second == 0x24 ? 9 : second == 0x25 ? 11 : -1;
        if (needs < 0 || sp < needs) return true;
        const float* s = stack;
        if (second == 0x22) {  // hflex
          pen.curve(s[0], 0, s[1], s[2], s[3], 0);
          pen.curve(s[4], 0, s[5], -s[2], s[6], 0);
        } else if (second == 0x23) {  // flex
          pen.curve(s[0], s[1], s[2], s[3], s[4], s[5]);
          pen.curve(s[6], s[7], s[8], s[9], s[10], s[11]);
        } else if (second == 0x24) {  // hflex1
          pen.curve(s[0], s[1], s[2], s[3], s[4], 0);
          pen.curve(s[5], 0, s[6], s[7], s[8], -(s[1] + s[3] + s[7]));
        } else {  // flex1: the last point moves along the longer side only
          const float dx = s[0] + s[2] + s[4] + s[6] + s[8], dy = s[1] + s[3] + s[5] + s[7] + s[9];
          const bool wide = std::fabs(dx) > std::fabs(dy);
          pen.curve(s[0], s[1], s[2], s[3], s[4], s[5]);
          pen.curve(s[6], s[7], s[8], s[9], wide ? s[10] : -dx, wide ? -dy : s[10]);
        }
        break;
      }
      default: {
        if (op != 255 && op != 28 && op < 32) return true;  // reserved
        float value = 0;
        if (op == 255) {  // 16.16 fixed
          std::uint32_t v = 0;
          for (int i = 0; i < 4; ++i) v = (v << 8) | next();
          value = static_cast<float>(static_cast<std::int32_t>(v)) / 0x10000;
        } else {
          std::int32_t v = 0;
          if (op == 28) {
            v = static_cast<std::int32_t>(next() << 8);
            v |= static_cast<std::int32_t>(next());
          } else if (op <= 246) {
            v = static_cast<std::int32_t>(op) - 139;
          } else if (op <= 250) {
            v = (static_cast<std::int32_t>(op) - 247) * 256 + static_cast<std::int32_t>(next()) + 108;
          } else {
            v = -(static_cast<std::int32_t>(op) - 251) * 256 - static_cast<std::int32_t>(next()) - 108;
          }
          value = static_cast<float>(static_cast<std::int16_t>(v));
        }
        if (sp >= 48) return true;
        stack[sp++] = value;
        clear = false;
        break;
      }
    }
    if (clear) sp = 0;
  }
  return true;  // it ran off its end without endchar: stb_truetype draws nothing
}

}  // namespace

// Verdicts --------------------------------------------------------------------------
void prepareGlyphMemo(const FontLayout& layout, GlyphMemo* memo) {
  memo->verdict.assign(static_cast<std::size_t>(std::max(layout.glyphCount, 0)), kUnchecked);
  memo->outlines.assign(layout.trueType ? memo->verdict.size() : 0, OutlineFacts{});
}

bool checkGlyph(std::string_view bytes, const FontLayout& layout, int glyph, GlyphMemo* memo) {
  if (glyph < 0 || glyph >= layout.glyphCount) return false;
  if (memo->verdict.size() != static_cast<std::size_t>(layout.glyphCount)) prepareGlyphMemo(layout, memo);
  if (memo->verdict[glyph] == kUnchecked) {
    bool sound = false;
    if (layout.trueType) {
      Walk walk{bytes, layout, memo->outlines};
      sound = readOutline(walk, glyph, 0) && memo->outlines[glyph].state == kSound;
    } else {
      sound = charStringSound(bytes, layout, glyph);
    }
    memo->verdict[glyph] = sound ? kPasses : kRefused;
  }
  return memo->verdict[glyph] == kPasses;
}

bool glyphInk(const GlyphMemo& memo, int glyph, int* x0, int* y0, int* x1, int* y1) {
  if (glyph < 0 || std::size_t(glyph) >= memo.outlines.size() || memo.verdict[glyph] != kPasses) return false;
  const OutlineFacts& facts = memo.outlines[glyph];
  if (!facts.inked) return false;
  *x0 = facts.inkX0, *y0 = facts.inkY0, *x1 = facts.inkX1, *y1 = facts.inkY1;
  return true;
}

}  // namespace render
