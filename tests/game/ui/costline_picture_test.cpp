// Cost lines drawn for real with the icon atlas filled, in English, Arabic,
// Japanese and Hindi: a free price, a price that is met, one that is short,
// and the same on a card too narrow for it ("<build>/pictures/costline_*.png").
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/model/state.h"
#include "game/shell/app.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "platform/paths.h"
#include "render/scene/gl.h"
#include "store/store.h"
#include "tests/render/gl_context.h"

namespace {

namespace fs = std::filesystem;

class CostLineOnContext : public testgl::ContextTest {
 protected:
  CostLineOnContext() {
    width = 640;
    height = 260;
  }
};

// Pixels of a box near a colour.
int near(const testgl::Picture& p, float x0, float y0, float x1, float y1, std::uint32_t rgb) {
  const int r = int(rgb >> 16), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
  int count = 0;
  for (int y = std::max(int(y0), 0); y < std::min(int(y1), p.height); ++y)
    for (int x = std::max(int(x0), 0); x < std::min(int(x1), p.width); ++x) {
      const std::uint8_t* c = p.at(x, y);
      count += std::abs(c[0] - r) + std::abs(c[1] - g) + std::abs(c[2] - b) < 60;
    }
  return count;
}

core::Cost price(int coins, core::Item a, int qa, core::Item b, int qb) {
  core::Cost cost;
  cost.coins = coins;
  cost.item1 = a;
  cost.qty1 = qa;
  cost.item2 = b;
  cost.qty2 = qb;
  return cost;
}

TEST_P(CostLineOnContext, PricesInFourScripts) {
  fs::path dir = fs::path(std::getenv("TMPDIR")) / ("costline-gl-" + std::string(testgl::kindName(GetParam())));
  fs::remove_all(dir);
  fs::create_directories(dir);
  store::resetRun();
  store::setDataDir(dir.string());
  store::init(1.7e9);
  auto app = std::make_unique<game::App>();
  std::string error;
  ASSERT_TRUE(app->init(context.window, paths::asset("assets/fonts"), &error)) << error;
  app->atlasStep(-1);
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

  for (const char* language : {"en", "ar", "ja", "hi"}) {
    SCOPED_TRACE(language);
    i18n::setLanguage(language);
    app->ui.setLanguage(i18n::effectiveLanguage(), i18n::sampleText());
    ztogl::glBindFramebuffer(GL_FRAMEBUFFER, render::screenFramebuffer());
    ztogl::glViewport(0, 0, context.width, context.height);
    ztogl::glClearColor(0, 0, 0, 1);
    ztogl::glClear(GL_COLOR_BUFFER_BIT);
    app->ui.begin(context.width, context.height);
    app->ui.rect(0, 0, 640, 260, render::rgba(0xFFF9EC), 0);
    app->costLine(20, 20, core::Cost{}, false, 0);
    app->costLine(20, 70, met, false, 0);
    app->costLine(20, 120, shortOf, false, 0);
    // A card too narrow for the short price: centred on it, the met part shortened.
    app->card(20, 170, 200, 60, false);
    app->costLine(120, 189, shortOf, true, 200);
    app->ui.end();

    testgl::Picture picture;
    ASSERT_TRUE(testgl::readScreen(context, &picture, &error)) << error;
    ASSERT_TRUE(testgl::writePng(picture, testgl::picturePath(std::string("costline_") + language + "_" +
                                                                    testgl::kindName(GetParam()))));
    // The coin icon is gold on the parchment; counts are dark when met, red when short.
    EXPECT_GT(near(picture, 20, 20, 42, 42, 0xE8B030), 20);
    EXPECT_GT(near(picture, 46, 70, 200, 92, 0x3E2E22), 15);
    EXPECT_EQ(near(picture, 20, 70, 400, 92, 0xD2533F), 0);
    EXPECT_GT(near(picture, 46, 120, 120, 142, 0xD2533F), 15);  // 1,200 coins against 90
    const game::CostLine line = game::costLineParts(*app, shortOf, 0);
    EXPECT_GT(near(picture, 20 + line.width - 60, 120, 20 + line.width, 142, 0xD2533F), 10);  // 3/12 bricks
  }
  app.reset();
  store::resetRun();
  store::setDataDir("");
  i18n::setLanguage("en");
}

INSTANTIATE_TEST_SUITE_P(Kinds, CostLineOnContext, testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);

}  // namespace
