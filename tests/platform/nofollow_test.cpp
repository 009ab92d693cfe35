// Files of the data folder that are not what they should be: a symbolic link
// planted at the name is never written or read through, a FIFO is never
// waited on, and both are refused like a file that cannot be opened.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/single_instance.h"
#include "platform/ztcrash_common.h"

namespace {

namespace fs = platform::fs;

class NoFollow : public testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    dir = std::string(base && *base ? base : "/tmp") + "/nofollow-XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    victim = dir + "/victim.txt";
    ASSERT_TRUE(fs::writeFile(victim, "someone else's file\n"));
  }
  void TearDown() override {
    std::error_code error;
    std::filesystem::remove_all(dir, error);
  }
  std::string link(const std::string& name) {
    const std::string path = dir + "/" + name;
    EXPECT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
    return path;
  }
  std::string fifo(const std::string& name) {
    const std::string path = dir + "/" + name;
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }
  std::string victimText() {
    std::string text;
    EXPECT_TRUE(fs::readFile(victim, &text));
    return text;
  }
  std::string dir;
  std::string victim;
};

// Each call returns at once: a FIFO nobody writes or reads would block a
// plain open for ever (the test's own time limit would catch that).
TEST_F(NoFollow, FileOperationsRefuseLinksAndFifos) {
  const std::string linked = link("save.dat");
  const std::string pipe = fifo("pipe.dat");
  const auto started = std::chrono::steady_clock::now();

  std::string out = "untouched";
  EXPECT_FALSE(fs::readFile(linked, &out));
  EXPECT_FALSE(fs::readFile(pipe, &out));
  EXPECT_EQ(out, "untouched");
  EXPECT_FALSE(fs::writeFile(linked, "planted"));
  EXPECT_FALSE(fs::writeFile(pipe, "planted"));
  EXPECT_FALSE(fs::syncFile(linked));
  EXPECT_FALSE(fs::syncFile(pipe));
  errno = 0;
  EXPECT_EQ(fs::openRegular(linked, O_RDONLY), -1);
  EXPECT_EQ(errno, ELOOP);
  EXPECT_EQ(fs::openRegularStream(pipe, "rb"), nullptr);
  EXPECT_EQ(fs::openRegularStream(dir, "rb"), nullptr) << "a folder is no file either";
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  EXPECT_EQ(victimText(), "someone else's file\n");

  EXPECT_TRUE(fs::exists(linked));
  EXPECT_FALSE(fs::isPlainFile(linked));
  EXPECT_TRUE(fs::isFile(linked)) << "isFile still follows links";
  EXPECT_TRUE(fs::isPlainFile(victim));

  // Regular files work as ever; truncation waits for the check.
  const std::string plain = dir + "/plain.dat";
  ASSERT_TRUE(fs::writeFile(plain, "long old text"));
  ASSERT_TRUE(fs::writeFile(plain, "new"));
  ASSERT_TRUE(fs::readFile(plain, &out));
  EXPECT_EQ(out, "new");
  EXPECT_TRUE(fs::syncFile(plain));
}

// The program's assets are no player files: a link to a regular file is read
// through (an installed package links the system's fonts), while a FIFO, a
// link to one and a folder are still refused at once.
TEST_F(NoFollow, AssetsAreReadThroughALinkButNeverWaitedOn) {
  const std::string linked = link("font.ttf");
  const std::string pipe = fifo("pipe.ttf");
  const std::string toPipe = dir + "/pipe-link.ttf";
  ASSERT_EQ(::symlink(pipe.c_str(), toPipe.c_str()), 0);
  const auto started = std::chrono::steady_clock::now();
  std::string out = "untouched";
  EXPECT_FALSE(fs::readFile(linked, &out)) << "the data folder's rule stays";
  EXPECT_EQ(out, "untouched");
  ASSERT_TRUE(fs::readAsset(linked, &out));
  EXPECT_EQ(out, "someone else's file\n");
  ASSERT_TRUE(fs::readAsset(victim, &out));
  EXPECT_EQ(out, "someone else's file\n");
  out = "untouched";
  EXPECT_FALSE(fs::readAsset(pipe, &out));
  EXPECT_FALSE(fs::readAsset(toPipe, &out));
  EXPECT_FALSE(fs::readAsset(dir, &out));
  EXPECT_FALSE(fs::readAsset(dir + "/missing.ttf", &out));
  EXPECT_EQ(out, "untouched");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST_F(NoFollow, LogAndJournalAreNotWrittenThroughALink) {
  const std::string log = link("game.log");
  const std::string journal = link("journal.txt");
  testing::internal::CaptureStdout();
  loginit(log);
  logline("INFO", "a line that must not reach the victim");
  journalinit(journal);
  journalline("neither must this");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(victimText(), "someone else's file\n");
  EXPECT_NE(out.find("[WARN] Log file " + log), std::string::npos) << out;
  // The journal's rotation moved the link aside as an old copy, untouched,
  // and the new journal is a file of its own.
  EXPECT_TRUE(fs::isPlainFile(journal));
  EXPECT_FALSE(fs::isPlainFile(journal + ".1"));

  // A FIFO at the journal's name is not waited on either.
  std::filesystem::remove(journal);
  std::filesystem::remove(journal + ".1");
  fifo("journal.txt");
  testing::internal::CaptureStdout();
  journalinit(journal);
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("[WARN] Journal " + journal), std::string::npos) << said;
  loginit(dir + "/ok.log");
  journalinit(dir + "/ok-journal.txt");
  journalline("fine");
  EXPECT_TRUE(fs::isPlainFile(dir + "/ok-journal.txt"));
}

TEST_F(NoFollow, TheLockIsNotTakenThroughALink) {
  const std::string lock = link("ztVarnolleOstrel.lock");
  testing::internal::CaptureStdout();
  {
    platform::SingleInstance instance(lock);
    EXPECT_TRUE(instance.acquired) << "without a lock, but the game still starts";
  }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("running without a lock"), std::string::npos) << out;
  EXPECT_EQ(victimText(), "someone else's file\n") << "no process id written into the victim";
}

// A crash report that is a link would offer the linked file's text for mailing.
TEST_F(NoFollow, CrashFilesAreNotReadOrCopiedThroughALink) {
  std::string out = "untouched";
  EXPECT_FALSE(ztcrash::detail::file_read(link("crash_report.txt"), out, 1000));
  EXPECT_FALSE(ztcrash::detail::file_read(fifo("pipe.txt"), out, 1000));
  EXPECT_EQ(out, "untouched");
  EXPECT_FALSE(ztcrash::detail::file_exists(dir + "/crash_report.txt"));

  const std::string previous = dir + "/previous.log";
  ASSERT_TRUE(fs::writeFile(previous, "crashed run\n"));
  EXPECT_FALSE(ztcrash::detail::file_copy(previous, link("crash_log.txt")));
  EXPECT_FALSE(ztcrash::detail::file_copy(dir + "/crash_report.txt", dir + "/copy.txt"));
  EXPECT_EQ(victimText(), "someone else's file\n");
  ASSERT_TRUE(ztcrash::detail::file_copy(previous, dir + "/copy.txt"));
  ASSERT_TRUE(ztcrash::detail::file_read(dir + "/copy.txt", out, 1000));
  EXPECT_EQ(out, "crashed run\n");

  ztcrash::set_report_dir(dir);
  std::string report = "untouched";
  EXPECT_FALSE(ztcrash::pending(&report));
  EXPECT_EQ(report, "untouched");
}

}  // namespace
