// The clothes bag and the wear picker through the panel harness: the bag's
// order and stacks, the empty wardrobe, selling, throwing away with two taps
// on the piece that was armed, dressing everyone, and the picker's order,
// its put on with the swap of the worn piece, its refusals and its way back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/economy/clothes.h"
#include "core/island/builders.h"
#include "core/model/state.h"
#include "game/panels/gearcards.h"
#include "game/panels/storage/storage.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "tests/core/economy/gear_piece.h"
#include "tests/game/harness/panel_harness.h"

namespace {

constexpr float kX = 190, kY = 150, kW = 900, kH = 480;
constexpr float kList = kY + 98 + 48;  // the bag's first row of cards
constexpr float kCardW = (kW - 10) / 2;

std::string tr(const char* key) { return i18n::tr(key); }

using geartest::piece;

struct Bag {
  harness::Panel h;
  Bag() {
    h.game().level = 10;
    h.game().chestSeen = 10;
    h.app().panel = 6;
    h.app().storageTab = 7;
  }
  core::Game& g() { return h.game(); }
  game::App& app() { return h.app(); }
  void draw() {
    h.draw([](game::App& app) { app.drawStorage(kX, kY, kW, kH); });
  }
  harness::Tap tapCard(int j) { return h.tap(kX + float(j % 2) * (kCardW + 10) + kCardW / 2, kList + float(j / 2) * 110 + 50); }
  bool shows(const std::string& text) { return h.text(text) != nullptr; }
  int villager(bool child = false) {
    core::Villager* v = core::addVillager(g(), core::Job::none);
    v->child = child ? 1 : 0;
    return v->id;
  }
};

TEST(ClothesBag, OrderBestRarityFirstThenSlot) {
  harness::Panel h;
  core::Game& g = h.game();
  g.wardrobe = {piece(0, 2), piece(1, 3), piece(3, 1), piece(0, 3), piece(1, 3, 1), piece(0, 3)};
  // Rare hats (3, 5), the rare shirts (1, 4), the fine hat (0), the good tool (2).
  EXPECT_EQ(game::bagOrder(g), (std::vector<int>{3, 5, 1, 4, 0, 2}));
  const int a = core::addVillager(g, core::Job::none)->id;
  core::addVillager(g, core::Job::none)->child = 1;
  const int b = core::addVillager(g, core::Job::none)->id;
  (void)a, (void)b;
  EXPECT_EQ(game::wearPickOrder(g), (std::vector<int>{0, 2, 1}));
  // The throw-away key names the piece as well as its place.
  EXPECT_NE(game::gearDiscardKey(0, piece(0, 3)), game::gearDiscardKey(0, piece(0, 3, 1)));
  EXPECT_NE(game::gearDiscardKey(0, piece(0, 3)), game::gearDiscardKey(1, piece(0, 3)));
}

TEST(ClothesBag, EmptyWardrobe) {
  Bag b;
  b.villager();
  b.draw();
  EXPECT_TRUE(b.shows(i18n::fmt("inv.gear_count", {"0"})));
  EXPECT_EQ(b.h.tapLabel(tr("inv.dress_all")), harness::Tap::Missed);
  const std::vector<std::string> lines = b.app().ui.wrap(0, tr("person.wardrobe_empty"), kW);
  ASSERT_FALSE(lines.empty());
  const render::DrawOp* first = b.h.text(lines[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->x, kX);
  EXPECT_FLOAT_EQ(first->y, kList);
  EXPECT_FALSE(b.shows(tr("inv.discard")));
  EXPECT_FALSE(b.shows(tr("inv.wear")));
}

TEST(ClothesBag, StacksSellAndSelection) {
  Bag b;
  core::Game& g = b.g();
  g.wardrobe = {piece(1, 2, 1), piece(0, 4, 2, 1), piece(1, 2, 1), piece(1, 2, 1)};
  b.villager();
  b.draw();
  EXPECT_TRUE(b.shows(i18n::fmt("inv.gear_count", {"4"})));
  EXPECT_TRUE(b.shows(b.app().gearName(g.wardrobe[1])));  // the epic hat first
  EXPECT_TRUE(b.shows("\u00D7" "3"));
  EXPECT_FALSE(b.shows(tr("inv.wear")));  // nothing selected: no detail bar
  ASSERT_EQ(b.tapCard(1), harness::Tap::Ran);
  EXPECT_EQ(b.app().bagPiece, 0);  // a stack acts on its first piece
  b.draw();
  EXPECT_TRUE(b.shows(b.app().gearStats(g.wardrobe[0])));
  const int price = core::gearPrice(g.wardrobe[0]), coins = g.coins;
  b.h.journal();
  ASSERT_EQ(b.h.tapLabel(i18n::fmt("gear.sell", {b.app().num(price)})), harness::Tap::Ran);
  EXPECT_EQ(g.wardrobe.size(), 3u);
  EXPECT_EQ(g.coins, coins + price);
  EXPECT_EQ(b.h.toasts().back(), "+" + b.app().num(price));
  EXPECT_EQ(b.h.sounds.back(), int(sound::Sfx::Coins));
  EXPECT_EQ(b.app().bagPiece, -1);
  EXPECT_TRUE(b.app().saveSoon);
  b.draw();
  EXPECT_TRUE(b.shows("\u00D7" "2"));
  EXPECT_FALSE(b.shows(tr("inv.wear")));
  // A selection past the wardrobe's end is dropped; preselect takes the best piece.
  b.app().bagPiece = 7;
  b.draw();
  EXPECT_EQ(b.app().bagPiece, -1);
  b.app().storagePreselect = true;
  b.draw();
  EXPECT_EQ(b.app().bagPiece, 0);  // the epic hat, now at index 0
}

// Opened by name the bag preselects its best piece. Selling it must not put
// the next piece under the same Sell button for the next tap.
TEST(ClothesBag, ASoldPieceHandsItsButtonsToNoOther) {
  Bag b;
  core::Game& g = b.g();
  g.wardrobe = {piece(1, 2, 1), piece(0, 4, 2, 1)};
  b.app().storagePreselect = true;
  b.draw();
  ASSERT_EQ(b.app().bagPiece, 1);  // the epic hat
  const game::App::Hit* sell = b.h.labelled(i18n::fmt("gear.sell", {b.app().num(core::gearPrice(g.wardrobe[1]))}));
  ASSERT_NE(sell, nullptr);
  const float x = sell->x + sell->w / 2, y = sell->y + sell->h / 2;
  EXPECT_EQ(b.h.tap(x, y), harness::Tap::Ran);
  b.draw();  // the frame between the taps
  EXPECT_NE(b.h.tap(x, y), harness::Tap::Ran);
  EXPECT_EQ(g.wardrobe.size(), 1u) << "the shirt is still there";
  EXPECT_EQ(b.app().bagPiece, -1);
  EXPECT_FALSE(b.shows(tr("inv.wear")));
}

// A press on a stack that waits a frame while the bag changes around it
// still selects that stack: the stack is its piece, whatever the pieces
// beside it, its count or its place in the grid (the press meets it where it
// moved to). Only a stack gone takes the press with it.
TEST(ClothesBag, APressOnAStackActsWhateverChangesAroundIt) {
  struct Row {
    const char* what;
    std::vector<core::Gear> added;  // put into the bag before the press is handled
    int removed;                    // a wardrobe index taken out before then, -1 none
    bool selects;
  };
  // The bag: two shirts (index 0, 2) in front, the fine hat (1) behind them.
  const core::Gear shirt = piece(1, 3, 1), hat = piece(0, 2);
  const std::vector<Row> rows = {
      {"a piece of another kind joins behind it", {piece(3, 1)}, -1, true},
      {"a piece of its own kind joins it", {shirt}, -1, true},
      {"a piece of its stack goes", {}, 2, true},
      {"a better piece joins in front: it moves one card on", {piece(2, 5)}, -1, true},
      {"its stack goes", {}, -2, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Bag b;
    core::Game& g = b.g();
    b.app().screen = game::kGame;
    g.wardrobe = {shirt, hat, shirt};
    b.villager();
    b.draw();
    EXPECT_NE(b.app().hitAt(kX + kCardW / 2, kList + 50), nullptr);
    b.app().screenChanged = true;  // something changed the screen: the press waits for the frame that shows it
    b.h.click(kX + kCardW / 2, kList + 50, 1);
    EXPECT_EQ(b.app().bagPiece, -1) << "it waits";
    for (const core::Gear& added : row.added) g.wardrobe.push_back(added);
    if (row.removed >= 0) g.wardrobe.erase(g.wardrobe.begin() + row.removed);
    if (row.removed == -2) g.wardrobe = {hat};
    b.draw();
    if (row.selects) {
      EXPECT_GE(b.app().bagPiece, 0);
      EXPECT_TRUE(b.app().bagPiece >= 0 && game::samePiece(g.wardrobe[std::size_t(b.app().bagPiece)], shirt));
    } else {
      EXPECT_EQ(b.app().bagPiece, -1);
    }
  }
}

TEST(ClothesBag, ThrowAwayTakesTwoTapsOnTheArmedPiece) {
  Bag b;
  core::Game& g = b.g();
  g.wardrobe = {piece(2, 3), piece(2, 1)};
  b.app().bagPiece = 0;
  b.draw();
  ASSERT_EQ(b.h.tapLabel(tr("inv.discard")), harness::Tap::Ran);
  EXPECT_EQ(g.wardrobe.size(), 2u);
  b.draw();
  ASSERT_EQ(b.h.tapLabel(tr("inv.sure")), harness::Tap::Ran);
  EXPECT_EQ(g.wardrobe.size(), 1u);
  EXPECT_EQ(g.wardrobe[0].rarity, core::Rarity(1));
  EXPECT_EQ(b.h.toasts().back(), tr("inv.discarded"));
  EXPECT_EQ(b.app().bagPiece, -1);

  // Armed on one piece, then another comes to stand at its index: the button
  // forgets the warning and the tap only arms again.
  g.wardrobe = {piece(2, 3), piece(2, 1)};
  b.app().bagPiece = 0;
  b.draw();
  b.h.tapLabel(tr("inv.discard"));
  g.wardrobe.erase(g.wardrobe.begin());  // sold elsewhere
  b.draw();
  EXPECT_EQ(b.h.labelled(tr("inv.sure")), nullptr);
  ASSERT_EQ(b.h.tapLabel(tr("inv.discard")), harness::Tap::Ran);
  EXPECT_EQ(g.wardrobe.size(), 1u);
  // Armed and drawn, then changed before the second tap: the piece drawn is
  // gone, so the tap throws nothing away and has nothing to report.
  b.draw();
  g.wardrobe[0] = piece(0, 5);
  b.h.journal();
  ASSERT_EQ(b.h.tapLabel(tr("inv.sure")), harness::Tap::Ran);
  EXPECT_EQ(g.wardrobe.size(), 1u);
  EXPECT_EQ(b.h.journal(), (std::vector<std::string>{"tap \"" + tr("inv.sure") + "\" in storage"}));
  // The warning lasts four seconds.
  g.wardrobe = {piece(2, 3)};
  b.app().bagPiece = 0;
  b.draw();
  b.h.tapLabel(tr("inv.discard"));
  b.h.advance(4.1);
  b.draw();
  EXPECT_EQ(b.h.labelled(tr("inv.sure")), nullptr);
}

TEST(ClothesBag, DressEveryone) {
  Bag b;
  core::Game& g = b.g();
  const int id = b.villager();
  g.villager(id)->gear[0] = piece(0, 5, 3, 3, 1);
  g.wardrobe = {piece(0, 1)};
  b.draw();
  b.h.journal();
  b.h.sounds.clear();
  ASSERT_EQ(b.h.tapLabel(tr("inv.dress_all")), harness::Tap::Ran);
  EXPECT_EQ(b.h.journal(), (std::vector<std::string>{"tap \"" + tr("inv.dress_all") + "\" in storage",
                                                     "tap \"dress all\" in storage",
                                                     "toast " + tr("gear.dressed_none")}));
  EXPECT_EQ(b.h.sounds, std::vector<int>{0});
  g.wardrobe = {piece(1, 3, 1, 1), piece(2, 2, 1)};
  b.draw();
  b.h.tapLabel(tr("inv.dress_all"));
  EXPECT_TRUE(g.wardrobe.empty());
  EXPECT_EQ(g.villager(id)->gear[1].rarity, core::Rarity(3));
  EXPECT_EQ(b.h.toasts().back(), i18n::fmt("gear.dressed_n", {"2"}));
  EXPECT_EQ(b.h.sounds.back(), int(sound::Sfx::Bustle));
}

TEST(WearPicker, ListsAdultsFirstAndPutsOnWithTheSwap) {
  Bag b;
  core::Game& g = b.g();
  g.wardrobe = {piece(0, 4, 2), piece(1, 2)};
  b.app().bagPiece = 0;
  b.draw();
  EXPECT_EQ(b.h.tapLabel(tr("inv.wear")), harness::Tap::Missed);  // nobody lives here
  const int child = b.villager(true);
  const int adult = b.villager();
  g.villager(adult)->job = core::Job::baker;
  g.villager(adult)->gear[0] = piece(0, 1);
  b.app().panelScroll = 40;
  b.draw();
  ASSERT_EQ(b.h.tapLabel(tr("inv.wear")), harness::Tap::Ran);
  EXPECT_TRUE(b.app().wearPicker);
  EXPECT_EQ(b.app().panelScroll, 0);
  b.draw();
  EXPECT_TRUE(b.shows(i18n::fmt("inv.wear_who", {b.app().gearName(g.wardrobe[0])})));
  EXPECT_FALSE(b.shows(tr("inv.tab_all")));  // the picker alone, no tabs
  const render::DrawOp* first = b.h.text(g.villager(adult)->name);
  const render::DrawOp* second = b.h.text(g.villager(child)->name);
  ASSERT_TRUE(first && second);
  EXPECT_LT(first->y, second->y);
  EXPECT_TRUE(b.shows(game::jobName(core::Job::baker)));
  EXPECT_TRUE(b.shows(tr("fam.child")));
  EXPECT_TRUE(b.shows(b.app().gearName(piece(0, 1))));  // what the adult wears now
  EXPECT_TRUE(b.shows(b.app().gearName(piece(0, 0))));  // the child's empty slot

  // The adult's row comes first: its Put on.
  const float rowTop = kY + 50;
  ASSERT_EQ(b.h.tap(kX + kW - 85, rowTop + 17 + 25), harness::Tap::Ran);
  EXPECT_EQ(g.villager(adult)->gear[0].rarity, core::Rarity(4));
  ASSERT_EQ(g.wardrobe.size(), 2u);  // the old hat came back
  EXPECT_EQ(g.wardrobe[1].rarity, core::Rarity(1));
  EXPECT_EQ(b.h.toasts().back(), i18n::fmt("inv.worn", {g.villager(adult)->name}));
  EXPECT_EQ(b.h.sounds.back(), int(sound::Sfx::Bustle));
  EXPECT_FALSE(b.app().wearPicker);
  EXPECT_EQ(b.app().bagPiece, -1);
  b.draw();
  EXPECT_TRUE(b.shows(tr("inv.tab_all")));
}

TEST(WearPicker, RefusalKeepsItOpenBackLeavesAndAGonePieceEndsIt) {
  Bag b;
  core::Game& g = b.g();
  g.wardrobe = {piece(3, 2, 0, 1)};
  const int id = b.villager();
  b.app().bagPiece = 0;
  b.app().wearPicker = true;
  b.draw();
  std::erase_if(g.villagers, [id](const core::Villager& v) { return v.id == id; });  // left before the tap
  b.h.journal();
  ASSERT_EQ(b.h.tapLabel(tr("gear.put_on")), harness::Tap::Ran);
  EXPECT_EQ(b.h.journal()[1], "result msg.invalid");
  EXPECT_EQ(b.h.toasts().back(), tr("msg.invalid"));
  EXPECT_TRUE(b.app().wearPicker);
  b.draw();
  ASSERT_EQ(b.h.tapLabel(tr("btn.back")), harness::Tap::Ran);
  EXPECT_FALSE(b.app().wearPicker);
  EXPECT_EQ(b.app().bagPiece, 0);
  // The piece went elsewhere while the picker was open: it draws nothing and ends.
  b.app().wearPicker = true;
  g.wardrobe.clear();
  b.draw();
  EXPECT_FALSE(b.app().wearPicker);
  EXPECT_TRUE(b.h.texts().empty());
  b.draw();
  EXPECT_TRUE(b.shows(i18n::fmt("inv.gear_count", {"0"})));
}

}  // namespace
