// The people panels, the selected villager's card, the settings, the about
// screen and the HUD's arrows under the press rule, through the App's own
// input dispatch with the platform's click count. Each row is clicked as a
// double click whose clicks fall into two frames, as one whose clicks fall
// into one frame, and as two clicks of their own 0.9 s apart:
//   - arrows, tabs and steppers act at every click of a double click;
//   - switches, links and rows that fold act once;
//   - a double click moved from one control onto another of the same kind
//     (the next toggle, the next tab, the other arrow) is a press of its own
//     and acts on that one: each control is told apart by its entry.
// Then every control of these screens is its own (no two share an identity),
// and the job picker's cards under a double click.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/economy/hiring.h"
#include "core/island/builders.h"
#include "core/model/events.h"
#include "core/model/state.h"
#include "game/front/front.h"
#include "game/panels/people/people.h"
#include "i18n/i18n.h"
#include "store/store.h"
#include "tests/game/harness/clickways.h"
#include "tests/game/harness/flat_island.h"
#include "tests/game/panels/people/village.h"

namespace {

using game::App;
using peopletest::kH;
using peopletest::kW;
using peopletest::kX;
using peopletest::kY;
using peopletest::tr;

// Noon of a fixed game day: nobody sleeps, first person is allowed.
constexpr double kNoon = 1920.0 * 900000 + 900;

using clickways::Aim;
using clickways::label;
using clickways::middle;
using clickways::Point;

// The nth (0 the first drawn) of the last frame's hits with a handler that `pick` takes.
const App::Hit* nthHit(harness::Panel& h, int nth, const std::function<bool(const App&, const App::Hit&)>& pick) {
  for (const App::Hit& hit : h.app().lastHits)
    if (hit.handler && pick(h.app(), hit) && nth-- == 0) return &hit;
  return nullptr;
}
// The nth text button without a label: the arrows.
Aim arrow(int nth) {
  return [nth](harness::Panel& h) {
    return middle(nthHit(h, nth, [](const App& a, const App::Hit& hit) { return hit.tap >= 0 && a.tapLabel(hit).empty(); }));
  };
}
// The nth area without a label of its own (a tab, a row, a link).
Aim area(int nth) {
  return [nth](harness::Panel& h) {
    return middle(nthHit(h, nth, [](const App&, const App::Hit& hit) { return hit.tap < 0 && hit.nameSize == 0; }));
  };
}
// The nth settings toggle, whatever it reads: the buttons reading On or Off.
Aim toggle(int nth) {
  return [nth](harness::Panel& h) {
    return middle(nthHit(h, nth, [](const App& a, const App::Hit& hit) {
      return hit.tap >= 0 && (a.tapLabel(hit) == tr("settings.on") || a.tapLabel(hit) == tr("settings.off"));
    }));
  };
}

// The island the selected villager's card stands on: flat, at noon, the
// camera over its middle.
void island(harness::Panel& h) {
  harness::flatIsland(h.game(), kNoon);
  App& a = h.app();
  a.clockOrigin = kNoon;
  a.timeScale = 1e-12;
  a.camera.w = 1280;
  a.camera.h = 720;
  a.camera.tx = a.camera.tz = 24;
  a.appTime = 100;
}

// The inner disc of a selection pill of this colour (0xRRGGBB), as drawn.
Point pill(harness::Panel& h, std::uint32_t rgb) {
  for (const render::DrawOp* op : h.ops(render::DrawOp::Box)) {
    const std::uint32_t c = op->colour;
    const std::uint32_t drawn = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    if (drawn == rgb && op->radius * 2 == op->w) return {op->x + op->w / 2, op->y + op->h / 2};
  }
  return {};
}

int placeIn(const core::Game& g, int id) {
  for (int i = 0; i < int(g.villagers.size()); ++i)
    if (g.villagers[std::size_t(i)].id == id) return i;
  return -1;
}

int urlsOpened = 0;
void countUrl(const char*) { ++urlsOpened; }

// The job picker open for a villager, and the villager list it closes onto.
void drawPickerOrList(App& a) {
  if (a.panel == 8)
    a.drawJobPick(kX, kY, kW, kH);
  else
    a.drawVillagers(kX, kY, kW, kH);
}

struct Case {
  std::string what;
  std::function<void(harness::Panel&)> setUp;
  std::function<void(App&)> draw;
  Aim first;  // the first click, and the second unless `second` is set
  std::function<int(harness::Panel&)> measure;
  int double_;    // what the measure changed by after a double click, in one frame or in two
  int separate;   // after two clicks of their own
  Aim second = nullptr;  // where the second click lands, read after the frame between (if any)
};

std::vector<Case> cases() {
  std::vector<Case> all;

  // ---- The selected villager's card ----
  const auto farmerSelected = [](harness::Panel& h) {
    island(h);
    core::addBuilding(h.game(), core::Kind::villa, 20, 20);
    core::Villager* v = core::addVillager(h.game(), core::Job::farmer);
    v->autoWork = 1;
    h.app().selectedVillager = h.app().scene.selectedVillager = v->id;
  };
  const auto drawSelection = [](App& a) { a.drawSelection(); };
  // The switch and the toasts it raised, ten a toast: one flip is one toast.
  const auto autoWork = [](harness::Panel& h) {
    return (h.game().villagers.back().autoWork & 1) + 10 * int(h.app().toasts.size());
  };
  all.push_back({"The card's auto-work pill: a switch flips once, one toast", farmerSelected, drawSelection,
                 [](harness::Panel& h) { return pill(h, 0x5FA544); }, autoWork, -1 + 10, 0 + 20});
  // The eye looks through the villager once; a second click of its own
  // meets the island, which takes no taps in first person.
  all.push_back({"The card's eye pill looks through the villager once", farmerSelected, drawSelection,
                 [](harness::Panel& h) { return pill(h, 0x2E5E8C); },
                 [](harness::Panel& h) { return int(h.app().fpVillager != 0) - int(h.app().selectedVillager != 0); },
                 2, 2});

  // ---- Settings ----
  const auto settingsOpen = [](harness::Panel& h) {
    core::Settings& set = store::settings();
    set.music = set.shadows = set.dayNight = set.fullscreen = 1;
    set.volume = 50;
    h.app().panel = 9;
  };
  const auto drawSettings = [](App& a) { a.drawSettings(kX, kY, kW, kH); };
  using Flag = std::uint8_t core::Settings::*;
  const Flag flags[] = {&core::Settings::music, &core::Settings::shadows, &core::Settings::dayNight,
                        &core::Settings::fullscreen};
  const char* const rows[] = {"Music", "Shadows", "Day and night", "Full screen"};
  for (int k = 0; k < 4; ++k) {
    const Flag flag = flags[k];
    all.push_back({std::string("Settings: ") + rows[k] + " flips once", settingsOpen, drawSettings, toggle(k), [flag](harness::Panel&) { return int(store::settings().*flag); }, -1, 0});
  }
  // The toggles are one handler whose label reads only On or Off: told
  // apart by their row, the second click on the next row is a press of its own.
  all.push_back({"Settings: Music's toggle, then Shadows'", settingsOpen, drawSettings, toggle(0),
                 [](harness::Panel&) { return store::settings().music + store::settings().shadows; }, -2, -2,
                 toggle(1)});
  all.push_back({"Settings: the volume's + steps at each click", settingsOpen, drawSettings, label("+"),
                 [](harness::Panel&) { return store::settings().volume; }, 20, 20});
  all.push_back({"Settings: the volume's - steps at each click", settingsOpen, drawSettings, label("\xE2\x80\x93"),
                 [](harness::Panel&) { return store::settings().volume; }, -20, -20});
  // The language list is one handler: each entry is its language, so a
  // double click moved from one onto the next chooses the next.
  const auto languageList = [](harness::Panel& h) {
    store::settings().language = "";
    h.app().screen = game::kTitle;
    h.app().panel = 10;
  };
  const auto secondLanguage = [](harness::Panel&) {
    return int(store::settings().language == i18n::languages()[2].code);
  };
  all.push_back({"The language list: the first language, then the second", languageList,
                 [](App& a) { a.drawLanguage(); }, area(1), secondLanguage, 1, 1, area(2)});

  // ---- The villager page ----
  const auto page = [](harness::Panel& h) {
    core::Game& g = h.game();
    g.level = g.chestSeen = 10;
    for (int i = 0; i < 5; ++i) core::addVillager(g, core::Job::baker)->level = 5;
    h.app().panel = 19;
    h.app().personVillager = g.villagers[2].id;
  };
  const auto drawPerson = [](App& a) { a.drawPerson(kX, kY, kW, kH); };
  const auto shownPlace = [](harness::Panel& h) { return placeIn(h.game(), h.app().personVillager); };
  all.push_back({"The page's next arrow steps at each click", page, drawPerson, arrow(1), shownPlace, 2, 2});
  all.push_back({"The page's previous arrow steps at each click", page, drawPerson, arrow(0), shownPlace, -2, -2});
  // One identity before: the second click on the other arrow did nothing.
  all.push_back({"The page's next arrow, then its previous one", page, drawPerson, arrow(1), shownPlace, 0, 0,
                 arrow(0)});
  const auto skill = [](int i) {
    return [i](harness::Panel& h) { return int(h.game().villager(h.app().personVillager)->skills[std::size_t(i)]); };
  };
  all.push_back({"A skill's + spends a point at each click", page, drawPerson, label("+", 0), skill(0), 2, 2});
  all.push_back({"Skill 1's +, then skill 2's", page, drawPerson, label("+", 0),
                 [](harness::Panel& h) {
                   const core::Villager& v = *h.game().villager(h.app().personVillager);
                   return v.skills[0] * 10 + v.skills[1];
                 },
                 11, 11, label("+", 1)});

  // ---- The events log ----
  // Two meal rows, the newer on top, both unfolded as a meal row starts.
  const auto mealLog = [](harness::Panel& h) {
    core::Game& g = h.game();
    g.level = g.chestSeen = 10;
    const std::string field = std::string("P:") + "Ann" + core::kMealPartSeparator + "cottage" +
                              core::kMealPartSeparator + "bread";
    for (double age : {90.0, 30.0}) {
      g.events.push_back({h.app().now() - age, "ev.meal_who", core::joinArgs({"1", "", field})});
      ++g.eventCount;
    }
    h.app().panel = 24;
  };
  const auto drawLog = [](App& a) { a.drawLog(kX, kY, kW, kH); };
  const auto folded = [](harness::Panel& h) { return int(h.app().logFolded.size()); };
  // The three tabs come first; the rows follow, newest first.
  all.push_back({"A meal row folds once", mealLog, drawLog, area(4), folded, 1, 0});
  // The lower row first: folding it moves nothing above it.
  all.push_back({"The older meal row, then the newer one", mealLog, drawLog, area(4), folded, 2, 2, area(3)});
  all.push_back({"The log's tabs: the second, then the third", mealLog, drawLog, area(1),
                 [](harness::Panel& h) { return h.app().logTab; }, 2, 2, area(2)});

  // ---- The villager list ----
  const auto joblessAt = [](int tab) {
    return [tab](harness::Panel& h) {
      core::Game& g = h.game();
      g.level = g.chestSeen = 30;
      g.coins = 100000;
      for (const core::Kind kind : {core::Kind::bakery, core::Kind::windmill, core::Kind::dairy})
        core::addBuilding(g, kind, 4 + 6 * int(g.buildings.size()), 4);
      core::addVillager(g, core::Job::none);
      h.app().panel = 7;
      h.app().villagersTab = tab;
    };
  };
  const auto jobless = joblessAt(2);
  const auto drawVillagers = [](App& a) { a.drawVillagers(kX, kY, kW, kH); };
  all.push_back({"The villager tabs: the second, then the third", joblessAt(0), drawVillagers, area(1),
                 [](harness::Panel& h) { return h.app().villagersTab; }, 2, 2, area(2)});
  const auto offerShown = [](harness::Panel& h) {
    const int id = h.game().villagers.front().id;
    return game::shownOffer(core::jobOffers(h.game(), id, 32, true), h.app().jobOffer[id]);
  };
  all.push_back({"A card's carousel turns at each click", jobless, drawVillagers, arrow(1), offerShown, 2, 2});
  // Back from the first offer: the steps counted from the end of the list (one step would read 1).
  const auto offersBack = [](harness::Panel& h) {
    const int id = h.game().villagers.front().id;
    const std::vector<core::JobOffer> offers = core::jobOffers(h.game(), id, 32, true);
    const int n = int(offers.size());
    return (n - game::shownOffer(offers, h.app().jobOffer[id])) % n;
  };
  all.push_back({"A card's carousel turns back at each click", jobless, drawVillagers, arrow(0), offersBack, 2, 2});
  // The picker opens once: the second click of a double click, on the Job
  // button in the view the run began on, leaves the picker alone; one of
  // its own meets the picker's card under it, and retrains him.
  const auto twoBakers = [](harness::Panel& h) {
    core::Game& g = h.game();
    g.level = g.chestSeen = 30;
    g.coins = 100000;
    for (int i = 0; i < 2; ++i) core::addVillager(g, core::Job::baker);
    h.app().panel = 7;
  };
  const auto picking = [](harness::Panel& h) {
    const core::Villager& v = h.game().villagers.front();
    return int(h.app().panel == 8 && h.app().jobPickVillager == v.id) + 10 * int(v.job != core::Job::baker);
  };
  all.push_back({"A villager's Job opens the picker once", twoBakers, drawPickerOrList, label(tr("people.job")), picking,
                 1, 10});

  // ---- The HUD and the first-person bar ----
  const auto onIsland = [](harness::Panel& h) { island(h); };
  all.push_back({"The HUD's turn arrow turns at each click", onIsland, [](App& a) { a.drawHud(); },
                 [](harness::Panel& h) {  // where the HUD draws it: at the bottom left
                   const float s = h.app().uiScale;
                   return Point{14 * s + 82 * s, float(h.app().screenH) - 14 * s - 24 * s};
                 },
                 [](harness::Panel& h) { return h.app().camera.quarter; }, 2, 2});
  // The left one: a quarter back at each click, 0, 3, 2 (one step would read 3).
  all.push_back({"The HUD's other turn arrow turns at each click", onIsland, [](App& a) { a.drawHud(); },
                 [](harness::Panel& h) {
                   const float s = h.app().uiScale;
                   return Point{14 * s + 24 * s, float(h.app().screenH) - 14 * s - 24 * s};
                 },
                 [](harness::Panel& h) { return h.app().camera.quarter; }, 2, 2});
  const auto lookingThrough = [](harness::Panel& h) {
    island(h);
    core::addBuilding(h.game(), core::Kind::villa, 20, 20);
    for (int i = 0; i < 4; ++i) core::addVillager(h.game(), core::Job::baker);
    h.app().enterFirstPerson(h.game().villagers[0].id);
  };
  const auto fpPlace = [](harness::Panel& h) { return placeIn(h.game(), h.app().fpVillager); };
  const auto fpArrow = [](const char* name) {
    return [name](harness::Panel& h) {
      return middle(nthHit(h, 0, [name](const App& a, const App::Hit& hit) {
        return hit.nameSize && std::string_view(a.lastButtonTaps.labels).substr(hit.nameAt, hit.nameSize) == name;
      }));
    };
  };
  all.push_back({"The first-person bar's next arrow steps at each click", lookingThrough,
                 [](App& a) { a.drawFirstPersonBar(); }, fpArrow("fp next"), fpPlace, 2, 2});
  // From the first villager back: 0, 3, 2 of four (one step would read 3).
  all.push_back({"The first-person bar's previous arrow steps at each click", lookingThrough,
                 [](App& a) { a.drawFirstPersonBar(); }, fpArrow("fp previous"), fpPlace, 2, 2});

  // ---- About and licences ----
  const auto about = [](harness::Panel& h) {
    h.app().screen = game::kTitle;
    h.app().panel = 13;
  };
  const auto opened = [](harness::Panel&) { return urlsOpened; };
  const auto drawAbout = [](App& a) { a.drawAbout(kX, kY, kW, kH); };
  all.push_back({"An about link opens once", about, drawAbout, area(0), opened, 1, 2});
  all.push_back({"The first about link, then the second", about, drawAbout, area(0), opened, 2, 2, area(1)});
  const auto licences = [](harness::Panel& h) {
    h.app().screen = game::kTitle;
    h.app().panel = 14;
  };
  const auto drawLicences = [](App& a) { a.drawLicenses(kX, kY, kW, kH); };
  all.push_back({"A licence row opens once", licences, drawLicences, area(0), opened, 1, 2});
  all.push_back({"The first licence row, then the second", licences, drawLicences, area(0), opened, 2, 2, area(1)});
  return all;
}

TEST(PressRulePeople, EachRowAsADoubleClickInOneFrameInTwoAndAsTwoClicks) {
  game::urlOpener = &countUrl;
  for (const Case& c : cases()) {
    for (const clickways::Way way : clickways::kDoubleOrApart) {
      SCOPED_TRACE(c.what + ", " + clickways::wayName(way));
      urlsOpened = 0;
      harness::Panel h;
      const Point first = clickways::setUpAndAim(h, c.setUp, c.draw, c.first);
      ASSERT_GE(first.x, 0);
      const int before = c.measure(h);
      h.click(first.x, first.y, 1);
      clickways::between(h, way, c.draw);
      const Point second = c.second ? c.second(h) : first;
      ASSERT_GE(second.x, 0);
      h.click(second.x, second.y, clickways::secondCount(way));
      h.draw(c.draw);  // a click that waited for this frame is read now
      EXPECT_EQ(c.measure(h) - before, clickways::isDouble(way) ? c.double_ : c.separate);
    }
  }
  game::urlOpener = nullptr;
}

// No two controls of a screen share an identity, unless one lies inside the
// other (a pill's wide tap area round its disc): controls drawn by one
// handler in a loop (cards, tabs, rows, links, toggles) each carry what they
// stand for.
TEST(PressRulePeople, EveryControlOfTheseScreensIsItsOwn) {
  struct Screen {
    const char* what;
    std::function<void(harness::Panel&)> setUp;
    std::function<void(App&)> draw;
  };
  const std::vector<Screen> screens = {
      {"job picker",
       [](harness::Panel& h) {
         h.app().jobPickVillager = core::addVillager(h.game(), core::Job::baker)->id;
         h.app().panel = 8;
       },
       [](App& a) { a.drawJobPick(kX, kY, kW, kH); }},
      {"settings", [](harness::Panel& h) { h.app().panel = 9; }, [](App& a) { a.drawSettings(kX, kY, kW, kH); }},
      {"language grid", [](harness::Panel& h) { h.app().panel = 10; }, [](App& a) { a.drawLanguage(); }},
      {"about", [](harness::Panel& h) { h.app().panel = 13; }, [](App& a) { a.drawAbout(kX, kY, kW, kH); }},
      {"licences", [](harness::Panel& h) { h.app().panel = 14; }, [](App& a) { a.drawLicenses(kX, kY, 900, 700); }},
      {"villager list with its tabs",
       [](harness::Panel& h) {
         for (int i = 0; i < 3; ++i) core::addVillager(h.game(), core::Job::baker);
         h.app().panel = 7;
       },
       [](App& a) { a.drawVillagers(kX, kY, kW, kH); }},
      {"villager page",
       [](harness::Panel& h) {
         core::Villager* v = core::addVillager(h.game(), core::Job::baker);
         v->level = 5;
         h.app().personVillager = v->id;
         h.app().panel = 19;
       },
       [](App& a) { a.drawPerson(kX, kY, kW, kH); }},
      {"events log",
       [](harness::Panel& h) {
         core::Game& g = h.game();
         const std::string meal = std::string("P:") + "Ann" + core::kMealPartSeparator + "cottage" +
                                  core::kMealPartSeparator + "bread";
         for (int i = 0; i < 3; ++i) {
           g.events.push_back({h.app().now() - 10 * i, "ev.meal_who", core::joinArgs({"1", "", meal})});
           g.events.push_back({h.app().now() - 10 * i - 5, "ev.level", core::joinArgs({"Ann", "2", core::eventPos(3 + i, 4)})});
         }
         g.eventCount = g.events.size();
         h.app().panel = 24;
       },
       [](App& a) { a.drawLog(kX, kY, kW, kH); }},
      {"selected villager's card",
       [](harness::Panel& h) {
         island(h);
         core::addBuilding(h.game(), core::Kind::villa, 20, 20);
         const int id = core::addVillager(h.game(), core::Job::none)->id;
         h.app().selectedVillager = h.app().scene.selectedVillager = id;
       },
       [](App& a) { a.drawSelection(); }},
  };
  const auto inside = [](const App::Hit& a, const App::Hit& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
  };
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.what);
    harness::Panel h;
    h.game().level = h.game().chestSeen = 30;
    screen.setUp(h);
    h.draw(screen.draw);
    const std::vector<App::Hit>& hits = h.app().lastHits;
    int controls = 0;
    for (std::size_t i = 0; i < hits.size(); ++i) {
      if (!hits[i].handler) continue;
      ++controls;
      for (std::size_t j = i + 1; j < hits.size(); ++j) {
        if (!hits[j].handler || inside(hits[i], hits[j]) || inside(hits[j], hits[i])) continue;
        EXPECT_NE(h.app().tapIdentity(&hits[i]), h.app().tapIdentity(&hits[j]))
            << "hits " << i << " and " << j << " at " << hits[i].x << "," << hits[i].y << " and " << hits[j].x
            << "," << hits[j].y;
      }
    }
    EXPECT_GE(controls, 2);
  }
}

// A villager of this job and this many coins, the job picker open for him
// and drawn; his id.
int openJobPick(harness::Panel& h, core::Job job, int coins) {
  h.app().screen = game::kGame;
  core::Game& g = h.game();
  g.level = g.chestSeen = 30;
  g.coins = coins;
  const int id = core::addVillager(g, job)->id;
  h.app().jobPickVillager = id;
  h.app().panel = 8;
  h.draw(drawPickerOrList);
  return id;
}

// The middle of the picker's card of this job.
Point jobCardMiddle(harness::Panel& h, core::Job job) {
  const float s = h.app().uiScale, top = kY + h.app().ui.lineHeight(0) + 10 * s;
  const game::Box card = game::jobCardBox(int(job), kX, top, kW, game::jobCardHeight(kH, top - kY, s), s);
  return Point{card.x + card.w / 2, card.y + card.h / 2};
}

// The job picker's cards under a double click. The first click trains the
// villager and the picker closes onto the villager list; the second lands,
// in the view the run began on, on the next card: another control, so a
// press of its own, aimed at that card, which the list now drawn does not
// show: it does nothing, and the journal says so. Were the cards one
// control, it would instead count as the first card's second click.
TEST(PressRulePeople, JobPickerADoubleClickFromOneCardOntoTheNext) {
  const auto draw = drawPickerOrList;
  for (const bool oneFrame : {false, true}) {
    SCOPED_TRACE(oneFrame ? "in one frame" : "in two frames");
    harness::Panel h;
    const int id = openJobPick(h, core::Job::baker, 100000);
    core::Game& g = h.game();
    const Point brewer = jobCardMiddle(h, core::Job::brewer),
                next = jobCardMiddle(h, core::Job(int(core::Job::brewer) + 1));
    const int coins = g.coins;
    h.journal();
    h.click(brewer.x, brewer.y, 1);
    EXPECT_EQ(g.villager(id)->job, core::Job::brewer);
    EXPECT_EQ(h.app().panel, 7);
    if (!oneFrame) {
      h.advance(0.2);
      h.draw(draw);
    }
    h.click(next.x, next.y, 2);
    h.draw(draw);
    EXPECT_EQ(g.villager(id)->job, core::Job::brewer);
    EXPECT_EQ(g.coins, coins - core::job(core::Job::brewer)->trainCost);
    EXPECT_EQ(h.app().panel, 7);
    const std::vector<std::string> lines = h.journal();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("ignored: not what was drawn under it"), std::string::npos) << lines.back();
  }
}

// A card the villager cannot pay for leaves the picker open: the second
// click of the double click, on a card it can pay for, trains that one.
TEST(PressRulePeople, JobPickerACardTooDearThenTheNextCard) {
  const auto draw = drawPickerOrList;
  // The dearest and the cheapest job of the grid.
  core::Job dear = core::Job(1), cheap = core::Job(1);
  for (int j = 1; j <= 23; ++j) {
    const core::JobDef* def = core::job(core::Job(j));
    if (def->trainCost > core::job(dear)->trainCost) dear = core::Job(j);
    if (def->trainCost < core::job(cheap)->trainCost) cheap = core::Job(j);
  }
  ASSERT_GT(core::job(dear)->trainCost, core::job(cheap)->trainCost);
  for (const bool oneFrame : {false, true}) {
    SCOPED_TRACE(oneFrame ? "in one frame" : "in two frames");
    harness::Panel h;
    const int id = openJobPick(h, core::Job::none, core::job(cheap)->trainCost);
    core::Game& g = h.game();
    const Point first = jobCardMiddle(h, dear), second = jobCardMiddle(h, cheap);
    h.click(first.x, first.y, 1);
    EXPECT_EQ(g.villager(id)->job, core::Job::none);
    EXPECT_EQ(h.app().panel, 8);
    if (!oneFrame) {
      h.advance(0.2);
      h.draw(draw);
    }
    h.click(second.x, second.y, 2);
    h.draw(draw);
    EXPECT_EQ(g.villager(id)->job, cheap);
    EXPECT_EQ(g.coins, 0);
  }
}

}  // namespace
