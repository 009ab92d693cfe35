// The font check's byte readers and its reader of CFF INDEX structures, shared
// by the file check and the glyph check (render/text only).
#pragma once

#include <cstdint>
#include <string_view>

namespace render::fontbytes {

// Byte readers ------------------------------------------------------------------
inline std::uint32_t u8(std::string_view b, std::uint64_t at) { return static_cast<unsigned char>(b[at]); }
inline std::uint32_t u16(std::string_view b, std::uint64_t at) { return (u8(b, at) << 8) | u8(b, at + 1); }
inline std::uint32_t u32(std::string_view b, std::uint64_t at) { return (u16(b, at) << 16) | u16(b, at + 2); }
inline std::int32_t s16(std::string_view b, std::uint64_t at) { return static_cast<std::int16_t>(u16(b, at)); }

// CFF INDEX ---------------------------------------------------------------------
// The CFF table alone, read as stb_truetype walks it.
struct Cff {
  std::string_view b;
  bool ok = true;

  bool has(std::uint64_t at, std::uint64_t n) const { return at <= b.size() && n <= b.size() - at; }
  // The end of the INDEX at `at`, or 0 (and ok false) when it does not fit.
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
  // The number of entries of the INDEX at `at` (already checked).
  std::uint32_t count(std::uint64_t at) const { return u16(b, at); }
  // The byte range of entry i of the INDEX at `at` (already checked); empty past its end.
  std::string_view entry(std::uint64_t at, std::uint32_t i) const {
    std::uint32_t n = u16(b, at);
    if (i >= n) return {};
    std::uint32_t size = u8(b, at + 2);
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
bool dictInts(std::string_view dict, int op, int count, std::int64_t* out);
// The offset of the local subroutines' INDEX a private dict names, as
// stb_truetype finds it: 0 for none, -1 when it lies outside the table.
std::int64_t localSubrs(Cff& cff, std::string_view fontDict);

}  // namespace render::fontbytes
