// The harbour's searches with the literal helpers: whole-grid scans for the
// nearest water and square-by-square clearance, for tests to compare with.
#include "core/sea/harbour.h"
#include "core/sea/water.h"

namespace core {

std::vector<std::pair<float, float>> waterPathPlain(const Game& game, float x0, float z0, float x1, float z1) {
  return water::path(game, x0, z0, x1, z1, water::nearestPlain, false);
}

bool fishingGroundPlain(const Game& game, float x, float z, int salt, float* outX, float* outZ, float* radius) {
  return water::fishingGround(game, x, z, salt, outX, outZ, radius, water::nearestPlain,
                              [&game](int cx, int cz) { return water::clearancePlain(game, cx, cz); }, water::kNone);
}

bool openSeaPointPlain(const Game& game, float x, float z, float* outX, float* outZ) {
  return water::openSeaPoint(game, x, z, outX, outZ, water::nearestPlain);
}

}  // namespace core
