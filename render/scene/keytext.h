// A short mesh key formatted on the stack, so that asking the named mesh
// library for "pit:3x2" or "pennant4" in a frame costs no heap allocation:
//   misc(KeyText("pit:%dx%d", w, h))
// Text longer than the buffer is cut (no key of the library comes near it).
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string_view>

namespace render {

struct KeyText {
  char text[56];
  int length = 0;

  explicit KeyText(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    length = n < 0 ? 0 : (n >= static_cast<int>(sizeof text) ? static_cast<int>(sizeof text) - 1 : n);
  }
  std::string_view view() const { return {text, static_cast<size_t>(length)}; }
  operator std::string_view() const { return view(); }
};

}  // namespace render
