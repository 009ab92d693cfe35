// Entry of every test program. Before any test runs, the process gets a
// throw-away home: HOME, the XDG directories and TMPDIR all point into a fresh
// temporary directory, so no test can read or write the real user's files.
// The directory is removed when the tests end. A new island made by the store
// depends on the clock reading the test passes alone, not on where the
// process's stack happens to lie: a picture over it is the same in every run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "store/store.h"

namespace {

std::string makeScratchHome() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/ostrel-test-XXXXXX";
  if (!mkdtemp(pattern.data())) pattern = "/tmp/ostrel-test-fallback";
  std::error_code error;
  std::filesystem::create_directories(pattern, error);
  const char* dirs[][2] = {
      {"HOME", "/home"},         {"XDG_DATA_HOME", "/home/.local/share"},
      {"XDG_CACHE_HOME", "/home/.cache"}, {"XDG_CONFIG_HOME", "/home/.config"},
      {"XDG_STATE_HOME", "/home/.local/state"}, {"XDG_RUNTIME_DIR", "/run"},
      {"TMPDIR", "/tmp"},
  };
  for (auto& entry : dirs) {
    std::string path = pattern + entry[1];
    std::filesystem::create_directories(path, error);
    setenv(entry[0], path.c_str(), 1);
  }
  return pattern;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scratch = makeScratchHome();
  store::setRunSalt(0x0517E1);
  testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  std::error_code error;
  std::filesystem::remove_all(scratch, error);
  return result;
}
