#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform::fs {

namespace {

// The directory whose entry a rename changes: everything before the last "/",
// "/" for a file in the root, "." for a bare name.
std::string parentOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool statOf(const std::string& path, struct stat* info) {
  return !path.empty() && ::stat(path.c_str(), info) == 0;
}

}  // namespace

bool isDir(const std::string& path) {
  struct stat info;
  return statOf(path, &info) && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path) {
  struct stat info;
  return statOf(path, &info) && S_ISREG(info.st_mode);
}

std::int64_t fileSize(const std::string& path) {
  struct stat info;
  if (!statOf(path, &info) || !S_ISREG(info.st_mode)) return -1;
  return static_cast<std::int64_t>(info.st_size);
}

std::vector<std::string> listDir(const std::string& path) {
  std::vector<std::string> names;
  if (path.empty()) return names;
  DIR* directory = ::opendir(path.c_str());
  if (!directory) return names;
  while (struct dirent* entry = ::readdir(directory)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    names.push_back(std::move(name));
  }
  ::closedir(directory);
  // std::string compares bytes as unsigned chars: "C" < "a" < "b".
  std::sort(names.begin(), names.end());
  return names;
}

bool readFile(const std::string& path, std::string* out) {
  if (!out) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  out->clear();
  char buffer[65536];
  for (;;) {
    std::size_t count = std::fread(buffer, 1, sizeof buffer, file);
    if (count == 0) break;
    out->append(buffer, count);
  }
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !failed;
}

bool ensureDir(const std::string& path) {
  if (path.empty()) return false;
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return !error && isDir(path);
}

bool remove(const std::string& path) {
  return !path.empty() && std::remove(path.c_str()) == 0;
}

bool writeFile(const std::string& path, const std::string& data) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::size_t written = data.empty() ? 0 : std::fwrite(data.data(), 1, data.size(), file);
  // fclose flushes the stream's buffer: a full disk often shows only here.
  bool closed = std::fclose(file) == 0;
  return written == data.size() && closed;
}

bool replaceAtomic(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  if (std::rename(from.c_str(), to.c_str()) != 0) return false;
  // The new name lives in the directory's entries; until they reach the disk a
  // power loss can bring back the old file or none at all.
  return syncDir(parentOf(to));
}

bool syncFile(const std::string& path) {
  if (path.empty()) return false;
  int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
#ifdef __APPLE__
  // fsync on macOS only reaches the drive's cache; F_FULLFSYNC asks the drive
  // itself to write through. Some file systems refuse it, then fsync is all we have.
  if (::fcntl(descriptor, F_FULLFSYNC) != -1) {
    ::close(descriptor);
    return true;
  }
#endif
  bool synced = ::fsync(descriptor) == 0;
  ::close(descriptor);
  return synced;
}

bool syncDir(const std::string& path) {
  if (path.empty()) return false;
  int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  bool synced = ::fsync(descriptor) == 0;
  // A file system that cannot sync directories at all says EINVAL; its renames
  // are as durable as they will ever be, so that is no failure of ours.
  if (!synced && errno == EINVAL) synced = true;
  ::close(descriptor);
  return synced;
}

}  // namespace platform::fs
