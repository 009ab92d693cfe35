// Only one copy of the game may run for a user: two would write the same save
// slots, settings, log and journal. The lock is an exclusive flock on a file in
// the data directory, held for the object's lifetime; the operating system drops
// it when the process ends in any way, so a stale file never blocks a start.
#pragma once

#include <string>

namespace platform {

inline constexpr const char* kLockFileName = "ztVarnolleOstrel.lock";

struct SingleInstance {
  int fd = -1;            // the lock file's descriptor while the lock is held
  bool acquired = false;  // this process may run (holds the lock, or no lock file could be opened)
  int otherPid = 0;       // the holder's process id from the file when refused; 0 when unreadable
  std::string path;

  // Running without a lock (no lock file to be had) is logged as a WARN line.
  explicit SingleInstance(const std::string& lockPath);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;             // one owner of the descriptor
  SingleInstance& operator=(const SingleInstance&) = delete;
};

// Query -----------------------------------------------------------------------
// The process id at the start of a lock file's text: leading blanks, an optional
// sign and digits, like atoi, but 0 for no number or one that does not fit an int.
int parsePid(const char* text);

}  // namespace platform
