// Villager progression: experience and levels, skill points and the three
// skills (own points plus the bonuses of the four worn clothes), the factors
// the simulation reads from them, the lucky finds when goods come home, and
// the rules for villager names. The look-up by id is Game::villager.
#pragma once

#include <string>

#include "core/model/records.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Types ----

inline constexpr int kVillagerMaxLevel = 100000;
inline constexpr int kSkillMaxPoints = 250;  // own points per skill
inline constexpr int kNameMaxChars = 16;     // characters of a cleaned name, blanks included

// ---- Queries ----

int villagerXpNeeded(int level);      // experience to pass the level, capped at 1e9
float villagerWorkFactor(int level);  // work speed: 1.0 at level 1, +0.06 to 10, +0.02 after
int villagerPointsFree(const Villager& villager);  // unspent skill points, clothes not counted
int villagerGearSkill(const Villager& villager, Skill skill);  // bonus of the four worn slots
int villagerSkill(const Villager& villager, Skill skill);      // own points plus clothes
float villagerWalkFactor(const Villager& villager);  // from total Pace, at most 3
int villagerCarryBonus(const Villager& villager);    // extra units per trip: total Carrying
int villagerLootChance(const Villager& villager);    // per mille, at most 950
// Trimmed, blanks collapsed, control bytes dropped, at most 16 characters;
// empty when the text holds a broken UTF-8 sequence before the cut.
std::string cleanVillagerName(const std::string& text);

// ---- Commands ----

// A villager brings goods home: may find a clothing piece, then extra units
// (returned: 0 or 2) or coins. Draws nothing for an unknown id.
int villagerLoot(Game& game, int villagerId);
Result spendSkill(Game& game, int villagerId, Skill skill);  // invalid, max_reached, nothing
Result renameVillager(Game& game, int villagerId, const std::string& text);  // invalid when cleaned empty
// Adds work experience and passes as many levels as it covers, logging
// "ev.level" for each. Unknown ids are ignored.
void villagerGainXp(Game& game, int villagerId, int amount);
void villagerGainXpPublic(Game& game, int villagerId, int amount);  // same, for the fire service

}  // namespace core
