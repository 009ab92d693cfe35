// Test helper: switches the process's C locale to one that writes a decimal
// comma, so tests can show that stored numbers never follow it. Tries the
// usual installed names; when none is installed and localedef is available,
// compiles de_DE.UTF-8 into the scratch TMPDIR and points LOCPATH at it.
#pragma once

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

namespace testlocale {

inline bool commaActive() {
  const std::lconv* conventions = std::localeconv();
  return conventions != nullptr && std::strcmp(conventions->decimal_point, ",") == 0;
}

inline bool trySetComma() {
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8", "fr_FR.utf8", "de_DE"}) {
    if (std::setlocale(LC_ALL, name) != nullptr && commaActive()) return true;
  }
  std::setlocale(LC_ALL, "C");
  return false;
}

// True when the C locale now writes "1,5"; the caller restores "C" afterwards.
inline bool useCommaLocale() {
  if (trySetComma()) return true;
  const char* scratch = std::getenv("TMPDIR");
  if (scratch == nullptr || *scratch == '\0') return false;
  const std::string directory = std::string(scratch) + "/locales";
  static bool built = false;
  if (!built) {
    built = true;
    const std::string command = "mkdir -p '" + directory + "' && localedef -i de_DE -f UTF-8 '" +
                                directory + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
  }
  setenv("LOCPATH", directory.c_str(), 1);
  return trySetComma();
}

// Puts the classic locale back when a test ends, however it ends.
struct RestoreClassic {
  ~RestoreClassic() { std::setlocale(LC_ALL, "C"); }
};

}  // namespace testlocale
