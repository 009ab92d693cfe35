#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/log.h"

namespace platform {

int parsePid(const char* text) {
  if (!text) return 0;
  // The file is anyone's to write: a number too long for an int must not
  // overflow (atoi would), it simply names no process.
  const char* cursor = text;
  while (std::isspace(static_cast<unsigned char>(*cursor))) ++cursor;
  bool negative = false;
  if (*cursor == '+' || *cursor == '-') negative = *cursor++ == '-';
  long long value = 0;
  bool any = false;
  while (std::isdigit(static_cast<unsigned char>(*cursor))) {
    value = value * 10 + (*cursor++ - '0');
    any = true;
    if (value > static_cast<long long>(INT_MAX) + 1) return 0;
  }
  if (!any) return 0;
  if (negative) value = -value;
  if (value > INT_MAX || value < INT_MIN) return 0;
  return static_cast<int>(value);
}

SingleInstance::SingleInstance(const std::string& lockPath) : path(lockPath) {
  std::size_t separator = path.find_last_of("/\\");
  if (separator != std::string::npos && separator > 0) fs::ensureDir(path.substr(0, separator));

  // A link planted at the lock's name is not followed (the id written below
  // would land in its target), nor is a FIFO there waited on.
  int descriptor = fs::openRegular(path, O_RDWR | O_CREAT, 0644);
  if (descriptor < 0) {
    // No lock file to be had (read-only or missing data directory): run
    // without the lock rather than refuse to start, but say so, since a
    // second copy could now write the same files.
    int error = errno;
    acquired = true;
    logline("WARN", "Single instance: cannot open the lock file " + path + " (" +
                        std::strerror(error) + ") - running without a lock");
    return;
  }
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) {
      // Not another copy but a file system without flock: like a lock file
      // that cannot be opened, that must not keep the game from starting.
      int error = errno;
      ::close(descriptor);
      acquired = true;
      logline("WARN", "Single instance: cannot lock " + path + " (" + std::strerror(error) +
                          ") - running without a lock");
      return;
    }
    acquired = false;
    char buffer[32] = {};
    ssize_t count = ::pread(descriptor, buffer, sizeof buffer - 1, 0);
    if (count > 0) otherPid = parsePid(buffer);
    ::close(descriptor);
    return;
  }
  acquired = true;
  fd = descriptor;
  // The id is only a courtesy for the second copy's message; the lock is what
  // counts, so a failed write changes nothing.
  if (::ftruncate(fd, 0) == 0) {
    std::string text = std::to_string(static_cast<long long>(::getpid())) + "\n";
    ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
    (void)written;
  }
}

SingleInstance::~SingleInstance() {
  if (fd < 0) return;
  ::flock(fd, LOCK_UN);
  ::close(fd);
  fd = -1;
}

}  // namespace platform
