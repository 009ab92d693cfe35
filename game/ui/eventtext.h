// What a news toast sounds like. The sentence of an event or news item is
// App::eventText (game/shell/app.h), in eventtext.cpp beside this.
#pragma once

#include <string_view>

namespace game {

// The sound effect of a news toast by its key: alarms for wolves, storms,
// fires and hunger, chimes for good news, the plain confirm sound otherwise.
int newsSfx(std::string_view key);

}  // namespace game
