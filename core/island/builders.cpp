#include "core/island/builders.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "core/island/queries.h"
#include "core/model/random.h"

namespace core {

namespace {

constexpr std::string_view kFirstSyllables[] = {
    "Al", "Be", "Ca", "Da", "El", "Fi", "Ga", "Hel", "Il", "Jo", "Ka", "Lu", "Ma",
    "Ne", "Ol", "Pe", "Ra", "Si", "Ta", "Ul", "Ve", "Wi", "Ya", "Zo", "Mi", "No",
};
constexpr std::string_view kMiddleSyllables[] = {
    "na", "ro", "li", "ma", "ve", "do", "ri", "sa", "ne", "ta", "lo", "mi", "ra", "ko",
};
// The empty ending twice makes two-syllable names more common.
constexpr std::string_view kEndings[] = {"", "", "n", "s", "a", "o", "e", "k", "l", "ra"};

template <std::size_t N>
std::string_view pick(const std::string_view (&syllables)[N], uint32_t draw) {
  return syllables[draw % N];
}

// Per-tile seeds of the scatter: the island's value plus a salt and the tile,
// all in 32-bit wrap-around arithmetic.
uint32_t tileHashInput(uint32_t island, uint32_t salt, int x, int y) {
  return island + salt + static_cast<uint32_t>(x) * 0x85EBCA77u + static_cast<uint32_t>(y) * 0xC2B2AE3Du;
}

}  // namespace

float hash01(uint32_t n) {
  n ^= n >> 15;
  n *= 0x2C1B3C6Du;
  n ^= n >> 12;
  n *= 0x297A2D39u;
  const uint32_t r = ((n >> 15) ^ n) & 0xFFFFFFu;
  return static_cast<float>(r) / 16777215.0f;
}

Building* addBuilding(Game& game, Kind kind, int x, int y) {
  Building building;
  building.id = game.nextBuildingId++;
  building.kind = kind;
  building.x = x;
  building.y = y;
  building.rot = 0;
  building.level = 1;
  game.buildings.push_back(std::move(building));
  return &game.buildings.back();
}

Villager* addVillager(Game& game, Job job) {
  Villager person;
  person.id = game.nextVillagerId++;
  // Three draws for the name, in this order: first, middle, ending.
  const uint32_t first = rnd(game);
  const uint32_t middle = rnd(game);
  const uint32_t ending = rnd(game);
  person.name = std::string(pick(kFirstSyllables, first)) + std::string(pick(kMiddleSyllables, middle)) +
                std::string(pick(kEndings, ending));
  // Houses still under construction take people too.
  for (const Building& house : game.buildings) {
    const int capacity = buildingBeds(house);
    if (capacity <= 0) continue;
    int living = 0;
    for (const Villager& other : game.villagers)
      if (other.home == house.id) ++living;
    if (living < capacity) {
      person.home = house.id;
      break;
    }
  }
  person.look = rnd(game);
  person.sex = (rnd(game) % 2 == 0) ? 1 : 0;
  person.job = job;
  person.level = 1;
  person.xp = 0;
  person.work = 0;
  person.autoWork = 1;
  game.villagers.push_back(std::move(person));
  return &game.villagers.back();
}

void addCoastAndOre(Game& game, bool ore) {
  const uint32_t island = game.islandSeed * 0x9E3779B1u;
  // What stood before the pass: objects added by the pass only ever sit on
  // their own tile, which the pass does not visit again, so marking them is
  // not needed and the result is the same in any visiting order.
  std::array<uint8_t, kTileCount> taken{};
  for (const Nature& object : game.nature)
    if (object.x >= 0 && object.y >= 0 && object.x < kGridSize && object.y < kGridSize)
      taken[object.y * kGridSize + object.x] = 1;
  // Nothing grows within one tile of a building.
  for (const Building& building : game.buildings) {
    int width = 0, depth = 0;
    footprint(building.kind, building.rot, &width, &depth);
    const long long left = static_cast<long long>(building.x) - 1;
    const long long top = static_cast<long long>(building.y) - 1;
    for (long long y = top; y <= top + depth + 1; ++y)
      for (long long x = left; x <= left + width + 1; ++x)
        if (x >= 0 && y >= 0 && x < kGridSize && y < kGridSize) taken[y * kGridSize + x] = 1;
  }
  const auto paved = [&game](int x, int y) {
    const uint8_t ground = game.ground[y * kGridSize + x];
    return ground >= static_cast<uint8_t>(Ground::Path) && ground <= static_cast<uint8_t>(Ground::Tarmac);
  };
  for (int y = 1; y <= kGridSize - 2; ++y) {
    for (int x = 1; x <= kGridSize - 2; ++x) {
      const uint8_t ground = game.ground[y * kGridSize + x];
      const bool sand = ground == static_cast<uint8_t>(Ground::Sand);
      const bool grass = ground == static_cast<uint8_t>(Ground::Grass);
      if (!sand && !grass) continue;
      if (taken[y * kGridSize + x]) continue;
      bool nearWay = false;
      for (int dy = -1; dy <= 1 && !nearWay; ++dy)
        for (int dx = -1; dx <= 1 && !nearWay; ++dx) nearWay = paved(x + dx, y + dy);
      if (nearWay) continue;
      // Thresholds compare in double: the float roll against the exact value.
      const float roll = hash01(tileHashInput(island, 0x56E27D59u, x, y));
      bool placed = false;
      NatureKind kind = NatureKind::palm;
      if (sand) {
        placed = roll < 0.16;
      } else if (ore && !game.zoneOpenAt(x, y)) {
        if (roll < 0.035) {
          kind = NatureKind::birch;
          placed = true;
        } else if (roll < 0.045) {
          kind = NatureKind::ironRock;
          placed = true;
        }
      }
      if (!placed) continue;
      Nature object;
      object.x = x;
      object.y = y;
      object.kind = kind;
      // In double the product of the float hash and a million is exact.
      const double shape = static_cast<double>(hash01(tileHashInput(island, 0x935170BBu, x, y)));
      object.seed = static_cast<uint32_t>(shape * 1000000.0);
      object.bornAt = 0;
      object.growSeconds = 0;
      game.nature.push_back(object);
    }
  }
}

}  // namespace core
