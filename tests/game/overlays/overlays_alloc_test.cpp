// A steady frame of the overlays over a developed island (about 150
// buildings, 80 villagers) allocates nothing: every bubble, label pill, count,
// site label and sleep letter, in scripts that shape differently, by day and
// at night.
#include <gtest/gtest.h>

#include "tests/game/overlays/busy_island.h"
#include "tests/game/overlays/overlay_fixture.h"
#include "tests/render/alloc_counter.h"

namespace {

void overlays(game::App& app) {
  app.drawWorldBubbles();
  app.drawGatherBubbles();
  app.drawIdle();
  app.drawWishes();
  app.drawSleep();
  app.drawSites();
}

TEST(SteadyFrame, OverlaysOverADevelopedIslandAllocateNothing) {
  for (const char* language : {"en", "ar", "ja", "hi"}) {
    for (const double clock : {overlaytest::kNoon, overlaytest::kNight}) {
      SCOPED_TRACE(std::string(language) + (clock == overlaytest::kNight ? " night" : " day"));
      overlaytest::Overlay o(language);
      overlaytest::busyIsland(o.g, clock);
      o.setClock(clock);
      o.app.camera.zoom = 24;  // the whole island in view
      auto frame = [&] { o.frame(overlays); };
      // The first frames fill the caches, grow the lists and toast the waits.
      for (int i = 0; i < 3; ++i) frame();
      EXPECT_EQ(testalloc::during(frame), 0);
      EXPECT_GT(o.h.log.ops.size(), clock == overlaytest::kNoon ? 400u : 100u);
      EXPECT_GT(o.app.lastHits.size(), clock == overlaytest::kNoon ? 40u : 5u);
      o.app.ui.recording = nullptr;  // the game's own path
      frame();
      EXPECT_EQ(testalloc::during(frame), 0);
    }
  }
}

}  // namespace
