// Achievements: twelve lifetime counters, each with stages that never end.
// The first three stages have their own targets; past them the targets of
// level, people and sets grow by half the third target per stage, the others
// double (held at about 2^50). Every stage is claimed on its own and pays
// coins, experience and one wheel spin.
#pragma once

#include <array>
#include <cstdint>

#include "core/model/records.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Types ----

inline constexpr int kMaxAchStages = 100000;  // stages counted at most; the claimed stage stays below

// One achievement: its name is "ach." + key.
struct AchDef {
  const char* key;
  std::array<int, 3> targets;  // counter needed for stages 0, 1 and 2
};

inline constexpr std::array<AchDef, kAchievementCount> kAch{{
    {"harvest", {50, 250, 1000}},
    {"gather", {50, 200, 800}},
    {"orders", {10, 50, 200}},
    {"ships", {3, 15, 50}},
    {"build", {10, 40, 120}},
    {"produce", {50, 250, 1000}},
    {"hunt", {5, 25, 100}},
    {"drift", {5, 25, 100}},
    {"coins", {1000, 10000, 100000}},
    {"level", {5, 10, 20}},
    {"people", {8, 20, 40}},
    {"sets", {1, 3, 9}},
}};

// ---- Queries ----

const AchDef& achDef(int index);                 // the row, index clamped to 0..11
int64_t achValue(const Game& game, int index);   // the counter it measures; 0 outside 0..11
int64_t achTarget(int index, int stage);         // counter that completes the 0-based stage
// Stages whose target the counter has reached, at most 100000. A closed form
// for both kinds of targets: a few steps however high the counter.
int achReached(const Game& game, int index);
// A stage is reached and not yet claimed; the HUD's badge asks this every
// frame, so it looks at one target only.
bool achClaimable(const Game& game, int index);
Reward achReward(int claimedStages);  // coins and experience of the next claim

// ---- Commands ----

// Claims the next stage: invalid for an index outside 0..11, not_ready when
// every reached stage is claimed.
Result claimAch(Game& game, int index, Reward* out);

}  // namespace core
