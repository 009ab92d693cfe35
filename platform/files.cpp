#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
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

bool isPlainFile(const std::string& path) {
  struct stat info;
  return !path.empty() && ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool exists(const std::string& path) {
  struct stat info;
  return !path.empty() && ::lstat(path.c_str(), &info) == 0;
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

namespace {

// openRegular, with symbolic links followed when asked (the program's assets).
int openChecked(const std::string& path, int flags, int mode, bool followLinks) {
  if (path.empty()) {
    errno = ENOENT;
    return -1;
  }
  const bool truncate = (flags & O_TRUNC) != 0;
  const int noFollow = followLinks ? 0 : O_NOFOLLOW;
  // O_NONBLOCK: opening a FIFO would otherwise wait for its other end for ever.
  int descriptor = ::open(path.c_str(), (flags & ~O_TRUNC) | noFollow | O_NONBLOCK | O_CLOEXEC, mode);
  if (descriptor < 0) return -1;
  struct stat info;
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(descriptor);
    errno = EINVAL;
    return -1;
  }
  const int status = ::fcntl(descriptor, F_GETFL);
  if (status != -1) ::fcntl(descriptor, F_SETFL, status & ~O_NONBLOCK);
  if (truncate && ::ftruncate(descriptor, 0) != 0) {
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return -1;
  }
  return descriptor;
}

// The rest of an open stream, closed afterwards; false on a read error.
bool readStream(std::FILE* file, std::string* out) {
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

}  // namespace

int openRegular(const std::string& path, int flags, int mode) { return openChecked(path, flags, mode, false); }

std::FILE* openRegularStream(const std::string& path, const char* mode) {
  const std::string wanted = mode ? mode : "";
  int flags = 0;
  if (wanted == "rb") flags = O_RDONLY;
  else if (wanted == "wb") flags = O_WRONLY | O_CREAT | O_TRUNC;
  else if (wanted == "ab") flags = O_WRONLY | O_CREAT | O_APPEND;
  else {
    errno = EINVAL;
    return nullptr;
  }
  const int descriptor = openRegular(path, flags);
  if (descriptor < 0) return nullptr;
  std::FILE* file = ::fdopen(descriptor, mode);
  if (!file) ::close(descriptor);
  return file;
}

bool readFile(const std::string& path, std::string* out) {
  if (!out) return false;
  std::FILE* file = openRegularStream(path, "rb");
  return file && readStream(file, out);
}

bool readAsset(const std::string& path, std::string* out) {
  if (!out) return false;
  const int descriptor = openChecked(path, O_RDONLY, 0, true);
  if (descriptor < 0) return false;
  std::FILE* file = ::fdopen(descriptor, "rb");
  if (!file) {
    ::close(descriptor);
    return false;
  }
  return readStream(file, out);
}

bool mapAsset(const std::string& path, MappedFile* out) {
  if (!out) return false;
  const int descriptor = openChecked(path, O_RDONLY, 0, true);
  if (descriptor < 0) return false;
  struct stat info;
  void* at = MAP_FAILED;
  if (::fstat(descriptor, &info) == 0 && info.st_size > 0)
    at = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
  ::close(descriptor);  // the mapping keeps the file
  if (at == MAP_FAILED) return false;
  out->data = static_cast<const char*>(at);
  out->size = static_cast<std::size_t>(info.st_size);
  return true;
}

// The file's pages stay in the system's cache; the mapping reads them back
// as they are touched. Nothing was written through it (it is read-only), so
// nothing is lost.
void releasePages(const MappedFile& file) {
  if (file.data && file.size > 0) ::madvise(const_cast<char*>(file.data), file.size, MADV_DONTNEED);
}

void unmap(MappedFile* file) {
  if (!file || !file->data) return;
  ::munmap(const_cast<char*>(file->data), file->size);
  *file = MappedFile{};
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
  std::FILE* file = openRegularStream(path, "wb");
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
  int descriptor = openRegular(path, O_RDONLY);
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
