// The fatal-signal handler and everything it calls. All of it but install runs
// inside the handler and must not allocate, lock or use buffered output: a crash
// inside malloc or inside a held lock must still leave a report. Only open,
// read, pread, write, fstat, lstat, unlink, close, clock_gettime and raise are
// used, on static buffers or the handler's stack.
//
// Backtraces come from execinfo's backtrace, primed once at install so that
// loading the unwinder library (which allocates) happens then. Module names
// come from /proc/self/maps, read with plain reads, rather than dladdr, which
// takes the dynamic loader's lock and can deadlock when another thread holds it
// (a crash during dlopen). macOS has no /proc and keeps dladdr.
//
// Sections: Number formatting · Signal texts · Module lookup · Report · Install
#include "platform/ztcrash_common.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/ztcrash_state.h"

#ifdef __APPLE__
#include <dlfcn.h>
#endif

namespace ztcrash {
namespace {

void put(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t written = write(fd, bytes, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

void put(int fd, const char* text) { put(fd, text, std::strlen(text)); }

void put_decimal(int fd, std::int64_t value) {
  char digits[24];
  put(fd, digits, static_cast<std::size_t>(detail::format_decimal(value, digits)));
}

std::int64_t now_seconds() {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec);
}

}  // namespace

// ============================================================================
// Number formatting
// ============================================================================
int detail::format_decimal(std::int64_t value, char* out) {
  // Work on the unsigned magnitude so the most negative value has no overflow.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  char reversed[20];
  int count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  int length = 0;
  if (value < 0) out[length++] = '-';
  while (count > 0) out[length++] = reversed[--count];
  out[length] = '\0';
  return length;
}

int detail::format_hex(std::uint64_t value, char* out) {
  static const char kDigits[] = "0123456789abcdef";
  char reversed[16];
  int count = 0;
  do {
    reversed[count++] = kDigits[value & 15];
    value >>= 4;
  } while (value > 0);
  int length = 0;
  while (count > 0) out[length++] = reversed[--count];
  out[length] = '\0';
  return length;
}

// ============================================================================
// Signal texts
// ============================================================================
const char* detail::signal_text(int signal) {
  switch (signal) {
    case SIGILL: return "SIGILL (Illegal instruction)";
    case SIGTRAP: return "SIGTRAP (Trap - usually a fatal GLib error)";
    case SIGABRT: return "SIGABRT (Abort)";
    case SIGFPE: return "SIGFPE (Floating point exception)";
    case SIGBUS: return "SIGBUS (Bus error)";
    case SIGSEGV: return "SIGSEGV (Segmentation fault)";
    default: return "fatal signal";
  }
}

// ============================================================================
// Module lookup
// ============================================================================
namespace {

bool parse_hex(const char*& cursor, const char* end, std::uintptr_t* value) {
  std::uintptr_t result = 0;
  const char* start = cursor;
  while (cursor < end) {
    char c = *cursor;
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) break;
    result = result * 16 + static_cast<std::uintptr_t>(digit);
    ++cursor;
  }
  *value = result;
  return cursor > start;
}

void skip_field(const char*& cursor, const char* end) {
  while (cursor < end && *cursor != ' ') ++cursor;
  while (cursor < end && *cursor == ' ') ++cursor;
}

// One maps line: "start-end perms offset dev inode   path".
struct MapsLine {
  std::uintptr_t start = 0;
  std::uintptr_t end = 0;
  const char* path = nullptr;
  int path_length = 0;
};

bool parse_maps_line(const char* line, int length, MapsLine* parsed) {
  const char* cursor = line;
  const char* end = line + length;
  if (!parse_hex(cursor, end, &parsed->start) || cursor >= end || *cursor != '-') return false;
  ++cursor;
  if (!parse_hex(cursor, end, &parsed->end)) return false;
  while (cursor < end && *cursor == ' ') ++cursor;
  for (int field = 0; field < 4; ++field) skip_field(cursor, end);  // perms offset dev inode
  parsed->path = cursor;
  parsed->path_length = static_cast<int>(end - cursor);
  return true;
}

}  // namespace

bool detail::locate_in_maps(int fd, std::uintptr_t address, char* module, int module_size,
                            std::uintptr_t* base) {
  char chunk[4096];
  char line[1024];
  int line_length = 0;
  // The module whose mappings are being read, and the start of its first one.
  char current[512] = "";
  std::uintptr_t current_base = 0;
  int state = 0;  // 0 going on, 1 found in a module, 2 found outside any module

  auto take_line = [&]() {
    MapsLine parsed;
    if (!parse_maps_line(line, line_length, &parsed)) return;
    bool is_file = parsed.path_length > 0 && parsed.path[0] == '/';
    if (is_file) {
      int length = parsed.path_length < static_cast<int>(sizeof current) - 1
                       ? parsed.path_length : static_cast<int>(sizeof current) - 1;
      if (std::strncmp(current, parsed.path, static_cast<std::size_t>(length)) != 0 ||
          current[length] != '\0') {
        std::memcpy(current, parsed.path, static_cast<std::size_t>(length));
        current[length] = '\0';
        current_base = parsed.start;
      }
    }
    if (address < parsed.start || address >= parsed.end) return;
    if (!is_file) {
      state = 2;
      return;
    }
    state::copy_text(module, static_cast<std::size_t>(module_size), current);
    *base = current_base;
    state = 1;
  };

  while (state == 0) {
    ssize_t count = read(fd, chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    for (ssize_t index = 0; index < count && state == 0; ++index) {
      if (chunk[index] == '\n') {
        take_line();
        line_length = 0;
      } else if (line_length < static_cast<int>(sizeof line) - 1) {
        line[line_length++] = chunk[index];
      }
    }
  }
  if (state == 0 && line_length > 0) take_line();
  return state == 1;
}

int detail::format_location(std::uintptr_t address, char* out, int out_size) {
  char module[512] = "";
  std::uintptr_t base = 0;
  bool found = false;
#ifdef __APPLE__
  Dl_info info {};
  if (dladdr(reinterpret_cast<void*>(address), &info) != 0 && info.dli_fname &&
      info.dli_fname[0] != '\0') {
    state::copy_text(module, sizeof module, info.dli_fname);
    base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    found = true;
  }
#else
  int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (maps >= 0) {
    found = locate_in_maps(maps, address, module, sizeof module, &base);
    close(maps);
  }
#endif
  char text[600];
  int length = 0;
  auto append = [&](const char* piece) {
    while (*piece != '\0' && length < static_cast<int>(sizeof text) - 1) text[length++] = *piece++;
  };
  char digits[24];
  if (found) {
    const char* file_name = std::strrchr(module, '/');
    append(file_name ? file_name + 1 : module);
    append(" +0x");
    format_hex(static_cast<std::uint64_t>(address - base), digits);
  } else {
    append("0x");
    format_hex(static_cast<std::uint64_t>(address), digits);
  }
  append(digits);
  text[length] = '\0';
  state::copy_text(out, static_cast<std::size_t>(out_size), text);
  return static_cast<int>(std::strlen(out));
}

// ============================================================================
// Report
// ============================================================================
namespace {

void put_log_tail(int fd) {
  if (state::log_path[0] == '\0') return;
  int log = open(state::log_path, O_RDONLY | O_CLOEXEC);
  if (log < 0) return;
  struct stat info {};
  off_t offset = 0;
  if (fstat(log, &info) == 0 && info.st_size > static_cast<off_t>(kLogTailBytes)) {
    offset = info.st_size - static_cast<off_t>(kLogTailBytes);
  }
  ssize_t count = pread(log, state::tail, kLogTailBytes, offset);
  close(log);
  if (count <= 0) return;
  state::tail[count] = '\0';
  const char* start = state::tail;
  if (offset > 0) {
    // The first line is cut in the middle: it starts after the first break.
    const char* line_break = static_cast<const char*>(std::memchr(state::tail, '\n',
                                                                  static_cast<std::size_t>(count)));
    if (!line_break) return;
    start = line_break + 1;
  }
  put(fd, start, static_cast<std::size_t>(state::tail + count - start));
}

void put_context(int fd, Context context, const char* heading) {
  int slot = static_cast<int>(context);
  int in_use = state::current[slot].load(std::memory_order_acquire);
  const char* text = state::contexts[slot][in_use & 1];
  if (text[0] == '\0') return;
  put(fd, heading);
  put(fd, text);
}

}  // namespace

void detail::write_report(int fd, int signal, void* const* frames, int count) {
  put(fd, "=== ");
  put(fd, state::name);
  put(fd, " crash report ===\n");
  put(fd, "Version: ");
  put(fd, state::version);
  put(fd, " (Build ");
  put(fd, state::build);
  put(fd, ")\n");
  if (state::package[0] != '\0') {
    put(fd, "Package: ");
    put(fd, state::package);
    put(fd, "\n");
  }
  put(fd, "Signal: ");
  put(fd, signal_text(signal));
  std::int64_t now = now_seconds();
  put(fd, "\nTime (unix): ");
  put_decimal(fd, now);
  put(fd, "\n");
  if (state::start_time != 0) {
    put(fd, "Running for (s): ");
    put_decimal(fd, now - state::start_time);
    put(fd, "\n");
  }
  put(fd, "\nBacktrace:\n");
  char location[600];
  char number[24];
  for (int index = 0; index < count && index < kMaxFrames; ++index) {
    put(fd, "  #");
    put(fd, number, static_cast<std::size_t>(format_decimal(index, number)));
    put(fd, "  ");
    std::uintptr_t address = reinterpret_cast<std::uintptr_t>(frames[index]);
    put(fd, location, static_cast<std::size_t>(format_location(address, location, sizeof location)));
    put(fd, "\n");
  }
  put_context(fd, Context::Graphics, "\n--- Graphics ---\n");
  put_context(fd, Context::Audio, "\n--- Audio ---\n");
  put_context(fd, Context::System, "\n--- System ---\n");
  put_context(fd, Context::State, "\n--- State ---\n");
  put(fd, "\n");
  put(fd, kLogHeading);
  put_log_tail(fd);
  put(fd, "\nLog file:\n  ");
  put(fd, state::log_path[0] != '\0' ? state::log_path : "(unknown)");
  put(fd, "\n=== end of report ===\n");
}

int detail::open_report(const char* path) {
  // Never through a planted link, and always a file of our own making: an
  // existing file could be someone else's, opened with its owner's rights.
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = open(path, flags, 0600);
  if (fd >= 0 || errno != EEXIST) return fd;
  // A report of an earlier crash nobody decided on yet: the new one replaces
  // it, but only when it is a regular file of ours.
  struct stat info {};
  if (lstat(path, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid()) return -1;
  if (unlink(path) != 0) return -1;
  return open(path, flags, 0600);
}

void detail::on_crash(int signal) {
  int fd = open_report(state::report_path);
  if (fd < 0) {
    raise(signal);
    return;
  }
  void* frames[kMaxFrames];
  int count = backtrace(frames, kMaxFrames);
  write_report(fd, signal, frames, count);
  close(fd);
  // SA_RESETHAND put the default action back; the signal is blocked while we
  // run, so it is delivered the moment the handler returns and ends the process.
  raise(signal);
}

// ============================================================================
// Install
// ============================================================================
namespace {

// A stack overflow leaves no stack to run the handler on: the main thread
// gets an alternate one (unless something already set one up).
alignas(16) char g_signal_stack[64 * 1024];

void install_signal_stack() {
  stack_t current {};
  if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
  stack_t stack {};
  stack.ss_sp = g_signal_stack;
  stack.ss_size = sizeof g_signal_stack;
  stack.ss_flags = 0;
  sigaltstack(&stack, nullptr);
}

}  // namespace

void install(const App& app) {
  detail::set_app(app);
  state::copy_text(state::name, sizeof state::name, app.name);
  state::copy_text(state::version, sizeof state::version, app.version);
  state::copy_text(state::build, sizeof state::build, app.build);
  // Made now, not in the handler: a private directory, since a shared one
  // lets anyone plant a file or link under the report's name.
  std::string directory = detail::private_temp_dir(state::name);
  if (directory.empty()) {
    state::report_path[0] = '\0';  // no safe place: an early crash writes no report
  } else {
    std::snprintf(state::report_path, sizeof state::report_path, "%s/%s%s", directory.c_str(),
                  state::name, kEarlyReportSuffix);
  }
  state::crash_log_path[0] = '\0';
  // The first backtrace loads the unwinder and may allocate: do it now.
  void* frames[kMaxFrames];
  backtrace(frames, kMaxFrames);
  state::start_time = now_seconds();
  // A crash before record_system still says what machine it ran on.
  set_context(Context::System, detail::join(system_lines()));
  install_signal_stack();
  const int signals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGTRAP};
  for (int signal : signals) {
    struct sigaction action {};
    action.sa_handler = detail::on_crash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace ztcrash
