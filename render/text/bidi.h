// The bidirectional order of one line of text, through GNU FriBidi.
#pragma once

#include <cstdint>
#include <vector>

namespace render {

// Types -----------------------------------------------------------------------
struct BidiRun {
  int start = 0;   // first code point of the run (index into the input)
  int length = 0;  // code points
  int level = 0;   // embedding level; odd runs go right to left
};

// Queries ---------------------------------------------------------------------
// The text as one paragraph laid on one line: its level runs in visual order,
// left to right. The base direction comes from the first strong character;
// without one it is right to left when rtlDefault is set, else left to right.
std::vector<BidiRun> bidiRuns(const std::vector<std::uint32_t>& codepoints, bool rtlDefault);

}  // namespace render
