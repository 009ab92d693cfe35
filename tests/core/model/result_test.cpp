#include "core/model/result.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Every result's text key is "msg." plus its name, in the fixed value order
// that job records and saves store as a byte.
TEST(ResultKey, EveryValueHasItsKey) {
  const char* const expected[] = {
      "msg.ok",          "msg.no_coins",    "msg.no_material",   "msg.no_space",
      "msg.blocked",     "msg.locked",      "msg.need_level",    "msg.need_worker",
      "msg.need_farmer", "msg.queue_full",  "msg.storage_full",  "msg.not_ready",
      "msg.nothing",     "msg.max_reached", "msg.need_coast",    "msg.no_home",
      "msg.busy",        "msg.invalid",     "msg.villager_busy", "msg.taken",
      "msg.wrong_job",   "msg.hungry",      "msg.sick",          "msg.item_locked",
  };
  static_assert(sizeof(expected) / sizeof(expected[0]) == core::kResultCount);
  for (int value = 0; value < core::kResultCount; ++value)
    EXPECT_EQ(std::string(core::resultKey(static_cast<core::Result>(value))), expected[value])
        << "value " << value;
}

// Named values keep the numbers the panels and waiting jobs rely on.
TEST(ResultKey, NamedValuesKeepTheirNumbers) {
  EXPECT_EQ(static_cast<int>(core::Result::ok), 0);
  EXPECT_EQ(static_cast<int>(core::Result::no_coins), 1);
  EXPECT_EQ(static_cast<int>(core::Result::storage_full), 10);
  EXPECT_EQ(static_cast<int>(core::Result::nothing), 12);
  EXPECT_EQ(static_cast<int>(core::Result::invalid), 17);
  EXPECT_EQ(static_cast<int>(core::Result::item_locked), 23);
}

// A code read back from a damaged save must not index past the table.
TEST(ResultKey, OutOfRangeIsInvalid) {
  for (int value : {24, -1, 25, 255, 1000, INT_MAX, INT_MIN})
    EXPECT_EQ(std::string(core::resultKey(static_cast<core::Result>(value))), "msg.invalid")
        << "value " << value;
}

}  // namespace
