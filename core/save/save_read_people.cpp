// Save text records of people and boats: villagers with their skills,
// family, clothes and sickness; gathering jobs; the sea chart, islands and boats.
//
// Sections:
//   Villagers         - vil and its lines, clothes, sickness
//   Gathering jobs    - the old harvest record, gjob, gfarm, ghunt, groute
//   Archipelago       - fog, islands, boats and the people aboard
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/building/production.h"
#include "core/model/content.h"
#include "core/save/numtext.h"
#include "core/save/save_fields.h"
#include "core/save/savetext.h"
#include "core/island/seachart.h"
#include "core/model/state.h"

namespace core::savetext {

// ==== Villagers =============================================================

void readVillager(ReadState& state, Fields& fields) {
  Villager villager;
  std::string_view jobKey;
  // Every owned line and every link names a villager by id: ids are unique.
  fields.read(&villager.id);
  if (state.villager(villager.id) != nullptr) return;
  if (fields.token(&jobKey)) villager.job = jobByKey(jobKey);
  fields.read(&villager.level);
  fields.read(&villager.xp);
  fields.read(&villager.home);
  fields.read(&villager.work);
  fields.read(&villager.look);
  villager.name = villagerName(fields.remainder());
  villager.level = std::clamp(villager.level, 1, kMaxLevel);
  villager.autoWork = 1;
  if (villager.id > 0) state.villagerAt.emplace(villager.id, state.game.villagers.size());
  state.game.villagers.push_back(std::move(villager));
}

Villager* ownerVillager(ReadState& state, Fields& fields) {
  int id = 0;
  if (!fields.read(&id)) return nullptr;
  return state.villager(id);
}

void readAutoWork(ReadState& state, Fields& fields) {
  if (Villager* villager = ownerVillager(state, fields)) {
    int on = 1;
    fields.read(&on);
    villager->autoWork = on != 0 ? 1 : 0;
  }
}

// Skill points beyond what the level grants (level - 1) are taken back,
// Carrying first, then Pace, then Loot.
void readSkillsInto(Fields& fields, Villager& villager) {
  for (uint8_t& points : villager.skills) {
    int value = points;
    fields.read(&value);
    points = static_cast<uint8_t>(std::clamp(value, 0, 250));
  }
  const int allowed = std::max(villager.level, 1);
  int total = villager.skills[0] + villager.skills[1] + villager.skills[2];
  for (int skill = kSkillCount - 1; skill >= 0 && total >= allowed; --skill) {
    const int taken = std::min<int>(villager.skills[skill], total - allowed + 1);
    villager.skills[skill] = static_cast<uint8_t>(villager.skills[skill] - taken);
    total -= taken;
  }
}

void readSkills(ReadState& state, Fields& fields) {
  if (Villager* villager = ownerVillager(state, fields)) readSkillsInto(fields, *villager);
}

void readFamily(ReadState& state, Fields& fields) {
  if (Villager* villager = ownerVillager(state, fields)) {
    fields.flag(&villager->sex);
    fields.flag(&villager->child);
    fields.read(&villager->bornAt);
    fields.read(&villager->education);
    villager->education = std::clamp(villager->education, 0.0f, 1.0f);
  }
}

void readWorn(ReadState& state, Fields& fields) {
  Villager* villager = ownerVillager(state, fields);
  Gear piece;
  if (villager != nullptr && readGear(fields, &piece)) villager->gear[piece.slot] = piece;
}

void readSick(ReadState& state, Fields& fields) {
  if (Villager* villager = ownerVillager(state, fields)) {
    fields.read(&villager->sickUntil);
    fields.read(&villager->hospital);
  }
}


// ==== Gathering jobs ========================================================

void readLegacyGather(ReadState& state, Fields& fields) {
  int villager = 0, x = 0, z = 0, kindNumber = 0, middle = 0, count = 0, last = 0;
  double real = 0;
  fields.read(&villager);
  fields.read(&x);
  fields.read(&z);
  fields.read(&kindNumber);
  for (int index = 0; index < 7; ++index) fields.read(&real);
  fields.read(&middle);
  for (int index = 0; index < 3; ++index) fields.read(&real);
  fields.read(&count);
  if (!fields.read(&last) || last != 0 || kindNumber < 0 || kindNumber >= kNatureKindCount) return;
  state.harvests.push_back({x, z, kindNumber, std::max(count, 0)});
}

bool natureKindNumber(int value) { return value >= 0 && value < kNatureKindCount; }

void readGatherJob(ReadState& state, Fields& fields) {
  Gather job;
  int natureKind = -1, phase = -1, targetKind = -1, stopping = 0;
  std::string_view carryKey;
  fields.read(&job.villagerId);
  fields.read(&natureKind);
  fields.read(&phase);
  fields.read(&job.targetX);
  fields.read(&job.targetZ);
  fields.read(&targetKind);
  fields.read(&job.legFromX);
  fields.read(&job.legFromZ);
  fields.read(&job.legToX);
  fields.read(&job.legToZ);
  fields.read(&job.legStart);
  fields.read(&job.legEnd);
  fields.read(&job.workStart);
  fields.read(&job.hitSeconds);
  fields.read(&job.hits);
  fields.read(&job.yieldAt);
  fields.read(&job.workEnd);
  fields.read(&job.yieldCount);
  fields.token(&carryKey);
  fields.read(&job.carryCount);
  fields.read(&stopping);
  fields.read(&job.trips);
  fields.read(&job.lastTrip);
  if (!fields.read(&job.waitUntil)) return;
  // Every phase a job can be saved in is kept, the night's sleep included.
  if (phase < 0 || phase >= kGatherPhaseCount) return;
  if (!natureKindNumber(natureKind) || !natureKindNumber(targetKind) || !(job.hitSeconds > 0)) return;
  // A target is a tile of the grid or none (x negative).
  if (job.targetX < 0) {
    job.targetX = -1;
    job.targetZ = -1;
  } else if (!tileOnGrid(job.targetX, job.targetZ)) {
    return;
  }
  job.natureKind = static_cast<NatureKind>(natureKind);
  job.targetKind = static_cast<NatureKind>(targetKind);
  job.phase = static_cast<GatherPhase>(phase);
  // Blow times divide by the seconds per hit; a vanishing value would count
  // blows beyond any integer.
  job.hitSeconds = std::clamp(job.hitSeconds, 0.01, 3600.0);
  job.legFromX = onGrid(job.legFromX);
  job.legFromZ = onGrid(job.legFromZ);
  job.legToX = onGrid(job.legToX);
  job.legToZ = onGrid(job.legToZ);
  if (!knownItem(carryKey, &job.carryItem)) job.carryCount = 0;
  job.stopping = stopping != 0 ? 1 : 0;
  // The phases add these to storage and to themselves on the first tick.
  job.hits = std::clamp(job.hits, 1, kMaxJobUnits);
  job.yieldCount = std::clamp(job.yieldCount, 0, kMaxJobUnits);
  job.carryCount = std::clamp(job.carryCount, 0, kMaxJobUnits);
  job.lastTrip = std::clamp(job.lastTrip, 0, kMaxJobUnits);
  job.trips = std::clamp(job.trips, 0, kMaxTrips);
  // A villager has one job at most; his later job lines are dropped like the
  // later records of a taken id, and his farm, hunt and route lines change
  // the one job he has.
  if (!state.jobAt.emplace(job.villagerId, state.game.gathers.size()).second) return;
  state.game.gathers.push_back(std::move(job));
}

void readGatherFarm(ReadState& state, Fields& fields) {
  int villager = 0, fieldId = 0;
  std::string_view cropKey;
  uint8_t harvesting = 0, buyingSeed = 0, seedPaid = 0;
  float lookX = 0, lookZ = 0;
  int delivering = 0;
  fields.read(&villager);
  fields.read(&fieldId);
  fields.token(&cropKey);
  fields.flag(&harvesting);
  fields.read(&lookX);
  if (!fields.read(&lookZ)) return;
  const bool seedFlags = fields.flag(&buyingSeed) && fields.flag(&seedPaid);
  if (!seedFlags) buyingSeed = seedPaid = 0;
  fields.read(&delivering);
  Gather* job = state.job(villager);
  if (job == nullptr) return;
  job->fieldId = fieldId;
  job->harvesting = harvesting;
  job->lookX = onGrid(lookX);
  job->lookZ = onGrid(lookZ);
  knownItem(cropKey, &job->crop);
  job->buyingSeed = buyingSeed;
  job->seedPaid = seedPaid;
  job->carryJob = delivering;
}

void readGatherHunt(ReadState& state, Fields& fields) {
  int villager = 0, wildId = 0, wildKind = 0, count = 0, flights = 0;
  uint8_t hunt = 0, fleeing = 0;
  std::string_view lootKey;
  fields.read(&villager);
  fields.flag(&hunt);
  fields.read(&wildId);
  fields.read(&wildKind);
  fields.token(&lootKey);
  if (!fields.read(&count)) return;
  // The flight state came later: older lines end here, and their shots land.
  if (!fields.flag(&fleeing) || !fields.read(&flights)) {
    fleeing = 0;
    flights = 0;
  }
  Gather* job = state.job(villager);
  if (job == nullptr) return;
  job->hunt = hunt;
  job->wildId = wildId;
  job->wildKind = static_cast<WildKind>(std::clamp(wildKind, 0, kWildKindCount - 1));
  job->fleeing = fleeing;
  job->flights = std::clamp(flights, 0, kMaxJobUnits);
  if (knownItem(lootKey, &job->carryItem2)) job->carryCount2 = std::clamp(count, 0, kMaxJobUnits);
}

void readGatherRoute(ReadState& state, Fields& fields) {
  int villager = 0, count = 0;
  fields.read(&villager);
  if (!fields.read(&count)) return;
  std::vector<RoutePt> route;
  const int wanted = std::min(count, kMaxRoutePoints);
  route.reserve(static_cast<size_t>(std::max(wanted, 0)));
  for (int index = 0; index < wanted; ++index) {
    RoutePt point;
    if (!fields.read(&point.x) || !fields.read(&point.z) || !fields.read(&point.t)) break;
    point.x = onGrid(point.x);
    point.z = onGrid(point.z);
    route.push_back(point);
  }
  if (static_cast<int64_t>(route.size()) != count) return;
  if (Gather* job = state.job(villager)) job->route = std::move(route);
}


// ==== Archipelago ===========================================================

void readIsleIds(ReadState& state, Fields& fields) {
  fields.read(&state.game.isleId);
  fields.read(&state.game.nextVesselId);
  fields.read(&state.game.seaRound);
}

void readFog(ReadState& state, Fields& fields) {
  std::string_view digits;
  if (!fields.token(&digits) || digits.size() != static_cast<size_t>(kChartCells)) return;
  state.game.fog.assign(kChartCells, 0);
  for (int index = 0; index < kChartCells; ++index) state.game.fog[index] = digits[index] == '1' ? 1 : 0;
}

void readIsle(ReadState& state, Fields& fields) {
  Isle isle;
  int status = 0;
  fields.read(&isle.id);
  fields.read(&isle.x);
  fields.read(&isle.y);
  fields.read(&isle.seed);
  if (!fields.read(&status)) return;
  if (isle.x < 0 || isle.x >= kChartWidth || isle.y < 0 || isle.y >= kChartHeight) return;
  // The island being played, the boats' homes and targets name an island by
  // id: the first one read of an id stays. A repeated line of a full chart
  // is no island more.
  for (const Isle& other : state.game.isles)
    if (other.id == isle.id) return;
  // The chart holds this many islands at most; a text with more is damaged.
  if (state.game.isles.size() >= static_cast<size_t>(kMaxIsles)) {
    state.rejected = true;
    return;
  }
  isle.status = static_cast<IsleStatus>(std::clamp(status, 0, 2));
  isle.snapshot = unescapeSnapshot(fields.remainder());
  state.game.isles.push_back(std::move(isle));
}

// "b:x:z:heading"; taken only when all three read and the point is on the grid side.
void readBerth(std::string_view text, Vessel& boat) {
  const size_t first = text.find(':');
  if (first == std::string_view::npos) return;
  const size_t second = text.find(':', first + 1);
  if (second == std::string_view::npos) return;
  float x = 0, z = 0;
  if (!parseFloat(text.substr(0, first), &x) || !parseFloat(text.substr(first + 1, second - first - 1), &z)) return;
  const std::string_view headingText = text.substr(second + 1);
  if (headingText.empty() || !(headingText[0] == '-' || headingText[0] == '+' ||
                               (headingText[0] >= '0' && headingText[0] <= '9'))) {
    return;
  }
  if (x < 0 || z < 0) return;
  const int heading = leadingInt(headingText);
  boat.berthX = onGrid(x);
  boat.berthZ = onGrid(z);
  boat.berthHeading = ((heading % 4) + 4) % 4;
}

void readVessel(ReadState& state, Fields& fields) {
  Vessel boat;
  int type = -1, vesselState = 0, voyage = 0;
  boat.stormPeriod = -1;
  boat.berthX = -1;
  boat.berthZ = -1;
  fields.read(&boat.id);
  fields.read(&type);
  fields.read(&vesselState);
  fields.read(&voyage);
  fields.read(&boat.home);
  fields.read(&boat.target);
  fields.read(&boat.fromX);
  fields.read(&boat.fromY);
  fields.read(&boat.toX);
  fields.read(&boat.toY);
  fields.read(&boat.departAt);
  fields.read(&boat.arriveAt);
  fields.read(&boat.fish);
  fields.read(&boat.nextCatch);
  if (!fields.read(&boat.stormPeriod) || type < 0 || type >= kVesselTypeCount) return;
  // Ids name one boat each; people aboard a second boat of the same id would
  // board both on every load. That holds for ids below 1 too, which the
  // game never hands out but a text may hold twice.
  for (const Vessel& other : state.game.vessels)
    if (other.id == boat.id) return;
  // The shipyards stop at this many boats; a text with more is damaged. The
  // fleet so bounded, the lines of the people aboard look their boat up
  // among a few.
  if (state.game.vessels.size() >= static_cast<size_t>(kMaxBoats)) {
    state.rejected = true;
    return;
  }
  boat.type = static_cast<VesselType>(type);
  boat.state = static_cast<VesselState>(std::clamp(vesselState, 0, 2));
  boat.voyage = static_cast<Voyage>(std::clamp(voyage, 0, 5));
  // Chart cells stay on the chart: the chart view and the fog index by them.
  boat.fromX = std::clamp(boat.fromX, 0, kChartWidth - 1);
  boat.toX = std::clamp(boat.toX, 0, kChartWidth - 1);
  boat.fromY = std::clamp(boat.fromY, 0, kChartHeight - 1);
  boat.toY = std::clamp(boat.toY, 0, kChartHeight - 1);
  std::string_view tag;
  while (fields.token(&tag)) {
    if (tag.starts_with("c:")) {
      const size_t colon = tag.find(':', 2);
      Cargo goods;
      if (colon != std::string_view::npos && knownItem(tag.substr(2, colon - 2), &goods.item)) {
        goods.quantity = leadingInt(tag.substr(colon + 1));
        boat.cargo.push_back(goods);
      }
    } else if (tag.starts_with("crew:")) {
      boat.crew = leadingInt(tag.substr(5));
    } else if (tag == "st:1") {
      boat.stowed = 1;
    } else if (tag.starts_with("b:")) {
      readBerth(tag.substr(2), boat);
    }
  }
  state.game.vessels.push_back(std::move(boat));
}

void readAboard(ReadState& state, Fields& fields) {
  int boatId = 0;
  std::string_view jobKey, flags;
  Villager person;
  fields.read(&boatId);
  if (fields.token(&jobKey)) person.job = jobByKey(jobKey);
  fields.read(&person.level);
  fields.read(&person.xp);
  int skills[kSkillCount] = {};
  for (int& value : skills) fields.read(&value);
  for (int skill = 0; skill < kSkillCount; ++skill) person.skills[skill] = static_cast<uint8_t>(std::clamp(skills[skill], 0, 250));
  fields.read(&person.look);
  if (fields.token(&flags)) {
    person.sex = !flags.empty() && flags[0] == '1' ? 1 : 0;
    person.child = flags.size() >= 2 && flags[1] == '1' ? 1 : 0;
  }
  person.name = villagerName(fields.remainder());
  person.level = std::clamp(person.level, 1, kMaxLevel);
  person.autoWork = 1;
  for (Vessel& boat : state.game.vessels) {
    if (boat.id == boatId) boat.aboard.push_back(person);
  }
}

void readAboardFamily(ReadState& state, Fields& fields) {
  int boatId = 0;
  double born = 0;
  float education = 0;
  if (!fields.read(&boatId)) return;
  const bool bornRead = fields.read(&born);
  const bool educationRead = fields.read(&education);
  for (Vessel& boat : state.game.vessels) {
    if (boat.id != boatId || boat.aboard.empty()) continue;
    if (bornRead) boat.aboard.back().bornAt = born;
    if (educationRead) boat.aboard.back().education = std::clamp(education, 0.0f, 1.0f);
  }
}

void readAboardGear(ReadState& state, Fields& fields) {
  int boatId = 0;
  Gear piece;
  if (!fields.read(&boatId) || !readGear(fields, &piece)) return;
  for (Vessel& boat : state.game.vessels) {
    if (boat.id == boatId && !boat.aboard.empty()) boat.aboard.back().gear[piece.slot] = piece;
  }
}


}  // namespace core::savetext
