// The crash reporter's static buffers, shared by its source files only. All of
// it exists from load time, so the signal handler never allocates; everything
// but the context slots is written during start-up only.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/ztcrash_common.h"

namespace ztcrash::state {

extern char name[128];
extern char version[64];
extern char build[32];
extern char package[512];
extern char report_path[1024];
extern char crash_log_path[1024];
extern char log_path[1024];
extern std::int64_t start_time;          // seconds since 1970; 0 = not installed

// Two buffers per slot: a writer fills the one not in use, then flips the
// index, so the handler always reads a whole text, old or new.
extern char contexts[kContextSlots][2][kContextBytes];
extern std::atomic<int> current[kContextSlots];

extern char tail[kLogTailBytes + 1];     // end of the log, read by the handler

// Bounded copy: at most size - 1 bytes, always zero-terminated; null gives "".
void copy_text(char* target, std::size_t size, const char* text);

}  // namespace ztcrash::state
