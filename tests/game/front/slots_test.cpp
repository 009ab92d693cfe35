// The save slots through the panel harness over a real store: the cards of
// empty, used and damaged slots, the two-tap delete and overwrite with their
// four-second window, a new island and a load in every slot, and deleting
// the slot being played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/island/seachart.h"
#include "platform/log.h"
#include "tests/game/front/front_fixture.h"

namespace {

using fronttest::FrontTest;
using harness::Tap;
namespace fs = std::filesystem;

struct Slots : FrontTest {
  // A fresh start with an island in slots 1 and 2, the slots open on the
  // title, their saved times read anew at the next frame.
  void freshTwoIslands() {
    TearDown();
    SetUp();
    app().loadSlot(1);
    app().loadSlot(0);
    app().slotInfosAt = -100;
    app().screen = game::kTitle;
    app().panel = 25;
  }
  // The button of this label on this card of the last frame, or null.
  const game::App::Hit* buttonOn(int card, const std::string& label) {
    const game::App::Hit* found = nullptr;
    for (const game::App::Hit* hit : buttons(label))
      if (cardOf(hit) == card) found = hit;
    return found;
  }
};

std::string tr(const char* key) { return i18n::tr(key); }

int setAside(const fs::path& dir, const std::string& mark) {
  int n = 0;
  for (const auto& entry : fs::directory_iterator(dir)) n += entry.path().filename().string().find(mark) != std::string::npos;
  return n;
}

TEST_F(Slots, CardsOfAnEmptyAUsedAndADamagedSlot) {
  // Slot 3 holds bytes that are no save; slot 2 was never used.
  { std::ofstream(store::slotPath(2)) << "no save at all"; }
  const core::Game& g = store::game();
  drawSlots();
  EXPECT_TRUE(shows("Save 1  \xC2\xB7  active"));
  EXPECT_TRUE(shows("Save 2"));
  EXPECT_TRUE(shows(i18n::fmt("slots.info", {core::isleName(g.islandSeed), "1", std::to_string(g.villagers.size())})));
  int empty = 0;
  for (const std::string& text : h->texts()) empty += text == tr("slots.empty");
  EXPECT_EQ(empty, 2) << "an unreadable slot shows as empty";
  // The active card is the highlighted one: its title in brown.
  EXPECT_NE(h->text("Save 1  \xC2\xB7  active", render::rgba(0x8A5A35)), nullptr);
  EXPECT_NE(h->text("Save 3", render::rgba(0x3E2E22)), nullptr);
  // Buttons: continue and delete on the used card, a new game on the other two.
  ASSERT_EQ(buttons(tr("menu.continue")).size(), 1u);
  EXPECT_EQ(cardOf(buttons(tr("menu.continue"))[0]), 0);
  EXPECT_EQ(buttons(tr("slots.delete")).size(), 1u);
  ASSERT_EQ(buttons(tr("slots.new")).size(), 2u);
  // Drawing never touches the damaged file; starting there sets it aside.
  EXPECT_TRUE(fs::exists(store::slotPath(2)));
  EXPECT_EQ(setAside(dir, "slot3.dat."), 0);
  EXPECT_EQ(tapOn(2, tr("slots.new")), Tap::Ran);
  EXPECT_EQ(store::currentSlot(), 2);
  EXPECT_EQ(app().screen, game::kGame);
  EXPECT_EQ(setAside(dir, "slot3.dat."), 1) << "the damaged save is kept aside, never lost";
}

TEST_F(Slots, ASavedTimeOfZeroReadsAsADash) {
  app().slotInfos.assign(3, store::SlotInfo{});
  app().slotInfos[1].exists = true;
  app().slotInfos[1].level = 4;
  app().slotInfos[1].seed = 7;
  app().slotInfosAt = app().appTime;  // fresh: the store is not asked again
  drawSlots();
  EXPECT_TRUE(shows(i18n::fmt("slots.saved", {"-"})));
  EXPECT_TRUE(shows(i18n::fmt("slots.info", {core::isleName(7), "4", "0"})));
}

TEST_F(Slots, DeleteNeedsASecondTapWithinFourSeconds) {
  app().loadSlot(1);  // slot 2 holds an island, slot 1 too
  app().loadSlot(0);
  app().slotInfosAt = -100;
  drawSlots();
  ASSERT_EQ(buttons(tr("slots.delete")).size(), 2u);
  // A first tap on card 1 arms only card 1; one on card 2 moves it there.
  EXPECT_EQ(tapOn(0, tr("slots.delete")), Tap::Ran);
  drawSlots();
  ASSERT_EQ(buttons(tr("slots.sure")).size(), 1u);
  EXPECT_EQ(cardOf(buttons(tr("slots.sure"))[0]), 0);
  EXPECT_EQ(tapOn(1, tr("slots.delete")), Tap::Ran);
  drawSlots();
  ASSERT_EQ(buttons(tr("slots.sure")).size(), 1u);
  EXPECT_EQ(cardOf(buttons(tr("slots.sure"))[0]), 1);
  // Four seconds later the confirmation has gone: the next tap arms again.
  h->advance(4.0);
  drawSlots();
  EXPECT_TRUE(buttons(tr("slots.sure")).empty());
  EXPECT_EQ(tapOn(1, tr("slots.delete")), Tap::Ran);
  EXPECT_TRUE(fs::exists(store::slotPath(1)));
  h->advance(3.9);
  drawSlots();
  h->journal();
  EXPECT_EQ(tapOn(1, tr("slots.sure")), Tap::Ran);
  EXPECT_FALSE(fs::exists(store::slotPath(1)));
  EXPECT_EQ(setAside(dir, ".geloescht"), 1);
  EXPECT_EQ(h->toasts(), (std::vector<std::string>{"Save 2 is free."}));
  EXPECT_EQ(store::currentSlot(), 0) << "deleting another slot keeps the game";
  h->advance(0.1);
  drawSlots();
  EXPECT_EQ(buttons(tr("slots.new")).size(), 2u) << "the summaries are read again at once";
}

TEST_F(Slots, DeletingTheSlotBeingPlayedStaysOnTheSlotsOverTheTitle) {
  app().screen = game::kTitle;
  app().panel = 25;
  const std::uint32_t before = store::game().islandSeed;
  drawSlots();
  EXPECT_EQ(tapOn(0, tr("slots.delete")), Tap::Ran);
  drawSlots();
  EXPECT_EQ(tapOn(0, tr("slots.sure")), Tap::Ran);
  EXPECT_EQ(app().screen, game::kTitle);
  EXPECT_EQ(app().panel, 25);
  EXPECT_EQ(h->toasts(), (std::vector<std::string>{"Save 1 is free."}));
  EXPECT_NE(store::game().islandSeed, before) << "a fresh island took the deleted one's place";
}

TEST_F(Slots, OverwriteInTheNewGameModeNeedsASecondTap) {
  app().slotsNewGame = true;
  app().screen = game::kTitle;
  app().panel = 25;
  const std::uint32_t before = store::game().islandSeed;
  drawSlots();
  EXPECT_TRUE(shows(tr("slots.where")));
  ASSERT_EQ(buttons(tr("slots.overwrite")).size(), 1u);
  EXPECT_EQ(buttons(tr("slots.here")).size(), 2u);
  EXPECT_TRUE(buttons(tr("menu.continue")).empty()) << "the new-game mode only places a new island";
  EXPECT_NEAR(buttons(tr("slots.overwrite"))[0]->w, 352, 0.01) << "the wide button spans both places";
  EXPECT_EQ(tapOn(0, tr("slots.overwrite")), Tap::Ran);
  EXPECT_EQ(store::game().islandSeed, before);
  h->advance(4.5);
  drawSlots();
  EXPECT_EQ(buttons(tr("slots.overwrite_sure")).size(), 0u) << "expired after four seconds";
  EXPECT_EQ(tapOn(0, tr("slots.overwrite")), Tap::Ran);
  drawSlots();
  h->journal();
  EXPECT_EQ(tapOn(0, tr("slots.overwrite_sure")), Tap::Ran);
  EXPECT_NE(store::game().islandSeed, before);
  EXPECT_EQ(app().screen, game::kGame);
  EXPECT_EQ(app().panel, 0);
  EXPECT_FALSE(app().slotsNewGame);
  EXPECT_EQ(setAside(dir, ".ueberschrieben"), 1) << "the overwritten island is kept aside";
  const std::vector<std::string> journal = h->journal();
  EXPECT_NE(std::find(journal.begin(), journal.end(), "new game in slot 1"), journal.end());
}

// Every slot: a new island there from the new-game mode, then loading it
// back from another slot by its play button.
TEST_F(Slots, NewGameAndLoadInEachSlot) {
  std::uint32_t seeds[3] = {0, 0, 0};
  for (int slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(slot);
    // Each new island a minute after the last: the clock stands in these tests,
    // and islands made at the same moment are the same island.
    app().clockOrigin = harness::Panel::kClock + 60 * (slot + 1);
    app().screen = game::kTitle;
    app().panel = 25;
    app().slotsNewGame = true;
    app().slotInfosAt = -100;
    drawSlots();
    if (slot == 0) {
      ASSERT_EQ(tapOn(0, tr("slots.overwrite")), Tap::Ran);
      drawSlots();
      ASSERT_EQ(tapOn(0, tr("slots.overwrite_sure")), Tap::Ran);
    } else {
      ASSERT_EQ(tapOn(slot, tr("slots.here")), Tap::Ran);
    }
    EXPECT_EQ(store::currentSlot(), slot);
    EXPECT_EQ(app().screen, game::kGame);
    seeds[slot] = store::game().islandSeed;
    EXPECT_FALSE(app().journalStarted) << "the journal takes a fresh state line";
    // The camera looks at the new island's town hall.
    for (const core::Building& b : store::game().buildings)
      if (b.kind == core::Kind::townhall) {
        EXPECT_FLOAT_EQ(app().camera.tx, float(b.x) + 1.5f);
        EXPECT_FLOAT_EQ(app().camera.tz, float(b.y) + 3.0f);
      }
  }
  EXPECT_NE(seeds[0], seeds[1]);
  EXPECT_NE(seeds[1], seeds[2]);
  for (int slot : {0, 2, 1}) {
    SCOPED_TRACE(slot);
    app().screen = game::kTitle;
    app().panel = 25;
    app().slotInfosAt = -100;
    drawSlots();
    h->journal();
    ASSERT_EQ(tapOn(slot, tr("slots.play")), Tap::Ran);
    EXPECT_EQ(store::currentSlot(), slot);
    EXPECT_EQ(store::game().islandSeed, seeds[slot]);
    EXPECT_EQ(app().screen, game::kGame);
    const std::vector<std::string> journal = h->journal();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "slot " + std::to_string(slot + 1)), journal.end());
  }
}

TEST_F(Slots, ContinueOnTheCurrentSlotKeepsTheGameAndTheView) {
  app().islandView.tx = 31;
  app().islandView.zoom = 14;
  store::game().coins = 4321;  // unsaved: a reload would lose it
  app().screen = game::kTitle;
  app().panel = 25;
  drawSlots();
  EXPECT_EQ(tapOn(0, tr("menu.continue")), Tap::Ran);
  EXPECT_EQ(store::game().coins, 4321);
  EXPECT_EQ(app().screen, game::kGame);
  EXPECT_FLOAT_EQ(app().camera.tx, 31);
  EXPECT_FLOAT_EQ(app().camera.zoom, 14);
}

TEST_F(Slots, AShortPanelShrinksTheCardsEvenly) {
  h->draw([](game::App& a) { a.drawSlots(100, 80, 900, 300); });
  std::vector<const game::App::Hit*> all;
  for (const game::App::Hit& hit : app().lastHits)
    if (hit.tap >= 0) all.push_back(&hit);
  ASSERT_EQ(all.size(), 4u);  // continue, delete, two new games
  for (const game::App::Hit* hit : all) EXPECT_FLOAT_EQ(hit->h, 46);
  // Cards (300 - 24) / 3 = 92 high: the last card's button centred in it.
  EXPECT_FLOAT_EQ(all.back()->y, 80 + 2 * (92 + 12) + (92 - 46) / 2.0f);
}

}  // namespace

// Taps run on the hits of the frame drawn before them: two taps of one frame
// meet the slots as the first left them. Each button acts only on the slots
// as drawn (the slot being played, its two-tap state); a button whose slot
// is still as drawn answers.
TEST_F(Slots, ATapActsOnlyOnTheSlotsAsDrawn) {
  struct Case {
    const char* why;
    bool newGame;
    int armed;                 // the card whose confirmation is armed before the draw, -1 none
    const char* label;         // the button tapped
    int first, second;         // its cards, tapped in one frame
    const char* armedAfter;    // the label shown on `second` drawn afterwards, or null
    int deleted, overwritten;  // islands set aside
    int adopted;               // "slot N" or "new game in slot N" journal lines (a deleted slot being
                               // played takes up the island the store puts in its place)
  };
  const Case cases[] = {
      {"Sure on the slot being played, twice: the fresh island in its place stays", false, 0, "slots.sure", 0, 0,
       nullptr, 1, 0, 1},
      {"Delete twice: armed, not armed and disarmed", false, -1, "slots.delete", 0, 0, "slots.sure", 0, 0, 0},
      {"Delete on two cards: the second card armed", false, -1, "slots.delete", 0, 1, "slots.sure", 0, 0, 0},
      {"Overwrite, armed, twice: one new island", true, 0, "slots.overwrite_sure", 0, 0, nullptr, 0, 1, 1},
      {"New in an empty slot, twice: it is taken up once", false, -1, "slots.new", 2, 2, nullptr, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TearDown();
    SetUp();
    app().loadSlot(1);  // islands in slots 1 and 2, slot 1 played
    app().loadSlot(0);
    app().screen = game::kTitle;
    app().panel = 25;
    app().slotsNewGame = c.newGame;
    app().slotInfosAt = -100;
    if (c.armed >= 0) {
      app().confirmKey = "slot:" + std::to_string(c.armed + 1);
      app().confirmTime = app().appTime;
    }
    if (c.first == 0 && c.armed == 0 && !c.newGame) std::filesystem::remove(store::slotPath(1));  // the only island
    drawSlots();
    h->journal();
    ASSERT_EQ(tapOn(c.first, tr(c.label)), Tap::Ran);
    // The second tap runs on the hits of the same frame, whatever the first did.
    const game::App::Hit* again = nullptr;
    for (const game::App::Hit* hit : buttons(tr(c.label)))
      if (cardOf(hit) == c.second) again = hit;
    ASSERT_NE(again, nullptr);
    const game::App::Hit hit = *again;
    h->tap(hit.x + hit.w / 2, hit.y + hit.h / 2);
    EXPECT_EQ(setAside(dir, ".geloescht"), c.deleted);
    EXPECT_EQ(setAside(dir, ".ueberschrieben"), c.overwritten);
    int adopted = 0;
    for (const std::string& line : h->journal())
      adopted += line.rfind("slot ", 0) == 0 || line.rfind("new game in slot ", 0) == 0;
    EXPECT_EQ(adopted, c.adopted);
    if (c.armedAfter) {
      app().screen = game::kTitle;
      app().panel = 25;
      drawSlots();
      const std::vector<const game::App::Hit*> shown = buttons(tr(c.armedAfter));
      EXPECT_EQ(shown.size(), 1u);
      if (!shown.empty()) {
        EXPECT_EQ(cardOf(shown[0]), c.second);
      }
    }
  }
}

namespace {

// A double click on a slot's two-tap button, through the App's own input:
// the first click warns, the second (the platform's click count 2, a frame
// drawn between) confirms nothing. Two clicks of their own confirm.
TEST_F(Slots, ADoubleClickOnlyWarnsWhereTwoTapsConfirm) {
  struct Case {
    const char* what;
    bool newGame;
    const char* label;
    int card;
    bool together;
    bool replaced;  // the island in the slot is gone
  } const cases[] = {
      {"Overwrite, a double click", true, "slots.overwrite", 0, true, false},
      {"Overwrite, two clicks of their own", true, "slots.overwrite", 0, false, true},
      {"Delete, a double click", false, "slots.delete", 1, true, false},
      {"Delete, two clicks of their own", false, "slots.delete", 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshTwoIslands();
    app().slotsNewGame = c.newGame;
    const std::uint32_t seed = store::game().islandSeed;
    drawSlots();
    const game::App::Hit* target = buttonOn(c.card, tr(c.label));
    ASSERT_NE(target, nullptr);
    const float x = target->x + target->w / 2, y = target->y + target->h / 2;
    h->click(x, y, 1);
    h->advance(c.together ? 0.25 : 0.7);
    drawSlots();
    h->click(x, y, c.together ? 2 : 1);
    if (c.newGame)
      EXPECT_EQ(store::game().islandSeed != seed, c.replaced);
    else
      EXPECT_EQ(!fs::exists(store::slotPath(1)), c.replaced);
    EXPECT_EQ(setAside(dir, c.newGame ? ".ueberschrieben" : ".geloescht"), c.replaced ? 1 : 0);
  }
}

// The save time moves at every autosave, and the cards read it again every
// two seconds: a press read before the new time came and handled after it
// still acts on the slot the player pressed, while one read on a slot that
// has since become another island does nothing.
TEST_F(Slots, APressActsAcrossAnAutosaveButNotAcrossAnotherIsland) {
  struct Case {
    const char* what;
    const char* label;
    int card;
    bool otherIsland;  // the slot holds another island when the press is handled
  } const cases[] = {
      {"Continue on the current slot, saved meanwhile", "menu.continue", 0, false},
      {"Play on another slot, saved meanwhile", "slots.play", 1, false},
      {"Play on another slot that became another island", "slots.play", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshTwoIslands();
    drawSlots();
    ASSERT_EQ(app().slotInfos.size(), 3u);
    const game::App::Hit* target = buttonOn(c.card, tr(c.label));
    ASSERT_NE(target, nullptr);
    // Something changed the screen just before: the press waits for the next frame.
    app().screenChanged = true;
    h->click(target->x + target->w / 2, target->y + target->h / 2, 1);
    EXPECT_EQ(app().screen, game::kTitle) << "it waits";
    // What the next reading of the slots finds.
    store::SlotInfo& info = app().slotInfos[std::size_t(c.card)];
    info.saved += 60;
    if (c.otherIsland) info.seed += 1;
    app().slotInfosAt = app().appTime;
    h->journal();
    drawSlots();
    if (c.otherIsland) {
      EXPECT_EQ(app().screen, game::kTitle);
      EXPECT_EQ(store::currentSlot(), 0);
      const std::vector<std::string> lines = h->journal();
      ASSERT_FALSE(lines.empty());
      EXPECT_NE(lines.back().find("ignored"), std::string::npos) << lines.back();
    } else {
      EXPECT_EQ(app().screen, game::kGame);
      EXPECT_EQ(store::currentSlot(), c.card);
    }
  }
}

}  // namespace
