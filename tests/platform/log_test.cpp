#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"

namespace {

namespace fs = platform::fs;

// Length of the journal's stamp "YYYY-MM-DD HH:MM:SS.mmm " in front of the text.
constexpr std::size_t kStampLength = 24;

std::string scratchDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base ? base : "/tmp") + "/log-XXXXXX";
  if (!mkdtemp(pattern.data())) return std::string();
  return pattern;
}

std::string contentOf(const std::string& path) {
  std::string text;
  fs::readFile(path, &text);
  return text;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// True when text has the shape of pattern: each '#' stands for one digit,
// every other character for itself.
bool shaped(const std::string& text, const std::string& pattern) {
  if (text.size() != pattern.size()) return false;
  for (std::size_t index = 0; index < text.size(); ++index) {
    bool digit = text[index] >= '0' && text[index] <= '9';
    if (pattern[index] == '#' ? !digit : text[index] != pattern[index]) return false;
  }
  return true;
}

const std::string kLogStamp = "##:##:## ";
const std::string kJournalStamp = "####-##-## ##:##:##.### ";

// Runs a test in UTC so local-time stamps have fixed golden values.
class UtcGuard {
 public:
  UtcGuard() {
    const char* value = std::getenv("TZ");
    if (value) saved = value;
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  ~UtcGuard() {
    if (saved) setenv("TZ", saved->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> saved;
};

// 2026-05-04 14:03:07 UTC, the moment of the game's own example lines.
constexpr std::time_t kExampleSecond = 1777903387;

// Must run first: the log and journal are process-wide and never closed.
TEST(Log, BeforeInitLogGoesToStandardOutputOnlyAndJournalIsDropped) {
  EXPECT_EQ(logpath(), "");
  testing::internal::CaptureStdout();
  logline("INFO", "early line");
  journalline("dropped line");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(shaped(out, kLogStamp + "[INFO] early line\n")) << out;
}

TEST(Log, LineFormatsInLocalTime) {
  UtcGuard utc;
  EXPECT_EQ(logformat(kExampleSecond, "INFO", "exit"), "14:03:07 [INFO] exit\n");
  EXPECT_EQ(logformat(kExampleSecond + 3600, "WARN", ""), "15:03:07 [WARN] \n");

  struct Case { std::int64_t microseconds; const char* text; const char* line; };
  const std::int64_t second = static_cast<std::int64_t>(kExampleSecond) * 1000000;
  const Case cases[] = {
      {second + 42000, "start build 1325", "2026-05-04 14:03:07.042 start build 1325\n"},
      {second + 7000, "x", "2026-05-04 14:03:07.007 x\n"},        // always three digits
      {second + 999999, "x", "2026-05-04 14:03:07.999 x\n"},      // milliseconds truncate
      {second, "x", "2026-05-04 14:03:07.000 x\n"},
      {second + 1000, "two\nlines", "2026-05-04 14:03:07.001 two\nlines\n"},  // text unchanged
  };
  for (const Case& entry : cases) EXPECT_EQ(journalformat(entry.microseconds, entry.text), entry.line);
  EXPECT_EQ(journalformat(second, "x").size(), kStampLength + 2);
}

TEST(Log, LogLineGoesToStandardOutputAndTheFile) {
  const std::string dir = scratchDir();
  const std::string path = dir + "/" + kLogFileName;
  ASSERT_TRUE(fs::writeFile(path, "last run\n"));
  loginit(path);
  EXPECT_EQ(logpath(), path);
  EXPECT_EQ(fs::fileSize(path), 0);  // truncated: the last run's log was moved aside before
  testing::internal::CaptureStdout();
  logline("WARN", "disk full");
  logline("INFO", "exit");
  std::string out = testing::internal::GetCapturedStdout();
  // Flushed per line: the file is complete while it is still open.
  std::string file = contentOf(path);
  EXPECT_EQ(out, file);
  EXPECT_TRUE(shaped(file, kLogStamp + "[WARN] disk full\n" + kLogStamp + "[INFO] exit\n")) << file;

  // A log that cannot be opened leaves standard output alone.
  loginit(dir + "/missing/dir/log");
  testing::internal::CaptureStdout();
  logline("INFO", "still shown");
  EXPECT_NE(testing::internal::GetCapturedStdout().find("[INFO] still shown\n"), std::string::npos);
  EXPECT_EQ(contentOf(path), file);
  std::filesystem::remove_all(dir);
}

TEST(Log, JournalInitRotatesAllTenCopies) {
  const std::string dir = scratchDir();
  const std::string path = dir + "/" + kJournalFileName;
  ASSERT_TRUE(fs::writeFile(path, "current"));
  for (int number = 1; number <= 10; ++number) {
    ASSERT_TRUE(fs::writeFile(path + "." + std::to_string(number), "copy " + std::to_string(number)));
  }
  journalinit(path);
  EXPECT_EQ(contentOf(path + ".1"), "current");
  for (int number = 2; number <= 10; ++number) {
    EXPECT_EQ(contentOf(path + "." + std::to_string(number)), "copy " + std::to_string(number - 1));
  }
  EXPECT_FALSE(fs::isFile(path + ".11"));  // the old oldest is dropped
  EXPECT_EQ(fs::fileSize(path), 0);
  journalline("start build 1325");
  EXPECT_TRUE(shaped(contentOf(path), kJournalStamp + "start build 1325\n"));
  std::filesystem::remove_all(dir);
}

TEST(Log, RotationSkipsGapsInTheNumbers) {
  const std::string dir = scratchDir();
  const std::string path = dir + "/" + kJournalFileName;
  ASSERT_TRUE(fs::writeFile(path, "current"));
  ASSERT_TRUE(fs::writeFile(path + ".3", "third"));
  journalinit(path);
  EXPECT_EQ(contentOf(path + ".1"), "current");
  EXPECT_FALSE(fs::isFile(path + ".2"));
  EXPECT_FALSE(fs::isFile(path + ".3"));
  EXPECT_EQ(contentOf(path + ".4"), "third");
  std::filesystem::remove_all(dir);
}

TEST(Log, RotateCopiesShiftsTheLogsNineCopiesAndLeavesTheLogItself) {
  const std::string dir = scratchDir();
  const std::string path = dir + "/" + kLogFileName;
  ASSERT_TRUE(fs::writeFile(path, "current"));
  for (int number = 1; number <= kLogCopies; ++number) {
    ASSERT_TRUE(fs::writeFile(path + "." + std::to_string(number), "copy " + std::to_string(number)));
  }
  rotatecopies(path, kLogCopies);
  EXPECT_EQ(contentOf(path), "current");  // the crash reporter moves it to ".1"
  EXPECT_FALSE(fs::isFile(path + ".1"));
  for (int number = 2; number <= 9; ++number) {
    EXPECT_EQ(contentOf(path + "." + std::to_string(number)), "copy " + std::to_string(number - 1));
  }
  EXPECT_FALSE(fs::isFile(path + ".10"));
  std::filesystem::remove_all(dir);
}

// Writes one journal line whose stamped length is exactly `length` bytes.
void journalOfLength(std::size_t length, char fill) {
  journalline(std::string(length - kStampLength - 1, fill));
}

TEST(Log, JournalRotatesOnlyOncePastTwentyMebibytes) {
  EXPECT_EQ(kJournalLimit, 20971520u);
  const std::string dir = scratchDir();
  const std::string path = dir + "/" + kJournalFileName;
  journalinit(path);

  // Exactly at the limit is not past it.
  journalOfLength(20971490, 'a');
  journalOfLength(30, 'b');
  EXPECT_EQ(fs::fileSize(path), 20971520);
  EXPECT_FALSE(fs::isFile(path + ".1"));

  // The line that passes the limit stays at the end of the file that becomes ".1".
  journalOfLength(26, 'c');
  EXPECT_EQ(fs::fileSize(path + ".1"), 20971546);
  EXPECT_EQ(fs::fileSize(path), 0);
  std::string old = contentOf(path + ".1");
  EXPECT_EQ(old.substr(old.size() - 2), "c\n");

  // From 20,971,500 to 20,971,530: rotates; the next line opens a fresh journal.
  journalOfLength(20971500, 'd');
  journalOfLength(30, 'e');
  EXPECT_EQ(fs::fileSize(path + ".1"), 20971530);
  EXPECT_EQ(fs::fileSize(path + ".2"), 20971546);
  journalline("first of the new journal");
  std::vector<std::string> lines = linesOf(contentOf(path));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(kStampLength), "first of the new journal");
  std::filesystem::remove_all(dir);
}

// A directory where ".1" should go makes the journal's own move fail, for
// root too (a read-only directory would not stop root).
TEST(Log, JournalThatCannotMoveIsAppendedToNotTruncated) {
  const std::string dir = scratchDir();
  const std::string path = dir + "/" + kJournalFileName;
  ASSERT_TRUE(fs::writeFile(path, "history of the last run\n"));
  ASSERT_TRUE(fs::ensureDir(path + ".1"));
  ASSERT_TRUE(fs::writeFile(path + ".1/blocker", "x"));

  // At start-up: the last run's history stays and the new lines follow it.
  journalinit(path);
  EXPECT_EQ(contentOf(path), "history of the last run\n");
  journalline("start build 1325");
  std::vector<std::string> lines = linesOf(contentOf(path));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "history of the last run");
  EXPECT_EQ(lines[1].substr(kStampLength), "start build 1325");
  EXPECT_TRUE(fs::isDir(path + ".1"));

  // Past the limit: the rotation fails again and nothing written so far is lost.
  const std::int64_t before = fs::fileSize(path);
  journalOfLength(20971530, 'f');
  EXPECT_EQ(fs::fileSize(path), before + 20971530);
  journalline("after the failed rotation");
  lines = linesOf(contentOf(path));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "history of the last run");
  EXPECT_EQ(lines[3].substr(kStampLength), "after the failed rotation");

  // Once the way is clear the next start rotates as usual.
  std::filesystem::remove_all(path + ".1");
  const std::string kept = contentOf(path);
  journalinit(path);
  EXPECT_EQ(contentOf(path + ".1"), kept);
  EXPECT_EQ(fs::fileSize(path), 0);
  std::filesystem::remove_all(dir);
}

std::string writerText(char name, int index) {
  return std::string(1, name) + " " + std::to_string(index) + " " + std::string(200, name);
}

TEST(Log, LinesFromTwoThreadsNeverInterleave) {
  const std::string dir = scratchDir();
  const std::string logPath = dir + "/" + kLogFileName;
  const std::string journalPath = dir + "/" + kJournalFileName;
  loginit(logPath);
  journalinit(journalPath);
  constexpr int kLines = 2000;
  testing::internal::CaptureStdout();
  auto writer = [](char name) {
    for (int index = 0; index < kLines; ++index) {
      std::string text = writerText(name, index);
      journalline(text);
      logline("INFO", text);
    }
  };
  std::thread first(writer, 'A');
  std::thread second(writer, 'B');
  first.join();
  second.join();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, contentOf(logPath));

  for (const auto& [path, stamp] : {std::pair{journalPath, kJournalStamp},
                                     std::pair{logPath, kLogStamp + "[INFO] "}}) {
    std::vector<std::string> lines = linesOf(contentOf(path));
    ASSERT_EQ(lines.size(), 2u * kLines) << path;
    int next[2] = {0, 0};
    for (const std::string& line : lines) {
      std::string text = line.substr(std::min(stamp.size(), line.size()));
      ASSERT_TRUE(shaped(line.substr(0, stamp.size()), stamp)) << line;
      ASSERT_TRUE(!text.empty() && (text[0] == 'A' || text[0] == 'B')) << line;
      int writerIndex = text[0] - 'A';
      int index = next[writerIndex]++;
      EXPECT_EQ(text, writerText(text[0], index)) << line;  // whole, nothing of the other
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
