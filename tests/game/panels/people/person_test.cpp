// The villager page through the harness: renaming with the shell's editor
// (blank, broken and too long input, Apply and Cancel), stepping through the
// list's order or the game's, the skills' dots, effects and "+", the clothes
// and the wardrobe of a slot with its stacks, putting on and selling, and a
// villager that is gone.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/economy/clothes.h"
#include "core/economy/villagers.h"
#include "core/island/builders.h"
#include "core/model/state.h"
#include "game/panels/people/people.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "tests/game/panels/people/village.h"

namespace {

using namespace peopletest;

core::Gear piece(int slot, core::Rarity rarity, int loot) {
  core::Gear gear;
  gear.slot = std::uint8_t(slot);
  gear.rarity = rarity;
  gear.loot = std::uint8_t(loot);
  return gear;
}

struct Page : Village {
  int id = 0;
  Page() : Village(19, 10) {
    id = core::addVillager(h.game(), core::Job::baker)->id;
    h.app().personVillager = id;
  }
  core::Villager& v() { return *h.game().villager(id); }
  void draw() {
    h.draw([](game::App& app) { app.drawPerson(kX, kY, kW, kH); });
  }
  void type(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    h.app().event(e);
  }
  // The buttons without a label, in drawing order: the step arrows.
  std::vector<const game::App::Hit*> arrows() {
    std::vector<const game::App::Hit*> found;
    for (const game::App::Hit& hit : h.app().lastHits)
      if (hit.tap >= 0 && h.app().tapLabel(hit).empty()) found.push_back(&hit);
    return found;
  }
};

TEST(PersonPage, RenameWithBlankBrokenAndLongInput) {
  Page p;
  const std::string before = p.v().name;
  p.draw();
  EXPECT_NE(p.h.text(before), nullptr);
  EXPECT_NE(p.h.text(i18n::fmt("person.level", {game::jobName(core::Job::baker), "1"})), nullptr);
  EXPECT_EQ(p.h.tapLabel(tr("person.rename")), harness::Tap::Ran);
  ASSERT_TRUE(p.h.app().renaming);
  EXPECT_EQ(p.h.app().renameText, before);
  for (const char* buffer : {"   ", "\xC3", ""}) {
    SCOPED_TRACE(buffer);
    p.h.app().renameText = buffer;
    p.draw();
    EXPECT_EQ(p.h.tapLabel(tr("person.ok")), harness::Tap::Missed);  // nothing to keep: Apply is off
    EXPECT_TRUE(p.arrows().empty());  // no stepping while renaming
  }
  p.h.app().renameText = "";
  p.type("Abcdefghijklmnop");  // 16 code points fit
  p.type("q");                 // a 17th is dropped
  EXPECT_EQ(p.h.app().renameText, "Abcdefghijklmnop");
  p.draw();
  EXPECT_EQ(p.h.tapLabel(tr("person.ok")), harness::Tap::Ran);
  EXPECT_FALSE(p.h.app().renaming);
  EXPECT_EQ(p.v().name, "Abcdefghijklmnop");
  EXPECT_TRUE(p.h.app().saveSoon);

  // Cancel keeps the name.
  p.draw();
  p.h.tapLabel(tr("person.rename"));
  p.h.app().renameText = "Zed";
  p.draw();
  EXPECT_NE(p.h.text("Zed|"), nullptr);  // the caret at the start of a second
  EXPECT_EQ(p.h.tapLabel(tr("person.cancel")), harness::Tap::Ran);
  EXPECT_FALSE(p.h.app().renaming);
  EXPECT_EQ(p.v().name, "Abcdefghijklmnop");

  // The villager gone: the editor lets go and the list comes back.
  p.h.app().startRename();
  p.h.game().villagers.clear();
  p.draw();
  EXPECT_FALSE(p.h.app().renaming);
  EXPECT_EQ(p.h.app().panel, 7);
  EXPECT_TRUE(p.h.texts().empty());
}

TEST(PersonPage, SteppingThroughTheListOrElseTheGame) {
  Page p;
  core::Game& g = p.h.game();
  const int a = p.id, b = core::addVillager(g, core::Job::none)->id, c = core::addVillager(g, core::Job::none)->id;
  struct Case {
    std::vector<int> order;
    int from, direction, to;
  };
  const std::vector<Case> cases = {
      {{b, a, c}, a, 1, c},   {{b, a, c}, b, -1, c},  // through the list, wrapping
      {{b, 99, c}, c, 1, b},                          // a villager gone from the list is skipped
      {{b, c}, a, 1, b},                              // not in the list: the game's order from its place
      {{}, c, 1, a},                                  // no list: the game's order, wrapping
  };
  for (const Case& k : cases) EXPECT_EQ(game::stepTarget(g, k.order, k.from, k.direction), k.to);
  g.villagers.erase(g.villagers.begin() + 1, g.villagers.end());
  EXPECT_EQ(game::stepTarget(g, {}, a, 1), a);

  // One villager: the arrows keep it but close the wardrobe and journal the step.
  p.h.app().villagerOrder = {a};
  p.h.app().wearSlot = 2;
  p.h.app().panelScroll = 30;
  p.draw();
  ASSERT_EQ(p.arrows().size(), 2u);
  p.h.journal();
  const game::App::Hit* next = p.arrows()[1];
  EXPECT_EQ(p.h.tap(next->x + next->w / 2, next->y + next->h / 2), harness::Tap::Ran);
  EXPECT_EQ(p.h.app().personVillager, a);
  EXPECT_EQ(p.h.app().wearSlot, -1);
  EXPECT_EQ(p.h.app().panelScroll, 0);
  EXPECT_EQ(p.h.journal(), (std::vector<std::string>{"tap \"\" in person", "tap person next -> #" + std::to_string(a)}));
}

TEST(PersonPage, SkillsDotsEffectsAndPoints) {
  Page p;
  p.v().level = 12;
  p.v().skills = {6, 5, 0};
  ASSERT_EQ(core::villagerPointsFree(p.v()), 0);
  p.draw();
  EXPECT_NE(p.h.text(i18n::fmt("person.points", {"0"}), render::rgba(0x7A6450)), nullptr);
  EXPECT_EQ(p.h.tapLabel("+"), harness::Tap::Missed);
  // Loot 6: 315 per mille shows 31, cut rather than rounded.
  EXPECT_EQ(game::skillEffect(p.v(), 0), i18n::fmt("skill.0.eff", {"31"}));
  EXPECT_NE(p.h.text("6"), nullptr);  // six or more own points: one dot and the number
  int gold = 0, pale = 0;
  for (const render::DrawOp* op : p.h.ops(render::DrawOp::Box))
    if (op->w == 14 && op->h == 14) (op->colour == render::rgba(0xF2B33D) ? gold : pale) += 1;
  EXPECT_EQ(gold, 1 + 5);  // Loot's one dot, Pace's five
  EXPECT_EQ(pale, 5);      // Carrying's five empty ones

  // Clothes add their part to the effect line.
  p.v().gear[0] = piece(0, core::Rarity::Good, 2);
  EXPECT_EQ(game::skillEffect(p.v(), 0), i18n::fmt("skill.0.eff", {std::to_string(core::villagerLootChance(p.v()) / 10)}) +
                                             " · " + i18n::fmt("skill.from_gear", {"2"}));

  // Free points: the heading turns brown and "+" spends one; at 250 own points a skill takes no more.
  p.v().level = 600;
  p.v().skills = {250, 5, 0};
  p.draw();
  EXPECT_NE(p.h.text(i18n::fmt("person.points", {std::to_string(599 - 255)}), render::rgba(0x8A5A35)), nullptr);
  int enabled = 0;
  for (const game::App::Hit& hit : p.h.app().lastHits) enabled += hit.tap >= 0 && p.h.app().tapLabel(hit) == "+";
  EXPECT_EQ(enabled, 2);
  EXPECT_EQ(p.h.tapLabel("+"), harness::Tap::Ran);  // the last one: Carrying
  EXPECT_EQ(p.v().skills[2], 1);
  EXPECT_EQ(p.h.sounds.back(), int(sound::Sfx::Confirm));
  EXPECT_TRUE(p.h.app().saveSoon);
}

TEST(PersonPage, ClothesWardrobeStacksPutOnAndSell) {
  Page p;
  core::Game& g = p.h.game();
  p.draw();
  p.h.journal();
  EXPECT_EQ(p.h.tapLabel(tr("person.best")), harness::Tap::Ran);
  EXPECT_EQ(p.h.toasts().back(), tr("gear.dressed_none"));
  EXPECT_EQ(p.h.journal()[1], "tap \"best clothes\" in person");

  // A slot row opens its wardrobe: nothing for the feet yet, three equal hats and another.
  g.wardrobe = {piece(0, core::Rarity::Good, 1), piece(2, core::Rarity::Fine, 0), piece(0, core::Rarity::Good, 1),
                piece(0, core::Rarity::Good, 1), piece(0, core::Rarity::Rare, 3)};
  EXPECT_EQ(game::wardrobeOfSlot(g, 0), (std::vector<int>{0, 2, 3, 4}));
  p.h.app().wearSlot = 1;
  p.draw();
  EXPECT_NE(p.h.text(i18n::fmt("person.wardrobe", {tr("slot.1"), "5"})), nullptr);  // the whole wardrobe's count
  EXPECT_NE(p.h.text(p.h.app().ui.wrap(0, tr("person.wardrobe_empty"), (kW - 20) / 2).front()), nullptr);
  EXPECT_EQ(p.h.tapLabel(tr("btn.back")), harness::Tap::Ran);
  EXPECT_EQ(p.h.app().wearSlot, -1);
  p.h.app().wearSlot = 0;
  p.draw();
  EXPECT_NE(p.h.text("\xC3\x97" "3"), nullptr);  // one card for the three equal hats
  const int coins = g.coins;
  EXPECT_EQ(p.h.tapLabel(i18n::fmt("gear.sell", {std::to_string(core::gearPrice(g.wardrobe[4]))})), harness::Tap::Ran);
  EXPECT_EQ(g.wardrobe.size(), 4u);
  EXPECT_GT(g.coins, coins);
  EXPECT_EQ(p.h.app().wearSlot, 0);  // selling keeps the wardrobe open
  p.draw();
  // Put on: the first stack's first piece; the view closes.
  const game::App::Hit* first = nullptr;
  for (const game::App::Hit& hit : p.h.app().lastHits)
    if (hit.tap >= 0 && p.h.app().tapLabel(hit) == tr("gear.put_on") && !first) first = &hit;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(p.h.tap(first->x + first->w / 2, first->y + first->h / 2), harness::Tap::Ran);
  EXPECT_EQ(p.v().gear[0].rarity, core::Rarity::Good);
  EXPECT_EQ(p.h.app().wearSlot, -1);
  EXPECT_EQ(p.h.sounds.back(), int(sound::Sfx::Bustle));

  // Worn: Take off puts it back.
  p.draw();
  EXPECT_EQ(p.h.tapLabel(tr("gear.take_off")), harness::Tap::Ran);
  EXPECT_EQ(p.v().gear[0].rarity, core::Rarity::Plain);
  // A child cannot dress.
  p.v().child = 1;
  p.draw();
  EXPECT_EQ(p.h.tapLabel(tr("person.best")), harness::Tap::Missed);
  EXPECT_NE(p.h.text(i18n::fmt("fam.child_info", {p.h.app().gameTimeText(0), "0"})), nullptr);
}

// A press on a wardrobe stack's Put on that waits a frame while the
// wardrobe changes around it still dresses that piece: a stack is its piece,
// not its count nor the number of stacks. A press read on one villager's
// page does nothing once the page shows another.
TEST(PersonPage, APressOnTheWardrobeActsOnThePieceAndTheVillagerItSaw) {
  struct Row {
    const char* what;
    std::function<void(Page&)> meanwhile;
    bool dresses;
  };
  const core::Gear good = piece(0, core::Rarity::Good, 1);
  const std::vector<Row> rows = {
      {"another hat joins the wardrobe", [](Page& p) { p.h.game().wardrobe.push_back(piece(0, core::Rarity::Fine, 0)); },
       true},
      {"one of its stack is sold", [](Page& p) { p.h.game().wardrobe.pop_back(); }, true},
      {"the page turned to another villager",
       [](Page& p) { p.h.app().personVillager = core::addVillager(p.h.game(), core::Job::baker)->id; }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Page p;
    p.h.app().screen = game::kGame;
    const int id = p.id;
    p.h.game().wardrobe = {good, good};
    p.h.app().wearSlot = 0;
    p.draw();
    const game::App::Hit* putOn = p.h.labelled(tr("gear.put_on"));
    ASSERT_NE(putOn, nullptr);
    p.h.app().screenChanged = true;  // something changed the screen: the press waits for the frame that shows it
    p.h.click(putOn->x + putOn->w / 2, putOn->y + putOn->h / 2, 1);
    EXPECT_EQ(p.h.game().villager(id)->gear[0].rarity, core::Rarity::Plain) << "it waits";
    row.meanwhile(p);
    p.draw();
    EXPECT_EQ(p.h.game().villager(id)->gear[0].rarity, row.dresses ? core::Rarity::Good : core::Rarity::Plain);
    int dressed = 0;
    for (const core::Villager& v : p.h.game().villagers) dressed += v.gear[0].rarity == core::Rarity::Good;
    EXPECT_EQ(dressed, row.dresses ? 1 : 0) << "nobody else was dressed";
  }
}

}  // namespace
