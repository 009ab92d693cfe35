// Counts every heap allocation of the program: include it in exactly one
// source file of an executable, which then replaces the global operator new
// and delete with counting ones over malloc and free. Only the renderer's
// allocation test and the benchmark do so.
#pragma once

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace testalloc {

inline std::atomic<long> allocations{0};
// While set, every allocation prints its call stack to standard error: the way
// to find what a frame that should allocate nothing still allocates.
inline std::atomic<bool> traceStacks{false};

inline void trace() {
  if (!traceStacks.exchange(false)) return;  // no tracing of the tracer's own allocations
  void* frames[24];
  const int depth = backtrace(frames, 24);
  backtrace_symbols_fd(frames, depth, STDERR_FILENO);
  (void)!write(STDERR_FILENO, "--\n", 3);
  traceStacks = true;
}

inline void* take(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  trace();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

inline void* takeAligned(std::size_t size, std::align_val_t align) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  trace();
  std::size_t a = static_cast<std::size_t>(align);
  std::size_t rounded = (size + a - 1) / a * a;  // aligned_alloc wants a multiple of the alignment
  if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
  throw std::bad_alloc();
}

// Allocations made while `step` runs.
template <typename F>
long during(F&& step) {
  long before = allocations.load(std::memory_order_relaxed);
  step();
  return allocations.load(std::memory_order_relaxed) - before;
}

}  // namespace testalloc

void* operator new(std::size_t size) { return testalloc::take(size); }
void* operator new[](std::size_t size) { return testalloc::take(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  testalloc::allocations.fetch_add(1, std::memory_order_relaxed);
  testalloc::trace();
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  testalloc::allocations.fetch_add(1, std::memory_order_relaxed);
  testalloc::trace();
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) { return testalloc::takeAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return testalloc::takeAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
