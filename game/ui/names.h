// The display names every screen uses for building kinds, goods and jobs, so
// that one thing is always called the same. Each is the catalogue text of the
// row's key ("bld.", "item.", "job." + key) in the current language; an id
// outside the tables gives the key of "?" shown as it stands.
// The App's own helpers for titles, shortages, cost lines and game-clock
// durations sit beside these in names.cpp (declared in game/shell/app.h).
#pragma once

#include <string>

#include "core/model/content.h"

namespace game {

std::string kindName(core::Kind kind);
std::string itemName(core::Item item);
std::string jobName(core::Job job);

}  // namespace game
