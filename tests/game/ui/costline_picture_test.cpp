// Cost lines drawn for real with the icon atlas filled, in English, Arabic,
// Japanese and Hindi: a free price, a price that is met, one that is short,
// and the same on a card too narrow for it ("<build>/pictures/costline_*.png").
#include <gtest/gtest.h>

#include <string>

#include "core/model/state.h"
#include "game/shell/app.h"
#include "game/ui/names.h"
#include "store/store.h"
#include "tests/game/harness/panel_picture.h"
#include "tests/game/ui/price.h"

namespace {

class CostLinePictures : public harness::PanelPicture {
 protected:
  CostLinePictures() {
    width = 640;
    height = 260;
  }
};

// Pixels of a box within 60 of a colour.
int near(const testgl::Picture& p, float x0, float y0, float x1, float y1, std::uint32_t rgb) {
  return harness::near(p, int(x0), int(y0), int(x1), int(y1), rgb, 60);
}

using uitest::price;

TEST_P(CostLinePictures, PricesInFourScripts) {
  app->screenW = context.width;
  app->screenH = context.height;
  app->uiScale = 1;
  app->ui.setScale(1);
  core::Game& game = store::game();
  game.coins = 90;
  game.inventory.fill(0);
  game.inventory[int(core::Item::wood)] = 2500;
  game.inventory[int(core::Item::brick)] = 3;
  const core::Cost met = price(60, core::Item::wood, 40, core::Item::wheat, 0);
  const core::Cost shortOf = price(1200, core::Item::wood, 40, core::Item::brick, 12);

  testgl::Picture picture;
  for (const char* language : harness::kFourScripts) {
    SCOPED_TRACE(language);
    const std::string name = std::string("costline_") + language + "_" + testgl::kindName(GetParam());
    ASSERT_TRUE(shootSheet(language, name, &picture, [&](game::App& a) {
      a.ui.rect(0, 0, 640, 260, render::rgba(0xFFF9EC), 0);
      a.costLine(20, 20, core::Cost{}, false, 0);
      a.costLine(20, 70, met, false, 0);
      a.costLine(20, 120, shortOf, false, 0);
      // A card too narrow for the short price: centred on it, the met part shortened.
      a.card(20, 170, 200, 60, false);
      a.costLine(120, 189, shortOf, true, 200);
    }));
    // The coin icon is gold on the parchment; counts are dark when met, red when short.
    EXPECT_GT(near(picture, 20, 20, 42, 42, 0xE8B030), 20);
    EXPECT_GT(near(picture, 46, 70, 200, 92, 0x3E2E22), 15);
    EXPECT_EQ(near(picture, 20, 70, 400, 92, 0xD2533F), 0);
    EXPECT_GT(near(picture, 46, 120, 120, 142, 0xD2533F), 15);  // 1,200 coins against 90
    const game::CostLine line = game::costLineParts(*app, shortOf, 0);
    EXPECT_GT(near(picture, 20 + line.width - 60, 120, 20 + line.width, 142, 0xD2533F), 10);  // 3/12 bricks
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CostLinePictures, testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);

}  // namespace
