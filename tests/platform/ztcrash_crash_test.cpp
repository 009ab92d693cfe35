// Real crashes in forked children: the installed handler writes the report,
// then the child dies by the signal that crashed it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/ztcrash_common.h"
#include "tests/platform/ztcrash_files.h"

namespace {

using crashtest::game_app;
using crashtest::read_text;
using crashtest::write_text;

std::string scratch_dir() { return crashtest::scratch_dir("crash"); }

// Forks; the child installs the reporter, runs setup, then crash. Returns the
// child's wait status.
int run_crash(const std::string& dir, const std::function<void()>& setup,
              const std::function<void()>& crash) {
  pid_t child = fork();
  if (child == 0) {
    // No core file from the deliberate crash, and no hang if it never comes.
    prctl(PR_SET_DUMPABLE, 0);
    struct rlimit none {0, 0};
    setrlimit(RLIMIT_CORE, &none);
    if (chdir(dir.c_str()) != 0) _exit(98);
    alarm(20);
    ztcrash::install(game_app());
    setup();
    crash();
    _exit(99);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

int died_by(int status) { return WIFSIGNALED(status) ? WTERMSIG(status) : -1; }

// A page the process may not touch: writing to it faults for real, with no
// undefined behaviour for the sanitizers to catch first.
void* protected_page() {
  return mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
}

volatile int g_depth_limit = 1 << 30;

int recurse(int depth) {
  volatile char pad[512];
  pad[0] = static_cast<char>(depth);
  if (depth > g_depth_limit) return pad[0];
  return recurse(depth + 1) + pad[0];
}

// Points the reporter's private directory at TMPDIR for one test: the
// throw-away XDG_RUNTIME_DIR may or may not be private, depending on the umask.
class NoRuntimeDir {
 public:
  NoRuntimeDir() {
    const char* value = std::getenv("XDG_RUNTIME_DIR");
    if (value) saved = value;
    had = value != nullptr;
    unsetenv("XDG_RUNTIME_DIR");
  }
  ~NoRuntimeDir() {
    if (had) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  }

 private:
  std::string saved;
  bool had = false;
};

}  // namespace

TEST(CrashCapture, SegfaultWritesTheWholeReport) {
  std::string dir = scratch_dir();
  std::string log = dir + "/ztVarnolleOstrel.log";
  write_text(log, "14:03:07 [INFO] ztVarnolleOstrel 1.2.0 1325 starting\n14:03:08 [WARN] low memory\n");
  std::int64_t before = std::time(nullptr);
  int status = run_crash(
      dir,
      [&] {
        ztcrash::set_log_file(log);
        ztcrash::set_report_dir(dir);
        ztcrash::detail::set_header_package("native (linux) ztvarnolleostrel 1.2.0");
        ztcrash::record_graphics({"GL: 3.3 Mesa", "Window: 1280x720"});
      },
      [] { raise(SIGSEGV); });
  std::int64_t after = std::time(nullptr);
  EXPECT_EQ(died_by(status), SIGSEGV);  // the system still sees the original signal
  std::string report = read_text(dir + "/crash_report.txt");
  const std::string head =
      "=== ztVarnolleOstrel crash report ===\n"
      "Version: 1.2.0 (Build 1325)\n"
      "Package: native (linux) ztvarnolleostrel 1.2.0\n"
      "Signal: SIGSEGV (Segmentation fault)\n"
      "Time (unix): ";
  ASSERT_EQ(report.substr(0, head.size()), head);
  std::int64_t stamp = std::atoll(report.c_str() + head.size());
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, after);
  EXPECT_NE(report.find("\nRunning for (s): "), std::string::npos);
  EXPECT_NE(report.find("\n\nBacktrace:\n  #0  "), std::string::npos);
  EXPECT_NE(report.find("\n  #1  "), std::string::npos);
  EXPECT_NE(report.find("\n--- Graphics ---\nGL: 3.3 Mesa\nWindow: 1280x720\n"), std::string::npos);
  EXPECT_NE(report.find("\n--- System ---\nOS: "), std::string::npos);  // filled at install
  EXPECT_EQ(report.find("--- Audio ---"), std::string::npos);          // empty slot, no section
  const std::string tail = std::string("\nLog (last lines before the crash):\n") + read_text(log) +
                           "\nLog file:\n  " + log + "\n=== end of report ===\n";
  ASSERT_GE(report.size(), tail.size());
  EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
  struct stat info {};
  ASSERT_EQ(stat((dir + "/crash_report.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);  // a crash report may hold private paths
}

// Each fatal signal the handler is installed for, caused for real where that
// is portable, gives its own signal line and ends the process by it.
TEST(CrashCapture, RealFaultsAreReported) {
  struct Case {
    const char* what;
    std::function<void()> crash;
    int signal;
    const char* line;
  };
  const Case cases[] = {
      {"write to a protected page", [] { *static_cast<volatile int*>(protected_page()) = 1; }, SIGSEGV,
       "Signal: SIGSEGV (Segmentation fault)\n"},
      {"abort", [] { std::abort(); }, SIGABRT, "Signal: SIGABRT (Abort)\n"},
      {"stack overflow", [] { recurse(0); }, SIGSEGV, "Signal: SIGSEGV (Segmentation fault)\n"},
      {"bus error", [] { raise(SIGBUS); }, SIGBUS, "Signal: SIGBUS (Bus error)\n"},
      {"trap", [] { raise(SIGTRAP); }, SIGTRAP, "Signal: SIGTRAP (Trap - usually a fatal GLib error)\n"},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.what);
    std::string dir = scratch_dir();
    int status = run_crash(dir, [&] { ztcrash::set_report_dir(dir); }, entry.crash);
    EXPECT_EQ(died_by(status), entry.signal);
    std::string report = read_text(dir + "/crash_report.txt");
    EXPECT_NE(report.find(entry.line), std::string::npos);
    // A finished report ends with its end line; an unfinished one does not.
    EXPECT_TRUE(report.ends_with("\n=== end of report ===\n"));
  }
}

TEST(CrashCapture, UninstalledSignalGivesFatalSignal) {
  // Not installed for SIGUSR1, but handed to the handler by hand.
  std::string dir = scratch_dir();
  int status = run_crash(dir, [&] { ztcrash::set_report_dir(dir); },
                         [] { ztcrash::detail::on_crash(SIGUSR1); });
  EXPECT_EQ(died_by(status), SIGUSR1);
  EXPECT_NE(read_text(dir + "/crash_report.txt").find("Signal: fatal signal\nTime (unix): "),
            std::string::npos);
}

TEST(CrashCapture, EmptySlotsGoStraightFromBacktraceToLog) {
  std::string dir = scratch_dir();
  run_crash(dir,
            [&] {
              ztcrash::set_report_dir(dir);
              ztcrash::set_context(ztcrash::Context::System, "");
            },
            [] { raise(SIGSEGV); });
  std::string report = read_text(dir + "/crash_report.txt");
  std::size_t heading = report.find("\nLog (last lines before the crash):\n");
  ASSERT_NE(heading, std::string::npos);
  // heading - 1 ends the last backtrace line; the line starts after the break before it.
  std::size_t previous_line = report.rfind('\n', heading - 2);
  ASSERT_NE(previous_line, std::string::npos);
  EXPECT_EQ(report.compare(previous_line + 1, 3, "  #"), 0);
  EXPECT_EQ(report.find("---"), std::string::npos);
  // No log file was named: nothing under the heading, then "(unknown)".
  EXPECT_TRUE(report.ends_with("crash):\n\nLog file:\n  (unknown)\n=== end of report ===\n"));
}

// The report carries at most the last 2,500 bytes of the log, from the first
// whole line in them.
TEST(CrashCapture, LogTailKeepsWholeLines) {
  std::string short_log;
  while (short_log.size() < 1000) short_log += "12:00:00 [INFO] tick " + std::to_string(short_log.size()) + "\n";
  std::string long_log;
  while (long_log.size() < 10000) long_log += "12:00:00 [INFO] line " + std::to_string(long_log.size()) + " of the run\n";
  std::string unbroken(3000, 'x');
  struct Case {
    const char* what;
    std::string log;
    std::string expected;
  };
  const Case cases[] = {
      {"short log copied whole", short_log, short_log},
      {"long log from its first whole line", long_log,
       long_log.substr(long_log.find('\n', long_log.size() - 2500) + 1)},
      {"no line break in the tail", unbroken + "\n" + std::string(2600, 'y'), ""},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.what);
    std::string dir = scratch_dir();
    std::string log = dir + "/run.log";
    write_text(log, entry.log);
    run_crash(dir, [&] {
      ztcrash::set_report_dir(dir);
      ztcrash::set_log_file(log);
    }, [] { raise(SIGSEGV); });
    std::string report = read_text(dir + "/crash_report.txt");
    std::string expected = std::string("crash):\n") + entry.expected + "\nLog file:\n  " + log + "\n";
    EXPECT_NE(report.find(expected), std::string::npos);
    EXPECT_LE(entry.expected.size(), 2500u);
  }
}

TEST(CrashCapture, EarlyCrashReportMovesIntoTheDataDirectory) {
  NoRuntimeDir runtime;
  std::string dir = scratch_dir();
  const char* temporary = std::getenv("TMPDIR");
  std::string shared = std::string(temporary && *temporary ? temporary : "/tmp");
  // Not in the shared temporary directory itself, but in the user's own one there.
  std::string own = ztcrash::detail::private_temp_dir("ztVarnolleOstrel");
  ASSERT_EQ(own, shared + "/ztVarnolleOstrel-" + std::to_string(getuid()));
  std::string early = own + "/ztVarnolleOstrel_crash.txt";
  int status = run_crash(dir, [] {}, [] { raise(SIGFPE); });
  EXPECT_EQ(died_by(status), SIGFPE);
  EXPECT_NE(access((shared + "/ztVarnolleOstrel_crash.txt").c_str(), F_OK), 0);
  ASSERT_NE(read_text(early).find("Signal: SIGFPE (Floating point exception)"), std::string::npos);
  // The next start: install, then the data directory becomes known.
  int next_start = run_crash(dir, [&] { ztcrash::set_report_dir(dir); }, [] { _exit(0); });
  EXPECT_TRUE(WIFEXITED(next_start));
  EXPECT_NE(read_text(dir + "/crash_report.txt").find("SIGFPE"), std::string::npos);
  EXPECT_NE(access(early.c_str(), F_OK), 0);
}

TEST(CrashCapture, UnwritableReportStillEndsBySignal) {
  std::string dir = scratch_dir();
  int status = run_crash(dir, [] { ztcrash::set_report_dir("/nonexistent/ostrel"); },
                         [] { raise(SIGILL); });
  EXPECT_EQ(died_by(status), SIGILL);
}

// Someone who can write the temporary directory plants a link where the early
// report goes, hoping the crash writes through it; another crash finds an old
// report of ours in the way, which it replaces.
TEST(CrashCapture, EarlyReportNeverFollowsALinkAndReplacesAStaleOne) {
  NoRuntimeDir runtime;
  std::string dir = scratch_dir();
  std::string early = ztcrash::detail::private_temp_dir("ztVarnolleOstrel") +
                      "/ztVarnolleOstrel_crash.txt";
  unlink(early.c_str());
  write_text(dir + "/victim", "precious\n");
  ASSERT_EQ(symlink((dir + "/victim").c_str(), early.c_str()), 0);
  int status = run_crash(dir, [] {}, [] { raise(SIGSEGV); });
  EXPECT_EQ(died_by(status), SIGSEGV);  // no report, but the crash still ends the process
  EXPECT_EQ(read_text(dir + "/victim"), "precious\n");
  struct stat info {};
  ASSERT_EQ(lstat(early.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));

  ASSERT_EQ(unlink(early.c_str()), 0);
  write_text(early, "=== an older report, much longer than the new one would be ===\n" +
                        std::string(20000, 'x'));
  status = run_crash(dir, [] {}, [] { raise(SIGBUS); });
  EXPECT_EQ(died_by(status), SIGBUS);
  std::string report = read_text(early);
  EXPECT_EQ(report.rfind("=== ztVarnolleOstrel crash report ===\n", 0), 0u);
  EXPECT_EQ(report.find('x' + std::string(100, 'x')), std::string::npos);  // nothing of the old one
  ASSERT_EQ(lstat(early.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  unlink(early.c_str());
}
