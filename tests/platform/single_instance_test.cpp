#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/single_instance.h"

namespace {

namespace fs = platform::fs;
using platform::SingleInstance;

class SingleInstanceTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/lock-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // Where the start-up code puts it: the data directory, not made yet.
    lockPath = dir + "/data/ztVarnolleOstrel/" + platform::kLockFileName;
  }
  void TearDown() override {
    std::error_code error;
    std::filesystem::remove_all(dir, error);
  }
  std::string content() const {
    std::string text;
    fs::readFile(lockPath, &text);
    return text;
  }
  std::string dir;
  std::string lockPath;
};

TEST_F(SingleInstanceTest, FirstCopyMakesTheDirectoryAndWritesItsId) {
  SingleInstance lock(lockPath);
  EXPECT_TRUE(lock.acquired);
  ASSERT_GE(lock.fd, 0);
  EXPECT_EQ(lock.otherPid, 0);
  EXPECT_EQ(lock.path, lockPath);
  EXPECT_TRUE(fs::isDir(dir + "/data/ztVarnolleOstrel"));
  EXPECT_EQ(content(), std::to_string(getpid()) + "\n");
  // Not handed to child processes (the crash reporter's mailer, for one).
  EXPECT_NE(fcntl(lock.fd, F_GETFD) & FD_CLOEXEC, 0);
}

TEST_F(SingleInstanceTest, SecondAcquirerIsRefusedUntilTheFirstIsGone) {
  {
    SingleInstance first(lockPath);
    ASSERT_TRUE(first.acquired);
    // A second open of the file is a second open file description, which flock
    // treats exactly like another process.
    SingleInstance second(lockPath);
    EXPECT_FALSE(second.acquired);
    EXPECT_EQ(second.fd, -1);
    EXPECT_EQ(second.otherPid, getpid());
    EXPECT_EQ(content(), std::to_string(getpid()) + "\n");  // the refused copy writes nothing
  }
  SingleInstance later(lockPath);
  EXPECT_TRUE(later.acquired);
  EXPECT_GE(later.fd, 0);
}

TEST_F(SingleInstanceTest, ACopyInAnotherProcessHoldsItUntilKilled) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    SingleInstance lock(lockPath);
    char held = lock.acquired && lock.fd >= 0 ? 'y' : 'n';
    if (write(ready[1], &held, 1) != 1) _exit(2);
    for (;;) pause();
  }
  close(ready[1]);
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  close(ready[0]);
  ASSERT_EQ(held, 'y');
  {
    SingleInstance refused(lockPath);
    EXPECT_FALSE(refused.acquired);
    EXPECT_EQ(refused.otherPid, child);
  }
  // The system drops the lock with the process, however it ends.
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(content(), std::to_string(child) + "\n");  // a stale id is harmless
  SingleInstance next(lockPath);
  EXPECT_TRUE(next.acquired);
  EXPECT_EQ(content(), std::to_string(getpid()) + "\n");
}

TEST_F(SingleInstanceTest, UnreadableHolderIdsGiveZero) {
  SingleInstance holder(lockPath);
  ASSERT_TRUE(holder.acquired);
  for (const char* text : {"abc", "", "99999999999999999999\n", "-"}) {
    ASSERT_TRUE(fs::writeFile(lockPath, text));  // the lock lives on, only the text changes
    SingleInstance refused(lockPath);
    EXPECT_FALSE(refused.acquired) << text;
    EXPECT_EQ(refused.otherPid, 0) << text;
  }
  ASSERT_TRUE(fs::writeFile(lockPath, "4242\n"));
  EXPECT_EQ(SingleInstance(lockPath).otherPid, 4242);
}

TEST_F(SingleInstanceTest, NoLockFileToBeHadStillRunsAndSaysSo) {
  // A data directory that cannot exist: its place is taken by a plain file.
  ASSERT_TRUE(fs::writeFile(dir + "/data", "not a directory"));
  const std::string logPath = dir + "/" + kLogFileName;
  loginit(logPath);
  testing::internal::CaptureStdout();
  bool acquired = false;
  int descriptor = 0;
  int otherPid = -1;
  {
    SingleInstance lock(lockPath);
    acquired = lock.acquired;
    descriptor = lock.fd;
    otherPid = lock.otherPid;
  }
  std::string out = testing::internal::GetCapturedStdout();
  loginit("");  // the log is process-wide: let go of the scratch file
  EXPECT_TRUE(acquired);
  EXPECT_EQ(descriptor, -1);
  EXPECT_EQ(otherPid, 0);
  // Running unlocked lets a second copy write the same files: the log must say so.
  std::string logged;
  ASSERT_TRUE(fs::readFile(logPath, &logged));
  EXPECT_NE(logged.find("[WARN] Single instance: cannot open the lock file " + lockPath),
            std::string::npos) << logged;
  EXPECT_NE(logged.find("- running without a lock\n"), std::string::npos) << logged;
  EXPECT_EQ(out, logged);

  // A lock that is taken logs nothing.
  loginit(logPath);
  testing::internal::CaptureStdout();
  ASSERT_TRUE(fs::remove(dir + "/data"));
  {
    SingleInstance lock(lockPath);
    EXPECT_TRUE(lock.acquired);
    EXPECT_GE(lock.fd, 0);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  loginit("");
  EXPECT_EQ(fs::fileSize(logPath), 0);
}

TEST_F(SingleInstanceTest, BareNameLocksInTheWorkingDirectory) {
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  bool acquired = false;
  bool refused = false;
  {
    SingleInstance lock(platform::kLockFileName);
    acquired = lock.acquired;
    refused = !SingleInstance(platform::kLockFileName).acquired;
  }
  ASSERT_EQ(chdir(previous), 0);
  EXPECT_TRUE(acquired);
  EXPECT_TRUE(refused);
  EXPECT_TRUE(fs::isFile(dir + "/" + platform::kLockFileName));
  EXPECT_EQ(fs::listDir(dir), (std::vector<std::string>{platform::kLockFileName}));
}

TEST(ParsePid, ReadsLeadingNumberLikeAtoiWithoutOverflow) {
  struct Case { const char* text; int pid; };
  const Case cases[] = {
      {"1234\n", 1234}, {"  77\n", 77}, {"+5", 5}, {"12abc", 12}, {"abc", 0}, {"", 0},
      {"2147483647", 2147483647}, {"2147483648", 0}, {"99999999999999999999", 0}, {"-3", -3},
  };
  for (const Case& entry : cases) EXPECT_EQ(platform::parsePid(entry.text), entry.pid) << entry.text;
  EXPECT_EQ(platform::parsePid(nullptr), 0);
}

}  // namespace
