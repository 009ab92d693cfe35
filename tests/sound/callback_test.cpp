// The audio callback's promises: it allocates nothing, it leaves the lock
// free when it returns, and its output is the same whatever buffer size SDL
// asks for.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "sound_fixture.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

// Every allocation of this test program is counted. The replacement pair
// uses malloc and free, which the compiler cannot tell is a matched pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

using namespace soundtest;
using SoundCallback = SynthTest;

void busyEverything() {
  for (int i = 0; i < 4; ++i) synth::shared().target[i] = synth::shared().level[i] = 1.0f;
  synth::shared().offline = true;
  for (int effect = 0; effect < sound::kSfxCount; ++effect) sound::play(effect);
  synth::shared().offline = false;
}

TEST_F(SoundCallback, MixingAllocatesNothing) {
  busyEverything();
  std::vector<float> stereo(2 * 1024);
  const long before = gAllocations.load();
  for (int buffer = 0; buffer < 200; ++buffer) synth::mix(stereo.data(), 1024);  // 4.6 s with music on
  EXPECT_EQ(gAllocations.load(), before);
  EXPECT_TRUE(synth::lock().try_lock());
  synth::lock().unlock();
}

TEST_F(SoundCallback, BufferSizeDoesNotChangeTheSound) {
  busyEverything();
  std::vector<float> whole(2 * 4096);
  synth::mix(whole.data(), 4096);
  synth::reset();
  busyEverything();
  std::vector<float> pieces(2 * 4096);
  for (int at = 0, size = 1; at < 4096; at += size, size = size * 2 % 1000 + 1)
    synth::mix(&pieces[2 * at], std::min(size, 4096 - at));
  EXPECT_EQ(whole, pieces);
}

}  // namespace
