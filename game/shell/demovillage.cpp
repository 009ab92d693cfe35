// The demo village: one building of every kind the player can place, all
// staffed and at work, a rich player, boats, settled and discovered islands
// and open wishes, so that every panel and model can be looked at at once.
// Made on the live game and saved: meant for a throw-away home.
#include <algorithm>
#include <string>
#include <vector>

#include "core/building/buildcmds.h"
#include "core/building/production.h"
#include "core/economy/clothes.h"
#include "core/island/queries.h"
#include "core/island/seachart.h"
#include "core/life/wishes.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "core/save/savetext.h"
#include "core/sea/colony.h"
#include "core/sea/sea.h"
#include "core/work/tick.h"
#include "game/shell/switches.h"
#include "store/store.h"

namespace game {

namespace {

constexpr int kKindCount = 62;
constexpr int kCentreX = 22, kCentreZ = 23;

// The rectangle [x, x + w) x [z, z + d) comes within one tile of a building.
bool nearBuilding(const core::Game& g, int x, int z, int w, int d) {
  for (const core::Building& b : g.buildings) {
    int bw = 1, bd = 1;
    core::footprint(b.kind, b.rot, &bw, &bd);
    // Both axes must fall in the widened range, so a diagonal neighbour counts too. A building at
    // b.x = 10 that is 2 wide fills 10 and 11: x = 12 is still near, x = 13 is not.
    if (x < b.x + bw + 1 && b.x < x + w + 1 && z < b.y + bd + 1 && b.y < z + d + 1) return true;
  }
  return false;
}

// Tries the kind on the rings around the centre; nature in the way is cleared
// and put back when the place is refused.
void placeOne(core::Game& g, core::Kind kind, double now) {
  const core::KindDef* def = core::kind(kind);
  const int rotation = int(kind) % 4;
  const int maxRadius = def->coast ? 47 : 29;
  for (int r = 2; r <= maxRadius; ++r)
    for (int z = kCentreZ - r; z <= kCentreZ + r; ++z)
      for (int x = kCentreX - r; x <= kCentreX + r; ++x) {
        // Only the border of the square is tried, as smaller rings covered the inside: for r = 2
        // that is 16 of 25 tiles. The nearest ring with an accepted spot wins.
        if (std::max(std::abs(x - kCentreX), std::abs(z - kCentreZ)) != r) continue;
        if (x < 0 || z < 0 || x >= core::kGridSize || z >= core::kGridSize) continue;
        if (nearBuilding(g, x, z, def->w, def->h)) continue;
        int w = 1, d = 1;
        core::footprint(kind, rotation, &w, &d);
        std::vector<core::Nature> removed;
        std::erase_if(g.nature, [&](const core::Nature& n) {
          const bool inside = n.x >= x && n.x < x + w && n.y >= z && n.y < z + d;
          if (inside) removed.push_back(n);
          return inside;
        });
        // Success leaves the cleared nature gone; a refusal puts it back at the end of the list,
        // so its order can change. If every ring fails, the kind is silently left out.
        if (core::place(g, kind, x, z, now, nullptr, rotation) == core::Result::ok) return;
        g.nature.insert(g.nature.end(), removed.begin(), removed.end());
      }
}

// Uses up an id but does not add the villager to the game: the caller pushes it once work or
// another name is set. "Demo" with id 12 becomes "Demo12".
core::Villager newVillager(core::Game& g, const std::string& name, core::Job job, int home) {
  core::Villager person;
  person.id = g.nextVillagerId++;
  person.name = name + std::to_string(person.id);
  person.job = job;
  person.look = std::uint32_t(7919u * std::uint32_t(person.id));
  person.home = home;
  return person;
}

// Higher values are kept, except for three stocks set to exactly 200. The level is raised first,
// because chestSeen and the xp floor are worked out from it.
void richPlayer(core::Game& g) {
  g.level = std::max(g.level, 15);
  g.chestSeen = g.level;
  g.coins = std::max(g.coins, 200000);
  g.xp = std::max<std::int64_t>(g.xp, core::xpToReachLevel(g.level));
  for (int& stock : g.inventory) stock = std::max(stock, 8);
  for (int item : {14, 30, 31}) g.inventory[std::size_t(item)] = 200;
  g.warehouseLevel = std::max(g.warehouseLevel, 20);
  g.zoneOpen.fill(1);
}

void sitesAndLevels(core::Game& g, double now, bool sites) {
  const double done[3] = {0.10, 0.50, 0.93};
  int site = 0;
  for (core::Building& b : g.buildings) {
    const bool keep = sites && site < 3 && b.buildEnd > 0 && core::kind(b.kind)->group != 5;
    if (keep) {
      // With 0.50 done the site began at now - 600 and ends at now + 600. The site++ moves on to
      // the next share, and site < 3 above keeps the index inside the array.
      b.buildStart = now - done[site++] * 1200;
      b.buildEnd = b.buildStart + 1200;
    } else {
      b.buildEnd = 0;
    }
    // Spreads the levels over 1 to 5: kind 36 gets 36 % 5 + 1 = 2.
    if (core::levelsUp(b.kind)) b.level = int(b.kind) % 5 + 1;
  }
}

void staffAndQueue(core::Game& g, double now) {
  const int home = g.villagers.empty() ? 0 : g.villagers.front().home;
  for (std::size_t i = 0; i < g.buildings.size(); ++i) {
    core::Building& b = g.buildings[i];
    const core::Job job = core::kind(b.kind)->job;
    if (job == core::Job::none || job == core::Job(24) || b.worker != 0) continue;
    core::Villager person = newVillager(g, "Demo", job, home);
    // The link is stored on both sides, so the villager's work and the building's worker must be
    // set together.
    person.work = b.id;
    b.worker = person.id;
    g.villagers.push_back(person);
  }
  const core::Recipe* first = core::allRecipes().data();
  for (const core::Building& b : g.buildings) {
    const std::vector<const core::Recipe*> recipes = core::recipesFor(b.kind);
    // The queue takes an index into the whole recipe table. The subtraction holds only while
    // recipesFor hands out pointers into that same table: one to its fifth entry gives 4.
    if (!recipes.empty()) core::enqueue(g, b.id, int(recipes.front() - first), now);
  }
}

void dressPeople(core::Game& g) {
  if (g.villagers.empty()) return;
  core::Villager& first = g.villagers.front();
  first.level = std::max(first.level, 7);
  first.skills = {1, 2, 0};
  for (int slot = 0; slot < core::kGearSlots; ++slot)
    first.gear[std::size_t(slot)] = core::rollGear(g, core::Rarity(2), core::Rarity(4), slot, -1);
  for (int i = 0; i < 8; ++i) core::dropGear(g, core::Rarity(1), core::Rarity(5));
  const core::Gear fixed[5] = {{0, core::Rarity(5), 3, 1, 0, 1}, {1, core::Rarity(4), 0, 2, 2, 0},
                               {2, core::Rarity(3), 1, 1, 0, 0}, {3, core::Rarity(2), 2, 0, 0, 1},
                               {1, core::Rarity(1), 0, 0, 1, 0}};
  g.wardrobe.insert(g.wardrobe.end(), fixed, fixed + 5);
  for (std::size_t i = 1; i < 4 && i < g.villagers.size(); ++i) {
    g.villagers[i].level = 10;
    g.villagers[i].skills = {5, 4, 0};
  }
  // Copied as a number, because push_back below may move the villagers and leave the reference
  // first dangling.
  const int home = g.villagers.front().home;
  for (int n = 0; n < 2; ++n) {
    core::Villager person = newVillager(g, "Neu", core::Job::none, home);
    person.name = "Neu" + std::to_string(n + 1);
    g.villagers.push_back(person);
  }
}

void boatsAndIsles(core::Game& g, double now) {
  core::ensureChart(g);
  const core::Isle* home = core::isle(g, g.isleId);
  for (int type = 0; type < core::kVesselTypeCount; ++type) {
    core::Vessel boat;
    boat.id = g.nextVesselId++;
    boat.type = core::VesselType(type);
    boat.home = g.isleId;
    if (home) boat.toX = home->x, boat.toY = home->y;
    g.vessels.push_back(boat);
  }
  // The first boat added above: with 2 boats there before, this is index 2. The reference stays
  // good only while no more boats are pushed.
  core::Vessel& first = g.vessels[g.vessels.size() - core::kVesselTypeCount];
  int crew = 0;
  // Fishers who got a building in staffAndQueue have work set and are passed over, so the crew is
  // a free adult or, failing that, the new Fenno.
  for (const core::Villager& v : g.villagers)
    if (v.job == core::Job::fisher && v.work == 0 && !core::isChild(v)) {
      crew = v.id;
      break;
    }
  if (!crew) {
    core::Villager fenno = newVillager(g, "Fenno", core::Job::fisher, g.villagers.empty() ? 0 : g.villagers.front().home);
    fenno.name = "Fenno";
    crew = fenno.id;
    g.villagers.push_back(fenno);
  }
  first.crew = crew;
  core::startFishing(g, first.id, now);

  for (core::Isle& isle : g.isles) {
    if (isle.id < 1 || isle.id > 3) continue;
    isle.status = core::IsleStatus::Discovered;
    // Opens a square of 5 x 5 chart tiles around the isle, clipped at the edges: an isle at x = 0
    // opens columns 0 to 2.
    for (int y = isle.y - 2; y <= isle.y + 2; ++y)
      for (int x = isle.x - 2; x <= isle.x + 2; ++x)
        if (x >= 0 && y >= 0 && x < core::kChartWidth && y < core::kChartHeight)
          g.fog[std::size_t(y * core::kChartWidth + x)] = 1;
    if (isle.id == 1) {
      // A settled isle carries a whole game of its own as text. This one is grown from the isle's
      // seed, encoded and then dropped; only the snapshot stays.
      core::Game colony;
      core::newColony(colony, now, isle.seed);
      isle.snapshot = core::encode(colony, false);
      isle.status = core::IsleStatus::Settled;
    }
  }
  if (g.isles.size() > 4)
    if (const core::Isle* target = core::isle(g, 4))
      for (const core::Vessel& v : g.vessels)
        if (v.type == core::VesselType::Expedition) {
          core::sendExpedition(g, v.id, target->x, target->y, now);
          break;
        }
}

}  // namespace

// The order matters: riches and open zones come before placing, sites and staff need the placed
// buildings, and the boats' crew search needs the jobs already given out. g has to be the store's
// own game, since the save at the end takes no argument.
void buildDemoVillage(core::Game& g, double now, bool sites) {
  // Events are stamped with the game clock, which a new island has not started
  // yet: start it now, so the log reads "just now" rather than the year 1970.
  g.lastTick = std::max(g.lastTick, now);
  richPlayer(g);
  for (int k = 0; k < kKindCount; ++k) {
    const core::KindDef* def = core::kind(core::Kind(k));
    if (def && def->group != 4) placeOne(g, core::Kind(k), now);
  }
  for (core::Building& b : g.buildings)
    if (b.kind == core::Kind(36)) {
      b.planted = 1;
      b.crop = core::Item(49);
      b.plantedAt = now - 2000;
      // Already past, so the field stands ripe when the village is first seen.
      b.ripeAt = now - 1;
    }
  sitesAndLevels(g, now, sites);
  staffAndQueue(g, now);
  dressPeople(g);
  boatsAndIsles(g, now);
  core::tick(g, now);
  g.festPoints = 40;
  // Each round sets the next wish one second back so that it is due at once. The limit of 12 ends
  // the loop even if the rounds add too few wishes to reach the cap.
  for (int round = 0; round < 12 && int(g.wishes.size()) < core::wishCap(g); ++round) {
    g.wishNext = now - 1;
    core::tickWishes(g, now);
  }
  g.news.clear();
  store::saveGame();
}

}  // namespace game
