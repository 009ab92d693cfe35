// The people panels drawn for real in English, Arabic, Japanese and Hindi
// with the layout checker watching: the villager list with a worker, a
// jobless adult's offers, a hunter's switch, a child and a sick villager; its
// hire mode; the job picker; happiness during a hunger strike; the events log
// with a meal row and a wolf's row; the villager page with its clothes, a
// wardrobe, an empty wardrobe and the name being edited
// ("<build>/pictures/people_*.png").
#include <gtest/gtest.h>

#include <string>

#include "core/island/builders.h"
#include "core/model/events.h"
#include "core/model/state.h"
#include "game/shell/app.h"
#include "store/store.h"
#include "tests/game/harness/panel_picture.h"

namespace {

class PeoplePictures : public harness::PanelPicture {
 protected:
  // A few villagers in every state a card tells apart, and a vacant windmill.
  void village() {
    core::Game& g = store::game();
    g.level = 12;
    g.chestSeen = 12;
    g.coins = 4000;
    const double now = app->now();
    g.villagers.clear();
    g.gathers.clear();
    const int bakery = core::addBuilding(g, core::Kind::bakery, 30, 30)->id;
    mill = core::addBuilding(g, core::Kind::windmill, 34, 30)->id;
    core::Villager* baker = core::addVillager(g, core::Job::baker);
    baker->name = "Maren";
    baker->work = bakery;
    baker->level = 7;
    g.building(bakery)->worker = baker->id;
    for (int i = 0; i < int(core::allRecipes().size()); ++i)
      if (core::allRecipes()[i].kind == core::Kind::bakery) {
        g.building(bakery)->queue = {{i, now - 20, now + 40}};
        break;
      }
    core::addVillager(g, core::Job::none)->name = "Tobias";
    core::Villager* hunter = core::addVillager(g, core::Job::hunter);
    hunter->name = "Ilse";
    hunter->autoWork = 1;
    hunter->level = 3;
    core::Villager* child = core::addVillager(g, core::Job::none);
    child->name = "Pim";
    child->child = 1;
    child->bornAt = now - 600;
    core::Villager* sick = core::addVillager(g, core::Job::feller);
    sick->name = "Konstantin";
    sick->sickUntil = now + 200;
    firstId = g.villagers.front().id;
  }
  int mill = 0, firstId = 0;
};

TEST_P(PeoplePictures, VillagerList) {
  village();
  testgl::Picture picture;
  for (const char* language : harness::kFourScripts) {
    app->villagersTab = 0;
    app->hireFor = 0;
    app->panelScroll = 0;
    shoot(language, 7, std::string("people_list_") + language, &picture);
    // The blue Job buttons and the carousel's arrows.
    EXPECT_GT(harness::near(picture, 150, 150, 1130, 700, 0x3F7FBF), 3000) << language;
    app->hireFor = mill;
    shoot(language, 7, std::string("people_hire_") + language, &picture);
    app->hireFor = 0;
    app->jobPickVillager = firstId;
    shoot(language, 8, std::string("people_jobpick_") + language, &picture);
  }
}

TEST_P(PeoplePictures, HappinessAndLog) {
  village();
  core::Game& g = store::game();
  g.strike = 1;
  g.hungryMeals = 9;  // the strike holds through the frames' ticks
  const double now = app->now();
  g.events.clear();
  auto add = [&](const std::string& key, const std::string& args, double age) {
    g.events.push_back({now - age, key, args});
    ++g.eventCount;
  };
  std::string meal = "P:";
  meal += std::string("Maren") + core::kMealPartSeparator + "cottage" + core::kMealPartSeparator + "bread";
  meal += core::kMealRecordSeparator;
  meal += std::string("Tobias") + core::kMealPartSeparator + core::kMealPartSeparator;
  core::Wild wolf;
  wolf.id = g.nextWildId++;
  wolf.kind = core::WildKind::Wolf;
  wolf.x = 20;
  wolf.z = 20;
  g.wilds.push_back(wolf);
  add("ev.level", core::joinArgs({"Maren", "7"}), 900);
  add("ev.meal_who", core::joinArgs({"2", "bread", meal}), 400);
  add("wolf.killed", core::joinArgs({"Ansgar", core::eventPos(20, 20), core::wildField(wolf.id)}), 120);
  add("ev.storage_full", "500", 30);
  testgl::Picture picture;
  for (const char* language : harness::kFourScripts) {
    app->panelScroll = 0;
    shoot(language, 23, std::string("people_joy_") + language, &picture);
    app->logTab = 0;
    app->panelScroll = 0;
    shoot(language, 24, std::string("people_log_") + language, &picture);
    EXPECT_GT(harness::near(picture, 150, 150, 1130, 700, 0x5FA544), 500) << language;  // send a hunter
  }
}

TEST_P(PeoplePictures, PersonPage) {
  village();
  core::Game& g = store::game();
  core::Villager& baker = g.villagers.front();
  baker.skills = {7, 2, 0};
  baker.level = 14;
  baker.gear[0] = {0, core::Rarity::Rare, 2, 0, 1, 1};
  baker.gear[3] = {3, core::Rarity::Good, 0, 1, 0, 0};
  const core::Gear hat{0, core::Rarity::Fine, 1, 1, 0, 0}, helmet{0, core::Rarity::Epic, 3, 0, 2, 1};
  g.wardrobe = {hat, hat, hat, helmet, {1, core::Rarity::Legendary, 4, 4, 4, 0}};
  testgl::Picture picture;
  for (const char* language : harness::kFourScripts) {
    app->personVillager = firstId;
    app->wearSlot = -1;
    app->panelScroll = 0;
    shoot(language, 19, std::string("people_person_") + language, &picture);
    app->wearSlot = 0;
    shoot(language, 19, std::string("people_wardrobe_") + language, &picture);
    app->wearSlot = 2;
    shoot(language, 19, std::string("people_wardrobe_empty_") + language, &picture);
    app->wearSlot = -1;
    app->personVillager = g.villagers[3].id;  // the child
    app->renaming = true;
    app->renameText = "Pimmelott";
    shoot(language, 19, std::string("people_rename_") + language, &picture);
    app->renaming = false;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PeoplePictures, testing::Values(testgl::Kind::Core33), testgl::kindParamName);

}  // namespace
