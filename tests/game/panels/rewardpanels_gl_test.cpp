// The rewards family drawn for real in English, Arabic, Japanese and Hindi:
// the level chest closed, bursting open, with its entries in flight and
// complete ("<build>/pictures/levelchest_*.png").
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/model/state.h"
#include "store/store.h"
#include "tests/game/harness/panel_picture.h"

namespace {

// Pixels of a box whose green stands well above red and blue.
int greenish(const testgl::Picture& p, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* c = p.at(x, y);
      count += c[1] > c[0] + 40 && c[1] > c[2] + 40 && c[1] > 120;
    }
  return count;
}
// Pixels of a box light in all three channels.
int bright(const testgl::Picture& p, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* c = p.at(x, y);
      count += c[0] > 100 && c[1] > 100 && c[2] > 100;
    }
  return count;
}

class RewardPictures : public harness::PanelPicture {
 protected:
  // A level-up to 11 with coins, planks, an album card and a wheel spin in the
  // chest, opened u seconds before the last of two frames (u < 0: closed).
  void chestAt(double u) {
    core::Game& g = store::game();
    g.level = 11;
    app->levelFrom = app->levelTo = 11;
    app->levelChest.clear();
    core::Reward coins, planks, card, spin;
    coins.coins = 220;
    planks.item = core::Item::plank;
    planks.count = 5;
    card.card = 9;
    spin.coins = -1;
    app->levelChest = {coins, planks, card, spin};
    const double last = app->appTime + 2.0 / 60;
    app->levelShownAt = last - (u < 0 ? 1.3 : u + 2);
    app->chestOpened = u >= 0;
    app->chestOpenedAt = last - u;
    app->chestFlash = false;
    app->chestLanded = 0;
  }
};

TEST_P(RewardPictures, LevelChest) {
  const struct {
    const char* name;
    double u;
  } moments[] = {{"closed", -1}, {"burst", 0.9}, {"flying", 1.75}, {"complete", 4}};
  for (const auto& moment : moments)
    for (const char* language : harness::kFourScripts) {
      chestAt(moment.u);
      testgl::Picture picture;
      ASSERT_TRUE(shoot(language, 15, std::string("levelchest_") + moment.name + "_" + language, &picture));
      // Closed and complete show their green button under the chest; the
      // flash of the burst lights the whole screen, the dim darkens it otherwise.
      const bool button = moment.u < 0 || moment.u > 3;
      EXPECT_EQ(greenish(picture, 540, 380, 740, 600) > 2000, button) << moment.name << " " << language;
      EXPECT_EQ(bright(picture, 0, 460, 400, 600) > 20000, moment.u > 0 && moment.u < 1) << moment.name << " " << language;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RewardPictures, testing::Values(testgl::Kind::Core33), testgl::kindParamName);

}  // namespace
