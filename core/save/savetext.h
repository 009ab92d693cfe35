// The save text: the one persistent form of a game. A plain, line-oriented
// text of keyword records between the magic line "ztostrel <version>" and the
// line "end". A full save also carries the "build" line and the archipelago
// (chart, islands, boats); an island snapshot, kept inside a core::Isle, is the
// same text without them. Numbers never depend on the process locale.
#pragma once

#include <string>
#include <string_view>

#include "core/model/state.h"

namespace core {

// This program's build number, written into full saves; set at start-up.
extern int kSaveBuild;

// ---- Queries ----

// The save text of the game: full save with `full`, else the island snapshot.
std::string encode(const Game& game, bool full);
// Stable key of a recipe row: "kind:output[:firstInput][#v<type>|#g<slot>.<metal>][#n<k>]";
// "#n<k>" marks the k-th later row among rows that would otherwise share the key.
std::string recipeKey(int recipe);
// Index of the recipe row the key names (without "#n" the first that matches), or -1.
int recipeByKey(std::string_view key);
// Escaping of a nested island snapshot: "\" to "\\", line feed to "\n"; empty is "-".
std::string escapeSnapshot(std::string_view snapshot);
std::string unescapeSnapshot(std::string_view field);

// ---- Commands ----

// Reads a save text or an island snapshot. On success replaces *out whole and
// returns true; otherwise returns false and leaves *out untouched.
bool decode(const std::string& text, Game* out);

}  // namespace core
