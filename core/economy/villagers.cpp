/*
 * Turns a villager's work into experience, levels and skill points, and combines learnt skills
 * with worn gear into walking, carrying and loot bonuses. The xp field is only the progress toward
 * the next level, since each level-up takes its need out of it. Free points and bonuses are
 * computed on demand from level, skills and gear, so there is no second copy to keep in step. The
 * same code rolls the luck finds and cleans player-typed names before they are stored.
 */
#include "core/economy/villagers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/economy/clothes.h"
#include "core/economy/economy.h"
#include "core/model/events.h"
#include "core/model/random.h"

namespace core {

namespace {

bool validSkill(Skill skill) { return static_cast<int>(skill) < kSkillCount; }

// A value outside the three skills gives 0, so villagerGearSkill needs no check of its own.
int gearBonus(const Gear& piece, Skill skill) {
  switch (skill) {
    case Skill::Loot: return piece.loot;
    case Skill::Pace: return piece.pace;
    case Skill::Carrying: return piece.carry;
  }
  return 0;
}

}  // namespace

// ---- Levels ----

int villagerXpNeeded(int level) {
  // In double throughout: 3n + 4 overflows int for extreme levels, and the
  // power runs to infinity long before the cap stops mattering.
  const double base = 3.0 * level + 4.0;
  // Growth stays 1 up to level 10 and then gains 12% per level: level 1 needs 7, level 10 needs
  // 34, and level 12 needs 40 x 1.2544, cut to 50.
  const double growth = std::pow(1.12, std::max(0.0, static_cast<double>(level) - 10.0));
  // Levels below -1 give negative needs; kept inside int so the cast is defined.
  return static_cast<int>(std::clamp(base * growth, static_cast<double>(INT_MIN), 1e9));
}

// Adds 6% per level up to level 10 and 2% per level after that: level 15 gives 1 + 0.54 + 0.10 =
// 1.64.
float villagerWorkFactor(int level) {
  const int64_t wide = level;
  const int early = static_cast<int>(std::min<int64_t>(std::max<int64_t>(wide - 1, 0), 9));
  const int64_t late = std::max<int64_t>(0, wide - 10);
  return 1.0f + 0.06f * static_cast<float>(early) + 0.02f * static_cast<float>(late);
}

void villagerGainXp(Game& game, int villagerId, int amount) {
  Villager* villager = game.villager(villagerId);
  if (villager == nullptr) return;
  // A long catch-up can add more than an int holds to a bar that is nearly full.
  int64_t experience = static_cast<int64_t>(villager->xp) + amount;
  // One gain can cross several levels: level 1 with 5 xp gaining 20 pays 7, then 10, and stops at
  // level 3 with 8 left. At the top level the loop ends and further experience just piles up.
  while (villager->level < kVillagerMaxLevel && experience >= villagerXpNeeded(villager->level)) {
    // Pays the need of the level being left, so it has to run before the level rises.
    experience -= villagerXpNeeded(villager->level);
    villager->level += 1;
    logEvent(game, "ev.level", joinArgs({villager->name, std::to_string(villager->level)}));
  }
  villager->xp = clampToInt(experience);
}

void villagerGainXpPublic(Game& game, int villagerId, int amount) {
  villagerGainXp(game, villagerId, amount);
}

// ---- Skills ----

int villagerPointsFree(const Villager& villager) {
  const int spent = villager.skills[0] + villager.skills[1] + villager.skills[2];
  // One point per level above 1, less those spent: level 5 with 3 spent leaves 1. Never negative,
  // even if more was spent than the level allows.
  return std::max(0, std::max(villager.level, 1) - 1 - spent);
}

int villagerGearSkill(const Villager& villager, Skill skill) {
  int total = 0;
  for (const Gear& piece : villager.gear) total += gearBonus(piece, skill);
  return total;
}

// Gear can lift the sum above kSkillMaxPoints, which limits learnt points only.
int villagerSkill(const Villager& villager, Skill skill) {
  if (!validSkill(skill)) return 0;
  return villager.skills[static_cast<int>(skill)] + villagerGearSkill(villager, skill);
}

float villagerWalkFactor(const Villager& villager) {
  const int pace = villagerSkill(villager, Skill::Pace);
  // The first five points give 10% each, later ones 3%: pace 8 walks at 1.59.
  const float factor = 1.0f + 0.1f * static_cast<float>(std::min(pace, 5)) +
                       0.03f * static_cast<float>(std::max(0, pace - 5));
  return std::min(3.0f, factor);
}

int villagerCarryBonus(const Villager& villager) { return villagerSkill(villager, Skill::Carrying); }

// In thousandths, to match the roll in villagerLoot: loot 7 gives 300 + 30 = 330, or 33%.
int villagerLootChance(const Villager& villager) {
  const int loot = villagerSkill(villager, Skill::Loot);
  return std::min(950, 60 * std::min(loot, 5) + 15 * std::max(0, loot - 5));
}

Result spendSkill(Game& game, int villagerId, Skill skill) {
  Villager* villager = game.villager(villagerId);
  if (villager == nullptr || !validSkill(skill)) return Result::invalid;
  uint8_t& points = villager->skills[static_cast<int>(skill)];
  if (points >= kSkillMaxPoints) return Result::max_reached;
  if (villagerPointsFree(*villager) <= 0) return Result::nothing;
  // This is also the payment, because free points are the level's points minus the spent ones.
  points += 1;
  return Result::ok;
}

// ---- Luck ----

int villagerLoot(Game& game, int villagerId) {
  const Villager* villager = game.villager(villagerId);
  if (villager == nullptr) return 0;
  // Copied now: the finds below log events and grow the wardrobe.
  const std::string name = villager->name;
  const int loot = villagerSkill(*villager, Skill::Loot);
  // Skill and chance are fixed before the gear roll, so a piece found now cannot affect this call.
  const int chance = villagerLootChance(*villager);

  // Rolled even without any loot skill: 3 in 1000 at loot 0, 13 in 1000 at loot 5.
  if (rnd(game) % 1000 < static_cast<uint32_t>(2 * loot + 3)) dropGear(game, Rarity::Good, Rarity::Legendary);
  // Returns before the next draw; a draw here would shift every later random result of the game.
  if (chance == 0) return 0;
  if (rnd(game) % 1000 >= static_cast<uint32_t>(chance)) return 0;
  if (rnd(game) % 2 == 1) {
    pushNews(game, {"luck.villager_extra", name});
    return 2;
  }
  // 5 to 15 coins plus twice the player's level, so 25 to 35 at level 10.
  const int64_t found = static_cast<int64_t>(rnd(game) % 11) + 2 * static_cast<int64_t>(game.level) + 5;
  const int coins = addCoins(game, found);  // what a full purse took; not lifetime earnings
  pushNews(game, {"luck.villager_coins", joinArgs({name, std::to_string(coins)})});
  return 0;
}

// ---- Names ----

std::string cleanVillagerName(const std::string& text) {
  std::string result;
  int characters = 0;
  bool blankPending = false;
  const size_t size = text.size();
  size_t at = 0;
  while (at < size) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    // Control characters vanish without leaving a blank: a tab between two words joins them.
    if (lead < 0x20 || lead == 0x7F) {
      ++at;
      continue;
    }
    if (lead == 0x20) {
      // Only remembers the blank. It is written when another character follows, so leading and
      // trailing blanks disappear and a run shrinks to one.
      if (!result.empty()) blankPending = true;
      ++at;
      continue;
    }
    size_t length = 1;
    if (lead >= 0x80) {
      // The top bits of the first byte give the length of the UTF-8 sequence.
      if ((lead & 0xE0) == 0xC0) length = 2;
      else if ((lead & 0xF0) == 0xE0) length = 3;
      else if ((lead & 0xF8) == 0xF0) length = 4;
      else return std::string();  // a stray continuation byte or 0xF8 and up
      // Must precede the loop below, which would otherwise read past the end of a cut-off
      // sequence.
      if (length > size - at) return std::string();
      for (size_t follow = 1; follow < length; ++follow)
        if ((static_cast<unsigned char>(text[at + follow]) & 0xC0) != 0x80) return std::string();
    }
    // The sequence is checked before the length cut, so a broken one right
    // after the last character still rejects the whole name.
    if (characters >= kNameMaxChars || (blankPending && characters >= kNameMaxChars - 1)) break;
    if (blankPending) {
      result.push_back(' ');
      ++characters;
      blankPending = false;
    }
    // Copies the whole sequence but counts one character, so the limit is in code points, not
    // bytes.
    result.append(text, at, length);
    ++characters;
    at += length;
  }
  return result;
}

Result renameVillager(Game& game, int villagerId, const std::string& text) {
  Villager* villager = game.villager(villagerId);
  if (villager == nullptr) return Result::invalid;
  std::string name = cleanVillagerName(text);
  // Broken UTF-8 and text with nothing left after cleaning both arrive here as empty, and the old
  // name stays.
  if (name.empty()) return Result::invalid;
  villager->name = std::move(name);
  return Result::ok;
}

}  // namespace core
