// The parts of the application menu that do not need AppKit: choosing the row
// of texts for a language, filling the application's name into a title, and
// the one pending command that passes from the menu's actions to the main loop.
#include "platform/menu.h"

#include <atomic>
#include <cstring>

namespace platform {

namespace {

// The menu's actions run inside the window system's event polling and the
// main loop takes the command later; an atomic keeps a choice made between two
// passes from being lost or read twice.
std::atomic<std::int32_t> g_menuCmd{kMenuNone};

}  // namespace

const char* const* menuRowFor(const char* language) {
  const char* wanted = language ? language : "";
  const char* const* english = nullptr;
  const char* const* match = nullptr;
  for (const auto& row : kMenuTexts) {
    // With equal codes the later row wins, so the scan does not stop early.
    if (std::strcmp(row[kMenuColCode], wanted) == 0) match = row;
    if (std::strcmp(row[kMenuColCode], "en") == 0) english = row;
  }
  if (match) return match;
  if (english) return english;
  return kMenuTexts[0];
}

std::string menuTitle(const char* format, const char* name) {
  std::string title;
  if (!format) return title;
  const char* filler = name ? name : "";
  for (const char* cursor = format; *cursor; ++cursor) {
    if (cursor[0] == '%' && cursor[1] == 's') {
      title += filler;
      ++cursor;
    } else {
      title += *cursor;
    }
  }
  return title;
}

std::int32_t macMenuTake() { return g_menuCmd.exchange(kMenuNone); }

void menuChoose(std::int32_t command) { g_menuCmd.store(command); }

}  // namespace platform
