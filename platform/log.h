// The log (diagnostic lines with a level, mirrored to standard output) and the
// journal (the player's history, one time-stamped line each, rotated by size).
// Every line is flushed at once so a crash loses no complete line and the crash
// reporter can read the log by its path. One mutex guards both files.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

inline constexpr const char* kLogFileName = "ztVarnolleOstrel.log";
inline constexpr const char* kJournalFileName = "ztVarnolleOstrel-verlauf.log";
inline constexpr int kLogCopies = 9;                              // ".1" newest .. ".9" oldest
inline constexpr int kJournalCopies = 10;                         // ".1" newest .. ".10" oldest
inline constexpr std::uint64_t kJournalLimit = 20u * 1024u * 1024u;  // rotate once past it

// Queries ---------------------------------------------------------------------
const std::string& logpath();                    // the path given to loginit; empty before
// "HH:MM:SS [LEVEL] text\n" in local time.
std::string logformat(std::time_t seconds, const char* level, const std::string& text);
// "YYYY-MM-DD HH:MM:SS.mmm text\n" in local time, from microseconds since the epoch.
std::string journalformat(std::int64_t microseconds, const std::string& text);

// Commands --------------------------------------------------------------------
void loginit(const std::string& path);           // opens (truncates) the log file
void logline(const char* level, const std::string& text);  // level "INFO" or "WARN"
// Rotates the old copies, then opens afresh (appends when the journal could not be moved).
void journalinit(const std::string& path);
void journalline(const std::string& text);       // dropped while no journal is open
// Moves path.(copies-1) .. path.1 up by one number each, dropping the old
// path.(copies); gaps are skipped. The start-up code runs it on the log with
// kLogCopies before the crash reporter moves the last run's log to ".1".
void rotatecopies(const std::string& path, int copies);
