// The panel harness over a store of its own: a fresh data folder per test,
// the store started in it (slot 1 current with a new island), and helpers to
// find one card's button among the three that carry the same label.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"
#include "tests/game/harness/panel_harness.h"

namespace fronttest {

namespace fs = std::filesystem;

inline constexpr double kStart = 1.75e9;

struct FrontTest : ::testing::Test {
  fs::path dir;
  std::unique_ptr<harness::Panel> h;

  void SetUp() override {
    static std::atomic<int> runs{0};
    dir = fs::temp_directory_path() /
          ("front-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(runs++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    h = std::make_unique<harness::Panel>();
    store::setDataDir(dir.string());
    store::init(kStart);
  }
  void TearDown() override {
    h.reset();
    store::setDataDir("");
  }
  game::App& app() { return h->app(); }

  // The content rectangle the slots screen gets in these tests.
  void drawSlots() { h->draw([](game::App& a) { a.drawSlots(100, 80, 900, 480); }); }
  // The text buttons with this label, top to bottom.
  std::vector<const game::App::Hit*> buttons(std::string_view label) {
    std::vector<const game::App::Hit*> found;
    for (const game::App::Hit& hit : app().lastHits)
      if (hit.tap >= 0 && app().tapLabel(hit) == label) found.push_back(&hit);
    return found;
  }
  // Which card (0..2) a button stands on, from its height on the screen.
  int cardOf(const game::App::Hit* hit) const { return int((hit->y - 80) / 132); }  // cards 120 high, 12 apart
  harness::Tap tapOn(int card, std::string_view label) {
    for (const game::App::Hit* hit : buttons(label))
      if (cardOf(hit) == card) return h->tap(hit->x + hit->w / 2, hit->y + hit->h / 2);
    return harness::Tap::Missed;
  }
  bool shows(std::string_view text) const {
    for (const std::string& t : h->texts())
      if (t == text) return true;
    return false;
  }
};

}  // namespace fronttest
