// The villagers' needs summed up in one score from 0 to 100, the mood band it
// gives and, from player level 4 on, the work speed that follows from the
// mood. Nothing of the score is stored: it is computed on demand from what the
// meals step left in the game (shares served, food groups eaten) and from the
// buildings and villagers. Also the two item classes meals and wishes use.
#pragma once

#include "core/model/content.h"
#include "core/life/foodgroups.h"  // core::foodGroup, the five food groups of meals
#include "core/model/state.h"

namespace core {

// ---- Types ----

inline constexpr int kMoodFromLevel = 4;        // the mood bears on work from this player level
inline constexpr double kYoungChildSeconds = 1200;  // younger children need a kindergarten place

// Every need with its value 0..1 and whether it counts yet, and the score.
struct Needs {
  float food = 1.0f;        // share who ate at the last meal
  float variety = 1.0f;     // food groups of the last meal, three count fully
  float water = 1.0f;       // water places per villager; 1 while the need is off
  float drinks = 1.0f;      // share served at the last drinks; 1 while the need is off
  float care = 1.0f;        // share of children with a care place; 1 without children
  float decoration = 0.0f;  // the order bonus over 20
  float light = 0.0f;       // share served at the last candles; 0 while the need is off
  bool drinksOn = false;
  bool waterOn = false;
  bool careOn = false;
  bool lightOn = false;
  int score = 100;
};

// ---- Queries ----

Needs needs(const Game& game);
int joyMood(const Game& game);  // 0 unhappy (< 45), 1 content (< 65), 2 happy (< 85), 3 delighted
// Work speed factor of the mood (0.7, 0.9, 1.0 or 1.15); production and
// outdoor work divide their times by it. 1.0 below level 4 or with needs off.
float moodWorkFactor(const Game& game);
int waterCapacity(const Game& game);  // 12 per finished well, 60 per finished water tower
// Children under 1200 s and older ones, and how many of each have a place in a
// finished, staffed kindergarten (8 places) or school (12 places).
void careCoverage(const Game& game, int* young, int* youngCovered, int* older, int* olderCovered);
int adults(const Game& game);    // villagers who are no children
int children(const Game& game);
bool isDrink(Item item);  // milk, the juices, lemonade, fruit punch and beer

}  // namespace core
