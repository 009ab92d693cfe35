#include "platform/paths.h"

#include <climits>
#include <cstdlib>

#include <unistd.h>

#ifdef __APPLE__
#include <mach-o/dyld.h>
#include <cstdint>
#endif

#include "platform/files.h"

namespace paths {

namespace {

// A variable counts only when it is set and not empty.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// The running program's path as the system reports it; empty when unknown.
std::string executablePath() {
#ifdef __APPLE__
  std::uint32_t size = 0;
  _NSGetExecutablePath(nullptr, &size);
  std::string buffer(size, '\0');
  if (size == 0 || _NSGetExecutablePath(buffer.data(), &size) != 0) return std::string();
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return buffer;
#else
  // readlink neither terminates nor reports truncation: grow until the answer
  // is shorter than the buffer, which proves it whole.
  std::string buffer(256, '\0');
  for (int attempt = 0; attempt < 8; ++attempt) {
    ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return std::string();
    if (static_cast<std::size_t>(length) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(length));
      return buffer;
    }
    buffer.resize(buffer.size() * 4);
  }
  return std::string();
#endif
}

// The base of the per-user directories when nothing better is known.
std::string homeBase() {
  std::string home = environment("HOME");
  return home.empty() ? std::string(".") : home;
}

#ifndef __APPLE__
// XDG values must be absolute; a relative one is to be ignored, or the data
// would land wherever the game happened to be started from.
std::string xdgBase(const char* variable, const char* homeRelative) {
  std::string value = environment(variable);
  if (!value.empty() && value[0] == '/') return value;
  return homeBase() + homeRelative;
}
#endif

}  // namespace

std::string exeDir() {
  std::string path = executablePath();
  if (path.empty()) return ".";
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    path = resolved;
    std::free(resolved);
  }
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return path.substr(0, slash);  // "" for a program in the root directory
}

std::vector<std::string> assetCandidates() {
  std::vector<std::string> candidates;
  std::string snap = environment("SNAP");
  if (!snap.empty()) candidates.push_back(snap + "/usr/share/ztVarnolleOstrel");
  std::string appDir = environment("APPDIR");
  if (!appDir.empty()) candidates.push_back(appDir + "/usr/share/ztVarnolleOstrel");
  std::string override = environment("ZTOSTREL_ASSET_DIR");
  if (!override.empty()) candidates.push_back(override);
  std::string exe = exeDir();
  candidates.push_back(exe + "/../Resources");
  candidates.push_back(exe + "/../share/ztVarnolleOstrel");
  candidates.push_back("/usr/share/ztVarnolleOstrel");
  candidates.push_back("/app/share/ztVarnolleOstrel");
  candidates.push_back(exe);
  candidates.push_back(exe + "/..");
  candidates.push_back(".");
  return candidates;
}

std::string findAssetDir() {
  for (const std::string& candidate : assetCandidates()) {
    if (platform::fs::isFile(candidate + "/" + kAssetProbe)) return candidate;
  }
  return exeDir();
}

std::string findDataDir() {
#ifdef __APPLE__
  return homeBase() + "/Library/Application Support/" + kAppName;
#else
  return xdgBase("XDG_DATA_HOME", "/.local/share") + "/" + kAppName;
#endif
}

std::string findCacheDir() {
#ifdef __APPLE__
  return homeBase() + "/Library/Caches/" + kAppName;
#else
  return xdgBase("XDG_CACHE_HOME", "/.cache") + "/" + kAppName;
#endif
}

const std::string& assetDir() {
  static const std::string directory = findAssetDir();
  return directory;
}

std::string asset(const std::string& relative) { return assetDir() + "/" + relative; }

const std::string& dataDir() {
  // A failure to create it is not reported here: the first file operation in
  // it fails and reports instead.
  static const std::string directory = [] {
    std::string path = findDataDir();
    platform::fs::ensureDir(path);
    return path;
  }();
  return directory;
}

const std::string& cacheDir() {
  static const std::string directory = [] {
    std::string path = findCacheDir();
    platform::fs::ensureDir(path);
    return path;
  }();
  return directory;
}

bool ensureDir(const std::string& path) { return platform::fs::ensureDir(path); }

}  // namespace paths
