// The toast queue: at most four, duplicates dropped, journalled; display
// times, fade and place of the pill, drawn through the UI with its GL calls
// recorded; and a steady frame of toasts that allocates nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/model/result.h"
#include "game/shell/app.h"
#include "game/ui/toasts.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "store/store.h"
#include "tests/render/alloc_counter.h"
#include "tests/render/gl_recorder.h"
#include "tests/render/text/fontdir.h"

namespace {

namespace fs = std::filesystem;

// The pill as drawn: the rounded rectangle in a toast colour.
struct Pill {
  bool found = false;
  float x = 0, y = 0, w = 0, h = 0;
  unsigned alpha = 0;
  bool important = false;
};

class Toasts : public testing::Test {
 protected:
  void SetUp() override {
    i18n::setLanguage("en");
    store::game() = core::Game{};
    fs::path dir = fs::path(std::getenv("TMPDIR")) / "toasts";
    fs::create_directories(dir);
    journal = dir / "journal.log";
    fs::remove(journal);
    journalinit(journal.string());
    testgl::installRecorder();
    testgl::recorder().keepCalls = false;
    std::string error;
    ASSERT_TRUE(app.ui.init(fonttest::fontDir(), &error)) << error;
    app.screenW = 1280;
    app.screenH = 720;
    // The game clock stands at 5000 s into a festival cycle: no festival.
    app.clockOrigin = 7200.0 * 240000 + 5000;
    app.timeScale = 0;
  }
  void TearDown() override { testgl::clearTable(); }

  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const game::App::Toast& toast : app.toasts) out.push_back(toast.text);
    return out;
  }
  std::string journalText() const {
    std::ifstream in(journal);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int journalCount(const std::string& line) const {
    const std::string all = journalText();
    int count = 0;
    for (size_t at = all.find(line); at != std::string::npos; at = all.find(line, at + 1)) ++count;
    return count;
  }
  // One frame at App time t: the toasts drawn into an empty batch.
  Pill frame(double t) {
    app.appTime = t;
    app.ui.begin(app.screenW, app.screenH);
    app.drawToasts();
    Pill pill;
    for (const render::UI::V& v : app.ui.verts) {
      const unsigned rgb = v.col & 0xFFFFFF;
      if (v.mode != 1 || (rgb != (render::rgba(0x3E6E2E) & 0xFFFFFF) && rgb != (render::rgba(0x9C3A2C) & 0xFFFFFF)))
        continue;
      // The rectangle's quad reaches one pixel past the shape for its soft edge.
      pill = {true, v.pos[0] + 1, v.pos[1] + 1, 2 * v.p[0], 2 * v.p[1], v.col >> 24,
              rgb == (render::rgba(0x9C3A2C) & 0xFFFFFF)};
      break;
    }
    app.ui.verts.clear();
    return pill;
  }

  game::App app;
  fs::path journal;
};

TEST_F(Toasts, DuplicatesAreDroppedWhileQueued) {
  app.toast("Harvest in", false);
  app.toast("Harvest in", false);
  app.toast("Harvest in", true);  // the same text, important or not
  EXPECT_EQ(texts(), std::vector<std::string>{"Harvest in"});
  EXPECT_EQ(journalCount("toast Harvest in\n"), 1);
  EXPECT_EQ(journalCount("toast! "), 0);

  // Once its toast is gone the same text shows again.
  frame(0);
  frame(2.7);
  EXPECT_TRUE(app.toasts.empty());
  app.toast("Harvest in", true);
  EXPECT_EQ(texts(), std::vector<std::string>{"Harvest in"});
  EXPECT_EQ(journalCount("toast! Harvest in\n"), 1);
}

// A command's result and the other catalogue texts are said again in a
// language chosen while they wait or show; a text made up of other words stays.
TEST_F(Toasts, CatalogueTextsFollowAChangeOfLanguage) {
  app.result(core::Result::no_coins, true);
  app.keyToast("inv.discarded", false);
  app.toast("Harvest in", false);
  const std::vector<std::string> english = {std::string(i18n::tr("msg.no_coins")), std::string(i18n::tr("inv.discarded")),
                                            "Harvest in"};
  EXPECT_EQ(texts(), english);
  i18n::setLanguage("de");
  const std::vector<std::string> german = {std::string(i18n::tr("msg.no_coins")), std::string(i18n::tr("inv.discarded")),
                                           "Harvest in"};
  ASSERT_NE(german[0], english[0]);
  frame(0);
  EXPECT_EQ(texts(), german);
  EXPECT_TRUE(app.toasts[0].important);
  // A duplicate is still one toast, in the new language.
  app.keyToast("inv.discarded", false);
  EXPECT_EQ(texts(), german);
  i18n::setLanguage("en");
  frame(0.1);
  EXPECT_EQ(texts(), english);
}

TEST_F(Toasts, AtMostFourKeepTheFrontAndTheNewest) {
  for (const char* text : {"one", "two", "three", "four", "five", "six"}) app.toast(text, false);
  EXPECT_EQ(texts(), (std::vector<std::string>{"one", "four", "five", "six"}));
  // Dropped toasts were journalled when queued: the journal tells what was said.
  EXPECT_EQ(journalCount("toast two\n"), 1);
  // Only the front has a start; the others wait.
  EXPECT_EQ(app.toasts[0].start, 0.0);
  for (size_t i = 1; i < app.toasts.size(); ++i) EXPECT_EQ(app.toasts[i].start, -1.0);
}

TEST_F(Toasts, DisplayTimeFollowsTheQueueAsItShrinks) {
  EXPECT_DOUBLE_EQ(game::toastDuration(1), 2.6);
  EXPECT_DOUBLE_EQ(game::toastDuration(2), 2.6);
  EXPECT_DOUBLE_EQ(game::toastDuration(3), 1.8);
  EXPECT_DOUBLE_EQ(game::toastDuration(4), 1.8);

  app.appTime = 10;
  app.toast("a", false);
  app.appTime = 11;
  app.toast("b", false);  // waits behind "a": its time has not begun
  app.toast("c", false);
  EXPECT_EQ(app.toasts[0].start, 10.0);
  EXPECT_EQ(app.toasts[1].start, -1.0);
  // Three queued: 1.8 s each.
  frame(11.79);
  EXPECT_EQ(app.toasts.size(), 3u);
  frame(11.81);
  ASSERT_EQ(texts(), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(app.toasts[0].start, 11.81);  // starts when it reaches the front
  // Two left: 2.6 s, so "b" is still up where 1.8 s would have ended it.
  frame(11.81 + 2.0);
  EXPECT_EQ(texts(), (std::vector<std::string>{"b", "c"}));
  // A third queued cuts the time of the toast on screen at once.
  app.toast("d", false);
  frame(11.81 + 2.0);
  EXPECT_EQ(texts(), (std::vector<std::string>{"c", "d"}));
}

TEST_F(Toasts, NoFramesNoTime) {
  // Queued into an empty queue while the window is in the background: App
  // time stands still, so the toast still has all of its time afterwards.
  app.appTime = 50;
  app.toast("Welcome", false);
  frame(50);
  frame(50 + 2.5);
  EXPECT_EQ(app.toasts.size(), 1u);
}

TEST_F(Toasts, FadeInHoldFadeOut) {
  struct Case {
    double phase;
    float fade;
  };
  const Case cases[] = {{0, 0}, {0.06, 0.5f}, {0.12, 1}, {0.5, 1}, {0.8499, 1}, {0.925, 0.5f}, {1, 0}};
  for (const Case& c : cases) EXPECT_NEAR(game::toastFade(c.phase), c.fade, 1e-4) << c.phase;

  app.appTime = 0;
  app.toast("Fading", true);
  EXPECT_EQ(frame(0).alpha, 0u);                // drawn, invisible
  EXPECT_EQ(frame(1.3).alpha, 239u);            // f 1: 0.94 × 255
  EXPECT_EQ(frame(0.156).alpha, 119u);          // phase 0.06: half strength
  EXPECT_TRUE(frame(1.3).important);
}

TEST_F(Toasts, PillSizeAndPlace) {
  EXPECT_FLOAT_EQ(game::toastTop(1, false, false, 0), 92);
  EXPECT_FLOAT_EQ(game::toastTop(1.5f, true, true, 60), 6);    // over a panel: near the top
  EXPECT_FLOAT_EQ(game::toastTop(1, false, true, 0), 112);     // under the festival banner
  EXPECT_FLOAT_EQ(game::toastTop(1, false, true, 30), 142);    // and below a notch
  EXPECT_FLOAT_EQ(game::toastTop(0.55f, false, true, 0), 61.6f);

  app.appTime = 0;
  app.toast("Built: Bakery", false);
  Pill pill = frame(1);
  ASSERT_TRUE(pill.found);
  EXPECT_FLOAT_EQ(pill.h, 40);
  EXPECT_FLOAT_EQ(pill.w, app.ui.measure(1, "Built: Bakery") + 40);
  EXPECT_FLOAT_EQ(pill.x, (1280 - pill.w) / 2);
  EXPECT_FLOAT_EQ(pill.y, 92);
  EXPECT_FALSE(pill.important);

  app.panel = 6;
  EXPECT_FLOAT_EQ(frame(1.1).y, 4);
  app.panel = 0;
  app.clockOrigin = 7200.0 * 240000 + 100;  // the harvest festival runs
  EXPECT_FLOAT_EQ(frame(1.2).y, 112);
  app.uiScale = 2;
  app.screenW = 2560;
  pill = frame(1.3);
  EXPECT_FLOAT_EQ(pill.y, 224);
  EXPECT_FLOAT_EQ(pill.h, 80);
}

TEST_F(Toasts, ASteadyFrameAllocatesNothing) {
  app.toast("A wolf has killed Ada!", true);
  app.toast("Fire at the Bakery!", true);
  frame(0);
  frame(0.5);  // warmed: the batch has its room, the text its shape
  long allocations = testalloc::during([&] {
    for (int i = 0; i < 50; ++i) {
      app.appTime = 0.5 + i * 0.02;
      app.ui.begin(app.screenW, app.screenH);
      app.drawToasts();
      app.ui.end();
    }
  });
  EXPECT_EQ(allocations, 0);
}

}  // namespace
