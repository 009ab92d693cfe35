// The crash reporter's pieces that run without a crash: hand-formatted numbers,
// signal texts, module lookup, context slots, report locations and the
// description lines. Real crashes are in ztcrash_crash_test.cpp.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ztcrash_common.h"
#include "platform/ztcrash_state.h"
#include "tests/platform/ztcrash_files.h"

namespace {

using crashtest::read_text;
using crashtest::write_text;

// Wraps the shared helper with a fixed prefix. A call makes another folder, so a test calls it
// once and keeps the returned string for the paths it builds.
std::string scratch_dir() { return crashtest::scratch_dir("ztcrash"); }

// Reads a slot through its current index: contexts[slot] holds several texts and current[slot]
// tells which of them is the published one. There is no range check here, so the argument must be
// a real Context value.
std::string slot_text(ztcrash::Context context) {
  int slot = static_cast<int>(context);
  return ztcrash::state::contexts[slot][ztcrash::state::current[slot].load()];
}

// Lines caught by remember_log. The vector outlives a single test, so a test that compares its
// content clears it first.
std::vector<std::string> g_logged;
void remember_log(const char* level, const std::string& text) {
  g_logged.push_back(std::string(level) + " " + text);
}

// Lower-case digits without "0x" or padding, the same form format_hex writes, so that expected and
// actual texts can be compared directly.
std::string hex(std::uintptr_t value) {
  std::ostringstream text;
  text << std::hex << value;
  return text.str();
}

}  // namespace

TEST(CrashFormat, DecimalNumbers) {
  struct Case {
    std::int64_t value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {7, "7"},
      {-42, "-42"},
      {1700000000, "1700000000"},             // a unix time of the report's era
      {INT64_MAX, "9223372036854775807"},
      {INT64_MIN, "-9223372036854775808"},    // no overflow on the most negative value
  };
  for (const Case& entry : cases) {
    // The longest decimal text is INT64_MIN with 20 characters; with its terminator it takes 21 of
    // the 24 bytes.
    char out[24];
    int length = ztcrash::detail::format_decimal(entry.value, out);
    EXPECT_STREQ(out, entry.text);
    // The returned length leaves out the terminator: 3 for "-42".
    EXPECT_EQ(length, static_cast<int>(std::string(entry.text).size()));
  }
}

TEST(CrashFormat, HexNumbers) {
  struct Case {
    std::uint64_t value;
    const char* text;
  };
  // 6699 is 1*4096 + 10*256 + 2*16 + 11, hence 1a2b. The value uses two letter digits, so a wrong
  // letter case would show.
  const Case cases[] = {
      {0, "0"},                               // at least one digit
      {6699, "1a2b"},                         // lower case, no leading zeros
      {0xdeadbeef, "deadbeef"},
      {UINT64_MAX, "ffffffffffffffff"},
  };
  for (const Case& entry : cases) {
    char out[24];
    ztcrash::detail::format_hex(entry.value, out);
    EXPECT_STREQ(out, entry.text);
  }
}

TEST(CrashFormat, SignalTexts) {
  struct Case {
    int signal;
    const char* text;
  };
  // The last three rows reach the fallback: a number without a text of its own, even 0, must still
  // give a printable string and not a null pointer.
  const Case cases[] = {
      {SIGILL, "SIGILL (Illegal instruction)"},
      {SIGTRAP, "SIGTRAP (Trap - usually a fatal GLib error)"},
      {SIGABRT, "SIGABRT (Abort)"},
      {SIGFPE, "SIGFPE (Floating point exception)"},
      {SIGBUS, "SIGBUS (Bus error)"},
      {SIGSEGV, "SIGSEGV (Segmentation fault)"},
      {SIGKILL, "fatal signal"},
      {SIGUSR1, "fatal signal"},
      {0, "fatal signal"},
  };
  for (const Case& entry : cases) EXPECT_STREQ(ztcrash::detail::signal_text(entry.signal), entry.text);
}

// A maps text as Linux writes it: a module's base is its lowest mapping, and
// pseudo mappings ([heap], [stack]) and anonymous ones hold no module.
TEST(CrashModules, LocateInMaps) {
  // The path column has to be read to the end of its line, because "/opt/My Game/libextra.so"
  // contains a space. The final line has no line break, so a parser that handles a line only on
  // reaching '\n' would miss that module.
  const std::string maps =
      "55d0c0a00000-55d0c0a02000 r--p 00000000 08:01 1234                       /usr/games/ztVarnolleOstrel\n"
      "55d0c0a02000-55d0c0a10000 r-xp 00002000 08:01 1234                       /usr/games/ztVarnolleOstrel\n"
      "55d0c0a10000-55d0c0a12000 rw-p 00010000 08:01 1234                       /usr/games/ztVarnolleOstrel\n"
      "55d0c1000000-55d0c1021000 rw-p 00000000 00:00 0                          [heap]\n"
      "7f3a0f000000-7f3a0f100000 rw-p 00000000 00:00 0 \n"
      "7f3a10000000-7f3a10028000 r--p 00000000 08:01 999                        /usr/lib/x86_64-linux-gnu/libc.so.6\n"
      "7f3a10028000-7f3a101bd000 r-xp 00028000 08:01 999                        /usr/lib/x86_64-linux-gnu/libc.so.6\n"
      "7f3a20000000-7f3a20001000 r-xp 00000000 08:01 777                        /opt/My Game/libextra.so";
  std::string path = scratch_dir() + "/maps";
  write_text(path, maps);
  struct Case {
    std::uintptr_t address;
    bool found;
    const char* module;
    std::uintptr_t base;
  };
  // The first address, 0x55d0c0a03010, lies in the mapping that starts at 55d0c0a02000, yet the
  // expected base is 0x55d0c0a00000, where the first mapping of the same file starts. The libc row
  // works alike: 0x7f3a10030000 is in the second mapping and the base comes from the first. End
  // addresses are exclusive, so 0x55d0c0a12000 belongs to nothing.
  const Case cases[] = {
      {0x55d0c0a03010, true, "/usr/games/ztVarnolleOstrel", 0x55d0c0a00000},
      {0x55d0c0a00000, true, "/usr/games/ztVarnolleOstrel", 0x55d0c0a00000},
      {0x7f3a10030000, true, "/usr/lib/x86_64-linux-gnu/libc.so.6", 0x7f3a10000000},
      {0x7f3a20000800, true, "/opt/My Game/libextra.so", 0x7f3a20000000},  // last line, no break
      {0x55d0c1000100, false, "", 0},   // heap
      {0x7f3a0f000010, false, "", 0},   // anonymous
      {0x55d0c0a12000, false, "", 0},   // one past the end
      {0x1a2b, false, "", 0},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(hex(entry.address));
    // Opened anew for each address, so that the lookup starts at offset 0; reading moves the
    // offset of a descriptor.
    int fd = open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    char module[256] = "";
    std::uintptr_t base = 0;
    EXPECT_EQ(ztcrash::detail::locate_in_maps(fd, entry.address, module, sizeof module, &base),
              entry.found);
    close(fd);
    // After a miss the module name and base carry no meaning, so they are compared for hits alone.
    if (!entry.found) continue;
    EXPECT_STREQ(module, entry.module);
    EXPECT_EQ(base, entry.base);
  }
}

// The lock-free lookup must name the same module and offset as the loader's
// own dladdr, for the program itself and for a shared library.
TEST(CrashModules, LocationMatchesTheLoader) {
  void* addresses[] = {reinterpret_cast<void*>(&ztcrash::detail::format_location),
                       reinterpret_cast<void*>(&write)};
  for (void* address : addresses) {
    Dl_info info {};
    // dladdr returns 0 on failure, the reverse of most calls here. The test must stop then, since
    // dli_fname would still be null when it is copied into a string below.
    ASSERT_NE(dladdr(address, &info), 0);
    // The maps name the file itself, the loader the name it was opened by
    // (often a link such as libfoo.so.8 -> libfoo.so.8.0.0).
    char resolved[4096] = "";
    std::string module = info.dli_fname;
    // For the main program the loader may give the bare name it was started by, or an empty one.
    // Neither leads to the file, so the kernel's link to the running executable is used instead.
    if (module.empty() || module.find('/') == std::string::npos) {
      // readlink writes no terminator. The zero-filled buffer and the one byte held back from the
      // size make sure the text ends.
      ssize_t length = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
      ASSERT_GT(length, 0);
      module = resolved;
    } else if (realpath(module.c_str(), resolved)) {
      module = resolved;
    }
    // File name without folders, then the distance from the load base. With base 0x7f3a10000000
    // and address 0x7f3a10030000 in libc.so.6 this gives "libc.so.6 +0x30000". The offset stays
    // the same between runs even though the base moves.
    std::string expected = module.substr(module.rfind('/') + 1) + " +0x" +
                           hex(reinterpret_cast<std::uintptr_t>(address) -
                               reinterpret_cast<std::uintptr_t>(info.dli_fbase));
    char out[600];
    ztcrash::detail::format_location(reinterpret_cast<std::uintptr_t>(address), out, sizeof out);
    EXPECT_EQ(std::string(out), expected);
  }
  char out[600];
  ztcrash::detail::format_location(6699, out, sizeof out);  // outside every module
  EXPECT_STREQ(out, "0x1a2b");
}

TEST(CrashContext, SlotsKeepTheLatestTextCut) {
  ztcrash::set_context(ztcrash::Context::Graphics, "GL: 3.3\n");
  ztcrash::set_context(ztcrash::Context::Graphics, "GL: 4.6\n");
  EXPECT_EQ(slot_text(ztcrash::Context::Graphics), "GL: 4.6\n");
  // 3000 characters go in and 2047 come out: a text that is too long loses its end and is still
  // stored.
  ztcrash::set_context(ztcrash::Context::Audio, std::string(3000, 'a'));
  EXPECT_EQ(slot_text(ztcrash::Context::Audio), std::string(2047, 'a'));
  ztcrash::set_context(static_cast<ztcrash::Context>(7), "ignored");  // no such slot
  // A negative number needs its own case, because a check against the upper bound alone would
  // index in front of the slots. The Graphics text is read again afterwards to show that neither
  // bad value disturbed it.
  ztcrash::set_context(static_cast<ztcrash::Context>(-1), "ignored");
  EXPECT_EQ(slot_text(ztcrash::Context::Graphics), "GL: 4.6\n");
}

TEST(CrashContext, RecordingLogsAndFillsSlots) {
  ztcrash::App app;
  app.log = remember_log;
  // The logger travels inside the App, so it has to be set before the first record call whose log
  // lines are to be caught.
  ztcrash::detail::set_app(app);
  g_logged.clear();
  // The slot receives the lines joined by line breaks, while the log gets them one at a time with
  // level and "Graphics: " in front.
  ztcrash::record_graphics({"Video driver: x11", "GL: 3.3 Mesa"});
  EXPECT_EQ(slot_text(ztcrash::Context::Graphics), "Video driver: x11\nGL: 3.3 Mesa\n");
  ztcrash::record_audio({"Audio: pulseaudio 48000 Hz"});
  ztcrash::record_audio({"Audio: pulseaudio 48000 Hz"});  // unchanged: logged once
  EXPECT_EQ(g_logged, (std::vector<std::string>{"INFO Graphics: Video driver: x11",
                                                "INFO Graphics: GL: 3.3 Mesa",
                                                "INFO Audio: Audio: pulseaudio 48000 Hz"}));
  // State is kept as sections under a key, with the key as heading and its lines indented by two
  // spaces. Recording "island" again replaces the whole section, so both "home" and "day 3" are
  // gone, and it still stands before "panel".
  ztcrash::record_state("island", {"home", "day 3"});
  ztcrash::record_state("panel", {"market"});
  ztcrash::record_state("island", {"isle 2"});  // a known key keeps its place
  EXPECT_EQ(slot_text(ztcrash::Context::State), "island:\n  isle 2\npanel:\n  market\n");
  // Takes remember_log out again; the App is process-wide, and later tests would otherwise go on
  // filling g_logged.
  ztcrash::detail::set_app(ztcrash::App{});
}

TEST(CrashLocations, ReportDirectoryAndCrashLog) {
  std::string dir = scratch_dir();
  // Writes the process-wide path directly, standing in for a reporter that already uses an early
  // location before the data folder is known.
  ztcrash::state::copy_text(ztcrash::state::report_path, sizeof ztcrash::state::report_path,
                            (dir + "/ztVarnolleOstrel_crash.txt").c_str());
  // An empty path makes crash_log_path() derive its answer from the folder of the report. A value
  // left by an earlier test would hide that.
  ztcrash::state::crash_log_path[0] = '\0';
  EXPECT_EQ(ztcrash::crash_log_path(), dir + "/crash_log.txt");  // beside the report
  // The early report must exist before set_report_dir runs, because that call carries it over to
  // the new folder under the name crash_report.txt.
  write_text(dir + "/ztVarnolleOstrel_crash.txt", "report");
  std::string data = dir + "/data";
  ASSERT_EQ(mkdir(data.c_str(), 0700), 0);
  ztcrash::set_report_dir(data);
  EXPECT_EQ(ztcrash::report_path(), data + "/crash_report.txt");
  EXPECT_EQ(ztcrash::crash_log_path(), data + "/crash_log.txt");
  EXPECT_EQ(read_text(data + "/crash_report.txt"), "report");
  // The early name is gone, so the report was moved and not copied.
  EXPECT_NE(access((dir + "/ztVarnolleOstrel_crash.txt").c_str(), F_OK), 0);
}

TEST(CrashLocations, PlantedLinkIsNotTakenOver) {
  std::string dir = scratch_dir();
  std::string early = dir + "/ztVarnolleOstrel_crash.txt";
  write_text(dir + "/secret", "not a report");
  ASSERT_EQ(symlink((dir + "/secret").c_str(), early.c_str()), 0);
  ztcrash::state::copy_text(ztcrash::state::report_path, sizeof ztcrash::state::report_path,
                            early.c_str());
  std::string data = dir + "/data";
  ASSERT_EQ(mkdir(data.c_str(), 0700), 0);
  ztcrash::set_report_dir(data);
  // access() follows links and "secret" exists, so this check would notice the link itself being
  // moved as well as its content being copied.
  EXPECT_NE(access((data + "/crash_report.txt").c_str(), F_OK), 0);
}

// Sets or clears environment variables for one test and puts them back.
class EnvGuard {
 public:
  void set(const char* name, const char* value) {
    // Only the first change of a name saves its value. A test may set XDG_RUNTIME_DIR three times
    // and still get back what was there before the first.
    if (saved.find(name) == saved.end()) {
      const char* old = std::getenv(name);
      // nullopt records that the variable was unset, which differs from an empty value. The text
      // is copied because the pointer from getenv may become invalid once the variable changes.
      saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  // Being a destructor, this also runs when a failed ASSERT leaves the test early.
  ~EnvGuard() {
    for (const auto& [name, value] : saved) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved;
};

// Uses lstat so that a link is described itself and not its target. If the call fails, the zeroed
// structure comes back, whose mode is neither a directory nor 0700.
struct stat lstat_of(const std::string& path) {
  struct stat info {};
  lstat(path.c_str(), &info);
  return info;
}

TEST(CrashLocations, EarlyReportDirectoryIsPrivate) {
  // Made before TMPDIR is changed, so the folder lies under the original TMPDIR; from then on it
  // serves as the TMPDIR that private_temp_dir sees.
  std::string dir = scratch_dir();
  EnvGuard env;
  env.set("TMPDIR", dir.c_str());
  // Cleared because a usable XDG_RUNTIME_DIR takes precedence, and the first half of the test is
  // about the folder under TMPDIR.
  env.set("XDG_RUNTIME_DIR", nullptr);
  const std::string own = dir + "/ztVarnolleOstrel-" + std::to_string(getuid());

  // Made on first use: a real directory, ours, closed to everyone else.
  EXPECT_EQ(ztcrash::detail::private_temp_dir("ztVarnolleOstrel"), own);
  struct stat info = lstat_of(own);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_uid, getuid());
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // Ours but left open to others: closed again.
  ASSERT_EQ(chmod(own.c_str(), 0777), 0);
  EXPECT_EQ(ztcrash::detail::private_temp_dir("ztVarnolleOstrel"), own);
  EXPECT_EQ(lstat_of(own).st_mode & 0777, 0700u);

  // A link planted under the name is refused, not followed.
  ASSERT_EQ(mkdir((dir + "/elsewhere").c_str(), 0700), 0);
  // The target is a directory of ours with mode 0700 and would pass the other checks, so the
  // refusal can come only from the link. An empty string is the answer for "no directory".
  ASSERT_EQ(symlink((dir + "/elsewhere").c_str(), (dir + "/Linked-" + std::to_string(getuid())).c_str()), 0);
  EXPECT_EQ(ztcrash::detail::private_temp_dir("Linked"), "");
  // So is a plain file there.
  write_text(dir + "/Plain-" + std::to_string(getuid()), "x");
  EXPECT_EQ(ztcrash::detail::private_temp_dir("Plain"), "");

  // XDG_RUNTIME_DIR serves when it is private and ours, and only then.
  std::string runtime = dir + "/run";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  env.set("XDG_RUNTIME_DIR", runtime.c_str());
  // The runtime directory is returned as it is, without a folder named after the program and user
  // id inside it.
  EXPECT_EQ(ztcrash::detail::private_temp_dir("ztVarnolleOstrel"), runtime);
  ASSERT_EQ(chmod(runtime.c_str(), 0755), 0);
  EXPECT_EQ(ztcrash::detail::private_temp_dir("ztVarnolleOstrel"), own);
  EXPECT_EQ(lstat_of(runtime).st_mode & 0777, 0755u);  // someone else's setting: left alone
  env.set("XDG_RUNTIME_DIR", "relative/run");
  EXPECT_EQ(ztcrash::detail::private_temp_dir("ztVarnolleOstrel"), own);
}

TEST(CrashLocations, HandlerOpensOnlyANewFileOfItsOwn) {
  std::string dir = scratch_dir();
  // A fresh name: created with mode 0600.
  std::string fresh = dir + "/fresh_crash.txt";
  int fd = ztcrash::detail::open_report(fresh.c_str());
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_EQ(lstat_of(fresh).st_mode & 0777, 0600u);

  // A stale report of ours: removed, and a new empty file takes its place.
  std::string stale = dir + "/stale_crash.txt";
  write_text(stale, "old report");
  // The old file gets 0644 so that the 0600 found below proves a new file was made; opening and
  // truncating the old one would have kept its mode.
  ASSERT_EQ(chmod(stale.c_str(), 0644), 0);
  fd = ztcrash::detail::open_report(stale.c_str());
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "new", 3), 3);
  close(fd);
  EXPECT_EQ(read_text(stale), "new");
  EXPECT_EQ(lstat_of(stale).st_mode & 0777, 0600u);

  // A link, to a file or to nowhere, is never opened.
  write_text(dir + "/victim", "precious");
  std::string linked = dir + "/linked_crash.txt";
  ASSERT_EQ(symlink((dir + "/victim").c_str(), linked.c_str()), 0);
  EXPECT_EQ(ztcrash::detail::open_report(linked.c_str()), -1);
  std::string dangling = dir + "/dangling_crash.txt";
  ASSERT_EQ(symlink((dir + "/not-yet").c_str(), dangling.c_str()), 0);
  EXPECT_EQ(ztcrash::detail::open_report(dangling.c_str()), -1);
  EXPECT_EQ(read_text(dir + "/victim"), "precious");
  // Opening for creation through a dangling link would make its target appear, so the missing file
  // shows that the link was not followed.
  EXPECT_NE(access((dir + "/not-yet").c_str(), F_OK), 0);

  // Something else in the way (a directory) is left alone.
  std::string folder = dir + "/folder_crash.txt";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  EXPECT_EQ(ztcrash::detail::open_report(folder.c_str()), -1);
  EXPECT_TRUE(S_ISDIR(lstat_of(folder).st_mode));
}

TEST(CrashLocations, OnlyARegularFileOfOursIsTakenOver) {
  std::string dir = scratch_dir();
  std::string target = dir + "/crash_report.txt";
  // A fifo would block a plain open for ever; it is passed over at once.
  std::string fifo = dir + "/fifo_crash.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(ztcrash::detail::take_over_report(fifo, target));
  EXPECT_NE(access(target.c_str(), F_OK), 0);
  EXPECT_FALSE(ztcrash::detail::take_over_report(dir + "/missing", target));

  std::string early = dir + "/early_crash.txt";
  write_text(early, "report");
  // The inner checks are skipped for an ordinary user, who cannot change a file's owner; the rest
  // of the test runs either way.
  if (getuid() == 0) {
    // Only root can give a file away: one of another user stays where it is.
    ASSERT_EQ(chown(early.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(ztcrash::detail::take_over_report(early, target));
    EXPECT_NE(access(target.c_str(), F_OK), 0);
    // Ownership returns to root so that the take-over below meets a file of our own again.
    ASSERT_EQ(chown(early.c_str(), 0, 0), 0);
  }
  EXPECT_TRUE(ztcrash::detail::take_over_report(early, target));
  EXPECT_EQ(read_text(target), "report");
  EXPECT_NE(access(early.c_str(), F_OK), 0);
}

TEST(CrashSystem, SourceTexts) {
  // The value comes without its quotes, and the NAME line ahead of PRETTY_NAME must not be taken
  // for it.
  EXPECT_EQ(ztcrash::detail::os_release_name(
                "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n"),
            "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(ztcrash::detail::os_release_name("PRETTY_NAME=Arch\n"), "Arch");
  EXPECT_EQ(ztcrash::detail::os_release_name("NAME=x\n"), "?");
  EXPECT_EQ(ztcrash::detail::os_release_name(""), "?");
  // With several processors the first "model name" wins, so "other" is not used.
  EXPECT_EQ(ztcrash::detail::cpuinfo_model(
                "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i7-8550U\n"
                "processor\t: 1\nmodel name\t: other\n"),
            "Intel(R) Core(TM) i7-8550U");
  EXPECT_EQ(ztcrash::detail::cpuinfo_model("processor\t: 0\nBogoMIPS\t: 48.00\n"), "?");
  EXPECT_EQ(ztcrash::detail::os_release_name("PRETTY_NAME=" + std::string(400, 'z')),
            std::string(255, 'z'));  // a query answers at most 255 bytes
}

TEST(CrashSystem, LinesAndLanguage) {
  setenv("LANG", "de_DE.UTF-8", 1);
  std::vector<std::string> lines = ztcrash::system_lines();
  ASSERT_GE(lines.size(), 5u);
  // rfind with position 0 tests for a prefix. What follows it depends on the machine and is not
  // compared.
  EXPECT_EQ(lines[0].rfind("OS: ", 0), 0u);
  EXPECT_EQ(lines[1].rfind("Device: ", 0), 0u);
  EXPECT_EQ(lines[2].rfind("CPU: ", 0), 0u);
  EXPECT_EQ(lines[3].rfind("Kernel: ", 0), 0u);
  EXPECT_EQ(lines.back(), "Language: de_DE.UTF-8");
  unsetenv("LANG");
  lines = ztcrash::system_lines();
  EXPECT_EQ(lines.back().rfind("RAM: ", 0), 0u);  // no locale: no language line
  EXPECT_TRUE(lines.back().ends_with(" MB"));
}

TEST(CrashSystem, PackageLine) {
  ztcrash::App app;
  app.version = "1.2.0";
  app.package_id = "ztvarnolleostrel";
  ztcrash::detail::set_app(app);
  // These variables would reflect how the test run itself was started, so they are cleared before
  // the native result is expected.
  unsetenv("SNAP");
  unsetenv("APPDIR");
  unsetenv("FLATPAK_ID");
  EXPECT_EQ(ztcrash::package_line(), "native (linux) ztvarnolleostrel 1.2.0");
  setenv("SNAP", "/snap/ztvarnolleostrel/12", 1);
  EXPECT_EQ(ztcrash::package_line(), "snap (linux) ztvarnolleostrel 1.2.0");
  unsetenv("SNAP");
  // Fills both the package text and the System slot. SNAP has to be unset by now, or the stored
  // text would begin with "snap".
  ztcrash::record_system();
  EXPECT_STREQ(ztcrash::state::package, "native (linux) ztvarnolleostrel 1.2.0");
  EXPECT_EQ(slot_text(ztcrash::Context::System).rfind("OS: ", 0), 0u);
  ztcrash::detail::set_app(ztcrash::App{});
}
