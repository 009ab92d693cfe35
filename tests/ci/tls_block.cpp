// The sanitized build's leak check at a program's end, with a run-time
// module's thread-local block placed 16 bytes into a page: the place where
// LeakSanitizer's own guess at such a block's bounds reads the allocation
// header before it as a bogus range and crashes in its tracer. The launcher
// of the sanitized tests must keep that check whole: this program passes only
// when it ends without a fault.
//
// Usage: test_ci_tls_block MODULE

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Freed blocks go straight back to the allocator, so the linker's allocation
// of the thread-local block takes the last one freed.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
}

namespace {

constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kIntoPage = 16;
constexpr std::size_t kBlockBytes = 40;  // the module's block
constexpr int kKept = 200000;

// Held to the end, so that the leak check finds them reachable.
void* volatile gKept[kKept];

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s MODULE\n", argv[0]);
    return 2;
  }
  void* module = dlopen(argv[1], RTLD_NOW);
  if (module == nullptr) {
    std::fprintf(stderr, "cannot load the module: %s\n", dlerror());
    return 1;
  }
  auto touch = reinterpret_cast<char* (*)()>(dlsym(module, "tlsModuleTouch"));
  if (touch == nullptr) {
    std::fprintf(stderr, "the module has no tlsModuleTouch\n");
    return 1;
  }
  // Blocks of the module's size until a few start 16 bytes into a page; those
  // are freed last, so the next allocations of that size land there.
  void* intoPage[4];
  int found = 0;
  int kept = 0;
  while (found < 4 && kept < kKept) {
    void* block = std::malloc(kBlockBytes);
    if (reinterpret_cast<std::uintptr_t>(block) % kPage == kIntoPage) {
      intoPage[found++] = block;
    } else {
      gKept[kept++] = block;
    }
  }
  for (int i = 0; i < found; ++i) std::free(intoPage[i]);
  const char* tls = touch();
  if (reinterpret_cast<std::uintptr_t>(tls) % kPage != kIntoPage) {
    std::fprintf(stderr, "the thread-local block is at %p, not 16 bytes into a page: the case is not made\n",
                 static_cast<const void*>(tls));
    return 1;
  }
  std::printf("the thread-local block is at %p\n", static_cast<const void*>(tls));
  return 0;
}
