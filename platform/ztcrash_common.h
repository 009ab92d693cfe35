// The crash reporter. A fatal signal becomes a plain-text report on disk,
// written by a handler that uses only buffers filled beforehand, plain write
// calls and numbers formatted by hand (no lock, no allocation). The next start
// finds the report, puts the crashed run's log beside it and offers it; the
// player discards it or mails it through the system's mail handler.
//
// Sources: ztcrash_common.cpp (descriptor, buffers, contexts, system lines),
// ztcrash_handler.cpp (the signal handler and its helpers),
// ztcrash_delivery.cpp (pending report, discard, send).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ztcrash {

// Types -----------------------------------------------------------------------
// Filled by the start-up code; the texts must stay valid for the whole run.
struct App {
  const char* name = "App";        // program name in file names, the report heading, the mail subject
  const char* version = "?";
  const char* build = "?";
  const char* contact = "";        // mail address that receives the reports
  const char* package_id = "";     // lower-case package identifier for the package line
  void (*log)(const char* level, const std::string& text) = nullptr;  // forwards to logline
  void (*open_url)(const std::string& url) = nullptr;                 // replaces the system's URL opener
  // Replaces the system's URL opener and says whether the URL was opened; wins
  // over open_url. A plain open_url cannot fail, so it counts as opened.
  bool (*open_url_checked)(const std::string& url) = nullptr;
};

// Context slots the handler copies into the report. State is the extra slot
// for record_state, printed in its own section.
enum class Context : int { Graphics = 0, Audio = 1, System = 2, State = 3 };

inline constexpr const char* kReportFileName = "crash_report.txt";
inline constexpr const char* kCrashLogFileName = "crash_log.txt";
inline constexpr const char* kLogHeading = "Log (last lines before the crash):\n";
inline constexpr int kContextSlots = 4;
inline constexpr std::size_t kContextBytes = 2048;         // per buffer, terminating zero included
inline constexpr int kMaxFrames = 48;
inline constexpr std::size_t kLogTailBytes = 2500;
inline constexpr std::size_t kReportReadLimit = 262144;    // 256 KiB
inline constexpr std::size_t kCrashLogReadLimit = 49152;   // 48 KiB
inline constexpr std::size_t kMailBodyLimit = 6000;

// Queries ---------------------------------------------------------------------
std::string report_path();
// The crash-log path; before set_report_dir, "crash_log.txt" beside the report.
std::string crash_log_path();
std::vector<std::string> system_lines();   // OS, device, CPU, kernel, RAM, language
std::vector<std::string> gpu_lines();      // the platform's own GPU lines (none so far)
std::string package_line();                // how the program was packaged, with id and version
inline constexpr const char* kEarlyReportSuffix = "_crash.txt";

// Commands: capture -----------------------------------------------------------
// Copies the descriptor, points the report at TMPDIR, primes the unwinder and
// installs the handler for SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGTRAP.
void install(const App& app);
void set_log_file(const std::string& path);
// Report and crash log go to directory; a report left at the old place moves along.
void set_report_dir(const std::string& directory);
void set_context(Context context, const std::string& text);  // cut to 2,047 bytes
void record_system();                                         // logs and keeps the system lines
void record_graphics(const std::vector<std::string>& lines);  // gpu_lines, then these
void record_audio(const std::vector<std::string>& lines);     // only when they changed
void record_state(const std::string& key, const std::vector<std::string>& lines);

// Commands: delivery ----------------------------------------------------------
// Moves the log to its ".1" name and remembers that name as the crashed run's log.
std::string rotate_log(const std::string& log_path);
// True when a report waits: copies the previous log beside it (once) and hands
// the text out through report (may be null).
bool pending(std::string* report);
void discard();                             // removes the report and the crash log
// Mails the report from a detached worker, which renames both files to their
// "-sent" names once a mail program was opened; log_path (may be empty) is
// attached as well.
void send(const std::string& log_path);

namespace detail {

// Descriptor ------------------------------------------------------------------
void set_app(const App& app);
const App& app();
void log(const char* level, const std::string& text);   // nothing without a log function
void set_header_package(const std::string& text);
std::string join(const std::vector<std::string>& lines); // each line followed by "\n"

// Where a crash before set_report_dir is written: $XDG_RUNTIME_DIR when it is a
// private directory of ours, else $TMPDIR (or /tmp) + "/" + name + "-" + uid,
// made 0700 here. "" when no such directory can be had (a link, another owner):
// then an early crash writes no report rather than a file others control.
std::string private_temp_dir(const std::string& name);
// Takes the early report at from into to: only a regular file of this user,
// never through a link. True when it was moved (or copied and removed).
bool take_over_report(const std::string& from, const std::string& to);
// Opens the report for the handler: never through a link, always a new file;
// a stale regular file of ours in the way is removed first. -1 on failure.
int open_report(const char* path);

// Handler pieces, all async-signal-safe --------------------------------------
const char* signal_text(int signal);                     // "fatal signal" for any other
int format_decimal(std::int64_t value, char* out);       // out holds >= 21 bytes; returns the length
int format_hex(std::uint64_t value, char* out);          // lower case, out holds >= 17 bytes
// Finds the mapping that holds address in a /proc/<pid>/maps text read from fd;
// gives the module's file path and load address (its lowest mapping).
bool locate_in_maps(int fd, std::uintptr_t address, char* module, int module_size,
                    std::uintptr_t* base);
// "libname +0x1f0" inside a module, else "0x1a2b"; returns the length.
int format_location(std::uintptr_t address, char* out, int out_size);
void write_report(int fd, int signal, void* const* frames, int count);
void on_crash(int signal);

// System lines from their sources' texts ---------------------------------------
std::string os_release_name(const std::string& text);    // PRETTY_NAME, unquoted; "?" when missing
std::string cpuinfo_model(const std::string& text);      // first "model name"; "?" when missing

// Delivery --------------------------------------------------------------------
std::string subject();                                   // "<name> <version> (Build <build>) crash report"
std::string mail_body(const std::string& report, std::size_t limit);
std::string url_encode(const std::string& text);         // RFC 3986 unreserved bytes pass
std::string mailto_url(const std::string& report);
std::string sent_name(const std::string& path);
// The text with every mention of the home folder (HOME, "/" or empty: none)
// written "~", so a sent report names no user.
std::string without_home(const std::string& text, const std::string& home);          // "x.txt" -> "x-sent.txt", else "x-sent"
// A regular file under the name; a link (even to a file), a FIFO or a folder is none.
bool file_exists(const std::string& path);
// Whole file up to limit bytes; false (output untouched) when it cannot be opened
// or is no regular file (never read through a link, never waited on as a FIFO;
// one that stands in the way is said in a WARN line).
bool file_read(const std::string& path, std::string& out, std::size_t limit);
// Copies a regular file to a new or truncated regular file, through no link.
bool file_copy(const std::string& from, const std::string& to);
bool file_rename(const std::string& from, const std::string& to);
int file_remove(const std::string& path);                // 0 on success
std::string folder_uri(const std::string& folder);       // "file://..." on Linux; "" on macOS
// Opens through the descriptor's open_url, else the system's opener (xdg-open
// or open, started without a shell); an empty URL or one without a scheme does nothing.
void open_uri(const std::string& url);
// As open_uri, and says whether the URL was opened (the opener program ran and
// exited with status 0, or the descriptor's opener reported success).
bool open_uri_checked(const std::string& url);
// Renames the report and the crash log to their "-sent" names; gives the new
// names of those that moved.
std::vector<std::string> mark_sent();
bool compose_with_attachments(const std::string& recipient, const std::string& subject,
                              const std::string& body, const std::vector<std::string>& attachments);
// The worker's whole job; send runs it on a detached thread. The files are
// marked sent only once the mail program was reached; otherwise the report
// stays and is offered again at the next start.
void deliver(const std::string& report, const std::vector<std::string>& attachments,
             const std::string& crash_log_text);

}  // namespace detail
}  // namespace ztcrash
