// The game screen with the build menu or the building panel open, drawn for
// real: the menu's workshops and services tabs (available, unaffordable,
// level-locked and already built cards) and the building panel of a site, a
// house, a burning house, the storage shed, a decoration, workshops and a hospital in English, Arabic,
// Japanese and Hindi; and the workshops tab in every language the game has,
// for the translators to check their texts in place. The layout checker
// watches every picture ("<build>/pictures/buildmenu_*.png",
// "<build>/pictures/building_*.png").
#include <gtest/gtest.h>

#include <string>

#include "core/building/production.h"
#include "core/island/builders.h"
#include "core/model/state.h"
#include "tests/game/harness/panel_picture.h"

namespace {

class BuildMenuOnContext : public harness::PanelPicture {
 protected:
  // The menu open on the tab in the language; the picture written.
  void shot(const std::string& language, int tab, const std::string& name, testgl::Picture* picture, int frames = 2) {
    app->buildTab = tab;
    frameOf(language, 1, "buildmenu_" + name + "_" + language, picture, frames);
  }
  void frameOf(const std::string& language, int panel, const std::string& file, testgl::Picture* picture,
               int frames = 1) {
    app->panelScroll = 0;
    shoot(language, panel, file, picture, frames);
  }
};

using harness::near;

TEST_P(BuildMenuOnContext, TabsInFourScripts) {
  core::Game& game = store::game();
  game.level = 6;
  game.coins = 700;
  game.chestSeen = game.level;  // no level chest over the menu
  core::addBuilding(game, core::Kind::swapshop, 30, 30);
  for (const char* language : {"en", "ar", "ja", "hi"}) {
    SCOPED_TRACE(language);
    testgl::Picture workshops, services;
    shot(language, 2, "workshops", &workshops);
    shot(language, 4, "services", &services);
    // The parchment cards fill the panel; the level locks print in red on both tabs.
    EXPECT_GT(near(workshops, 200, 160, 1100, 600, 0xFFFFFC), 50000);
    EXPECT_GT(near(workshops, 200, 160, 1100, 650, 0xD2533F), 30);
    EXPECT_GT(near(services, 200, 160, 1100, 650, 0xD2533F), 30);
  }
}

TEST_P(BuildMenuOnContext, BuildingPanelStatesInFourScripts) {
  core::Game& game = store::game();
  game.level = 9;
  game.chestSeen = game.level;
  game.coins = 900;
  core::Building* site = core::addBuilding(game, core::Kind::bakery, 30, 30);
  site->buildStart = app->now() - 40;
  site->buildEnd = app->now() + 80;
  const int siteId = site->id;
  core::Building* house = core::addBuilding(game, core::Kind::townhouse, 33, 30);
  house->level = 2;
  house->damage = 1;
  const int houseId = house->id;
  for (int i = 0; i < 4; ++i) core::addVillager(game, core::Job::none)->home = houseId;
  // Damaged and still burning: the upgrade row, its Upgrade grey until the repair.
  core::Building* burning = core::addBuilding(game, core::Kind::cottage, 42, 30);
  burning->damage = 1;
  burning->fireStart = app->now() - 10;
  const int burningId = burning->id;
  const int depotId = core::addBuilding(game, core::Kind::depot, 36, 30)->id;
  const int decoId = core::addBuilding(game, core::Kind::fountain, 39, 30)->id;
  core::Building* shop = core::addBuilding(game, core::Kind::sawmill, 30, 34);
  shop->level = 9;
  shop->xp = 10;
  const int shopId = shop->id;
  // A staffed bakery with two loaves in the oven and goods waiting.
  core::Building* bakery = core::addBuilding(game, core::Kind::bakery, 34, 34);
  const int bakeryId = bakery->id;
  core::Villager* baker = core::addVillager(game, core::kind(core::Kind::bakery)->job);
  baker->work = bakeryId;
  game.building(bakeryId)->worker = baker->id;
  game.inventory.fill(40);
  for (int i = 0; i < 2; ++i) core::enqueue(game, bakeryId, int(core::recipesFor(core::Kind::bakery)[0] - core::allRecipes().data()), app->now());
  game.building(bakeryId)->ready.assign(5, std::uint8_t(core::recipesFor(core::Kind::bakery)[0]->out));
  // A hospital without a doctor, with two patients.
  const int hospitalId = core::addBuilding(game, core::Kind::hospital, 38, 34)->id;
  for (int i = 0; i < 2; ++i) {
    core::Villager* sick = core::addVillager(game, core::Job::none);
    sick->sickUntil = app->now() + 300 + 200 * i;
    sick->hospital = hospitalId;
  }
  const struct {
    const char* name;
    int id;
  } states[] = {{"site", siteId}, {"house", houseId}, {"burning", burningId}, {"depot", depotId}, {"deco", decoId}, {"workshop", shopId}, {"staffed", bakeryId}, {"hospital", hospitalId}};
  for (const char* language : {"en", "ar", "ja", "hi"})
    for (const auto& state : states) {
      SCOPED_TRACE(std::string(language) + " " + state.name);
      app->selectedBuilding = state.id;
      testgl::Picture picture;
      frameOf(language, 2, std::string("building_") + state.name + "_" + language, &picture);
      EXPECT_EQ(app->panel, 2);
      // Move (or, at the hospital, Pick another) is blue on every one of these.
      EXPECT_GT(near(picture, 170, 100, 1110, 640, 0x3F7FBF), 200);
      // The burning house says in red, left of Move, why its Upgrade is grey.
      if (state.id == burningId) {
        EXPECT_GT(near(picture, 180, 540, 560, 610, 0xD2533F), 100);
      }
    }
}

TEST_P(BuildMenuOnContext, WorkshopsInEveryLanguage) {
  store::game().chestSeen = store::game().level;
  int shots = 0;
  for (const i18n::Language& language : i18n::languages()) {
    if (language.code.empty()) continue;
    SCOPED_TRACE(language.code);
    testgl::Picture picture;
    shot(language.code, 2, "all", &picture, 1);
    EXPECT_GT(near(picture, 200, 160, 1100, 600, 0xFFFFFC), 50000);
    ++shots;
  }
  EXPECT_EQ(shots, 83);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BuildMenuOnContext, testing::Values(testgl::Kind::Core33), testgl::kindParamName);

}  // namespace
