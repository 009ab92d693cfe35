#include "platform/log.h"

#include <sys/time.h>

#include <cstdio>
#include <mutex>

#include "platform/files.h"

namespace {

// One mutex for both files and standard output: lines of different threads
// never interleave and a rotation never meets a write.
std::mutex g_mu;
std::string g_logPath;
std::FILE* g_logFile = nullptr;
std::string g_journalPath;
std::FILE* g_journalFile = nullptr;
std::uint64_t g_journalBytes = 0;  // written to the open journal since it was opened

std::string numbered(const std::string& path, int number) {
  return path + "." + std::to_string(number);
}

// Shifts the older copies and makes the current journal ".1". Caller holds g_mu.
// False when the journal is still in place because it could not be moved.
bool journalRotate(const std::string& path) {
  rotatecopies(path, kJournalCopies);
  if (!platform::fs::isFile(path)) return true;
  return platform::fs::replaceAtomic(path, numbered(path, 1));
}

// Opens the journal after a rotation. A journal the rotation could not move
// away is history still: it is appended to, never truncated.
std::FILE* journalOpen(const std::string& path, bool movedAway) {
  return platform::fs::openRegularStream(path, movedAway ? "wb" : "ab");
}

// Said on standard output (and in the log when it is open) once the lock is free.
void warnUnopened(const char* what, const std::string& path) {
  logline("WARN", std::string(what) + " " + path + " cannot be opened as a regular file - not written");
}

void closeFile(std::FILE*& file) {
  if (file) std::fclose(file);
  file = nullptr;
}

}  // namespace

const std::string& logpath() { return g_logPath; }

std::string logformat(std::time_t seconds, const char* level, const std::string& text) {
  std::tm local{};
  char stamp[32] = "";
  if (localtime_r(&seconds, &local)) std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
  std::string line = stamp;
  line += " [";
  line += level ? level : "";
  line += "] ";
  line += text;
  line += '\n';
  return line;
}

std::string journalformat(std::int64_t microseconds, const std::string& text) {
  // Floor division, so an instant before the epoch still gets 000..999.
  std::int64_t milliseconds = microseconds / 1000;
  if (microseconds % 1000 < 0) --milliseconds;
  std::int64_t wholeSeconds = milliseconds / 1000;
  int millisecond = static_cast<int>(milliseconds % 1000);
  if (millisecond < 0) {
    millisecond += 1000;
    --wholeSeconds;
  }
  std::time_t seconds = static_cast<std::time_t>(wholeSeconds);
  std::tm local{};
  char stamp[48] = "";
  if (localtime_r(&seconds, &local)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%03d ", millisecond);
  std::string line = stamp;
  line += fraction;
  line += text;
  line += '\n';
  return line;
}

void loginit(const std::string& path) {
  bool opened = false;
  {
    std::lock_guard<std::mutex> guard(g_mu);
    closeFile(g_logFile);
    g_logPath = path;
    // Never through a link planted at the log's name, never waiting on a FIFO.
    g_logFile = platform::fs::openRegularStream(path, "wb");
    opened = g_logFile != nullptr;
  }
  if (!opened) warnUnopened("Log file", path);
}

void logline(const char* level, const std::string& text) {
  std::lock_guard<std::mutex> guard(g_mu);
  std::string line = logformat(std::time(nullptr), level, text);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  if (g_logFile) {
    std::fwrite(line.data(), 1, line.size(), g_logFile);
    std::fflush(g_logFile);
  }
}

void journalinit(const std::string& path) {
  bool opened = false;
  {
    std::lock_guard<std::mutex> guard(g_mu);
    closeFile(g_journalFile);
    g_journalPath = path;
    g_journalFile = journalOpen(path, journalRotate(path));
    g_journalBytes = 0;
    opened = g_journalFile != nullptr;
  }
  if (!opened) warnUnopened("Journal", path);
}

void journalline(const std::string& text) {
  std::lock_guard<std::mutex> guard(g_mu);
  if (!g_journalFile) return;
  struct timeval now{};
  ::gettimeofday(&now, nullptr);
  std::int64_t microseconds = static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_usec;
  std::string line = journalformat(microseconds, text);
  std::size_t written = std::fwrite(line.data(), 1, line.size(), g_journalFile);
  std::fflush(g_journalFile);
  g_journalBytes += written;
  if (g_journalBytes > kJournalLimit) {
    // The line that passed the limit stays at the end of the file that becomes ".1".
    closeFile(g_journalFile);
    // When the move failed the next try comes after another full limit, not
    // on every line.
    g_journalFile = journalOpen(g_journalPath, journalRotate(g_journalPath));
    g_journalBytes = 0;
  }
}

void rotatecopies(const std::string& path, int copies) {
  // A failed move leaves that copy where it was; the others still move.
  for (int number = copies; number >= 2; --number) {
    std::string older = numbered(path, number - 1);
    if (platform::fs::isFile(older)) platform::fs::replaceAtomic(older, numbered(path, number));
  }
}
