// The application's own main menu on macOS, in the player's language, and the
// little AppKit glue around the window (state restoration, zoom query).
// Menu choices do not act at once: they leave one pending command that the
// main loop takes on its next pass. On other systems there is no menu: the
// install and defaults calls do nothing and no command is ever posted.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;

namespace platform {

// Types and tables ------------------------------------------------------------
// Pending menu commands; a newer choice replaces one not yet taken.
constexpr std::int32_t kMenuNone = 0;
constexpr std::int32_t kMenuAbout = 1;
constexpr std::int32_t kMenuSettings = 2;
constexpr std::int32_t kMenuFullScreen = 3;
constexpr std::int32_t kMenuQuit = 4;

// Columns of one row of the menu texts. About, Hide and Quit hold "%s" where
// the application's name goes.
enum MenuColumn : int {
  kMenuColCode,
  kMenuColAbout,
  kMenuColSettings,
  kMenuColHide,
  kMenuColHideOthers,
  kMenuColShowAll,
  kMenuColQuit,
  kMenuColWindow,
  kMenuColMinimize,
  kMenuColZoom,
  kMenuColFullScreen,
  kMenuColumns
};
constexpr int kMenuLanguages = 83;

// One row per language, sorted by language code (byte order, "zh_TW" after "zh").
extern const char* const kMenuTexts[kMenuLanguages][kMenuColumns];

// Queries ---------------------------------------------------------------------
// The row for a language code: exact byte match, else "en", else the first row.
const char* const* menuRowFor(const char* language);
// A menu title with every "%s" replaced by the name as plain text (no format use).
std::string menuTitle(const char* format, const char* name);
// Whether the window is zoomed on macOS; false for null, a non-Cocoa window, elsewhere.
bool macWindowZoomed(SDL_Window* window);

// Commands --------------------------------------------------------------------
// Builds the main menu in that language and makes it the application's menu.
void macInstallMenu(const char* language, const char* name);
// Takes the pending command and clears it (kMenuNone when nothing was chosen).
std::int32_t macMenuTake();
// Posts a command, as the menu's actions do (sequentially consistent store).
void menuChoose(std::int32_t command);
// Keeps macOS from reopening windows of an earlier run (registration domain only).
void macDisableStateRestoration();

}  // namespace platform
