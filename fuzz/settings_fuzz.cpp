// Feeds arbitrary text to the settings reader: it must never crash, a refused
// text must leave the record alone, and an accepted one must be in range and
// read back identically after writing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/save/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  core::Settings settings;
  settings.volume = 33;
  if (!core::decodeSettings(text, &settings)) {
    if (settings.volume != 33) std::abort();
    return 0;
  }
  if (settings.volume < 0 || settings.volume > 100 || settings.slot < 0 || settings.slot > 2) std::abort();
  // Languages with blanks cannot come from a text, so the written text reads back the same.
  const std::string written = core::encodeSettings(settings);
  core::Settings again;
  if (!core::decodeSettings(written, &again) || core::encodeSettings(again) != written) std::abort();
  return 0;
}
