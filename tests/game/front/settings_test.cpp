// The settings rows and the language grid through the panel harness over a
// real store: each tap changes the settings and writes them at once (read
// back by a fresh run of the store), the volume's steps, the grid's columns
// for 84 entries, and a language choice that changes every text.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/front/front_fixture.h"

namespace {

using fronttest::FrontTest;
using harness::Tap;

struct Settings : FrontTest {
  void drawSettings() { h->draw([](game::App& a) { a.drawSettings(100, 80, 560, 520); }); }
  // The settings as the next run reads them from the disk.
  core::Settings onDisk() {
    const core::Settings live = store::settings();
    store::resetRun();
    store::setDataDir(dir.string());
    store::init(fronttest::kStart);
    core::Settings read = store::settings();
    store::settings() = live;
    return read;
  }
};

std::string tr(const char* key) { return i18n::tr(key); }

// The on/off rows, top to bottom from row 2: each flips its own flag only.
TEST_F(Settings, EveryOnOffRowIsWrittenAtOnce) {
  struct Row {
    int index;
    std::uint8_t core::Settings::*flag;
  };
  const Row rows[] = {{2, &core::Settings::music}, {3, &core::Settings::shadows}, {4, &core::Settings::dayNight},
                      {5, &core::Settings::fullscreen}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.index);
    const core::Settings before = store::settings();
    drawSettings();
    // The row's button: the one whose top lies in the row (56 high, 12 apart).
    const game::App::Hit* button = nullptr;
    for (const game::App::Hit& hit : app().lastHits)
      if (hit.tap >= 0 && hit.y >= 80 + float(row.index) * 68 && hit.y < 80 + float(row.index + 1) * 68) button = &hit;
    ASSERT_NE(button, nullptr);
    const std::string label(app().tapLabel(*button));
    EXPECT_EQ(label, tr(before.*row.flag ? "settings.on" : "settings.off"));
    EXPECT_EQ(h->tap(button->x + 5, button->y + 5), Tap::Ran);
    const core::Settings after = onDisk();
    EXPECT_EQ(after.*row.flag, before.*row.flag ? 0 : 1);
    for (const Row& other : rows)
      if (other.index != row.index) { EXPECT_EQ(after.*other.flag, before.*other.flag) << other.index; }
    drawSettings();
    EXPECT_EQ(buttons(tr(after.*row.flag ? "settings.on" : "settings.off")).empty(), false);
  }
}

TEST_F(Settings, VolumeStepsOfTenBetweenNoneAndAll) {
  struct Step {
    int from;
    const char* button;
    int to;
  };
  const Step steps[] = {{5, "\xE2\x80\x93", 0}, {5, "+", 15}, {95, "+", 100}, {10, "\xE2\x80\x93", 0},
                        {11, "\xE2\x80\x93", 1}, {70, "+", 80}, {100, "+", 100}, {0, "\xE2\x80\x93", 0}};
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.from) + step.button);
    store::settings().volume = step.from;
    drawSettings();
    EXPECT_TRUE(shows(std::to_string(step.from) + " %"));
    EXPECT_EQ(h->tapLabel(step.button), Tap::Ran);
    EXPECT_EQ(store::settings().volume, step.to);
    EXPECT_EQ(onDisk().volume, step.to);
  }
}

TEST_F(Settings, LanguageRowNamesTheChoice) {
  drawSettings();
  EXPECT_EQ(buttons(tr("settings.system_language") + "  \xE2\x80\xBA").size(), 1u);
  store::settings().language = "de";
  drawSettings();
  EXPECT_EQ(buttons("Deutsch  \xE2\x80\xBA").size(), 1u);
  store::settings().language = "xx";
  drawSettings();
  EXPECT_EQ(buttons("xx  \xE2\x80\xBA").size(), 1u) << "an unknown code is shown as it is";
  EXPECT_EQ(h->tapLabel("xx  \xE2\x80\xBA"), Tap::Ran);
  EXPECT_EQ(app().panel, 10);
}

TEST_F(Settings, MainMenuOnlyDuringAGame) {
  app().screen = game::kTitle;
  drawSettings();
  EXPECT_TRUE(buttons(tr("menu.title")).empty());
  EXPECT_EQ(h->tapLabel(tr("panel.about")), Tap::Ran);
  EXPECT_EQ(app().panel, 13);
  app().screen = game::kGame;
  app().panel = 9;
  drawSettings();
  EXPECT_EQ(h->tapLabel(tr("menu.title")), Tap::Ran);
  EXPECT_EQ(app().screen, game::kTitle);
  EXPECT_EQ(app().panel, 0);
}

TEST_F(Settings, TheGridOfEightyFourEntries) {
  ASSERT_EQ(i18n::languages().size(), 84u);
  app().panel = 10;
  h->draw([](game::App& a) { a.drawLanguage(); });
  std::vector<const game::App::Hit*> cells;
  for (const game::App::Hit& hit : app().lastHits)
    if (hit.handler) cells.push_back(&hit);
  ASSERT_EQ(cells.size(), 84u);
  // Six columns of fourteen rows, slots 1256 - 28 over 6 wide and 46 high,
  // the panel at (12, 24) and 1256 by 672; the list runs down the columns.
  const float slot = (1280 - 24 - 28) / 6.0f;
  EXPECT_NEAR(cells[0]->x, 12 + 14, 0.01);
  EXPECT_NEAR(cells[0]->y, 24 + 14, 0.01);
  EXPECT_NEAR(cells[0]->w, slot - 4, 0.01);
  EXPECT_NEAR(cells[0]->h, 42, 0.01);
  EXPECT_NEAR(cells[13]->y, 24 + 14 + 13 * 46, 0.01);
  EXPECT_NEAR(cells[14]->x, 12 + 14 + slot, 0.01);
  EXPECT_NEAR(cells[83]->x, 12 + 14 + 5 * slot, 0.01);
  const game::App::Hit* blocker = &app().lastHits[0];
  EXPECT_TRUE(blocker->blocker);
  EXPECT_NEAR(blocker->x, 12, 0.01);
  EXPECT_NEAR(blocker->y, 24, 0.01);
  EXPECT_NEAR(blocker->w, 1256, 0.01);
  EXPECT_NEAR(blocker->h, 672, 0.01);
  // The automatic entry is chosen and highlighted; each name in its own script.
  EXPECT_NE(h->text(tr("settings.system_language"), render::rgba(0x3A2A10)), nullptr);
  for (const char* name : {"Deutsch", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9",
                           "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80"})
    EXPECT_TRUE(shows(name)) << name;
}

TEST_F(Settings, ChoosingALanguageChangesEveryText) {
  app().panel = 9;
  drawSettings();
  const std::vector<std::string> english = h->texts();
  app().panel = 10;
  h->draw([](game::App& a) { a.drawLanguage(); });
  // The cell of Japanese, found by its name.
  const render::DrawOp* name = h->text("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(h->tap(name->x + 2, name->y + 4), Tap::Ran);
  EXPECT_EQ(app().panel, 9);
  EXPECT_EQ(store::settings().language, "ja");
  EXPECT_EQ(onDisk().language, "ja");
  EXPECT_EQ(i18n::effectiveLanguage(), "ja");
  drawSettings();
  const std::vector<std::string> japanese = h->texts();
  ASSERT_EQ(japanese.size(), english.size());
  for (std::size_t i = 0; i < english.size(); ++i) {
    const std::string& text = english[i];
    if (text == "+" || text == "\xE2\x80\x93" || text.find(" %") != std::string::npos) continue;
    EXPECT_NE(japanese[i], text) << "still in English: " << text;
  }
  i18n::setLanguage("en");
}

}  // namespace
