/*
 * Lays out the sea chart from the island seed and answers questions about its isles and vessels.
 * ensureChart fills the game's isle list and fog, which the look-ups and the rest of the chart
 * then rely on. Hashing drives both the layout and the isle names, so equal seeds give equal
 * results. A vessel's position is not stored but worked out by chartPos from its departure and
 * arrival times.
 */
#include "core/island/seachart.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

namespace core {

namespace {

// key, capacity, haulSeconds, haulCatch, speed, lossPercent, seats
constexpr VesselDef kVessels[kVesselTypeCount] = {
    {"rowboat",     10, 300, 2, 1.0f, 22, 2},
    {"cutter",      30, 240, 5, 1.4f, 12, 0},
    {"expedition",   0,   0, 0, 1.6f,  8, 0},
    {"cargo",       80,   0, 0, 1.2f, 10, 0},
    {"passenger",    0,   0, 0, 1.4f,  6, 6},
};

// The 64-bit finaliser of MurmurHash3: every input bit reaches every output bit.
uint64_t fmix64(uint64_t k) {
  // Unsigned products wrap by definition, so the result is the same on every platform.
  k ^= k >> 33;
  k *= 0xFF51AFD7ED558CCDull;
  k ^= k >> 33;
  k *= 0xC4CEB9FE1A85EC53ull;
  k ^= k >> 33;
  return k;
}

uint32_t lowWord(uint64_t value) { return static_cast<uint32_t>(value); }

// Islands closer than this many cells would crowd each other on the chart.
constexpr int kIsleSpacing = 4;
// Bounds the search: a chart that runs out of room ends with fewer than kMaxIsles islands.
constexpr int kPlacementAttempts = 400;
// The circle of cells uncovered around the home island: 21 cells.
constexpr int kHomeSightSquared = 6;

}  // namespace

// ---- Queries ----

const VesselDef& vesselDef(VesselType type) {
  // A type beyond the table gets the last row. The rows must stay in the order of VesselType.
  const std::size_t row = std::min<std::size_t>(static_cast<std::size_t>(type), kVesselTypeCount - 1);
  return kVessels[row];
}

int chartDistance(int x0, int y0, int x1, int y1) {
  // Differences in 64 bits so that far-off cells of a damaged save cannot overflow.
  const float dx = static_cast<float>(static_cast<int64_t>(x1) - x0);
  const float dy = static_cast<float>(static_cast<int64_t>(y1) - y0);
  // Rounds up, so a diagonal neighbour at 1.41 is 2 cells away.
  return static_cast<int>(std::ceil(std::sqrt(dx * dx + dy * dy)));
}

Isle* isle(Game& game, int id) {
  // Islands are numbered by their place in the list, so the place is tried first.
  if (id >= 0 && static_cast<std::size_t>(id) < game.isles.size() && game.isles[id].id == id)
    return &game.isles[id];
  for (Isle& entry : game.isles)
    if (entry.id == id) return &entry;
  return nullptr;
}

const Isle* isle(const Game& game, int id) { return isle(const_cast<Game&>(game), id); }

Vessel* vessel(Game& game, int id) {
  if (id <= 0) return nullptr;
  for (Vessel& boat : game.vessels)
    if (boat.id == id) return &boat;
  return nullptr;
}

const Vessel* vessel(const Game& game, int id) { return vessel(const_cast<Game&>(game), id); }

std::string isleName(uint32_t seed) {
  static constexpr std::string_view a[] = {"Ka", "Lo", "Mi", "Sa", "Te", "Ru", "No", "Va",
                                           "Bi", "Fe", "Ha", "Lu", "Mo", "Pe", "Ti", "Ze"};
  static constexpr std::string_view b[] = {"ren", "lim", "dor", "sel", "mar", "via", "nok",
                                           "tal", "ris", "bel", "gan", "lu",  "wen", "sor"};
  static constexpr std::string_view c[] = {"", "a", "o", "e", "is", "un", "ey"};
  const uint64_t h = fmix64(static_cast<uint64_t>(seed) * 2654435761ull + 3);
  // The moduli below must match the table lengths 16, 14 and 7. Changing a table or a shift
  // renames existing islands.
  const uint32_t u = lowWord(h);
  std::string name(a[h % 16]);
  name += b[(u >> 4) % 14];
  name += c[((u >> 5) / 7) % 7];
  return name;
}

void chartPos(const Vessel& boat, double t, float* x, float* y) {
  float px = static_cast<float>(boat.toX);
  float py = static_cast<float>(boat.toY);
  if (boat.state == VesselState::Sailing && boat.arriveAt > boat.departAt) {
    // Leaving at 100 and arriving at 300, a boat at time 150 has share 0.25: from x 4 to x 12 it
    // stands at 6. The clamp holds it at either end outside the voyage.
    const double share = std::clamp((t - boat.departAt) / (boat.arriveAt - boat.departAt), 0.0, 1.0);
    const float f = static_cast<float>(share);
    const float fromX = static_cast<float>(boat.fromX);
    const float fromY = static_cast<float>(boat.fromY);
    px = fromX + (px - fromX) * f;
    py = fromY + (py - fromY) * f;
  }
  if (x) *x = px;
  if (y) *y = py;
}

bool villagerAtSea(const Game& game, int villagerId) {
  // Ids start above 0, so a boat whose crew field is 0 cannot match.
  if (villagerId <= 0) return false;
  for (const Vessel& boat : game.vessels)
    if (boat.home == game.isleId && boat.state != VesselState::Docked && boat.crew == villagerId) return true;
  return false;
}

// ---- Commands ----

void ensureChart(Game& game) {
  if (game.fog.size() != static_cast<std::size_t>(kChartCells)) game.fog.assign(kChartCells, 0);
  // An existing chart keeps its islands, so repeated calls are harmless.
  if (!game.isles.empty()) return;

  Isle home;
  home.id = 0;
  home.x = kHomeCellX;
  home.y = kHomeCellY;
  home.seed = game.islandSeed;
  home.status = IsleStatus::Settled;
  game.isles.push_back(home);

  // A chain of hashes from the island seed: the chart is a pure function of it.
  uint32_t chain = lowWord(fmix64(static_cast<uint32_t>(game.islandSeed + 99u)));
  for (int attempt = 0; attempt < kPlacementAttempts && game.isles.size() < kMaxIsles; ++attempt) {
    // The chain moves on even when a spot is rejected, so changing any test below shifts the later
    // islands for the same seed.
    const uint32_t f = lowWord(fmix64(static_cast<uint32_t>(chain + static_cast<uint32_t>(attempt))));
    chain = f;
    // Gives x in 2..27 and y in 2..15.
    const int x = static_cast<int>(f % 26 + 2);
    const int y = static_cast<int>((f / 97) % 14 + 2);
    bool roomy = true;
    // The home island is already in the list, so newcomers keep their distance from it too.
    for (const Isle& other : game.isles)
      if (chartDistance(x, y, other.x, other.y) <= kIsleSpacing) {
        roomy = false;
        break;
      }
    if (!roomy) continue;
    Isle found;
    // Taken before the push, so the id equals the place in the list that isle() tries first.
    found.id = static_cast<int32_t>(game.isles.size());
    found.x = x;
    found.y = y;
    // The lowest bit is forced on, so the seed is never 0.
    found.seed = lowWord(fmix64(f ^ 0xA5A5u)) | 1u;
    found.status = IsleStatus::Undiscovered;
    game.isles.push_back(found);
  }

  for (int y = 0; y < kChartHeight; ++y)
    for (int x = 0; x < kChartWidth; ++x) {
      // An offset of (2, 1) gives 5 and is uncovered; (2, 2) gives 8 and is not.
      const int dx = x - kHomeCellX, dy = y - kHomeCellY;
      if (dx * dx + dy * dy <= kHomeSightSquared) game.fog[y * kChartWidth + x] = 1;
    }
}

}  // namespace core
