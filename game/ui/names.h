// The display names every screen uses for building kinds, goods and jobs, so
// that one thing is always called the same. Each is the catalogue text of the
// row's key ("bld.", "item.", "job." + key) in the current language; an id
// outside the tables gives the key of "?" shown as it stands.
// The App's own helpers for titles, shortages, cost lines and game-clock
// durations sit beside these in names.cpp (declared in game/shell/app.h).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/model/content.h"
#include "core/model/state.h"

namespace game {

struct App;

// One icon-and-count part of a drawn price; the text is held in place so a
// line drawn every frame allocates nothing.
struct CostPart {
  int icon = 128;          // atlas cell
  char text[64] = {};      // "120", "3/40", "999+/40", "40" or the word for free
  bool satisfied = true;   // drawn dark when met, red when short
};
struct CostLine {
  CostPart parts[3];
  int count = 0;
  float width = 0;         // pixels, with the App's UI scale
};

// The catalogue text of the key the parts make together, allocating nothing;
// a key the catalogue lacks is kept once and shown as it stands. The texts
// here live as long as the program.
const char* trKey(std::initializer_list<std::string_view> parts);
const char* kindText(core::Kind kind);
const char* itemText(core::Item item);
const char* jobText(core::Job job);
const char* boatText(core::VesselType type);  // "vessel." + the type's key
// The same as strings, for building texts with.
std::string kindName(core::Kind kind);
std::string itemName(core::Item item);
std::string jobName(core::Job job);
std::string boatName(core::VesselType type);
const char* gearKindName(int slot, bool metal);  // "Helmet", "Iron helmet": a clothing piece by slot and material
// The parts App::costLine draws for a price against the live game; a line
// wider than maxWidth (> 0) shows only the need of the parts that are met.
CostLine costLineParts(App& app, const core::Cost& cost, float maxWidth);

}  // namespace game
