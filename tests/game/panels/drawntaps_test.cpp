// A tap acts only on the entry that was drawn under it, on the villager
// page's wardrobe, the festival's tasks and the clothes bag: two taps read in
// one frame (a fast double click on a slow frame), a tap after an earlier tap
// of the same frame changed the list, a tap after a pass of a hidden window
// in which the world moved on, and taps on an entry that is still there,
// which keep acting.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/economy/clothes.h"
#include "core/economy/villagers.h"
#include "core/island/builders.h"
#include "core/model/state.h"
#include "core/trade/festival.h"
#include "game/panels/gearcards.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "tests/core/economy/gear_piece.h"
#include "tests/game/harness/panel_harness.h"

namespace {

using geartest::piece;
using harness::Tap;

constexpr float kX = 190, kY = 150, kW = 900, kH = 480;
// The clothes bag's cards inside the storage panel: two columns from its first row.
constexpr float kList = kY + 98 + 48, kCardW = (kW - 10) / 2;

std::string sellLabel(const core::Gear& gear) { return i18n::fmt("gear.sell", {std::to_string(core::gearPrice(gear))}); }
bool same(const std::vector<core::Gear>& a, const std::vector<core::Gear>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!game::samePiece(a[i], b[i])) return false;
  return true;
}

const core::Gear kHat = piece(0, 1), kHatB = piece(0, 2, 1), kBestHat = piece(0, 4, 3), kCoat = piece(1, 3),
                 kBoots = piece(2, 1);

// Where the middle of a drawn hit area is, kept as numbers: a hidden pass
// forgets the hits themselves, while the pointer stays where the button was.
struct Spot {
  float x = -1, y = -1;
};
Spot spot(const game::App::Hit* hit) { return hit ? Spot{hit->x + hit->w / 2, hit->y + hit->h / 2} : Spot{}; }

struct Scene {
  harness::Panel h;
  int villager = 0;
  int coins = 0;
  std::function<void(game::App&)> body;

  core::Game& g() { return h.game(); }
  void draw() { h.draw(body); }
  Tap label(const std::string& text, int nth = 0) { return h.tapLabel(text, nth); }
  Spot labelSpot(const std::string& text, int nth = 0) { return spot(h.labelled(text, nth)); }
  Tap at(Spot p) { return h.tap(p.x, p.y); }
  static Spot card(int j) { return {kX + float(j % 2) * (kCardW + 10) + kCardW / 2, kList + float(j / 2) * 110 + 50}; }
};

// The person page of a baker, with the wardrobe of the head slot shown.
void personPage(Scene& s, std::vector<core::Gear> wardrobe, int slot = 0) {
  core::Game& g = s.g();
  g.level = 10;
  g.chestSeen = 10;
  s.villager = core::addVillager(g, core::Job::baker)->id;
  g.wardrobe = std::move(wardrobe);
  game::App& app = s.h.app();
  app.panel = 19;
  app.personVillager = s.villager;
  app.wearSlot = slot;
  s.body = [](game::App& a) { a.drawPerson(kX, kY, kW, kH); };
}

// The first hour from 1.7e9 on in which a festival runs for a while yet.
double festivalHour() {
  double t = 1.7e9;
  while (!core::festivalActive(t) || !core::festivalActive(t + 600)) t += 3600;
  return t + 60;
}

void festival(Scene& s, std::vector<core::FestTask> tasks) {
  core::Game& g = s.g();
  game::App& app = s.h.app();
  app.clockOrigin = festivalHour();
  app.panel = 27;
  g.level = 20;
  g.chestSeen = 20;
  g.festRound = core::festivalPeriod(app.now());  // these are this festival's tasks
  g.festTasks = std::move(tasks);
  g.inventory[std::size_t(core::Item::plank)] = 10;
  g.inventory[std::size_t(core::Item::bread)] = 10;
  s.body = [](game::App& a) { a.drawFestival(kX, kY, kW, kH); };
}
int stock(Scene& s, core::Item item) { return s.g().inventory[std::size_t(item)]; }
const core::FestTask kPlanks{core::Item::plank, 2, 3, 40}, kBread{core::Item::bread, 2, 4, 50};

// The clothes bag, one piece selected (-1 none).
void bag(Scene& s, std::vector<core::Gear> wardrobe, int selected) {
  core::Game& g = s.g();
  g.level = 10;
  g.chestSeen = 10;
  g.wardrobe = std::move(wardrobe);
  game::App& app = s.h.app();
  app.panel = 6;
  app.storageTab = 7;
  app.bagPiece = selected;
  s.body = [](game::App& a) { a.drawStorage(kX, kY, kW, kH); };
}

struct Case {
  const char* name;
  std::function<void(Scene&)> setUp;  // the game and the open panel
  std::function<void(Scene&)> taps;   // what the player does once the frame is drawn
  std::function<void(Scene&)> check;
};

const Case kCases[] = {
    // ---- The villager page's wardrobe ----
    {"person: two taps on the hat's Sell sell the hat alone",
     [](Scene& s) { personPage(s, {kHat, kCoat}); },
     [](Scene& s) {
       EXPECT_EQ(s.label(sellLabel(kHat)), Tap::Ran);
       s.label(sellLabel(kHat));
     },
     [](Scene& s) {
       EXPECT_TRUE(same(s.g().wardrobe, {kCoat}));
       EXPECT_EQ(s.g().coins, s.coins + core::gearPrice(kHat));
     }},
    {"person: two taps on Put on put the hat on and nothing else",
     [](Scene& s) { personPage(s, {kHat, kCoat}); },
     [](Scene& s) {
       EXPECT_EQ(s.label(i18n::tr("gear.put_on")), Tap::Ran);
       s.label(i18n::tr("gear.put_on"));
     },
     [](Scene& s) {
       const core::Villager& v = *s.g().villager(s.villager);
       EXPECT_TRUE(game::samePiece(v.gear[0], kHat));
       EXPECT_EQ(v.gear[1].rarity, core::Rarity::Plain);
       EXPECT_TRUE(same(s.g().wardrobe, {kCoat}));
     }},
    {"person: Put on one stack, then Sell the next sells that next piece",
     [](Scene& s) { personPage(s, {kHat, kHatB, kCoat}); },
     [](Scene& s) {
       EXPECT_EQ(s.label(i18n::tr("gear.put_on"), 0), Tap::Ran);
       EXPECT_EQ(s.label(sellLabel(kHatB)), Tap::Ran);
     },
     [](Scene& s) {
       EXPECT_TRUE(game::samePiece(s.g().villager(s.villager)->gear[0], kHat));
       EXPECT_TRUE(same(s.g().wardrobe, {kCoat}));
     }},
    {"person: Take off after Wear the best changed the hat leaves the new hat on",
     [](Scene& s) {
       personPage(s, {kBestHat}, -1);
       s.g().villager(s.villager)->gear[0] = kHat;
     },
     [](Scene& s) {
       EXPECT_EQ(s.label(i18n::tr("person.best")), Tap::Ran);
       s.label(i18n::tr("gear.take_off"));
     },
     [](Scene& s) {
       EXPECT_TRUE(game::samePiece(s.g().villager(s.villager)->gear[0], kBestHat));
       EXPECT_TRUE(same(s.g().wardrobe, {kHat}));
     }},
    {"person: after a hidden pass the hat's Sell does nothing",
     [](Scene& s) { personPage(s, {kHat, kCoat}); },
     [](Scene& s) {
       const Spot sell = s.labelSpot(sellLabel(kHat));
       s.g().wardrobe.erase(s.g().wardrobe.begin());  // the hat went elsewhere meanwhile
       s.h.hiddenPass();
       EXPECT_EQ(s.at(sell), Tap::Stale);
     },
     [](Scene& s) { EXPECT_TRUE(same(s.g().wardrobe, {kCoat})); }},
    {"person: two taps on a stack that still has a piece sell both",
     [](Scene& s) { personPage(s, {kHat, kCoat, kHat}); },
     [](Scene& s) {
       EXPECT_EQ(s.label(sellLabel(kHat)), Tap::Ran);
       s.label(sellLabel(kHat));
     },
     [](Scene& s) {
       EXPECT_TRUE(same(s.g().wardrobe, {kCoat}));
       EXPECT_EQ(s.g().coins, s.coins + 2 * core::gearPrice(kHat));
     }},

    // ---- The festival's tasks ----
    {"festival: two taps on the first Hand in hand in the planks alone",
     [](Scene& s) { festival(s, {kPlanks, kBread}); },
     [](Scene& s) {
       EXPECT_EQ(s.label(i18n::tr("fest.deliver"), 0), Tap::Ran);
       s.label(i18n::tr("fest.deliver"), 0);
     },
     [](Scene& s) {
       EXPECT_EQ(stock(s, core::Item::plank), 8);
       EXPECT_EQ(stock(s, core::Item::bread), 10);
     }},
    {"festival: the first task handed in, the second's Hand in hands in the bread",
     [](Scene& s) { festival(s, {kPlanks, kBread}); },
     [](Scene& s) {
       EXPECT_EQ(s.label(i18n::tr("fest.deliver"), 0), Tap::Ran);
       EXPECT_EQ(s.label(i18n::tr("fest.deliver"), 1), Tap::Ran);
     },
     [](Scene& s) {
       EXPECT_EQ(stock(s, core::Item::plank), 8);
       EXPECT_EQ(stock(s, core::Item::bread), 8);
       EXPECT_EQ(s.g().festDone, 2);
     }},
    {"festival: after a hidden pass into the next festival the old task's Hand in does nothing",
     [](Scene& s) { festival(s, {kPlanks, kBread}); },
     [](Scene& s) {
       const Spot planks = s.labelSpot(i18n::tr("fest.deliver"), 0);
       s.h.app().clockOrigin += core::kFestPeriod;
       for (int& count : s.g().inventory) count = 100;  // whatever the new festival asks for
       s.coins = s.g().festPoints;
       s.h.hiddenPass();
       EXPECT_EQ(s.at(planks), Tap::Stale);
     },
     [](Scene& s) {
       EXPECT_EQ(s.g().festPoints, s.coins);
       EXPECT_EQ(s.g().festDone, 0);
     }},
    {"festival: a task of the next festival equal to the one drawn is not handed in",
     [](Scene& s) { festival(s, {kPlanks, kBread}); },
     [](Scene& s) {
       s.h.app().clockOrigin += core::kFestPeriod;
       s.g().festRound = core::festivalPeriod(s.h.app().now());  // the same goods asked again
       s.label(i18n::tr("fest.deliver"), 0);
     },
     [](Scene& s) {
       EXPECT_EQ(stock(s, core::Item::plank), 10);
       EXPECT_EQ(s.g().festDone, 0);
     }},
    {"festival: two taps on a task asked twice hand in both",
     [](Scene& s) { festival(s, {kPlanks, kBread, kPlanks}); },
     [](Scene& s) {
       EXPECT_EQ(s.label(i18n::tr("fest.deliver"), 0), Tap::Ran);
       EXPECT_EQ(s.label(i18n::tr("fest.deliver"), 0), Tap::Ran);
     },
     [](Scene& s) {
       EXPECT_EQ(stock(s, core::Item::plank), 6);
       EXPECT_EQ(stock(s, core::Item::bread), 10);
     }},

    // ---- The clothes bag ----
    {"bag: the coat sold, a tap on the hat's card selects the hat",
     [](Scene& s) { bag(s, {kCoat, kHatB, kBoots}, 0); },
     [](Scene& s) {
       EXPECT_EQ(s.label(sellLabel(kCoat)), Tap::Ran);
       EXPECT_EQ(s.at(Scene::card(1)), Tap::Ran);
     },
     [](Scene& s) {
       ASSERT_GE(s.h.app().bagPiece, 0);
       EXPECT_TRUE(game::samePiece(s.g().wardrobe[std::size_t(s.h.app().bagPiece)], kHatB));
     }},
    {"bag: two taps on Sell sell the piece and refuse nothing aloud",
     [](Scene& s) { bag(s, {kHatB, kCoat}, 0); },
     [](Scene& s) {
       EXPECT_EQ(s.label(sellLabel(kHatB)), Tap::Ran);
       s.label(sellLabel(kHatB));
     },
     [](Scene& s) {
       EXPECT_TRUE(same(s.g().wardrobe, {kCoat}));
       for (int effect : s.h.sounds) EXPECT_NE(effect, int(sound::Sfx::Fail));
     }},
    {"bag: after a hidden pass the hat's card selects nothing",
     [](Scene& s) { bag(s, {kCoat, kHatB, kBoots}, -1); },
     [](Scene& s) {
       s.g().wardrobe.erase(s.g().wardrobe.begin());  // the coat sold elsewhere meanwhile
       s.h.hiddenPass();
       EXPECT_EQ(s.at(Scene::card(1)), Tap::Stale);
     },
     [](Scene& s) { EXPECT_EQ(s.h.app().bagPiece, -1); }},
    {"bag: two taps on Sell of a stack that still has a piece sell both",
     [](Scene& s) { bag(s, {kHatB, kCoat, kHatB}, 0); },
     [](Scene& s) {
       EXPECT_EQ(s.label(sellLabel(kHatB)), Tap::Ran);
       s.label(sellLabel(kHatB));
     },
     [](Scene& s) { EXPECT_TRUE(same(s.g().wardrobe, {kCoat})); }},
};

TEST(DrawnTaps, ATapActsOnlyOnTheEntryDrawnUnderIt) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Scene s;
    c.setUp(s);
    s.draw();
    s.coins = s.g().coins;
    s.h.journal();
    c.taps(s);
    c.check(s);
  }
}

}  // namespace
