/*
 * Measures the process's resident memory, remembers the lowest reading and tells when it has grown
 * enough to trim the heap; off Linux the reading is 0, which never asks for a trim.
 */
#include "game/shell/heap.h"

#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace game {

long residentKiB() {
#if defined(__linux__)
  const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[128];
  const ssize_t got = read(fd, text, sizeof text - 1);
  close(fd);
  if (got <= 0) return 0;
  text[got] = 0;
  long size = 0, pages = 0;
  if (std::sscanf(text, "%ld %ld", &size, &pages) != 2) return 0;
  return pages * (sysconf(_SC_PAGESIZE) / 1024);
#else
  return 0;
#endif
}

bool regrew(HeldMemory& held, long residentNowKiB) {
  if (residentNowKiB <= 0) return false;
  if (held.lowestKiB <= 0 || residentNowKiB < held.lowestKiB) {
    held.lowestKiB = residentNowKiB;
    return false;
  }
  // With a lowest of 40000 KiB, 48192 is not yet enough and 48193 is.
  if (residentNowKiB <= held.lowestKiB + kRegrowKiB) return false;
  held.lowestKiB = 0;
  return true;
}

void giveBackFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace game
