#include "core/model/result.h"

namespace core {

namespace {

// One key per Result value, in value order.
constexpr const char* kResultKeys[kResultCount] = {
    "msg.ok",          "msg.no_coins",     "msg.no_material", "msg.no_space",
    "msg.blocked",     "msg.locked",       "msg.need_level",  "msg.need_worker",
    "msg.need_farmer", "msg.queue_full",   "msg.storage_full", "msg.not_ready",
    "msg.nothing",     "msg.max_reached",  "msg.need_coast",  "msg.no_home",
    "msg.busy",        "msg.invalid",      "msg.villager_busy", "msg.taken",
    "msg.wrong_job",   "msg.hungry",       "msg.sick",        "msg.item_locked",
};

}  // namespace

const char* resultKey(Result result) {
  const int value = static_cast<int>(result);
  // Codes come back from saves and job records as bytes, so guard the range.
  if (value < 0 || value >= kResultCount) return "msg.invalid";
  return kResultKeys[value];
}

}  // namespace core
