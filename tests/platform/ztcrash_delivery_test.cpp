// Offering a crash report at the next start, discarding it and mailing it.
// The URL opener is always a fake here: no test starts a mail program.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ztcrash_common.h"
#include "platform/ztcrash_state.h"
#include "tests/platform/ztcrash_files.h"

namespace {

// Guards g_urls and g_logged, which the fakes fill from the worker thread that send() starts while
// the test thread reads them. The mutex is not recursive, so a test must not hold it while calling
// anything that ends in one of the fakes, or it would block itself.
std::mutex g_mutex;
// Signalled by each fake after it records something. Tests wait on it with a predicate over
// g_logged, so a log line that arrives before the wait begins is not missed.
std::condition_variable g_changed;
std::vector<std::string> g_urls;
std::vector<std::string> g_logged;

void fake_open(const std::string& url) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_urls.push_back(url);
  g_changed.notify_all();
}

// Atomic because CheckedOpenerReportsItsAnswer sets it without taking g_mutex. A test that turns
// it off has to turn it on again, since it outlives the test.
std::atomic<bool> g_opener_works{true};  // the answer of the checked opener

bool fake_checked_open(const std::string& url) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_urls.push_back(url);
  g_changed.notify_all();
  // Only the mail URL can fail here; the folder is an extra.
  return g_opener_works || url.rfind("mailto:", 0) != 0;
}

// Joins level and text with one space, which is why the expected lines in the tests begin with
// "WARN ".
void fake_log(const char* level, const std::string& text) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_logged.push_back(std::string(level) + " " + text);
  g_changed.notify_all();
}

// Takes the shared test identity and swaps in the recording fakes. Tests of the checked opener add
// open_url_checked to the result themselves.
ztcrash::App game_app() {
  ztcrash::App app = crashtest::game_app();
  app.log = fake_log;
  app.open_url = fake_open;
  return app;
}

using crashtest::read_text;
using crashtest::write_text;

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// A fresh data directory per test, with the reporter pointed at it.
class CrashDelivery : public testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    dir = std::string(base && *base ? base : "/tmp") + "/delivery-XXXXXX";
    // mkdtemp replaces the XXXXXX inside dir's own buffer, so dir holds the real path from here
    // on.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    ztcrash::detail::set_app(game_app());
    ztcrash::set_report_dir(dir);
    ztcrash::rotate_log(dir + "/no-such.log");  // forget any earlier test's previous log
    // Taken only after the reporter calls above, because one that logged through fake_log would
    // need this same mutex. The clearing matters since both lists are shared by every test in the
    // process.
    std::lock_guard<std::mutex> lock(g_mutex);
    g_urls.clear();
    g_logged.clear();
  }
  // The app is process-wide state, so an empty one is put back to keep this test's fakes out of
  // whatever runs next.
  void TearDown() override { ztcrash::detail::set_app(ztcrash::App{}); }
  std::string dir;
};

}  // namespace

TEST(CrashMail, UrlEncoding) {
  // The text is a std::string rather than a char pointer so that one case can carry a zero byte:
  // its length of 3 is given explicitly, where a C string would end after "a".
  struct Case {
    std::string text;
    const char* encoded;
  };
  const Case cases[] = {
      {"AZaz09-._~", "AZaz09-._~"},              // the unreserved bytes pass
      {"a/b c", "a%2Fb%20c"},
      {"line\nnext\r", "line%0Anext%0D"},
      {"&to=x?cc=y#z%+", "%26to%3Dx%3Fcc%3Dy%23z%25%2B"},
      {"\xC3\xBC", "%C3%BC"},                    // each byte of a UTF-8 letter on its own
      {std::string("a\0b", 3), "a%00b"},
  };
  for (const Case& entry : cases) EXPECT_EQ(ztcrash::detail::url_encode(entry.text), entry.encoded);
}

TEST(CrashMail, SubjectAndUrl) {
  ztcrash::detail::set_app(game_app());
  EXPECT_EQ(ztcrash::detail::subject(), "ztVarnolleOstrel 1.2.0 (Build 1325) crash report");
  EXPECT_EQ(ztcrash::detail::mailto_url("Signal: SIGSEGV (Segmentation fault)\n"),
            "mailto:crash@example.org?subject=ztVarnolleOstrel%201.2.0%20%28Build%201325%29%20crash%20report"
            "&body=Signal%3A%20SIGSEGV%20%28Segmentation%20fault%29%0A");
  // What a report says cannot add recipients or fields to the mail.
  std::string url = ztcrash::detail::mailto_url("x&to=evil@example.com?cc=a\n';rm -rf ~ #");
  // First and last position being equal means the character occurs once: the '?' before subject
  // and the '&' before body. The ones inside the report text have become %3F and %26, so they
  // cannot start a new field.
  EXPECT_EQ(url.find('?'), url.rfind('?'));
  EXPECT_EQ(url.find('&'), url.rfind('&'));
  EXPECT_EQ(url.find(' '), std::string::npos);
  EXPECT_EQ(url.find('#'), std::string::npos);
  ztcrash::detail::set_app(ztcrash::App{});
}

TEST(CrashMail, BodyFitsTheLimit) {
  const std::string heading = ztcrash::kLogHeading;
  // The log part begins at offset 3,000; its lines are 50 bytes, so the first
  // break at or after 4,008 is at 4,049.
  std::string head = std::string(3000 - heading.size() - 1, 'h') + "\n" + heading;
  std::string with_log = head;
  while (with_log.size() < 7000) with_log += std::string(49, 'l') + "\n";
  with_log.resize(7000);
  // Log line breaks sit at 3,049, 3,099 and so on up to 4,049, where the kept tail starts, break
  // included. The result is 3,000 bytes of head, 5 of "[...]" and 7,000 - 4,049 = 2,951 of log,
  // together 5,956. The middle is dropped because the newest log lines are at the end.
  std::string body = ztcrash::detail::mail_body(with_log, 6000);
  EXPECT_EQ(body, with_log.substr(0, 3000) + "[...]" + with_log.substr(4049));
  EXPECT_EQ(body.size(), 5956u);

  std::string small(5000, 's');
  EXPECT_EQ(ztcrash::detail::mail_body(small, 6000), small);

  // Without a log heading the start of the text is kept instead. The marker comes on top of the
  // limit here: 6,000 + 6 = 6,006 bytes.
  std::string no_heading(7000, 'n');
  EXPECT_EQ(ztcrash::detail::mail_body(no_heading, 6000), std::string(6000, 'n') + "\n[...]");

  // A log part with no line break to cut at falls back to the plain cut.
  std::string unbroken = head + std::string(4000, 'u');
  // The 7,000 bytes do contain a break before the heading, but only one inside the log part would
  // do as a place to cut.
  EXPECT_EQ(ztcrash::detail::mail_body(unbroken, 6000), unbroken.substr(0, 6000) + "\n[...]");
}

TEST(CrashMail, SentNames) {
  EXPECT_EQ(ztcrash::detail::sent_name("/d/crash_report.txt"), "/d/crash_report-sent.txt");
  EXPECT_EQ(ztcrash::detail::sent_name("/d/crash_log.txt"), "/d/crash_log-sent.txt");
  EXPECT_EQ(ztcrash::detail::sent_name("/d/report"), "/d/report-sent");
  // A ".txt" counts only at the very end of the path; the one in the folder name is left alone.
  EXPECT_EQ(ztcrash::detail::sent_name("/my.txt.d/report"), "/my.txt.d/report-sent");
}

TEST(CrashMail, FolderUri) {
  EXPECT_EQ(ztcrash::detail::folder_uri("/home/ana/.local/share/ztVarnolleOstrel"),
            "file:///home/ana/.local/share/ztVarnolleOstrel");
  // Slashes stay as they are, unlike in url_encode, which turns them into %2F. Other special bytes
  // are still escaped: an unescaped '#' would cut the path off there.
  EXPECT_EQ(ztcrash::detail::folder_uri("/home/ana/My Data#1"), "file:///home/ana/My%20Data%231");
  // Only an absolute path gives a URI; an empty or relative one gives the empty string.
  EXPECT_EQ(ztcrash::detail::folder_uri(""), "");
  EXPECT_EQ(ztcrash::detail::folder_uri("relative"), "");
}

TEST(CrashMail, OpenerSeesOnlyUrlsWithAScheme) {
  ztcrash::detail::set_app(game_app());
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_urls.clear();
  }
  ztcrash::detail::open_uri("");
  ztcrash::detail::open_uri("--help");
  ztcrash::detail::open_uri("no scheme");
  ztcrash::detail::open_uri("mailto:crash@example.org");
  std::lock_guard<std::mutex> lock(g_mutex);
  EXPECT_EQ(g_urls, std::vector<std::string>{"mailto:crash@example.org"});
  ztcrash::detail::set_app(ztcrash::App{});
}

TEST_F(CrashDelivery, FileReadStopsAtTheLimit) {
  std::string path = dir + "/big";
  write_text(path, std::string(10000, 'b'));
  std::string out = "kept";
  // A failed read leaves the output string as it was, so a caller's earlier value survives.
  EXPECT_FALSE(ztcrash::detail::file_read(dir + "/missing", out, 100));
  EXPECT_EQ(out, "kept");
  ASSERT_TRUE(ztcrash::detail::file_read(path, out, 4106));
  EXPECT_EQ(out.size(), 4106u);
  // The result is 10,000 bytes and not 14,106: a successful read replaces the old content instead
  // of adding to it.
  ASSERT_TRUE(ztcrash::detail::file_read(path, out, 1u << 20));
  EXPECT_EQ(out.size(), 10000u);
  write_text(dir + "/empty", "");
  // An empty source is a successful copy that creates an empty file, not a failure.
  EXPECT_TRUE(ztcrash::detail::file_copy(dir + "/empty", dir + "/empty-copy"));
  EXPECT_TRUE(exists(dir + "/empty-copy"));
}

TEST_F(CrashDelivery, RotateLogRemembersThePreviousRun) {
  std::string log = dir + "/ztVarnolleOstrel.log";
  write_text(log, "last run\n");
  EXPECT_EQ(ztcrash::rotate_log(log), log + ".1");
  EXPECT_EQ(read_text(log + ".1"), "last run\n");
  EXPECT_FALSE(exists(log));
  EXPECT_EQ(ztcrash::rotate_log(log), "");  // nothing to move now
}

TEST_F(CrashDelivery, NoReportOffersNothing) {
  std::string out = "untouched";
  EXPECT_FALSE(ztcrash::pending(&out));
  EXPECT_EQ(out, "untouched");
  write_text(dir + "/crash_report.txt", "");  // empty counts as none
  std::string log = dir + "/ztVarnolleOstrel.log";
  write_text(log, "previous\n");
  // A previous log is available on purpose, to show that without a usable report pending() does
  // not copy it either.
  ztcrash::rotate_log(log);
  EXPECT_FALSE(ztcrash::pending(&out));
  EXPECT_EQ(out, "untouched");
  EXPECT_FALSE(exists(dir + "/crash_log.txt"));
}

TEST_F(CrashDelivery, PendingCopiesThePreviousLogOnce) {
  std::string log = dir + "/ztVarnolleOstrel.log";
  write_text(dir + "/crash_report.txt", "=== ztVarnolleOstrel crash report ===\n");
  write_text(log, "crashed run\n");
  ztcrash::rotate_log(log);
  std::string report;
  ASSERT_TRUE(ztcrash::pending(&report));
  EXPECT_EQ(report, "=== ztVarnolleOstrel crash report ===\n");
  EXPECT_EQ(read_text(dir + "/crash_log.txt"), "crashed run\n");
  // The next start without a decision: its previous log is a calm run.
  write_text(log, "calm run\n");
  ztcrash::rotate_log(log);
  // A null output is allowed when only the answer matters. The crash_log.txt that already exists
  // is kept, because the log rotated just now belongs to a later run than the crash.
  EXPECT_TRUE(ztcrash::pending(nullptr));
  EXPECT_EQ(read_text(dir + "/crash_log.txt"), "crashed run\n");
}

TEST_F(CrashDelivery, DiscardRemovesBoth) {
  ztcrash::discard();  // neither file there: nothing happens
  write_text(dir + "/crash_report.txt", "report\n");
  write_text(dir + "/crash_log.txt", "log\n");
  write_text(dir + "/other.txt", "stays\n");
  ztcrash::discard();
  EXPECT_FALSE(exists(dir + "/crash_report.txt"));
  EXPECT_FALSE(exists(dir + "/crash_log.txt"));
  EXPECT_TRUE(exists(dir + "/other.txt"));
  EXPECT_FALSE(ztcrash::pending(nullptr));
}

TEST_F(CrashDelivery, SendRenamesAndMails) {
  const std::string report = "=== ztVarnolleOstrel crash report ===\nSignal: SIGSEGV (Segmentation fault)\n";
  write_text(dir + "/crash_report.txt", report);
  write_text(dir + "/crash_log.txt", "crashed run\n");
  std::string current_log = dir + "/ztVarnolleOstrel.log";
  write_text(current_log, "this run\n");
  ztcrash::send(current_log);
  std::unique_lock<std::mutex> lock(g_mutex);
  // send() finishes on a worker thread, and its log line is the last step, so files and URLs are
  // settled once it appears. The wait releases the mutex meanwhile, which lets the fakes in.
  ASSERT_TRUE(g_changed.wait_for(lock, std::chrono::seconds(10), [] { return g_logged.size() >= 1; }));
  // The worker renames once the mail program has the report, before its log line.
  EXPECT_TRUE(exists(dir + "/crash_report-sent.txt"));
  EXPECT_TRUE(exists(dir + "/crash_log-sent.txt"));
  EXPECT_FALSE(exists(dir + "/crash_report.txt"));
  EXPECT_FALSE(exists(dir + "/crash_log.txt"));
  EXPECT_FALSE(ztcrash::pending(nullptr));  // the next start offers nothing
  // The order is part of the check: the mail first, then the folder holding the files to attach by
  // hand.
  EXPECT_EQ(g_urls, (std::vector<std::string>{ztcrash::detail::mailto_url(report),
                                               "file://" + dir}));
  EXPECT_EQ(g_logged, std::vector<std::string>{
                          "WARN Crash report: no way to attach files - opened mailto and the folder"});
  // The body is the report alone: no lead line, no crash log.
  EXPECT_EQ(g_urls[0].find("Attached"), std::string::npos);
  EXPECT_EQ(g_urls[0].find("crashed%20run"), std::string::npos);
}

TEST_F(CrashDelivery, SecondSendFindsNothingToRename) {
  write_text(dir + "/crash_report.txt", "report\n");
  ztcrash::send("");
  ztcrash::send("");
  std::unique_lock<std::mutex> lock(g_mutex);
  // Two sends mean two workers and one log line from each, so waiting for a single line could look
  // at the files and URLs too early. Two URLs per worker make the four below.
  ASSERT_TRUE(g_changed.wait_for(lock, std::chrono::seconds(10), [] { return g_logged.size() >= 2; }));
  EXPECT_EQ(read_text(dir + "/crash_report-sent.txt"), "report\n");
  EXPECT_EQ(g_urls.size(), 4u);  // each worker still opens its mail and the folder
}

// The files take their sent names only when the mail URL was opened: a send
// that reached no mail program keeps the report for the next start.
TEST_F(CrashDelivery, SentOnlyWhenTheMailOpened) {
  struct Case {
    bool opener_works;
    bool marked_sent;
    const char* logged;
  };
  // The failing case has to come first: it leaves no "-sent" files behind, while the succeeding
  // one does, and those would break the marked_sent checks of a case after it.
  const Case cases[] = {
      {false, false,
       "WARN Crash report: no mail program could be opened - the report is kept for the next start"},
      {true, true, "WARN Crash report: no way to attach files - opened mailto and the folder"},
  };
  const std::string report = "=== ztVarnolleOstrel crash report ===\nSignal: SIGABRT (Abort)\n";
  for (const Case& entry : cases) {
    ztcrash::App app = game_app();
    app.open_url = fake_open;  // the checked opener wins over the plain one
    // Both openers are set, and both record into g_urls. The exact two-entry comparison below
    // therefore also shows that no URL went through both.
    app.open_url_checked = fake_checked_open;
    ztcrash::detail::set_app(app);
    write_text(dir + "/crash_report.txt", report);
    write_text(dir + "/crash_log.txt", "crashed run\n");
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      g_opener_works = entry.opener_works;
      g_urls.clear();
      g_logged.clear();
    }
    ztcrash::send("");
    std::unique_lock<std::mutex> lock(g_mutex);
    ASSERT_TRUE(g_changed.wait_for(lock, std::chrono::seconds(10), [] { return !g_logged.empty(); }));
    EXPECT_EQ(g_logged, std::vector<std::string>{entry.logged});
    // The mail was tried either way, and the folder opened to attach by hand.
    EXPECT_EQ(g_urls, (std::vector<std::string>{ztcrash::detail::mailto_url(report),
                                                 "file://" + dir}));
    // Released before pending(), which could otherwise block if it logged through fake_log.
    lock.unlock();
    EXPECT_EQ(exists(dir + "/crash_report-sent.txt"), entry.marked_sent);
    EXPECT_EQ(exists(dir + "/crash_log-sent.txt"), entry.marked_sent);
    EXPECT_EQ(exists(dir + "/crash_report.txt"), !entry.marked_sent);
    EXPECT_EQ(exists(dir + "/crash_log.txt"), !entry.marked_sent);
    std::string offered;
    EXPECT_EQ(ztcrash::pending(&offered), !entry.marked_sent);
    if (!entry.marked_sent) {
      EXPECT_EQ(offered, report);
    }
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  g_opener_works = true;
}

TEST(CrashMail, CheckedOpenerReportsItsAnswer) {
  ztcrash::App app = game_app();
  app.open_url_checked = fake_checked_open;
  ztcrash::detail::set_app(app);
  g_opener_works = false;
  EXPECT_FALSE(ztcrash::detail::open_uri_checked("mailto:crash@example.org"));
  g_opener_works = true;
  EXPECT_TRUE(ztcrash::detail::open_uri_checked("mailto:crash@example.org"));
  // The fake would answer true at this point, so the false comes from the scheme check.
  EXPECT_FALSE(ztcrash::detail::open_uri_checked("--help"));  // never handed on
  EXPECT_FALSE(ztcrash::detail::open_uri_checked(""));
  // With no checked opener, the call falls back to open_url, which returns nothing, and so counts
  // as opened.
  app.open_url_checked = nullptr;
  ztcrash::detail::set_app(app);
  EXPECT_TRUE(ztcrash::detail::open_uri_checked("mailto:x@example.org"));  // a plain opener cannot fail
  ztcrash::detail::set_app(ztcrash::App{});
}

namespace {

TEST(CrashMail, HomeFolderWrittenAsTilde) {
  struct Case {
    const char* text;
    const char* home;
    const char* sent;
  };
  // The home path is replaced only where a path component ends, as before a slash or a space;
  // "/home/anna" and "/home/ann-b" merely share its beginning and stay. A trailing slash on the
  // home value makes no difference, and an empty home or "/" replaces nothing, since "/" would
  // match in every absolute path.
  const Case cases[] = {
      {"/home/ann/.local/share/x.log", "/home/ann", "~/.local/share/x.log"},
      {"/home/ann/.local/share/x.log", "/home/ann/", "~/.local/share/x.log"},
      {"at /home/ann and /home/ann/b", "/home/ann", "at ~ and ~/b"},
      {"/home/anna/x and /home/ann-b/y", "/home/ann", "/home/anna/x and /home/ann-b/y"},
      {"/home/ann/x", "", "/home/ann/x"},
      {"/home/ann/x", "/", "/home/ann/x"},
      {"", "/home/ann", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ztcrash::detail::without_home(c.text, c.home), c.sent) << c.text;
}

TEST_F(CrashDelivery, TheMailNamesNoHomeFolder) {
  const std::string home = std::getenv("HOME");
  write_text(dir + "/crash_report.txt", "Module: " + home + "/bin/ostrel\nLog: " + home + "/data/x.log\n");
  ztcrash::send("");
  std::unique_lock<std::mutex> lock(g_mutex);
  ASSERT_TRUE(g_changed.wait_for(lock, std::chrono::seconds(10), [] { return g_logged.size() >= 1; }));
  ASSERT_FALSE(g_urls.empty());
  EXPECT_EQ(g_urls[0], ztcrash::detail::mailto_url("Module: ~/bin/ostrel\nLog: ~/data/x.log\n"));
  // Looks for the encoded form, because slashes appear as %2F in the URL and a search for the
  // plain path could not find a leak.
  EXPECT_EQ(g_urls[0].find(ztcrash::detail::url_encode(home)), std::string::npos);
}

}  // namespace
