// A new island from its seed.
//
//   Shape        island parameters from the seed, the lattice noise
//   Terrain      ground of every tile, the harbour row and channel
//   Home town    the fixed town of the home island
//   Other towns  paths and buildings placed by the layout generator
//   Nature       trees, bushes and rocks
//   Turning      the quarter turns of islands other than home
//   New game     the steps in order
#include "core/island/newgame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/island/builders.h"
#include "core/island/orders.h"
#include "core/island/queries.h"
#include "core/island/seachart.h"

namespace core {

namespace {

// The lattice steps of the hashes in x and y, in 32-bit wrap-around arithmetic.
constexpr uint32_t kStepX = 0x85EBCA77u;
constexpr uint32_t kStepY = 0xC2B2AE3Du;
// Odd, so multiplying by it modulo 2^32 gives each island seed its own key. The same constant also
// spaces the salts of the lobes.
constexpr uint32_t kIslandMix = 0x9E3779B1u;
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr int kLast = kGridSize - 1;  // 47

// Row by row, with no range check: both coordinates must be in 0..47.
int tileIndex(int x, int y) { return y * kGridSize + x; }

// ---- Shape ----

struct Shape {
  uint32_t a = 0;  // islandSeed x 0x9E3779B1: salts every hash of the island
  bool home = false;
  float centreX = 23.5f;  // the ellipse
  float centreY = 25.0f;
  float radiusX = 21.0f;
  float radiusY = 21.5f;
  float amplitude = 0.28f;  // of the coast noise
  int shiftX = 0;           // the town's offset OX, OY
  int shiftY = 0;
  int turns = 0;
  int lobes = 0;
  float townX = 22.5f;  // town centre (X, Y)
  float townY = 23.5f;
  // Column of the path from the town down to the harbour, before any turning. The channel, both
  // towns and the harbour search line up on it.
  int mainColumn() const { return shiftX + 21; }
};

// Each property hashes the key with its own salt, so one can be changed without disturbing the
// others. The home island returns before the first hash and keeps the defaults.
Shape shapeOf(uint32_t islandSeed) {
  Shape shape;
  shape.a = islandKey(islandSeed);
  shape.home = islandSeed == kHomeIslandSeed;
  if (shape.home) return shape;  // its fixed values are the defaults above
  const uint32_t a = shape.a;
  shape.centreY = 25.0f + (hash01(a + 0xD33CF435u) - 0.5f) * 2.0f;
  shape.centreX = 23.5f + (hash01(a + 0xA3C8891Cu) - 0.5f) * 3.0f;
  shape.radiusX = 16.5f + 7.0f * hash01(a + 0x44DFB2EAu);
  shape.radiusY = 16.5f + 7.0f * hash01(a + 0x74541E03u);
  shape.amplitude = 0.26f + 0.26f * hash01(a + 0x02B15F4Eu);
  // The cast cuts off the fraction, giving -4..4. As hash01 includes 1, an exact 1 gives 5. A hash
  // of 0.5 gives 4.5, then 4, then a shift of 0.
  shape.shiftX = static_cast<int>(9.0f * hash01(a + 0xB057C597u)) - 4;
  shape.shiftY = static_cast<int>(6.0f * hash01(a + 0x972DB7FCu)) - 3;
  const bool left = hash01(a + 0x7E03AA61u) < 0.5f;
  // The mask folds the 4 that a hash of exactly 1 would give back to 0.
  shape.turns = static_cast<int>(4.0f * hash01(a + 0x64D99CC6u)) & 3;
  // Usually 0 to 2; a hash of exactly 1 gives 3, which the three-element array in shapeTerrain
  // still holds.
  shape.lobes = static_cast<int>(3.0f * hash01(a + 0x3225CA67u));
  shape.townX = (left ? 20.5f : 22.5f) + static_cast<float>(shape.shiftX);
  shape.townY = 23.5f + static_cast<float>(shape.shiftY);
  return shape;
}

// The per-tile hash T(s, x, y), also the lattice values of the noise.
float tileHash(uint32_t salt, int x, int y) {
  // The sum wraps modulo 2^32 by design. A separate salt for each question asked about a tile
  // keeps the answers from following one another.
  return hash01(salt + static_cast<uint32_t>(x) * kStepX + static_cast<uint32_t>(y) * kStepY);
}

// Its slope is 0 at both ends, so the noise shows no creases where lattice cells meet. For
// example, 0.25 becomes 0.15625.
float smoothstep(float t) { return t * t * (3.0f - 2.0f * t); }

// Value noise on a lattice of spacing 1 / frequency, 0..1.
float noise(uint32_t salt, float frequency, int x, int y) {
  // The whole part picks the lattice cell and the fraction the place inside it. With frequency
  // 0.18, x = 10 gives 1.8: cell 1, fraction 0.8, eased to 0.896.
  const float px = static_cast<float>(x) * frequency;
  const float py = static_cast<float>(y) * frequency;
  const float cellX = std::floor(px);
  const float cellY = std::floor(py);
  const int i = static_cast<int>(cellX);
  const int j = static_cast<int>(cellY);
  const float sx = smoothstep(px - cellX);
  const float sy = smoothstep(py - cellY);
  // Neighbouring cells hash the same shared corners, which keeps the noise continuous across their
  // border.
  const float n00 = tileHash(salt, i, j);
  const float n10 = tileHash(salt, i + 1, j);
  const float n01 = tileHash(salt, i, j + 1);
  const float n11 = tileHash(salt, i + 1, j + 1);
  const float low = n00 + (n10 - n00) * sx;
  const float high = n01 + (n11 - n01) * sx;
  return low + (high - low) * sy;
}

float distance(float x0, float y0, float x1, float y1) {
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  return std::sqrt(dx * dx + dy * dy);
}

// ---- Terrain ----

struct Lobe {
  float x = 0;  // centre
  float y = 0;
  float radius = 0;
  uint32_t salt = 0;
};

// Gives each tile a value v that grows from land towards open sea, then cuts it into grass, sand
// and water. The ellipse sets the base, noise roughens it, and on other islands lobes add land
// before the town core and the sea border are enforced.
void shapeTerrain(Game& game, const Shape& shape) {
  const uint32_t a = shape.a;
  std::array<Lobe, 3> lobes{};
  for (int b = 0; b < shape.lobes; ++b) {
    const uint32_t step = static_cast<uint32_t>(b) * kStepX;
    const float angle = kTwoPi * hash01(a + 0xB18E145Cu + step);
    Lobe& lobe = lobes[b];
    lobe.radius = 5.0f + 4.0f * hash01(a + 0x12783C4Au + step);
    // Lobe centres lie 15 tiles from the town centre, so with radii of 5 to 9 they extend the
    // coast rather than the town itself.
    lobe.x = shape.townX + 15.0f * std::cos(angle);
    lobe.y = shape.townY + 15.0f * std::sin(angle);
    lobe.salt = a + 0x2B4A5981u + static_cast<uint32_t>(b) * kIslandMix;
  }
  for (int y = 0; y < kGridSize; ++y) {
    for (int x = 0; x < kGridSize; ++x) {
      const float fx = static_cast<float>(x);
      const float fy = static_cast<float>(y);
      const float dx = (fx - shape.centreX) / shape.radiusX;
      const float dy = (fy - shape.centreY) / shape.radiusY;
      // 0 at the centre of the ellipse and 1 on its outline.
      const float d = std::sqrt(dx * dx + dy * dy);
      // The coarse noise moves v by up to half the amplitude either way, the fine one by up to
      // 0.04. At home that is 0.14 plus 0.04.
      float v = d + (noise(a, 0.18f, x, y) - 0.5f) * shape.amplitude +
                (noise(a + 0x538453D7u, 0.45f, x, y) - 0.5f) * 0.08f;
      if (!shape.home) {
        for (int b = 0; b < shape.lobes; ++b) {
          const Lobe& lobe = lobes[b];
          // At the lobe's radius the first term is 0.8, the limit of grass, and noise shifts it by
          // up to 0.1. Taking the minimum below joins the lobe to the island: it can add land but
          // not remove any.
          const float t = 0.8f * distance(fx, fy, lobe.x, lobe.y) / lobe.radius +
                          0.2f * (noise(lobe.salt, 0.3f, x, y) - 0.5f);
          v = std::min(v, t);
        }
        // A solid core of land for the town to stand on.
        if (v > 0.6 && distance(fx, fy, shape.townX, shape.townY) < 11.0f) v = 0.6f;
        // Must come after the lobes and the core, since either could otherwise leave land at the
        // edge. A value of 1 is past the sand limit, so the outer two tiles on each side become
        // water.
        if (x < 2 || y < 2 || x > 45 || y > 45) v = std::max(v, 1.0f);
      }
      const Ground ground = v < 0.8 ? Ground::Grass : v < 0.93 ? Ground::Sand : Ground::Water;
      game.ground[tileIndex(x, y)] = static_cast<uint8_t>(ground);
    }
  }
}

void setGround(Game& game, int x, int y, Ground ground) {
  game.ground[tileIndex(x, y)] = static_cast<uint8_t>(ground);
}

bool isGround(const Game& game, int x, int y, Ground ground) {
  return game.ground[tileIndex(x, y)] == static_cast<uint8_t>(ground);
}

bool paved(const Game& game, int x, int y) {
  const uint8_t ground = game.ground[tileIndex(x, y)];
  // Relies on the order of the Ground values: every kind from Path to Tarmac counts as a way, so a
  // new kind put between them would count too.
  return ground >= static_cast<uint8_t>(Ground::Path) && ground <= static_cast<uint8_t>(Ground::Tarmac);
}

// The first water below the town on the main path's column, at most row 43.
int harbourRow(const Game& game, const Shape& shape) {
  constexpr int kLowest = 43;
  const int column = shape.mainColumn();
  // The search starts below the town rows, so a pond further up is not taken for the sea. Water
  // first met at row 45 still gives 43, leaving room for the channel below the harbour.
  for (int y = shape.shiftY + 30; y <= kLast; ++y)
    if (isGround(game, column, y, Ground::Water)) return std::min(y, kLowest);
  return kLowest;
}

void cutChannel(Game& game, const Shape& shape, int row) {
  // Clears seven columns down to the grid's edge, whatever land was there, so that water reaches
  // from the harbour to the open sea.
  for (int y = row; y <= kLast; ++y)
    for (int x = shape.shiftX + 18; x <= shape.shiftX + 24; ++x) setGround(game, x, y, Ground::Water);
  // The sand pad the harbour is put on, three rows deep directly above the channel. The main path
  // stops at row - 4, just above it.
  for (int y = row - 3; y <= row - 1; ++y)
    for (int x = shape.shiftX + 19; x <= shape.shiftX + 23; ++x) setGround(game, x, y, Ground::Sand);
}

// ---- Home town ----

void buildHomeTown(Game& game, const Shape& shape, int row) {
  const int ox = shape.shiftX, oy = shape.shiftY, column = shape.mainColumn();
  for (int y = oy + 17; y <= row - 4; ++y) setGround(game, column, y, Ground::Path);
  for (int x = ox + 15; x <= ox + 31; ++x) setGround(game, x, oy + 23, Ground::Path);
  struct Placed {
    Kind kind;
    int x, y;
  };
  const Placed town[] = {
      {Kind::townhall, ox + 22, oy + 19}, {Kind::warehouse, ox + 26, oy + 20}, {Kind::market, ox + 18, oy + 20},
      {Kind::harbor, ox + 20, row - 3},   {Kind::cottage, ox + 18, oy + 24},   {Kind::cottage, ox + 18, oy + 27},
      {Kind::field, ox + 23, oy + 24},    {Kind::field, ox + 25, oy + 24},     {Kind::field, ox + 23, oy + 26},
      {Kind::field, ox + 25, oy + 26},    {Kind::tree, ox + 17, oy + 20},      {Kind::flowerbed, ox + 25, oy + 19},
  };
  // addBuilding checks nothing, so this table must itself keep the footprints apart. Its order
  // also fixes the building ids and which two fields newGame makes ripe.
  for (const Placed& placed : town) addBuilding(game, placed.kind, placed.x, placed.y);
  // The two middle columns of zone rows 1 to 3.
  for (int zone : {5, 6, 9, 10, 13, 14}) game.zoneOpen[zone] = 1;
}

// ---- Other towns ----

// The town layout's own xorshift32, so that the layout does not touch rng.
struct Layout {
  uint32_t state = 0;
  float draw() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The low 24 bits fit a float exactly, so the largest result stays below 1. That is why 5 *
    // draw() cast to int gives 0 to 4 and not 5, unlike a product with hash01.
    return static_cast<float>(state & 0xFFFFFFu) / 16777216.0f;  // 0 inclusive, 1 exclusive
  }
};

// Tiles covered by a building's footprint, kept up to date while the town grows.
using Covered = std::array<uint8_t, kTileCount>;

// Must be called for each building the searches add; otherwise a later search could pick the same
// tiles.
void cover(Covered& covered, const Building& building) {
  int width = 0, depth = 0;
  footprint(building.kind, building.rot, &width, &depth);
  for (int y = building.y; y < building.y + depth; ++y)
    for (int x = building.x; x < building.x + width; ++x)
      if (x >= 0 && y >= 0 && x < kGridSize && y < kGridSize) covered[tileIndex(x, y)] = 1;
}

Covered coveredBy(const Game& game) {
  Covered covered{};
  for (const Building& building : game.buildings) cover(covered, building);
  return covered;
}

// Grass inside the grid's inner ring, with no building in or next to it (diagonals too).
bool freeRectangle(const Game& game, const Covered& covered, int x, int y, int width, int depth) {
  // Keeps the one-tile ring around the rectangle inside tiles 1..46, so the loops below and
  // besidePath can read it without range checks. A width of 4 allows x from 2 to 42.
  if (x - 1 < 1 || y - 1 < 1 || x + width > kGridSize - 2 || y + depth > kGridSize - 2) return false;
  for (int ty = y; ty < y + depth; ++ty)
    for (int tx = x; tx < x + width; ++tx)
      if (!isGround(game, tx, ty, Ground::Grass)) return false;
  // Only buildings are looked for in the ring. A path may touch the rectangle, which besidePath
  // depends on.
  for (int ty = y - 1; ty <= y + depth; ++ty)
    for (int tx = x - 1; tx <= x + width; ++tx)
      if (covered[tileIndex(tx, ty)]) return false;
  return true;
}

// A way tile lies directly outside one of the rectangle's sides (corners do not count).
// The rectangle must have its one-tile ring inside the grid.
bool besidePath(const Game& game, int x, int y, int width, int depth) {
  for (int tx = x; tx < x + width; ++tx)
    if (paved(game, tx, y - 1) || paved(game, tx, y + depth)) return true;
  for (int ty = y; ty < y + depth; ++ty)
    if (paved(game, x - 1, ty) || paved(game, x + width, ty)) return true;
  return false;
}

struct Corner {
  int x, y;
};

// One draw picks a candidate in the order found; no candidate, no draw.
const Corner* pick(Layout& layout, const std::vector<Corner>& candidates) {
  if (candidates.empty()) return nullptr;
  const int count = static_cast<int>(candidates.size());
  // For seven candidates a draw of 0.5 gives 3.5, so index 3.
  const int chosen = static_cast<int>(std::floor(layout.draw() * static_cast<float>(count))) % count;
  return &candidates[chosen];
}

// Builds the kind at a free spot whose centre lies within the radius of the
// centre, beside a path when asked. False when there is no such spot.
bool placeBySearch(Game& game, Covered& covered, Layout& layout, Kind kind, bool nearPath, int radius,
                   int centreX, int centreY) {
  // The namespace is needed because the parameter hides the function of the same name.
  const KindDef* def = core::kind(kind);
  if (!def) return false;
  std::vector<Corner> candidates;
  for (int y = centreY - radius; y <= centreY + radius; ++y) {
    for (int x = centreX - radius; x <= centreX + radius; ++x) {
      // Distance is measured from the middle of the footprint, not its corner, so large and small
      // kinds are treated alike. The unturned width and depth apply because addBuilding sets rot
      // 0.
      const float middleX = static_cast<float>(x) + static_cast<float>(def->w) * 0.5f;
      const float middleY = static_cast<float>(y) + static_cast<float>(def->h) * 0.5f;
      if (distance(middleX, middleY, static_cast<float>(centreX), static_cast<float>(centreY)) >
          static_cast<float>(radius))
        continue;
      // Has to come before besidePath, which needs the ring inside the grid. It also rejects
      // corners of the search square that lie off the grid.
      if (!freeRectangle(game, covered, x, y, def->w, def->h)) continue;
      if (nearPath && !besidePath(game, x, y, def->w, def->h)) continue;
      candidates.push_back({x, y});
    }
  }
  const Corner* spot = pick(layout, candidates);
  if (!spot) return false;
  // Marked at once, so the next search already keeps its distance from this building.
  cover(covered, *addBuilding(game, kind, spot->x, spot->y));
  return true;
}

void openZone(Game& game, int x, int y) {
  if (x < 0 || y < 0 || x >= kGridSize || y >= kGridSize) return;
  game.zoneOpen[(y / kZoneSize) * 4 + x / kZoneSize] = 1;
}

// Paths come first, because the searches look for spots beside them; then the harbour, the
// buildings, the open zones and last the loose decoration. The layout's draws form one sequence,
// so adding, removing or moving a draw changes everything placed after it for the same island
// seed.
void buildOtherTown(Game& game, const Shape& shape, int row) {
  const int ox = shape.shiftX, oy = shape.shiftY, column = shape.mainColumn();
  const auto inside = [](int x) { return x >= 2 && x <= 45; };
  Layout layout{shape.a + 17u};

  const int firstRow = oy + 15 + static_cast<int>(3.0f * layout.draw());
  for (int y = firstRow; y <= row - 4; ++y) setGround(game, column, y, Ground::Path);

  const int r1 = static_cast<int>(5.0f * layout.draw());
  const int r2 = static_cast<int>(5.0f * layout.draw());
  const int r3 = static_cast<int>(5.0f * layout.draw());
  // At most oy + 24, while the main path starts by oy + 17 and runs on past this row, so the two
  // paths cross. The crossing is the centre of the searches below.
  const int townRow = oy + 20 + r1;
  for (int x = ox + 16 - r2; x <= ox + 26 + r3; ++x)
    if (inside(x)) setGround(game, x, townRow, Ground::Path);

  if (layout.draw() < 0.55f) {
    // Separate declarations fix the order of the four draws. Inside one expression the order could
    // depend on the compiler.
    const float d1 = layout.draw(), d2 = layout.draw(), d3 = layout.draw(), d4 = layout.draw();
    // The second term is subtracted in both directions: 5 or 6 rows above the town row, but 5 or 4
    // below it. With townRow 22, d1 = 0.3 and d2 = 0.7 this gives 16; with d1 = 0.8 it gives 26.
    const int sideRow = townRow + (d1 < 0.5f ? -5 : 5) - static_cast<int>(2.0f * d2);
    const int sign = d3 < 0.5f ? 1 : -1;
    const int length = 4 + static_cast<int>(4.0f * d4);
    // Only a row that the main path passes through is used, so the side path joins it. Otherwise
    // it is dropped, though its draws are spent.
    if (sideRow > firstRow && sideRow < row - 3)
      for (int i = 1; i <= length; ++i)
        if (inside(column + sign * i)) setGround(game, column + sign * i, sideRow, Ground::Path);
  }

  // Placed before the covered tiles are collected, so the searches keep clear of it. It stands on
  // sand, which placeBySearch would refuse.
  addBuilding(game, Kind::harbor, ox + 20, row - 3);
  Covered covered = coveredBy(game);

  struct Wanted {
    Kind kind;
    int nearRadius;  // tried beside a path first
    int anyRadius;   // then anywhere
  };
  const Wanted town[] = {
      {Kind::townhall, 6, 11}, {Kind::warehouse, 9, 12}, {Kind::market, 9, 12},
      {Kind::cottage, 9, 12},  {Kind::cottage, 9, 12},
  };
  // Earlier entries get first choice of the ground. A first search without candidates spends no
  // draw, and when the second fails too the town does without that building.
  for (const Wanted& wanted : town)
    if (!placeBySearch(game, covered, layout, wanted.kind, true, wanted.nearRadius, column, townRow))
      placeBySearch(game, covered, layout, wanted.kind, false, wanted.anyRadius, column, townRow);

  // Four fields in one 4 x 4 block beside a path.
  std::vector<Corner> blocks;
  for (int y = townRow - 10; y <= townRow + 10; ++y)
    for (int x = column - 10; x <= column + 10; ++x)
      if (freeRectangle(game, covered, x, y, 4, 4) && besidePath(game, x, y, 4, 4)) blocks.push_back({x, y});
  // The block is found as a whole because its fields touch, while freeRectangle demands a gap
  // between buildings. Without a free block there are no fields.
  if (const Corner* block = pick(layout, blocks)) {
    for (const Corner offset : {Corner{0, 0}, Corner{2, 0}, Corner{0, 2}, Corner{2, 2}})
      cover(covered, *addBuilding(game, Kind::field, block->x + offset.x, block->y + offset.y));
  }

  placeBySearch(game, covered, layout, Kind::tree, false, 7, column, townRow);
  placeBySearch(game, covered, layout, Kind::flowerbed, true, 6, column, townRow);

  // Goes tile by tile, so a building across a zone border opens both zones.
  for (const Building& building : game.buildings) {
    int width = 0, depth = 0;
    footprint(building.kind, building.rot, &width, &depth);
    for (int y = building.y; y < building.y + depth; ++y)
      for (int x = building.x; x < building.x + width; ++x) openZone(game, x, y);
  }
  for (int y = 0; y < kGridSize; ++y)
    for (int x = 0; x < kGridSize; ++x)
      if (paved(game, x, y)) openZone(game, x, y);

  const uint32_t a = shape.a;
  // 2 to 5 pieces, or 6 when the hash is exactly 1.
  const int target = 2 + static_cast<int>(4.0f * hash01(a + 0x4BAF8F2Bu));
  int standing = 0;
  // Every attempt hashes its own number, so a refused spot simply leads to the next one. The limit
  // ends the loop on a crowded island, where fewer than the target may stand.
  for (int attempt = 0; attempt < 200 && standing < target; ++attempt) {
    const uint32_t step = static_cast<uint32_t>(attempt) * kStepX;
    const float angle = kTwoPi * hash01(a + 0x41815B95u + step);
    const float reach = 3.0f + 5.0f * hash01(a + 0xA26B8383u + step);
    const Kind kind = hash01(a + 0x0355AB71u + step) < 0.6 ? Kind::tree : Kind::flowerbed;
    const int x = static_cast<int>(shape.townX + reach * std::cos(angle));
    const int y = static_cast<int>(shape.townY + reach * std::sin(angle));
    // addBuilding does not check the spot, so the game's own placement rule is asked first.
    if (game.canPlace(kind, x, y, 0, 0) != Result::ok) continue;
    addBuilding(game, kind, x, y);
    ++standing;
  }
}

// ---- Nature ----

void growNature(Game& game, const Shape& shape, float centreX, float centreY) {
  const uint32_t a = shape.a;
  // Collected afresh, since the decoration of other towns is added without updating the table used
  // by the searches.
  const Covered covered = coveredBy(game);
  const auto nearBuilding = [&covered](int x, int y) {
    for (int ty = y - 1; ty <= y + 1; ++ty)
      for (int tx = x - 1; tx <= x + 1; ++tx)
        if (covered[tileIndex(tx, ty)]) return true;
    return false;
  };
  for (int y = 1; y <= kGridSize - 2; ++y) {
    for (int x = 1; x <= kGridSize - 2; ++x) {
      // The loops stay in 1..46, so the ring read by nearBuilding is inside the grid.
      if (!isGround(game, x, y, Ground::Grass) || nearBuilding(x, y)) continue;
      const float woods = noise(a + 0x2F740F73u, 0.22f, x, y);
      float chance = 0.1f + 0.35f * woods;
      // Thin near the town, bare around its middle.
      const float fromCentre = distance(static_cast<float>(x), static_cast<float>(y), centreX, centreY);
      if (fromCentre < 13.0f) chance = 0.06f;
      // Must follow the line above, as a tile nearer than 8 meets both conditions. At chance 0 the
      // strict comparison below lets nothing grow, even for a hash of 0.
      if (fromCentre < 8.0f) chance = 0.0f;
      if (!(tileHash(a + 0xDAA66D13u, x, y) < chance)) continue;
      // Needs its own salt. The hash tested above is already below chance, at most 0.45, so
      // reusing it would rule out boulders and stones.
      const float roll = tileHash(a + 0x17156075u, x, y);
      NatureKind kind = NatureKind::pine;  // a conifer, settled below
      bool conifer = false;
      // In dense woods rolls below 0.6 give conifers, from there to 0.97 oaks, and above that
      // boulders. So 0.7 is an oak here but a stone in the open.
      if (woods > 0.55) {
        if (roll > 0.97) kind = NatureKind::boulder;
        else if (roll >= 0.6) kind = NatureKind::oak;
        else conifer = true;
      } else {
        // The tests run upwards, so each range starts where the previous one ends: oak to 0.35,
        // berry bush to 0.6, stone to 0.85, conifer to 0.97.
        if (roll > 0.97) kind = NatureKind::boulder;
        else if (roll < 0.35) kind = NatureKind::oak;
        else if (roll < 0.6) kind = NatureKind::berryBush;
        else if (roll < 0.85) kind = NatureKind::stone;
        else conifer = true;
      }
      if (conifer) kind = tileHash(a + 0x08D12DFDu, x, y) < 0.3 ? NatureKind::birch : NatureKind::pine;
      // Far from the centre about three stones in ten become iron rock. Stones come only from the
      // open-ground branch, so dense woods have none.
      if (kind == NatureKind::stone && fromCentre > 14.0f && tileHash(a + 0x81AF14C1u, x, y) < 0.3)
        kind = NatureKind::ironRock;
      Nature object;
      object.x = x;
      object.y = y;
      object.kind = kind;
      // In double the product of the float hash and a million is exact.
      object.seed = static_cast<uint32_t>(static_cast<double>(tileHash(a + 0xCC623A9Bu, x, y)) * 1000000.0);
      object.bornAt = 0;
      object.growSeconds = 0;
      game.nature.push_back(object);
    }
  }
}

// ---- Turning ----

// One quarter turn: tile (x, y) goes to (y, 47 - x).
void turnQuarter(Game& game) {
  // A second grid is needed: turning in place would overwrite tiles not yet read.
  std::array<uint8_t, kTileCount> turned{};
  for (int y = 0; y < kGridSize; ++y)
    for (int x = 0; x < kGridSize; ++x) turned[tileIndex(y, kLast - x)] = game.ground[tileIndex(x, y)];
  game.ground = turned;
  for (Nature& object : game.nature) {
    const int x = object.x;
    object.x = object.y;
    object.y = kLast - x;
  }
  for (Building& building : game.buildings) {
    int width = 0, depth = 0;
    // Read before rot changes below, as the move needs the width the building had before this
    // turn.
    footprint(building.kind, building.rot, &width, &depth);
    const int x = building.x;
    building.x = building.y;
    // The old right edge becomes the new top edge. With x = 22 and width 3, columns 22..24 become
    // rows 23..25, and 48 - 22 - 3 = 23 is the new corner.
    building.y = kGridSize - x - width;
    building.rot = (building.rot + 1) & 3;
  }
  // Entry n is the old zone that ends up at n. New zone 0, at the top left, was zone 3, at the top
  // right. The table must match the tile turn above, or open zones would part from their town.
  static constexpr int kFrom[kZoneCount] = {3, 7, 11, 15, 2, 6, 10, 14, 1, 5, 9, 13, 0, 4, 8, 12};
  const std::array<uint8_t, kZoneCount> before = game.zoneOpen;
  for (int zone = 0; zone < kZoneCount; ++zone) game.zoneOpen[zone] = before[kFrom[zone]];
}

}  // namespace

// ---- New game ----

uint32_t islandKey(uint32_t islandSeed) { return islandSeed * kIslandMix; }

void newGame(Game& game, double now, uint64_t seed, uint32_t islandSeed) {
  // Drops all earlier state, including buildings, villagers and id counters, so pointers into the
  // old game's lists are no longer valid.
  game = Game{};
  game.chestSeen = game.level;
  game.rng = seed != 0 ? seed : kFreshRng;
  game.createdAt = now;
  game.savedAt = now;
  game.coins = 250;
  game.islandSeed = islandSeed;

  const Shape shape = shapeOf(islandSeed);
  // The order matters: the harbour row is read from finished terrain, the channel is cut at that
  // row, and the town is fitted above it. Nature comes after the town so that it can keep clear of
  // buildings and paths.
  shapeTerrain(game, shape);
  const int row = harbourRow(game, shape);
  cutChannel(game, shape, row);
  if (shape.home) {
    buildHomeTown(game, shape, row);
    growNature(game, shape, 22.0f, 24.0f);
  } else {
    buildOtherTown(game, shape, row);
    growNature(game, shape, shape.townX, shape.townY);
  }
  // Runs after town and nature, whose tiles it skips. With false it adds only palms on sand.
  addCoastAndOre(game, false);
  // Turning waits until the ground and all objects are in place, because the steps above assume a
  // harbour at the bottom of the grid. They move together here.
  if (!shape.home)
    for (int turn = 0; turn < shape.turns; ++turn) turnQuarter(game);

  // Needs the houses in place, as each villager moves into the first one with a free bed. Each
  // takes five numbers from rng, so changing this list also changes what rng gives afterwards.
  for (Job job : {Job::farmer, Job::farmer, Job::herder, Job::feller}) addVillager(game, job);

  game.inventory[static_cast<int>(Item::wheat)] = 6;
  game.inventory[static_cast<int>(Item::corn)] = 2;
  game.inventory[static_cast<int>(Item::plank)] = 2;
  game.inventory[static_cast<int>(Item::bread)] = 12;
  game.inventory[static_cast<int>(Item::berry)] = 6;
  game.nextArrival = now + 180;

  // Two fields ready at once, so the first harvest needs no waiting.
  int ripe = 0;
  for (Building& building : game.buildings) {
    // Takes the first two fields in building order; a town without fields simply gets none.
    if (building.kind != Kind::field || ripe == 2) continue;
    building.planted = 1;
    building.crop = Item::wheat;
    building.plantedAt = now - 60;
    // Already in the past, so the crop counts as ripe from the start.
    building.ripeAt = now - 1;
    ++ripe;
  }

  for (int slot = 0; slot < 3; ++slot) newOrder(game, game.orders[slot], now);
  // The remaining slots are staggered: slot 3 is set to now + 60, slot 4 to now + 120, and so on.
  for (int slot = 3; slot < kOrderSlots; ++slot) game.orders[slot].time = now + 60.0 * (slot - 2);

  game.shipState = 0;
  game.shipBack = now + 600;
  ensureChart(game);
}

}  // namespace core
