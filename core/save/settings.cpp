#include "core/save/settings.h"

#include <string_view>
#include <utility>

#include "core/save/numtext.h"

namespace core {

namespace {

constexpr int kFormatVersion = 1;
constexpr int kVolumeMax = 100;
constexpr int kSlotMax = 2;

void appendFlagLine(std::string& out, const char* keyword, std::uint8_t flag) {
  out += keyword;
  out += flag != 0 ? " 1\n" : " 0\n";
}

void appendIntLine(std::string& out, const char* keyword, int value) {
  out += keyword;
  out += ' ';
  appendInt(out, value);
  out += '\n';
}

// The rest of a line as a stream of ints: once one value fails, every later
// one fails too, so a broken field never shifts the values after it.
struct IntReader {
  std::string_view rest;
  bool failed = false;

  // The next value, or fallback when it is missing or unreadable.
  int next(int fallback) {
    std::string_view token;
    int value = 0;
    if (failed || !nextToken(&rest, &token) || !parseInt(token, &value)) {
      failed = true;
      return fallback;
    }
    return value;
  }
  std::uint8_t nextFlag(int fallback) { return next(fallback) != 0 ? 1 : 0; }
};

// One int field that is clamped rather than refused when it is out of range,
// however many digits it has; fallback when missing or unreadable.
int clampedField(std::string_view rest, int low, int high, int fallback) {
  std::string_view token;
  int value = fallback;
  if (nextToken(&rest, &token) && parseIntClamped(token, low, high, &value)) return value;
  return fallback;
}

}  // namespace

std::string encodeSettings(const Settings& settings) {
  std::string out;
  out.reserve(160 + settings.language.size());
  appendIntLine(out, "settings", kFormatVersion);
  out += "lang ";
  out += settings.language.empty() ? std::string_view("-") : std::string_view(settings.language);
  out += '\n';
  appendIntLine(out, "volume", settings.volume);
  appendFlagLine(out, "music", settings.music);
  appendFlagLine(out, "shadows", settings.shadows);
  appendFlagLine(out, "muted", settings.muted);
  appendFlagLine(out, "daynight", settings.dayNight);
  appendIntLine(out, "slot", settings.slot);
  out += "tabs";
  for (int tab : settings.tabs) {
    out += ' ';
    appendInt(out, tab);
  }
  out += "\nwindow";
  for (int value : {settings.windowX, settings.windowY, settings.windowW, settings.windowH}) {
    out += ' ';
    appendInt(out, value);
  }
  for (std::uint8_t flag : {settings.positionValid, settings.maximized, settings.fullscreen}) {
    out += flag != 0 ? " 1" : " 0";
  }
  out += '\n';
  return out;
}

bool decodeSettings(const std::string& text, Settings* settings) {
  if (settings == nullptr) return false;
  // Missing lines mean defaults, never the caller's previous values.
  Settings read;
  const Settings defaults;
  bool marked = false;

  std::string_view rest(text);
  std::string_view line;
  while (nextLine(&rest, &line)) {
    std::string_view keyword;
    if (!nextToken(&line, &keyword)) continue;
    if (keyword == "settings") {
      marked = true;  // the version number is not needed to read this format
    } else if (keyword == "lang") {
      std::string_view code;
      if (nextToken(&line, &code)) read.language = code == "-" ? std::string() : std::string(code);
    } else if (keyword == "volume") {
      read.volume = clampedField(line, 0, kVolumeMax, defaults.volume);
    } else if (keyword == "music") {
      read.music = IntReader{line}.nextFlag(1);
    } else if (keyword == "shadows") {
      read.shadows = IntReader{line}.nextFlag(1);
    } else if (keyword == "daynight") {
      read.dayNight = IntReader{line}.nextFlag(1);
    } else if (keyword == "muted") {
      read.muted = IntReader{line}.nextFlag(0);
    } else if (keyword == "slot") {
      read.slot = clampedField(line, 0, kSlotMax, 0);
    } else if (keyword == "tabs") {
      IntReader reader{line};
      for (int& tab : read.tabs) tab = reader.next(0);
    } else if (keyword == "window") {
      IntReader reader{line};
      read.windowX = reader.next(0);
      read.windowY = reader.next(0);
      read.windowW = reader.next(0);
      read.windowH = reader.next(0);
      read.positionValid = reader.nextFlag(0);
      read.maximized = reader.nextFlag(0);
      read.fullscreen = reader.nextFlag(0);
    }
  }
  if (!marked) return false;
  *settings = std::move(read);
  return true;
}

}  // namespace core
