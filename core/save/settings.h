// The player's settings and their stored text. One record lives in the store
// for the whole run; the shell changes it in place and asks the store to write
// it. The text is one keyword line per setting, read leniently: unknown lines
// are skipped, missing ones keep the defaults below, numbers are clamped.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace core {

// Number of remembered panel tabs, in the shell's order: build, orders,
// rewards, sea, log, storage, villagers, economy.
inline constexpr int kSettingsTabs = 8;

struct Settings {
  std::string language;            // catalogue code ("de", "zh_TW"); empty = automatic
  int volume = 70;                 // master volume in percent, 0-100
  std::uint8_t music = 1;          // flag: music on
  std::uint8_t muted = 0;          // flag: all sound off
  int windowX = 0;                 // last window position and size, screen coordinates
  int windowY = 0;
  int windowW = 0;
  int windowH = 0;
  std::uint8_t positionValid = 0;  // flag: windowX/windowY may be restored
  std::uint8_t maximized = 0;      // flag
  std::uint8_t fullscreen = 0;     // flag: desktop full screen
  std::uint8_t shadows = 1;        // flag: the renderer draws shadows
  std::uint8_t dayNight = 1;       // flag: day-and-night cycle shown (copied into the game)
  std::array<int, kSettingsTabs> tabs{};  // raw; the shell clamps each to its panel
  int slot = 0;                    // current save slot, 0-2
};

// Queries ---------------------------------------------------------------------
std::string encodeSettings(const Settings& settings);  // ten lines, "settings 1" first
// True and *settings replaced by the text's values (defaults for what it lacks)
// when the text holds a "settings" line; false and *settings untouched otherwise.
bool decodeSettings(const std::string& text, Settings* settings);

}  // namespace core
