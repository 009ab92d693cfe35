#include "core/life/timers.h"

namespace core {

// Not built yet.
void seasonNotice(Game& /*game*/, double /*now*/) {}

// Not built yet.
void storageFullNotice(Game& /*game*/) {}

// Not built yet.
void restockShop(Game& /*game*/, double /*now*/) {}

// Not built yet.
void fieldWeather(Game& /*game*/, double /*now*/) {}

// Not built yet.
void spawnDrifts(Game& /*game*/, double /*now*/) {}

// Not built yet.
void resetDailyTasks(Game& /*game*/, double /*now*/) {}

// Not built yet.
void tickGull(Game& /*game*/, double /*now*/) {}

// Not built yet.
void refillGoals(Game& /*game*/) {}

// Not built yet.
void tickNewcomers(Game& /*game*/, double /*now*/) {}

// Not built yet.
void refillOrders(Game& /*game*/, double /*now*/) {}

}  // namespace core
