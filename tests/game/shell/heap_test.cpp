// When the loop gives free memory back: a run of looks at what the process
// holds, each row the reading and whether that look gives back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/shell/heap.h"

namespace {

constexpr long MiB = 1024;

TEST(HeldMemory, GivesBackOnceThePeakPassesTheLeastSeenByEightMiB) {
  struct Look {
    long kib;
    bool givesBack;
  };
  const struct {
    const char* name;
    std::vector<Look> looks;
  } runs[] = {
      {"steady, and within the margin", {{220 * MiB, false}, {221 * MiB, false}, {228 * MiB, false}, {219 * MiB, false}}},
      {"a peak over the least seen", {{220 * MiB, false}, {219 * MiB, false}, {227 * MiB + 1, true}}},
      // After giving back the frames touch again what they use: the next
      // look sets the level, however low the moment after giving back was.
      {"the level is set again after giving back",
       {{220 * MiB, false}, {240 * MiB, true}, {226 * MiB, false}, {233 * MiB, false}, {235 * MiB, true}}},
      {"a working set that grew for good gives back once",
       {{220 * MiB, false}, {260 * MiB, true}, {259 * MiB, false}, {260 * MiB, false}, {262 * MiB, false}}},
      {"an unread look changes nothing", {{220 * MiB, false}, {0, false}, {-1, false}, {229 * MiB, true}}},
      {"the first look only sets the level", {{900 * MiB, false}}},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.name);
    game::HeldMemory held;
    for (size_t i = 0; i < run.looks.size(); ++i)
      EXPECT_EQ(game::regrew(held, run.looks[i].kib), run.looks[i].givesBack) << "look " << i;
  }
}

TEST(HeldMemory, TheResidentFigureFollowsTouchedMemory) {
  const long before = game::residentKiB();
  ASSERT_GT(before, 1000) << "read from the system";
  constexpr size_t kBytes = 64u << 20;
  auto* block = static_cast<char*>(std::malloc(kBytes));
  ASSERT_NE(block, nullptr);
  std::memset(block, 1, kBytes);
  const long touched = game::residentKiB();
  EXPECT_GT(touched, before + 60 * MiB) << "64 MiB touched";
  std::free(block);
}

}  // namespace
