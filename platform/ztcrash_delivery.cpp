// Crash report delivery: the report a crash left is offered at the next start,
// then discarded or mailed. Mailing is left to a detached worker that owns
// copies of everything it needs: it starts the mail program and, only once
// that worked, renames the files to their "-sent" names.
//
// Sections: File helpers · Mail text · Opening URLs · Pending, discard, send
#include "platform/ztcrash_common.h"

#include "platform/files.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <thread>

extern char** environ;

namespace ztcrash {
namespace {

std::string g_prev_log;  // where rotate_log moved the previous run's log; empty when nothing moved

const char* kFullTextLead = "Attached: crash report and log files. The same follows as text.\n\n";
const char* kCrashLogLead = "\n=== crash_log.txt (log of the crashed run) ===\n";

}  // namespace

// ============================================================================
// File helpers
// ============================================================================
bool detail::file_exists(const std::string& path) { return platform::fs::isPlainFile(path); }

bool detail::file_read(const std::string& path, std::string& out, std::size_t limit) {
  // A report that is a link would offer the linked file's text for mailing.
  std::FILE* in = platform::fs::openRegularStream(path, "rb");
  if (!in) {
    if (platform::fs::exists(path)) log("WARN", "Crash report: " + path + " is not a regular file - not read");
    return false;
  }
  out.clear();
  char chunk[4096];
  // Never more than the limit: a huge or endless file cannot flood memory.
  while (out.size() < limit) {
    std::size_t wanted = std::min(sizeof chunk, limit - out.size());
    std::size_t count = std::fread(chunk, 1, wanted, in);
    if (count == 0) break;
    out.append(chunk, count);
  }
  std::fclose(in);
  return true;
}

bool detail::file_copy(const std::string& from, const std::string& to) {
  std::FILE* in = platform::fs::openRegularStream(from, "rb");
  if (!in) return false;
  std::FILE* out = platform::fs::openRegularStream(to, "wb");
  if (!out) {
    std::fclose(in);
    return false;
  }
  bool good = true;
  char chunk[4096];
  for (;;) {
    std::size_t count = std::fread(chunk, 1, sizeof chunk, in);
    if (count == 0) break;
    if (std::fwrite(chunk, 1, count, out) != count) {
      good = false;
      break;
    }
  }
  good = std::ferror(in) == 0 && good;
  std::fclose(in);
  return std::fclose(out) == 0 && good;
}

bool detail::file_rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

int detail::file_remove(const std::string& path) { return std::remove(path.c_str()); }

std::string detail::sent_name(const std::string& path) {
  // Only a real ".txt" ending counts; a ".txt" inside a folder name must not
  // send the file into a folder that does not exist.
  const std::string ending = ".txt";
  if (path.size() >= ending.size() &&
      path.compare(path.size() - ending.size(), ending.size(), ending) == 0) {
    return path.substr(0, path.size() - ending.size()) + "-sent.txt";
  }
  return path + "-sent";
}

// ============================================================================
// Mail text
// ============================================================================
std::string detail::without_home(const std::string& text, const std::string& home) {
  std::string folder = home;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty() || folder == "/") return text;
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    std::size_t found = text.find(folder, at);
    // Only the folder itself or a path below it, not "/home/ann" in "/home/anna".
    auto longerName = [&](std::size_t end) {
      if (end >= text.size()) return false;
      const unsigned char next = static_cast<unsigned char>(text[end]);
      return std::isalnum(next) || next == '-' || next == '_';
    };
    while (found != std::string::npos && longerName(found + folder.size())) found = text.find(folder, found + 1);
    if (found == std::string::npos) {
      out.append(text, at, std::string::npos);
      break;
    }
    out.append(text, at, found - at);
    out += '~';
    at = found + folder.size();
  }
  return out;
}

std::string detail::subject() {
  const App& descriptor = app();
  auto text = [](const char* value) { return std::string(value ? value : ""); };
  return text(descriptor.name) + " " + text(descriptor.version) + " (Build " +
         text(descriptor.build) + ") crash report";
}

std::string detail::mail_body(const std::string& report, std::size_t limit) {
  std::string body = report;
  const std::string heading = kLogHeading;
  std::size_t found = body.find(heading);
  if (found != std::string::npos && body.size() > limit) {
    // Drop the oldest log lines whole, keeping the head and the backtrace.
    std::size_t log_start = found + heading.size();
    std::size_t search = std::min(log_start + (body.size() - limit) + 8, body.size());
    std::size_t line_break = body.find('\n', search);
    if (line_break != std::string::npos) {
      body = body.substr(0, log_start) + "[...]" + body.substr(line_break);
    }
  }
  if (body.size() > limit) body = body.substr(0, limit) + "\n[...]";
  return body;
}

std::string detail::url_encode(const std::string& text) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size() * 3);
  for (unsigned char byte : text) {
    bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                 (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                 byte == '~';
    if (plain) {
      encoded += static_cast<char>(byte);
    } else {
      encoded += '%';
      encoded += kDigits[byte >> 4];
      encoded += kDigits[byte & 15];
    }
  }
  return encoded;
}

std::string detail::mailto_url(const std::string& report) {
  const char* contact = app().contact ? app().contact : "";
  return "mailto:" + std::string(contact) + "?subject=" + url_encode(subject()) +
         "&body=" + url_encode(mail_body(report, kMailBodyLimit));
}

// ============================================================================
// Opening URLs
// ============================================================================
std::string detail::folder_uri(const std::string& folder) {
#ifdef __APPLE__
  (void)folder;
  return "";
#else
  if (folder.empty() || folder[0] != '/') return "";
  std::string uri = "file://";
  std::size_t start = 0;
  // Each path component encoded on its own; the slashes between them stay.
  while (start <= folder.size()) {
    std::size_t slash = folder.find('/', start);
    std::size_t end = slash == std::string::npos ? folder.size() : slash;
    uri += url_encode(folder.substr(start, end - start));
    if (slash == std::string::npos) break;
    uri += '/';
    start = slash + 1;
  }
  return uri;
#endif
}

void detail::open_uri(const std::string& url) { (void)open_uri_checked(url); }

bool detail::open_uri_checked(const std::string& url) {
  if (url.empty()) return false;
  // Only "scheme:..." is handed on: a text starting with "-" would read as an
  // option to the opener program.
  std::size_t colon = url.find(':');
  bool scheme = colon != std::string::npos && colon > 0 &&
                ((url[0] >= 'a' && url[0] <= 'z') || (url[0] >= 'A' && url[0] <= 'Z'));
  for (std::size_t index = 1; scheme && index < colon; ++index) {
    char c = url[index];
    scheme = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
             c == '+' || c == '-' || c == '.';
  }
  if (!scheme) return false;
  if (app().open_url_checked) return app().open_url_checked(url);
  if (app().open_url) {
    app().open_url(url);
    return true;
  }
#ifdef __APPLE__
  const char* opener = "open";
#else
  const char* opener = "xdg-open";
#endif
  // Started directly with an argument vector: no shell ever reads the URL.
  std::string program = opener;
  std::string argument = url;
  char* arguments[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, opener, nullptr, nullptr, arguments, environ) != 0) return false;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool detail::compose_with_attachments(const std::string& recipient, const std::string& subject,
                                      const std::string& body,
                                      const std::vector<std::string>& attachments) {
  // Neither macOS nor the Linux desktops offer a way to compose a mail with
  // attachments that reliably reaches the player's mail program (xdg-email
  // drops them silently for web mail), so the mailto fallback always runs.
  (void)recipient;
  (void)subject;
  (void)body;
  (void)attachments;
  return false;
}

void detail::deliver(const std::string& report, const std::vector<std::string>& attachments,
                     const std::string& crash_log_text) {
  std::string full = kFullTextLead + report;
  if (!crash_log_text.empty()) full += kCrashLogLead + crash_log_text;
  const char* contact = app().contact ? app().contact : "";
  if (compose_with_attachments(contact, subject(), full, attachments)) {
    // A composer takes its copies of the attachments while composing, so the
    // files may take their sent names now.
    mark_sent();
    log("INFO", "Crash report: mail composed with " + std::to_string(attachments.size()) +
                    " attachments");
    return;
  }
  // A report counts as sent only once a mail program has it: when none could
  // be opened it stays under its name and is offered again at the next start.
  bool opened = open_uri_checked(mailto_url(report));
  if (opened) mark_sent();
  std::string path = report_path();
  std::size_t separator = path.find_last_of("/\\");
  std::string folder = separator == std::string::npos ? "" : path.substr(0, separator);
  open_uri(folder_uri(folder));
  if (!opened) {
    log("WARN", "Crash report: no mail program could be opened - the report is kept for the next start");
    return;
  }
  log("WARN", "Crash report: no way to attach files - opened mailto and the folder");
}

std::vector<std::string> detail::mark_sent() {
  std::vector<std::string> moved;
  for (const std::string& path : {report_path(), crash_log_path()}) {
    if (!file_exists(path)) continue;
    std::string sent = sent_name(path);
    if (file_rename(path, sent)) moved.push_back(sent);
  }
  return moved;
}

// ============================================================================
// Pending, discard, send
// ============================================================================
std::string rotate_log(const std::string& log_path) {
  g_prev_log.clear();
  std::string moved = log_path + ".1";
  if (detail::file_exists(log_path) && detail::file_rename(log_path, moved)) g_prev_log = moved;
  return g_prev_log;
}

bool pending(std::string* report) {
  std::string text;
  if (!detail::file_read(report_path(), text, kReportReadLimit) || text.empty()) return false;
  std::string crash_log = crash_log_path();
  // A crash log already there stays: it belongs to the crash first offered.
  if (!g_prev_log.empty() && !detail::file_exists(crash_log)) {
    detail::file_copy(g_prev_log, crash_log);
  }
  if (report) *report = text;
  return true;
}

void discard() {
  detail::file_remove(report_path());
  detail::file_remove(crash_log_path());
}

void send(const std::string& log_path) {
  std::string report;
  detail::file_read(report_path(), report, kReportReadLimit);
  const char* home = std::getenv("HOME");
  report = detail::without_home(report, home ? home : "");
  // The files keep their names until the worker has reached a mail program
  // (mark_sent): a send that opens nothing must not lose the report.
  std::vector<std::string> attachments;
  for (const std::string& path : {report_path(), crash_log_path()}) {
    if (detail::file_exists(path)) attachments.push_back(path);
  }
  if (!log_path.empty() && detail::file_exists(log_path)) attachments.push_back(log_path);
  std::string crash_log_text;
  for (const std::string& path : attachments) {
    if (path.find("crash_log") == std::string::npos) continue;
    std::string text;
    if (detail::file_read(path, text, kCrashLogReadLimit)) crash_log_text = detail::without_home(text, home ? home : "");
  }
  try {
    std::thread(detail::deliver, report, attachments, crash_log_text).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the mail is still worth the short wait.
    detail::deliver(report, attachments, crash_log_text);
  }
}

}  // namespace ztcrash
