// The events log's decisions: which events a tab lists, what a meal row
// unfolds to, where a row points on the island and which hunter the row of a
// wild animal would send.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/model/state.h"

namespace game {

// Indices into game.events, newest first: tab 0 all, 1 important, 2 goods used and coins paid.
void logRows(const core::Game& game, int tab, std::vector<int>* rows);  // refilled
inline std::vector<int> logRows(const core::Game& game, int tab) {
  std::vector<int> rows;
  logRows(game, tab, &rows);
  return rows;
}
bool logTabTakes(int tab, const std::string& key);  // whether an event of that key belongs on the tab
// A meal row's identity for folding: its time ("%f") and key.
std::string mealRowKey(const core::Game::Event& event);
void mealRowKeyInto(double time, std::string_view key, std::string* out);  // appended
// "Name  ·  Cottage: Bread", one line per villager of a meal event; empty for
// other rows. Into `lines`, whose strings are reused.
void mealLines(const std::string& key, const std::string& args, std::vector<std::string>* lines);
inline std::vector<std::string> mealLines(const std::string& key, const std::string& args) {
  std::vector<std::string> lines;
  mealLines(key, args, &lines);
  return lines;
}
// The place and the wild animal a row's fields name; the last field of each kind counts.
struct RowTarget {
  bool place = false;
  float x = 0, z = 0;
  int wild = 0;
};
RowTarget rowTarget(const std::string& args);
// The hunter to send after the animal: an adult hunter, healthy and ashore,
// nearest by where its current walk ends (50 away without a job); 0 none.
int huntFor(const core::Game& game, const core::Wild& animal);
std::string logAge(double seconds);  // "just now" under a minute, else "m:ss ago"
void logAgeInto(double seconds, std::string* out);  // appended

}  // namespace game
