// Systems without an application menu of our own: the window system library's
// window is all there is, so nothing is installed and no command is posted.
#ifndef __APPLE__

#include "platform/menu.h"

namespace platform {

void macInstallMenu(const char*, const char*) {}

void macDisableStateRestoration() {}

bool macWindowZoomed(SDL_Window*) { return false; }

}  // namespace platform

#endif  // __APPLE__
