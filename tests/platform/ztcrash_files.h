// What the crash reporter's tests share: the game's identity as the reporter
// sees it, a fresh scratch folder under the test's TMPDIR, and whole-file
// reading and writing.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/ztcrash_common.h"

namespace crashtest {

inline ztcrash::App game_app() {
  ztcrash::App app;
  app.name = "ztVarnolleOstrel";
  app.version = "1.2.0";
  app.build = "1325";
  app.contact = "crash@example.org";
  app.package_id = "ztvarnolleostrel";
  return app;
}

// A new folder <TMPDIR>/<prefix>-XXXXXX; "/nonexistent" when none can be made.
inline std::string scratch_dir(const char* prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
  if (!mkdtemp(pattern.data())) return "/nonexistent";
  return pattern;
}

inline std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void write_text(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace crashtest
