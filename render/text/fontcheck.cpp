// Contents: CFF dicts · CFF structures · table directory
// (each glyph's outline is checked in glyphcheck.cpp)
#include "render/text/fontcheck.h"

#include <algorithm>
#include <cstring>

#include "render/text/fontbytes.h"

namespace render {

// CFF dicts ---------------------------------------------------------------------
namespace fontbytes {

// Operands come before their operator in a DICT, so the loop collects values in operands until an
// operator byte arrives, then either answers or throws them away. The first occurrence of op
// decides the result. It copies the first count operands after the previous operator, not the last
// ones, and out stays untouched on every false return, so callers preset it.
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
        // One byte holds -107 to 107: byte 139 is 0, 32 is -107 and 246 is 107.
        value = std::int64_t(v) - 139;
        at += 1;
      } else if (v >= 247 && v <= 254) {
        if (at + 1 >= dict.size()) return false;
        // Two bytes carry on where the one-byte form ends: 247 then 0 gives 108, 250 then 255
        // gives 1131, and 251 then 0 gives -108.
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
        // The number is skipped, not decoded: E2 A2 5F stops at 5F, whose low half is F, and the
        // next step moves past it. It still counts as an operand of value 0, so the operands after
        // it keep their places. Without an end mark the loop stops at the end of the dict.
        ++at;
        while (at < dict.size() && (u8(dict, at) & 0x0F) != 0x0F && (u8(dict, at) >> 4) != 0x0F) ++at;
        ++at;
      }
      // Operands past the 48th are still parsed, to keep at in step with the bytes, but their
      // values are dropped.
      if (n < 48) operands[n++] = value;
      continue;
    }
    int code = static_cast<int>(v);
    ++at;
    // Byte 12 announces a two-byte operator: 12 then 36 becomes 0x124, which cannot collide with
    // the one-byte operator 36.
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
    // An operator uses up its operands, so the next one starts with an empty list.
    n = 0;
  }
  return false;
}

// Follows two links: operator 18 of the font dict gives the private dict's size and offset, in
// that order, and operator 19 inside that dict gives the subroutines.
std::int64_t localSubrs(Cff& cff, std::string_view fontDict) {
  std::int64_t loc[2];
  if (!dictInts(fontDict, 18, 2, loc)) return 0;  // no private dict: no local subroutines
  const std::int64_t size = loc[0], offset = loc[1];
  if (size < 0 || offset < 0 || !cff.has(offset, size)) return -1;
  std::int64_t subrs = 0;
  // This offset counts from the start of the private dict, not of the table: a dict at 1000 naming
  // 60 puts the INDEX at 1060.
  if (!dictInts(cff.b.substr(offset, size), 19, 1, &subrs) || subrs == 0) return 0;
  // An INDEX without entries passes, since index() then returns the position after its count,
  // which is not 0.
  if (subrs < 0 || cff.index(std::uint64_t(offset + subrs)) == 0) return -1;
  // stb_truetype reads no private dict of size or offset 0, so no subroutines.
  return size == 0 || offset == 0 ? 0 : offset + subrs;
}

}  // namespace fontbytes

using namespace fontbytes;

namespace {

// Always returns false, so a check can report and leave in one statement; error may be null.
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
// subroutines, and for CID fonts the font dicts and the selector. Fills the
// offsets the glyph check runs char strings from.
bool checkCff(std::string_view table, FontLayout* f, std::string* error) {
  Cff cff{table};
  if (!cff.has(0, 4)) return fail(error, "CFF table too short");
  // Byte 2 of the header is the header's own size, which is where the name INDEX begins.
  std::uint64_t at = u8(table, 2);
  std::uint64_t names = cff.index(at);
  if (!cff.ok) return fail(error, "CFF name index out of bounds");
  std::uint64_t topAt = names;
  std::uint32_t topCount = 0;
  std::uint64_t strings = cff.index(topAt, &topCount);
  if (!cff.ok || topCount < 1) return fail(error, "CFF top dict out of bounds");
  // Each index() call returns the end of one INDEX, which is the start of the next, so globals is
  // where the global subroutines begin. A failure stays in cff.ok, so the test below covers the
  // strings as well.
  std::uint64_t globals = cff.index(strings);
  if (!cff.ok || cff.index(globals) == 0 || !cff.ok) return fail(error, "CFF indexes out of bounds");
  std::string_view top = cff.entry(topAt, 0);
  std::int64_t charStrings = 0;
  if (!dictInts(top, 17, 1, &charStrings) || charStrings <= 0) return fail(error, "CFF without char strings");
  std::uint32_t glyphs = 0;
  if (cff.index(std::uint64_t(charStrings), &glyphs) == 0) return fail(error, "CFF char strings out of bounds");
  const std::int64_t subrs = localSubrs(cff, top);
  if (subrs < 0) return fail(error, "CFF private dict out of bounds");
  // These offsets count from the start of the CFF table, while the layout's table offsets count
  // from the start of the file.
  f->charStrings = static_cast<std::uint32_t>(charStrings);
  f->globalSubrs = static_cast<std::uint32_t>(globals);
  f->localSubrs = static_cast<std::uint32_t>(subrs);
  std::int64_t fdArray = 0, fdSelect = 0;
  if (dictInts(top, 0x100 | 36, 1, &fdArray) && fdArray != 0) {
    if (!dictInts(top, 0x100 | 37, 1, &fdSelect) || fdSelect <= 0) return fail(error, "CFF font dicts without selector");
    std::uint32_t dicts = 0;
    if (fdArray < 0 || cff.index(std::uint64_t(fdArray), &dicts) == 0) return fail(error, "CFF font dicts out of bounds");
    // Only the bounds matter here, so the offsets found are dropped; a font dict without local
    // subroutines gives 0 and passes.
    for (std::uint32_t i = 0; i < dicts; ++i)
      if (localSubrs(cff, cff.entry(std::uint64_t(fdArray), i)) < 0) return fail(error, "CFF private dict out of bounds");
    std::uint64_t s = std::uint64_t(fdSelect);
    if (!cff.has(s, 1)) return fail(error, "CFF selector out of bounds");
    std::uint32_t format = u8(table, s);
    // f->glyphCount still holds the count from maxp here, so the selector has to cover the larger
    // of the two counts.
    std::uint64_t count = std::max<std::uint64_t>(glyphs, std::uint64_t(f->glyphCount));
    if (format == 0) {
      if (!cff.has(s + 1, count)) return fail(error, "CFF selector out of bounds");
      for (std::uint64_t g = 0; g < count; ++g)
        if (u8(table, s + 1 + g) >= dicts) return fail(error, "CFF selector names a missing font dict");
    } else if (format == 3) {
      if (!cff.has(s + 1, 2)) return fail(error, "CFF selector out of bounds");
      std::uint64_t ranges = u16(table, s + 1);
      // Three bytes a range, the first glyph in two and the font dict in one, then two closing
      // bytes: 2 ranges need 8 bytes after the count.
      if (!cff.has(s + 3, ranges * 3 + 2)) return fail(error, "CFF selector out of bounds");
      for (std::uint64_t r = 0; r < ranges; ++r)
        if (u8(table, s + 3 + r * 3 + 2) >= dicts) return fail(error, "CFF selector names a missing font dict");
    } else {
      return fail(error, "CFF selector of an unknown format");
    }
    f->fdArray = static_cast<std::uint32_t>(fdArray);
    f->fdSelect = static_cast<std::uint32_t>(fdSelect);
  }
  // stb_truetype takes the glyph count from maxp and reads any glyph below it
  // from the char strings, past their INDEX when it holds fewer.
  f->glyphCount = std::min(f->glyphCount, static_cast<int>(glyphs));
  return true;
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
  // The header takes 12 bytes and each record 16, so 10 tables need 172 bytes. The loop below
  // reads its records relying on this.
  if (12 + tables * 16 > b.size()) return fail(error, "font table directory past the end of the file");
  Table head, hhea, maxp, cmap, loca, glyf, cff, hmtx;
  struct Wanted { const char* tag; Table* table; } wanted[] = {
      {"head", &head}, {"hhea", &hhea}, {"maxp", &maxp}, {"cmap", &cmap},
      {"loca", &loca}, {"glyf", &glyf}, {"CFF ", &cff},  {"hmtx", &hmtx}};
  for (std::uint64_t i = 0; i < tables; ++i) {
    std::uint64_t record = 12 + i * 16;
    std::uint64_t offset = u32(b, record + 8), length = u32(b, record + 12);
    // Applies to every record, even of tables not wanted here. Subtracting from the size first
    // keeps the sum of offset and length out of the test.
    if (offset > b.size() || length > b.size() - offset)
      return fail(error, "font table '" + std::string(b.substr(record, 4)) + "' past the end of the file");
    // The first record of a tag wins; later duplicates are bounds-checked but otherwise ignored.
    for (Wanted& w : wanted)
      if (std::memcmp(b.data() + record, w.tag, 4) == 0 && !w.table->found) *w.table = {offset, length, true};
  }
  // The minimum lengths here and below cover the fixed fields read later, such as the loca format
  // at byte 50 of head and the glyph count at byte 4 of maxp.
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
  // The tables present choose the outline kind, not the version read above; with both glyf and CFF
  // in the file, glyf is used.
  if (glyf.found) {
    if (!loca.found) return fail(error, "font without a loca table");
    f.trueType = true;
    f.locaFormat = s16(b, head.offset + 50);
    if (f.locaFormat != 0 && f.locaFormat != 1) return fail(error, "font with a bad loca format");
    std::uint64_t entry = f.locaFormat ? 4 : 2;
    // One entry more than there are glyphs, because a glyph ends where the next begins: 100 glyphs
    // in the short format need 202 bytes.
    if ((std::uint64_t(f.glyphCount) + 1) * entry > loca.length) return fail(error, "font loca table too short");
    f.locaOffset = static_cast<std::uint32_t>(loca.offset);
    f.glyfOffset = static_cast<std::uint32_t>(glyf.offset);
    f.glyfLength = static_cast<std::uint32_t>(glyf.length);
    for (int g = 0; g <= f.glyphCount; ++g) {
      // The short format stores half the offset, so a stored 300 means byte 600 of glyf.
      std::uint64_t value = f.locaFormat ? u32(b, loca.offset + g * 4ull) : u16(b, loca.offset + g * 2ull) * 2ull;
      if (value > glyf.length) return fail(error, "font outline offsets past the glyf table");
    }
  } else if (cff.found) {
    f.trueType = false;
    f.cffOffset = static_cast<std::uint32_t>(cff.offset);
    f.cffLength = static_cast<std::uint32_t>(cff.length);
    // Needs f.glyphCount set from maxp beforehand, and may lower it to the number of char strings.
    if (!checkCff(b.substr(cff.offset, cff.length), &f, error)) return false;
  } else {
    return fail(error, "font without outlines");
  }
  // Written only once every check has passed, so a rejected font leaves the caller's layout as it
  // was; a null layout just asks for the verdict.
  if (layout) *layout = f;
  return true;
}

}  // namespace render
