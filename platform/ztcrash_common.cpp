// The crash reporter's descriptor, buffers, report locations, context slots and
// the description lines of the system.
//
// Sections: Buffers · Descriptor · Report locations · Context slots ·
// System description · Recording
#include "platform/ztcrash_common.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>

#include "platform/ztcrash_state.h"

#ifdef __APPLE__
#include <sys/sysctl.h>
#endif

// ============================================================================
// Buffers
// ============================================================================
namespace ztcrash::state {

// These texts sit in fixed static arrays, so the signal handler can read them without a lock or an
// allocation. The defaults stand until something is copied over them.
char name[128] = "App";
char version[64] = "?";
char build[32] = "?";
char package[512] = "";
char report_path[1024] = "";
char crash_log_path[1024] = "";
char log_path[1024] = "";
std::int64_t start_time = 0;
// Two buffers per slot: one holds the finished text while the other is being filled.
char contexts[kContextSlots][2][kContextBytes] = {};
// Index, 0 or 1, of the finished buffer in each slot; set_context flips it.
std::atomic<int> current[kContextSlots] = {};
char tail[kLogTailBytes + 1] = "";

// Copies at most size - 1 bytes and ends them with a zero, so size is the whole array. With size
// 4, "hello" becomes "hel". A null text gives an empty string, and a size of 0 writes nothing.
void copy_text(char* target, std::size_t size, const char* text) {
  if (size == 0) return;
  std::size_t length = 0;
  if (text) {
    while (length + 1 < size && text[length] != '\0') ++length;
    std::memcpy(target, text, length);
  }
  target[length] = '\0';
}

}  // namespace ztcrash::state

namespace ztcrash {
namespace {

App g_app;

// Reads to the end of the stream instead of asking for a size, since files under /proc report a
// length of 0. A file that cannot be opened gives "", which query_value and the two parsers below
// turn into "?".
std::string file_text(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One query's answer as the macOS version reads it: at most 255 bytes, "?" when empty.
std::string query_value(std::string value) {
  while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) value.pop_back();
  if (value.size() > 255) value.resize(255);
  return value.empty() ? "?" : value;
}

}  // namespace

// ============================================================================
// Descriptor
// ============================================================================
void detail::set_app(const App& app) { g_app = app; }
const App& detail::app() { return g_app; }

void detail::log(const char* level, const std::string& text) {
  if (g_app.log) g_app.log(level, text);
}

void detail::set_header_package(const std::string& text) {
  state::copy_text(state::package, sizeof state::package, text.c_str());
}

std::string detail::join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

// ============================================================================
// Report locations
// ============================================================================
void set_log_file(const std::string& path) {
  state::copy_text(state::log_path, sizeof state::log_path, path.c_str());
}

std::string report_path() { return state::report_path; }

// Without a path of its own, the crash log takes the report's folder: "/tmp/a/x.txt" gives
// "/tmp/a/crash_log.txt". A report path without a slash, or an empty one, gives the current
// directory.
std::string crash_log_path() {
  if (state::crash_log_path[0] != '\0') return state::crash_log_path;
  std::string report = state::report_path;
  std::size_t slash = report.rfind('/');
  std::string folder = slash == std::string::npos ? "." : report.substr(0, slash);
  return folder + "/" + kCrashLogFileName;
}

// A directory only this user can reach: a real directory (not a link), ours,
// with no access for group or others.
namespace {

bool private_directory(const std::string& path, bool tighten) {
  struct stat info {};
  // lstat looks at the name itself, so a link to a directory fails the S_ISDIR test below.
  if (lstat(path.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode) || info.st_uid != getuid()) return false;
  // The mask covers the group and other bits: mode 0700 leaves 0 and passes, 0755 leaves 055 and
  // does not.
  if ((info.st_mode & 077) == 0) return true;
  // Ours but open to others: only a directory we made ourselves is tightened.
  return tighten && chmod(path.c_str(), 0700) == 0;
}

}  // namespace

std::string detail::private_temp_dir(const std::string& name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A runtime directory that is relative, or open to others, is passed over, not tightened,
  // because it was not made here.
  if (runtime && runtime[0] == '/' && private_directory(runtime, false)) return runtime;
  const char* temporary = std::getenv("TMPDIR");
  if (!temporary || !*temporary) temporary = "/tmp";
  // The shared temporary directory is anyone's to write: the report gets a
  // directory of its own, named for the user, that nobody else can enter.
  std::string directory = std::string(temporary) + "/" + name + "-" +
                          std::to_string(static_cast<unsigned long long>(getuid()));
  // An existing directory is no failure here, as an earlier run may have made it. The check below
  // still refuses a link or another owner, and closes one of ours that is open to others.
  if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) return "";
  return private_directory(directory, true) ? directory : "";
}

// Looks at the name, opens it, then compares the two results before touching anything. A rename is
// tried first, then a copy followed by removing the source. On a false return from the copy, the
// source may still be in place.
bool detail::take_over_report(const std::string& from, const std::string& to) {
  struct stat named {};
  if (lstat(from.c_str(), &named) != 0) return false;
  if (!S_ISREG(named.st_mode) || named.st_uid != getuid()) return false;
  // O_NONBLOCK: a fifo put in its place between the two looks must not hang the start.
  int source = open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (source < 0) return false;
  struct stat opened {};
  // The same device and inode numbers prove that the opened file is the one examined by name, not
  // one swapped in between.
  bool same = fstat(source, &opened) == 0 && S_ISREG(opened.st_mode) &&
              opened.st_uid == getuid() && opened.st_dev == named.st_dev &&
              opened.st_ino == named.st_ino;
  bool moved = false;
  if (same && detail::file_rename(from, to)) {
    moved = true;
  } else if (same) {
    // The temporary directory is often another file system, where rename
    // fails: copy from the file already checked, not from the name again.
    int target = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (target >= 0) {
      bool good = true;
      char chunk[4096];
      for (;;) {
        ssize_t count = read(source, chunk, sizeof chunk);
        // A signal that interrupts the read is no error; the same chunk is asked for again.
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) good = false;
        if (count <= 0) break;
        // A short write, as on a full disk, counts as a failure, so a cut copy does not cost us
        // the source.
        if (write(target, chunk, static_cast<std::size_t>(count)) != count) {
          good = false;
          break;
        }
      }
      // close comes first in the expression so that it runs even after a failed copy. Its own
      // result matters too, since some file systems report a write error only there.
      good = close(target) == 0 && good;
      if (good) moved = detail::file_remove(from) == 0;
    }
  }
  close(source);
  return moved;
}

// Points the handler's buffers at the new directory before moving the old report, so a crash
// during the move already uses the new path.
void set_report_dir(const std::string& directory) {
  std::string old_path = state::report_path;
  std::string new_path = directory + "/" + kReportFileName;
  state::copy_text(state::report_path, sizeof state::report_path, new_path.c_str());
  std::string crash_log = directory + "/" + kCrashLogFileName;
  state::copy_text(state::crash_log_path, sizeof state::crash_log_path, crash_log.c_str());
  // Read back from the buffer because copy_text may have cut a long path to 1,023 bytes; the move
  // has to end at the name the handler will use.
  new_path = state::report_path;
  // Nothing to take over when no path was set before, or when the directory stays the same.
  if (old_path.empty() || old_path == new_path) return;
  // Only a regular file of our own is taken over, never a link.
  detail::take_over_report(old_path, new_path);
}

// ============================================================================
// Context slots
// ============================================================================
void set_context(Context context, const std::string& text) {
  // A slot must have one writer at a time, as two would pick the same spare buffer; record_audio
  // and record_state hold their mutex across this call.
  int slot = static_cast<int>(context);
  if (slot < 0 || slot >= kContextSlots) return;
  int in_use = state::current[slot].load(std::memory_order_acquire);
  int spare = 1 - in_use;
  state::copy_text(state::contexts[slot][spare], kContextBytes, text.c_str());
  // The release order makes the copied bytes visible before the new index is.
  state::current[slot].store(spare, std::memory_order_release);
}

// ============================================================================
// System description
// ============================================================================
std::string detail::os_release_name(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    std::string value = line.substr(12);
    // The length test keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return query_value(value);
  }
  return "?";
}

// /proc/cpuinfo repeats the model for each logical processor, so the first line with a colon is
// enough. "model name : X1" gives "X1"; nothing after the colon gives "?".
std::string detail::cpuinfo_model(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("model name", 0) != 0) continue;
    std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::size_t start = line.find_first_not_of(" \t", colon + 1);
    return query_value(start == std::string::npos ? "" : line.substr(start));
  }
  return "?";
}

std::vector<std::string> system_lines() {
  std::vector<std::string> lines;
#ifdef __APPLE__
  auto sysctl_text = [](const char* key) {
    char buffer[256] = {};
    // One byte is held back so that the zero-filled buffer stays terminated whatever the call
    // writes.
    std::size_t size = sizeof buffer - 1;
    if (sysctlbyname(key, buffer, &size, nullptr, 0) != 0) return std::string("?");
    return query_value(buffer);
  };
  lines.push_back("OS: macOS " + sysctl_text("kern.osproductversion") + " (" +
                  sysctl_text("kern.osversion") + ")");
  lines.push_back("Device: " + sysctl_text("hw.machine") + " " + sysctl_text("hw.model"));
  lines.push_back("CPU: " + sysctl_text("machdep.cpu.brand_string"));
#else
  lines.push_back("OS: " + detail::os_release_name(file_text("/etc/os-release")));
  lines.push_back("Device: " + query_value(file_text("/sys/devices/virtual/dmi/id/sys_vendor")) +
                  " " + query_value(file_text("/sys/devices/virtual/dmi/id/product_name")));
  lines.push_back("CPU: " + detail::cpuinfo_model(file_text("/proc/cpuinfo")));
#endif
  struct utsname system {};
  if (uname(&system) == 0) {
    lines.push_back(std::string("Kernel: ") + system.release + " " + system.machine);
  }
  long pages = sysconf(_SC_PHYS_PAGES);
  long page_size = sysconf(_SC_PAGESIZE);
  // Widened before multiplying, so a 32-bit long cannot overflow. 4,194,304 pages of 4,096 bytes
  // give 16384 MB; a failed query returns -1 and ends as 0 MB.
  long long megabytes = pages > 0 && page_size > 0
                            ? static_cast<long long>(pages) * page_size / (1024 * 1024)
                            : 0;
  lines.push_back("RAM: " + std::to_string(megabytes) + " MB");
  // The shell's preferred-locale query is not available down here; the
  // environment's LANG is the fallback the report always had.
  const char* language = std::getenv("LANG");
  if (language && *language) lines.push_back(std::string("Language: ") + language);
  return lines;
}

std::vector<std::string> gpu_lines() { return {}; }

std::string package_line() {
  // A null text is replaced first, since building a std::string from a null pointer is undefined.
  std::string version = g_app.version ? g_app.version : "";
  std::string id = g_app.package_id ? g_app.package_id : "";
#ifdef __APPLE__
  return "app store (macos) " + id + " " + version;
#else
  auto has = [](const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
  };
  // The first variable that is set and not empty decides, so SNAP wins over APPDIR, and APPDIR
  // over FLATPAK_ID.
  const char* kind = has("SNAP") ? "snap" : has("APPDIR") ? "appimage"
                   : has("FLATPAK_ID") ? "flatpak" : "native";
  return std::string(kind) + " (linux) " + id + " " + version;
#endif
}

// ============================================================================
// Recording
// ============================================================================
void record_system() {
  detail::set_header_package(package_line());
  std::vector<std::string> lines = system_lines();
  for (const std::string& line : lines) detail::log("INFO", "System: " + line);
  set_context(Context::System, detail::join(lines));
}

// Unlike record_audio, this does not compare with the last call: each call logs its lines again
// and replaces the slot's text.
void record_graphics(const std::vector<std::string>& lines) {
  std::vector<std::string> all = gpu_lines();
  all.insert(all.end(), lines.begin(), lines.end());
  for (const std::string& line : all) detail::log("INFO", "Graphics: " + line);
  set_context(Context::Graphics, detail::join(all));
}

void record_audio(const std::vector<std::string>& lines) {
  // Made on first use and never destroyed, so a late caller at exit is safe.
  static std::mutex* mutex = new std::mutex;
  static std::string* last = new std::string;
  std::string text = detail::join(lines);
  // Held through the logging and set_context as well, so the log and the slot change in the same
  // order. The log function must not call record_audio itself, or it would wait on this lock
  // forever.
  std::lock_guard<std::mutex> lock(*mutex);
  // The remembered text starts empty, so a first call without lines also ends here.
  if (text == *last) return;
  *last = text;
  for (const std::string& line : lines) detail::log("INFO", "Audio: " + line);
  set_context(Context::Audio, text);
}

// Keeps one block per key and rebuilds the whole slot on each call. Key "scene" with the line
// "menu" becomes "scene:" and, below it, "menu" indented by two blanks. A known key is replaced in
// place, so blocks keep the order of their first appearance.
void record_state(const std::string& key, const std::vector<std::string>& lines) {
  static std::mutex* mutex = new std::mutex;
  static auto* blocks = new std::vector<std::pair<std::string, std::string>>;
  std::string block;
  for (const std::string& line : lines) block += "  " + line + "\n";
  std::lock_guard<std::mutex> lock(*mutex);
  bool known = false;
  for (auto& entry : *blocks) {
    if (entry.first == key) {
      entry.second = block;
      known = true;
    }
  }
  if (!known) blocks->emplace_back(key, block);
  std::string text;
  for (const auto& entry : *blocks) text += entry.first + ":\n" + entry.second;
  // set_context cuts the joined text at 2,047 bytes, so when the blocks grow too long, the keys
  // recorded last are the ones lost from the report.
  set_context(Context::State, text);
}

}  // namespace ztcrash
