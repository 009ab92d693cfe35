// A steady frame of placing allocates nothing: the ghost following the
// pointer, its check, the bar with its price and the round buttons, and the
// item tooltip, frame after frame in scripts that shape differently.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/model/state.h"
#include "store/store.h"
#include "tests/game/harness/recording_ui.h"
#include "tests/render/alloc_counter.h"

namespace {

TEST(SteadyPlacingFrame, AllocatesNothing) {
  store::resetRun();
  core::Game& g = store::game();
  g = core::Game{};
  for (auto& tile : g.ground) tile = std::uint8_t(core::Ground::Grass);
  for (auto& zone : g.zoneOpen) zone = 1;
  g.coins = 100000;
  for (const char* language : {"en", "ar", "ja", "hi"}) {
    for (core::Kind kind : {core::Kind::kindergarten, core::Kind::field, core::Kind::path}) {
      auto app = std::make_unique<game::App>();
      render::DrawLog log;
      std::string error;
      ASSERT_TRUE(harness::recordingUi(*app, &log, 1280, 720, language, &error)) << error;
      app->screen = game::kGame;
      app->camera.w = 1280;
      app->camera.h = 720;
      app->startPlacing(kind);
      app->ghostPinned = kind != core::Kind::path;
      app->panel = 6;
      app->tip.item = int(core::Item::bread);
      app->tip.x = 600, app->tip.y = 300, app->tip.size = 52;
      float x = 600;
      auto frame = [&] {
        x = x > 700 ? 600 : x + 3;
        app->updateGhost(x, 360);
        harness::pass(*app, &log, [&](game::App& a) {
          a.tipHovered = true;
          a.drawPlacing();
          a.drawItemTip();
        });
      };
      for (int i = 0; i < 40; ++i) frame();  // caches filled, lists grown
      EXPECT_EQ(testalloc::during(frame), 0) << language << " " << core::kindKey(kind);
      // Each part on its own, so a failure names it.
      auto bar = [&] { harness::pass(*app, &log, [](game::App& a) { a.drawPlacing(); }); };
      auto tip = [&] {
        harness::pass(*app, &log, [](game::App& a) {
          a.tipHovered = true;
          a.drawItemTip();
        });
      };
      EXPECT_EQ(testalloc::during([&] { app->updateGhost(x, 360); }), 0) << "ghost";
      EXPECT_EQ(testalloc::during(bar), 0) << "bar";
      EXPECT_EQ(testalloc::during(tip), 0) << "tip";
    }
  }
}

}  // namespace
