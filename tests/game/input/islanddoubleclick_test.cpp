// A double click on the island, through the App's own input dispatch, each
// frame drawing what the program draws over the island. Every row is clicked
// three ways: a double click whose second click comes a frame later, one
// whose two clicks are read in the same frame (the second waits for the next
// frame drawn), and two clicks of their own 0.9 s apart. A double click does
// what its first click did, once: it sets a preview down without building,
// selects without deselecting, harvests or collects without opening the
// panel, fulfils the wish under the pointer and not the neighbour's beneath
// it. Two clicks of their own act twice, as ever. Clicks on two things side
// by side, which the platform counts as one double click, both act, and so
// does a click after one that did nothing (bare ground), on the island as on
// a HUD button beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "i18n/i18n.h"
#include "render/scene/scene.h"
#include "tests/game/overlays/overlay_fixture.h"

namespace {

using overlaytest::Overlay;

// What the program draws over the island, in its order.
void island(game::App& a) {
  a.drawWorldBubbles();
  a.drawGatherBubbles();
  a.drawIdle();
  a.drawWishes();
  if (a.placing) a.drawPlacing();
  if (a.panel) a.drawPanel();
}

struct Point {
  float x = -1, y = -1;
};

Point screenOf(const Overlay& o, float x, float y, float z) {
  Point p;
  o.app.camera.worldToScreen({x, y, z}, &p.x, &p.y);
  return p;
}
Point tileCentre(const Overlay& o, int x, int z) { return screenOf(o, float(x) + 0.5f, 0, float(z) + 0.5f); }
Point middle(const game::App::Hit& hit) { return {hit.x + hit.w / 2, hit.y + hit.h / 2}; }

Point villagerScreen(const Overlay& o, int id) {
  const core::Villager* v = o.g.villager(id);
  float x = 0, z = 0, facing = 0;
  bool walking = false;
  if (!v || !render::Scene::villagerPose(o.g, *v, o.app.now(), 0, &x, &z, &facing, &walking)) return {};
  return screenOf(o, x, 0.22f, z);
}

// The hits one overlay registers alone, in the order it draws them.
template <typename F>
std::vector<game::App::Hit> hitsOf(Overlay& o, F&& overlay) {
  o.frame(overlay);
  return o.app.lastHits;
}

int stock(const Overlay& o, core::Item item) { return o.g.inventory[std::size_t(item)]; }
int harvests(const Overlay& o) { return int(o.g.stats[std::size_t(core::Stat::Harvests)]); }

// A ripe field of wheat at (x, z).
void ripeField(Overlay& o, int x, int z) {
  core::Building* field = o.build(core::Kind::field, x, z);
  field->planted = 1;
  field->crop = core::Item::wheat;
  field->ripeAt = o.app.now() - 1;
}

// A stowed rowing boat, and the sea east of x = 30.
int stowedBoat(Overlay& o) {
  for (int z = 0; z < core::kGridSize; ++z)
    for (int x = 30; x < core::kGridSize; ++x)
      o.g.ground[std::size_t(z * core::kGridSize + x)] = std::uint8_t(core::Ground::Water);
  core::Vessel v;
  v.id = o.g.nextVesselId++;
  v.type = core::VesselType::Rowboat;
  v.stowed = 1;
  o.g.vessels.push_back(v);
  return v.id;
}

// A bakery with its baker and two loaves ready at (x, z).
void bakeryWithBread(Overlay& o, int x, int z) {
  core::Building* bakery = o.build(core::Kind::bakery, x, z);
  const int id = bakery->id;
  core::Villager* baker = o.villager(core::Job::baker);
  baker->work = id;
  o.g.building(id)->worker = baker->id;
  o.g.building(id)->ready = {std::uint8_t(core::Item::bread), std::uint8_t(core::Item::bread)};
}

std::string placed(const Overlay& o, core::Kind kind) {
  return std::string(core::kindKey(kind)) + " " + std::to_string(o.g.count(kind)) + ", coins " +
         std::to_string(o.g.coins) + ", placing " + std::to_string(o.app.placing) + ", set down " +
         std::to_string(o.app.ghostPinned);
}

// Two residents of one cottage at (22, 20): by day they stand about 28 px apart.
void housemates(Overlay& o) {
  o.build(core::Kind::cottage, 22, 20);
  o.villager(core::Job::none);
  o.villager(core::Job::none);
}
Point resident(Overlay& o, int n) { return villagerScreen(o, o.g.villagers[std::size_t(n - 1)].id); }
std::string selectedResident(const Overlay& o) {
  for (std::size_t i = 0; i < o.g.villagers.size(); ++i)
    if (o.g.villagers[i].id == o.app.selectedVillager) return "selected resident " + std::to_string(i + 1);
  return "selected nobody";
}

std::string selection(const Overlay& o) {
  const core::Villager* v = o.g.villager(o.app.selectedVillager);
  return "selected " + (v ? "the " + std::string(core::job(v->job)->key) : std::string("nobody"));
}

struct Row {
  const char* what;
  std::function<void(Overlay&)> setUp;
  // Where the first and the second click land, before the first frame over the island.
  std::function<void(Overlay&, Point*, Point*)> aim;
  bool onBubble;  // the clicks land on a bubble, else on the island itself
  std::function<std::string(Overlay&)> measure;
  // After a double click: what its first click did, when both land on the
  // same spot; both acts when they land on two things side by side.
  std::string once;
  std::string twice;  // after two clicks of their own
  // After the first click, when the two land on two spots; empty: not looked at.
  std::string afterFirst = {};
};

std::vector<Row> rows() {
  std::vector<Row> all;
  const auto same = [](std::function<Point(Overlay&)> at) {
    return [at](Overlay& o, Point* first, Point* second) { *first = *second = at(o); };
  };
  const auto ground = same([](Overlay& o) { return tileCentre(o, 24, 22); });

  all.push_back({"a well's card picked, a click on free ground",
                 [](Overlay& o) {
                   o.g.coins = 120;
                   o.g.inventory[std::size_t(core::Item::stone)] = 2;
                   o.app.startPlacing(core::Kind::well);
                 },
                 ground, false, [](Overlay& o) { return placed(o, core::Kind::well); },
                 "well 0, coins 120, placing 1, set down 1", "well 1, coins 0, placing 0, set down 0"});
  all.push_back({"a bench picked from the decorations, a click on free ground",
                 [](Overlay& o) {
                   o.g.coins = 100;
                   o.app.startPlacing(core::Kind::bench);
                 },
                 ground, false, [](Overlay& o) { return placed(o, core::Kind::bench); },
                 // Decorations go on being placed, the next one not yet set down.
                 "bench 0, coins 100, placing 1, set down 1", "bench 1, coins 60, placing 1, set down 0"});
  all.push_back({"a cottage being moved, a click on free ground",
                 [](Overlay& o) { o.app.startMoving(o.build(core::Kind::cottage, 20, 24)->id); },
                 // The middle of the two by two footprint 25..26 x 14..15.
                 same([](Overlay& o) { return screenOf(o, 26, 0, 15); }), false,
                 [](Overlay& o) {
                   const core::Building& house = o.g.buildings.front();
                   return "at " + std::to_string(house.x) + "," + std::to_string(house.y) + ", placing " +
                          std::to_string(o.app.placing);
                 },
                 "at 20,24, placing 1", "at 25,14, placing 0"});
  all.push_back({"a stowed boat's launch, a click on open water",
                 [](Overlay& o) { o.app.startLaunch(stowedBoat(o)); },
                 same([](Overlay& o) { return tileCentre(o, 33, 20); }), false,
                 [](Overlay& o) {
                   return "stowed " + std::to_string(o.g.vessels.front().stowed) + ", placing " +
                          std::to_string(o.app.placing);
                 },
                 "stowed 1, placing 1", "stowed 0, placing 0"});
  all.push_back({"a villager",
                 [](Overlay& o) {
                   o.build(core::Kind::cottage, 22, 20);
                   o.villager(core::Job::baker);
                 },
                 same([](Overlay& o) { return villagerScreen(o, o.g.villagers.front().id); }), false,
                 [](Overlay& o) { return selection(o); }, "selected the baker", "selected nobody"});
  all.push_back({"a ripe field",
                 [](Overlay& o) { ripeField(o, 24, 26); },
                 // The field's corner nearest the bottom of the screen, away from its bubble.
                 same([](Overlay& o) { return screenOf(o, 25.7f, 0, 27.7f); }), false,
                 [](Overlay& o) { return "harvests " + std::to_string(harvests(o)) + ", panel " + std::to_string(o.app.panel); },
                 "harvests 1, panel 0", "harvests 1, panel 3"});
  all.push_back({"a ripe field, a farmer selected",
                 [](Overlay& o) {
                   o.build(core::Kind::cottage, 18, 18);
                   const int farmer = o.villager(core::Job::farmer)->id;
                   ripeField(o, 26, 24);
                   o.app.selectedVillager = o.app.scene.selectedVillager = farmer;
                 },
                 same([](Overlay& o) { return screenOf(o, 27.7f, 0, 25.7f); }), false,
                 [](Overlay& o) {
                   const bool farming = !o.g.gathers.empty() && o.g.gathers.front().fieldId == o.g.buildings.back().id;
                   return "harvests " + std::to_string(harvests(o)) + ", farming " + (farming ? "yes" : "no") + ", " +
                          selection(o);
                 },
                 "harvests 0, farming yes, selected nobody", "harvests 1, farming yes, selected nobody"});
  const auto bakery = [](Overlay& o) {
    return "bread " + std::to_string(stock(o, core::Item::bread)) + ", ready " +
           std::to_string(o.g.buildings.front().ready.size()) + ", panel " + std::to_string(o.app.panel);
  };
  all.push_back({"a bakery with two loaves ready, on the building",
                 [](Overlay& o) { bakeryWithBread(o, 24, 24); },
                 // The corner nearest the bottom of the screen, away from the baker in front of the door.
                 same([](Overlay& o) { return screenOf(o, 25.7f, 0, 25.7f); }), false, bakery,
                 "bread 2, ready 0, panel 0", "bread 2, ready 0, panel 2"});
  all.push_back({"a bakery with two loaves ready, on its bubble",
                 [](Overlay& o) { bakeryWithBread(o, 24, 24); },
                 same([](Overlay& o) {
                   const auto bubbles = hitsOf(o, [](game::App& a) { a.drawWorldBubbles(); });
                   return bubbles.size() == 1 ? middle(bubbles[0]) : Point{};
                 }),
                 true, bakery, "bread 2, ready 0, panel 0", "bread 2, ready 0, panel 2"});
  all.push_back({"two residents of a cottage wishing for bread, where their bubbles overlap",
                 [](Overlay& o) {
                   o.build(core::Kind::cottage, 24, 20);
                   for (int i = 0; i < 2; ++i) {
                     const int id = o.villager(core::Job::none)->id;
                     o.g.wishes.push_back({id, core::Item::bread, 1, o.app.now() + 600, 40, 5});
                   }
                   o.g.inventory[std::size_t(core::Item::bread)] = 10;
                 },
                 same([](Overlay& o) {
                   const auto bubbles = hitsOf(o, [](game::App& a) { a.drawWishes(); });
                   if (bubbles.size() != 2) return Point{};
                   const game::App::Hit &a = bubbles[0], &b = bubbles[1];
                   const float left = std::max(a.x, b.x), right = std::min(a.x + a.w, b.x + b.w);
                   const float top = std::max(a.y, b.y), bottom = std::min(a.y + a.h, b.y + b.h);
                   if (left >= right || top >= bottom) return Point{};
                   return Point{(left + right) / 2, (top + bottom) / 2};
                 }),
                 true,
                 [](Overlay& o) {
                   return "bread " + std::to_string(stock(o, core::Item::bread)) + ", wishes " +
                          std::to_string(o.g.wishes.size());
                 },
                 "bread 9, wishes 1", "bread 8, wishes 0"});
  all.push_back({"two ripe fields side by side, a click on each by their common edge",
                 [](Overlay& o) {
                   ripeField(o, 22, 26);
                   ripeField(o, 24, 26);
                 },
                 [](Overlay& o, Point* first, Point* second) {
                   *first = screenOf(o, 23.6f, 0, 27.7f);
                   *second = screenOf(o, 24.4f, 0, 27.7f);
                 },
                 false, [](Overlay& o) { return "harvests " + std::to_string(harvests(o)); }, "harvests 2",
                 "harvests 2"});
  all.push_back({"two residents a few pixels apart, a click on each", housemates,
                 [](Overlay& o, Point* first, Point* second) {
                   *first = resident(o, 1);
                   *second = resident(o, 2);
                 },
                 false, selectedResident, "selected resident 2", "selected resident 2", "selected resident 1"});
  all.push_back({"two residents a few pixels apart, on one of them", housemates,
                 same([](Overlay& o) { return resident(o, 2); }), false, selectedResident, "selected resident 2",
                 "selected nobody"});
  all.push_back({"bare ground, then the bakery beside it",
                 [](Overlay& o) { o.build(core::Kind::bakery, 24, 24); },
                 // Across the bakery's west edge: tile 23 is bare, tile 24 the bakery's.
                 [](Overlay& o, Point* first, Point* second) {
                   *first = screenOf(o, 23.7f, 0, 25);
                   *second = screenOf(o, 24.3f, 0, 25);
                 },
                 false, [](Overlay& o) { return "panel " + std::to_string(o.app.panel); }, "panel 2", "panel 2", "panel 0"});
  return all;
}

enum class Way { TwoFrames, OneFrame, Apart };
const char* wayName(Way way) {
  switch (way) {
    case Way::TwoFrames: return "a double click, its second click a frame later";
    case Way::OneFrame: return "a double click read in one frame";
    case Way::Apart: return "two clicks of their own";
  }
  return "";
}

// One row clicked one way; a failed assertion ends only this case.
void clickRow(const Row& row, Way way) {
  Overlay o;
  o.g.inventory.fill(0);  // room for what the island yields
  row.setUp(o);
  Point first, second;
  row.aim(o, &first, &second);
  o.frame(island);
  ASSERT_GE(first.x, 0);
  ASSERT_EQ(o.app.hitAt(first.x, first.y) != nullptr, row.onBubble);
  ASSERT_EQ(o.app.hitAt(second.x, second.y) != nullptr, row.onBubble);
  // Two spots apart: within the platform's 32 px of a double click, beyond the game's drag threshold.
  const float apart = std::hypot(second.x - first.x, second.y - first.y);
  const bool sameSpot = apart == 0;
  if (!sameSpot) {
    ASSERT_GT(apart, game::kDragThreshold * o.app.uiScale);
    ASSERT_LT(apart, 32);
  }
  o.h.click(first.x, first.y, 1);
  if (sameSpot) {
    EXPECT_EQ(row.measure(o), row.once) << "after the first click";
  } else if (!row.afterFirst.empty()) {
    EXPECT_EQ(row.measure(o), row.afterFirst) << "after the first click";
  }
  const std::vector<int> sounds = o.h.sounds;
  o.h.journal();  // what the first click wrote
  const bool together = way != Way::Apart;
  if (way != Way::OneFrame) {
    // Within the platform's double-click time, or well past it.
    o.h.advance(together ? 0.2 : 0.9);
    o.frame(island);
    ASSERT_EQ(o.app.hitAt(second.x, second.y) != nullptr, row.onBubble);
  }
  o.h.click(second.x, second.y, together ? 2 : 1);
  o.frame(island);  // reads a click that waited for it
  EXPECT_EQ(row.measure(o), together ? row.once : row.twice);
  const std::vector<std::string> after = o.h.journal();
  if (together && sameSpot) {
    EXPECT_EQ(after, (std::vector<std::string>{"tap in hud ignored: click 2 of a double click"}));
    EXPECT_EQ(o.h.sounds, sounds);
  } else {
    for (const std::string& line : after) EXPECT_EQ(line.find("ignored"), std::string::npos) << line;
  }
}

TEST(IslandDoubleClick, ActsAsItsFirstClickOnceAndTwoClicksTwice) {
  for (const Row& row : rows()) {
    for (const Way way : {Way::TwoFrames, Way::OneFrame, Way::Apart}) {
      SCOPED_TRACE(std::string(row.what) + ", " + wayName(way));
      clickRow(row, way);
    }
  }
}

// A round HUD button by the name on its label pill, or null.
const game::App::Hit* namedHit(const game::App& app, const std::string& name) {
  for (const game::App::Hit& hit : app.lastHits)
    if (hit.nameSize && app.lastButtonTaps.labels.compare(hit.nameAt, hit.nameSize, name) == 0) return &hit;
  return nullptr;
}

// The HUD's settings button: unlabelled, the rightmost of the top row.
const game::App::Hit* settingsHit(const game::App& app) {
  const game::App::Hit* found = nullptr;
  for (const game::App::Hit& hit : app.lastHits)
    if (hit.handler && !hit.nameSize && hit.y < 200 && (!found || hit.x > found->x)) found = &hit;
  return found;
}

// A click on the island just beside a HUD button does nothing; a click on
// the button within the double-click time, which the platform counts as the
// second of a double click, is a press of its own and opens its panel.
TEST(IslandDoubleClick, AClickBesideAHudButtonThenOnItOpensItsPanel) {
  const auto hud = [](game::App& a) { a.drawHud(); };
  struct Button {
    const char* key;  // its label; none for settings
    int panel;
  };
  for (const Button button : {Button{"hud.storage", 6}, Button{"hud.build", 1}, Button{nullptr, 9}}) {
    for (const Way way : {Way::TwoFrames, Way::OneFrame, Way::Apart}) {
      SCOPED_TRACE(std::string(button.key ? button.key : "settings") + ", " + wayName(way));
      Overlay o("en", 1024, 640);
      o.frame(hud);
      const game::App::Hit* found = button.key ? namedHit(o.app, i18n::tr(button.key)) : settingsHit(o.app);
      ASSERT_NE(found, nullptr);
      const game::App::Hit target = *found;
      // Just off its edge towards the middle of the window, over the island,
      // and just inside it there.
      const bool top = target.y < 320;
      const float edge = top ? target.y + target.h : target.y;
      const Point beside{target.x + target.w / 2, top ? edge + 3 : edge - 3};
      const Point inside{beside.x, top ? edge - 3 : edge + 3};
      ASSERT_EQ(o.app.hitAt(beside.x, beside.y), nullptr);
      const game::App::Hit* under = o.app.hitAt(inside.x, inside.y);
      ASSERT_NE(under, nullptr);
      ASSERT_EQ(under->x, target.x);
      o.h.click(beside.x, beside.y, 1);
      EXPECT_EQ(o.app.panel, 0) << "the island beside the button";
      o.h.journal();
      const bool together = way != Way::Apart;
      if (way != Way::OneFrame) {
        o.h.advance(together ? 0.2 : 0.9);
        o.frame(hud);
      }
      o.h.click(inside.x, inside.y, together ? 2 : 1);
      o.frame(hud);  // reads a click that waited for it
      EXPECT_EQ(o.app.panel, button.panel);
      for (const std::string& line : o.h.journal()) EXPECT_EQ(line.find("ignored"), std::string::npos) << line;
    }
  }
}

}  // namespace
