// The table of test switches and the apply functions of the ones that set up
// the run and the view. The game switches' bodies are in testisland.cpp and
// demovillage.cpp.
#include "game/shell/switches.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/building/production.h"
#include "core/economy/progress.h"
#include "core/island/queries.h"
#include "core/model/calendar.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "core/sea/harbour.h"
#include "core/trade/festival.h"
#include "core/trade/supply.h"
#include "core/trade/trader.h"
#include "core/work/tick.h"
#include "game/shell/app.h"
#include "platform/ztlayoutcheck.h"

namespace game {

namespace {

double wallNow(const SwitchTarget& t) { return t.now; }

// ---- Clock ----
void hour(SwitchTarget& t, const char* v) { core::setClockHour(wallNow(t), float(std::atof(v))); }
void season(SwitchTarget& t, const char* v) { core::setSeason(wallNow(t), std::atoi(v)); }

// ---- Run ----
void size(SwitchTarget& t, const char* v) { t.run->size = v; }
// Kept in the run's switches only; chooseLanguage prefers it to the stored setting and leaves the
// setting alone.
void language(SwitchTarget& t, const char* v) { t.run->language = v; }
void mute(SwitchTarget& t, const char*) { t.run->mute = true; }
void timeScale(SwitchTarget& t, const char* v) {
  // The flag tells a given 0 from no switch at all; initApp changes the App's time scale only when
  // it is set. Negative factors become 0.
  t.run->timeScaleSet = true;
  t.run->timeScale = std::max(std::atof(v), 0.0);
}
// Only notes the wish. The checker itself is enabled in initApp, once the window's drawable size
// is known.
void layoutCheck(SwitchTarget& t, const char*) { t.run->layoutCheck = true; }
void intro(SwitchTarget& t, const char* v) { t.run->intro = v; }
// A single number sets the first inset and leaves the second as it was.
void insets(SwitchTarget& t, const char* v) { std::sscanf(v, "%d,%d", &t.run->insets[0], &t.run->insets[1]); }
void quitAfter(SwitchTarget& t, const char* v) { t.run->quitAfter = std::atof(v); }
void shotAt(SwitchTarget& t, const char* v) { t.run->shotAt = std::atof(v); }
void shot(SwitchTarget& t, const char* v) { t.run->shotPath = v; }
void move(SwitchTarget& t, const char* v) {
  int* m = t.run->move;
  // The move counts only when all four numbers were read. Numbers read before a failure are
  // already stored, so move must not be used without moveSet.
  t.run->moveSet = std::sscanf(v, "%d,%d,%d,%d", &m[0], &m[1], &m[2], &m[3]) == 4;
}

// ---- Game ----
void level(SwitchTarget& t, const char* v) { applyLevel(*t.game, std::atoi(v)); }
void gather(SwitchTarget& t, const char* v) { applyGather(*t.game, std::atoi(v), t.now); }
void wolf(SwitchTarget& t, const char* v) {
  // A coordinate that cannot be read stays 0. ZTOSTREL_HUNT has no apply function of its own; it
  // is read here and only matters together with this switch.
  float x = 0, z = 0;
  std::sscanf(v, "%f,%f", &x, &z);
  applyWolf(*t.game, x, z, switchValue("ZTOSTREL_HUNT") != nullptr, t.now);
}
void ship(SwitchTarget& t, const char*) { applyShip(*t.game); }
void farm(SwitchTarget& t, const char*) { applyFarm(*t.game, t.now); }
// ZTOSTREL_SITES is likewise a modifier: its presence is passed on, its value is not looked at.
void demo(SwitchTarget& t, const char*) { buildDemoVillage(*t.game, t.now, switchValue("ZTOSTREL_SITES") != nullptr); }

// ---- View ----
void zoom(SwitchTarget& t, const char* v) { t.app->camera.zoom = t.app->camera.zoomGoal = float(std::atof(v)); }
// Each quarter turn is finished at once by setting yaw to its goal, so the first frame shows the
// final angle instead of a turning camera. Zero, negative or unreadable counts turn nothing.
void rot(SwitchTarget& t, const char* v) {
  for (int i = 0; i < std::atoi(v); ++i) {
    t.app->camera.rotate(1);
    t.app->camera.yaw = t.app->camera.yawGoal;
  }
}
void look(SwitchTarget& t, const char* v) {
  float x = t.app->camera.tx, z = t.app->camera.tz;
  // The target moves only when both numbers were read, so "12" alone leaves the camera where it
  // is.
  if (std::sscanf(v, "%f,%f", &x, &z) == 2) {
    t.app->camera.tx = x;
    t.app->camera.tz = z;
  }
}
void focus(SwitchTarget& t, const char* v) {
  bool known = false;
  const core::Kind kind = core::kindByKey(v, &known);
  // An unknown key leaves the camera alone, as does a known kind of which the island has no
  // building.
  if (!known) return;
  for (const core::Building& b : t.game->buildings)
    if (b.kind == kind) {
      int w = 1, d = 1;
      // The footprint depends on the rotation, so it is asked for with b.rot. The camera then aims
      // at its middle: x = 10 with a width of 3 gives 11.5.
      core::footprint(kind, b.rot, &w, &d);
      t.app->camera.tx = float(b.x) + float(w) / 2;
      t.app->camera.tz = float(b.y) + float(d) / 2;
      return;
    }
}
void panel(SwitchTarget& t, const char* v) { t.app->openPanel(std::string(v)); }
void lcPanels(SwitchTarget& t, const char* v) { t.app->lcPanels(v); }
void lcFrames(SwitchTarget& t, const char* v) {
  // Without the running layout checker the limit is ignored. initApp has to come before the view
  // switches for this test to see the checker enabled.
  if (ztlayout::enabled()) t.app->lcFrameLimit = std::atoi(v);
}
void lcLangs(SwitchTarget& t, const char* v) {
  if (ztlayout::enabled()) t.app->lcLangs(v);
}
void scrollEnd(SwitchTarget& t, const char*) { t.app->panelScroll = 1e9f; }
void logOpen(SwitchTarget& t, const char*) {
  core::Game& g = *t.game;
  g.needsOn = 1;
  // The meal is made due one second ago, so that the tick below, run at t.now, finds it due. The
  // tick must come before testOpenMeals, which is there to show that meal.
  g.mealNext = t.now - 1;
  core::tick(g, t.now);
  // checkLevelUp opens the level chest's panel while the level is above the chest last seen;
  // marking the present level as seen keeps that panel from taking the log's place.
  core::markChestSeen(g, g.level);
  t.app->testOpenMeals();
}
void place(SwitchTarget& t, const char* v) { t.app->testPlace(v); }
void trader(SwitchTarget& t, const char*) {
  // The visit is forced before the tick, and both use the same t.now, so the tick works with the
  // forced trader.
  core::forceTrader(t.now);
  core::tickTrader(*t.game, t.now);
}
void fest(SwitchTarget& t, const char* v) {
  // The double remainder brings every number into 0..3, negative ones too: 5 gives 1, and -1 gives
  // -1 + 4 = 3.
  core::forceFestival(t.now, ((std::atoi(v) % 4) + 4) % 4);
  core::tickFest(*t.game, t.now);
}
// Stows the docked boats of this island that can be stowed: the first, or
// every one with "all"; each goes back to sea when launching was asked for.
void stowBoats(SwitchTarget& t, bool all, bool launch) {
  core::Game& g = *t.game;
  // The ids are gathered before anything is stowed, because stowVessel works on the same game and
  // the loop over g.vessels must not run while that list may change.
  std::vector<int> ids;
  for (const core::Vessel& v : g.vessels)
    if (v.home == g.isleId) ids.push_back(v.id);
  for (int id : ids) {
    // A boat that is refused does not count as the first one: the loop goes on to the next until
    // one is stowed.
    if (core::stowVessel(g, id) != core::Result::ok) continue;
    if (launch) t.app->startLaunch(id);
    if (!all) break;
  }
}
void stow(SwitchTarget& t, const char* v) {
  // Only the exact word "all" takes every boat; any other value takes the first that can be
  // stowed.
  stowBoats(t, std::strcmp(v, "all") == 0, switchValue("ZTOSTREL_LAUNCH") != nullptr);
}
void launch(SwitchTarget& t, const char*) {
  // When ZTOSTREL_STOW is set too, stow has already done the launching, and acting here again
  // would pack away a second boat.
  if (!switchValue("ZTOSTREL_STOW")) stowBoats(t, false, true);
}
void lockAll(SwitchTarget& t, const char*) {
  // Only goods in stock are locked; an item with a count of 0 keeps its state.
  for (int i = 0; i < core::kItemCount; ++i)
    if (t.game->inventory[std::size_t(i)] > 0) core::setItemLocked(*t.game, core::Item(i), true);
}
void wheelAuto(SwitchTarget& t, const char*) {
  // Raises the spins to 5 but never takes any away: 2 becomes 5, 8 stays 8.
  t.game->wheelSpins = std::max(t.game->wheelSpins, 5);
  t.app->wheelAuto = true;
  t.app->wheelCountdown = -1;
}
// The switch counts villagers from 1, the App from 0: "1" passes 0. Zero or unreadable text passes
// -1.
void firstPerson(SwitchTarget& t, const char* v) { t.app->testFirstPerson(std::atoi(v) - 1); }
void select(SwitchTarget& t, const char* v) { t.app->testSelect(std::atoi(v) - 1); }
void noHud(SwitchTarget& t, const char*) { t.app->hideUi = true; }
void lineup(SwitchTarget& t, const char*) { t.app->lineup = true; }
void fire(SwitchTarget& t, const char* v) {
  for (core::Building& b : t.game->buildings)
    if (b.kind == core::Kind(19) && b.buildEnd <= 0) {
      // The start lies one second back on the App's clock, not on t.now, so the fire has already
      // begun when the first frame asks.
      b.fireStart = t.app->now() - 1;
      // Only the first character is compared, and the camera is moved only for a building that was
      // really set on fire.
      if (v[0] == '2') {
        t.app->camera.tx = float(b.x + 1);
        t.app->camera.tz = float(b.y + 1);
      }
      return;
    }
}
void sick(SwitchTarget& t, const char* v) {
  int left = std::atoi(v);
  for (core::Villager& person : t.game->villagers) {
    if (left <= 0) break;
    // Children and doctors are passed over without using up the count: with "3" the loop goes on
    // until three other adults are sick or the villagers run out.
    if (core::isChild(person) || person.job == core::Job::doctor) continue;
    person.sickUntil = t.app->now() + 480;
    --left;
  }
}
void icon(SwitchTarget& t, const char* v) {
  bool known = false;
  const core::Kind kind = core::kindByKey(v, &known);
  // An unknown key leaves pictureKind unchanged, so the normal picture is drawn.
  if (known) t.app->pictureKind = int(kind);
}
void iconScale(SwitchTarget& t, const char* v) { t.app->pictureScale = float(std::atof(v)); }

using W = SwitchWhen;

// A row with an apply function runs in the phase it names, sorted by its order number within that
// phase. Elsewhere rows have none and carry a note on where they are read instead. Order matters
// where switches touch the same thing: ZTOSTREL_LOOK (3) comes before ZTOSTREL_FOCUS (4), so focus
// wins when both are set. Game rows such as ZTOSTREL_DEMO run in an earlier phase than the View
// rows, so focus can find the demo's buildings. A null example keeps a row out of the help.
const Switch kSwitches[] = {
    {"ZTOSTREL_SIZE", "1280x720", "window size for this run, not saved", W::Run, 0, false, false, size, nullptr},
    {"ZTOSTREL_SHOT", "f.bmp", "save the frame after ZTOSTREL_SHOT_AT seconds (default 3) and quit", W::Run, 0, true,
     false, shot, nullptr},
    {"ZTOSTREL_PANEL", "build",
     "open a panel: build building field orders ship storage villagers settings\n"
     "\tnature (stone info), repair (fire-damaged house), ruin (burnt house in the world)\n"
     "\tlanguage about licenses levelup zone person wardrobe outfitter weaver smithy\n"
     "\tshipyard fleet chart load board joy log",
     W::View, 5, true, false, panel, nullptr},
    {"ZTOSTREL_LEVEL", "12", "set the player level, coins and materials (writes the save - throwaway HOME only)",
     W::Game, 1, true, false, level, nullptr},
    {"ZTOSTREL_GATHER", "3", "the first villagers go gathering right away (oak, rock, pine, bush ...)", W::Game, 2,
     true, false, gather, nullptr},
    {"ZTOSTREL_HOUR", "23", "set the game clock (day 24 min; 22-6 everybody sleeps)", W::Clock, 1, false, true, hour,
     nullptr},
    {"ZTOSTREL_WEATHER", "2", "weather 0 clear, 1 cloudy, 2 rain, 3 storm", W::Elsewhere, 0, false, false, nullptr,
     "the renderer's light, on first use"},
    {"ZTOSTREL_SEASON", "3", "season 0 spring, 1 summer, 2 autumn, 3 winter", W::Clock, 2, false, true, season,
     nullptr},
    {"ZTOSTREL_FOG", "0.8", "fog 0..1", W::Elsewhere, 0, false, false, nullptr, "the renderer's light, on first use"},
    {"ZTOSTREL_LAYOUTCHECK", "1", "check every text against its card and the others (ztLayoutCheck)", W::Run, 0,
     false, false, layoutCheck, nullptr},
    {"ZTOSTREL_QUIT_AFTER", "7", "quit after so many seconds; ZTOSTREL_INSETS=35,35 simulates a notch", W::Run, 0,
     false, false, quitAfter, nullptr},
    {"ZTOSTREL_LC_PANELS", "a,b", "layout check: open these panels one after another in one run, then quit", W::View,
     6, true, false, lcPanels, nullptr},
    {"ZTOSTREL_LC_FRAMES", "24", "layout check, one screen: quit after so many frames (0 = by ZTOSTREL_QUIT_AFTER)",
     W::View, 7, false, false, lcFrames, nullptr},
    {"ZTOSTREL_PLACE", "cottage", "building preview set down in the middle (rotate/build buttons)", W::View, 11, true,
     false, place, nullptr},
    {"ZTOSTREL_SCROLLEND", "1", "open the panel scrolled to its end (is the last row reachable?)", W::View, 9, false,
     false, scrollEnd, nullptr},
    {"ZTOSTREL_WHEELAUTO", "1", "wheel autoplay on, countdown shown (adds spins - throwaway HOME only)", W::View, 16,
     false, false, wheelAuto, nullptr},
    {"ZTOSTREL_STOW", "1", "pack the first docked ship away (inventory), =all every docked ship - throwaway HOME only",
     W::View, 14, true, false, stow, nullptr},
    {"ZTOSTREL_LOCKALL", "1", "lock every good in storage (lock symbol, blocked selling) - throwaway HOME only",
     W::View, 15, true, false, lockAll, nullptr},
    {"ZTOSTREL_FEST", "1", "a festival of kind 0..3 is running (harvest, fisher, lights, crafts)", W::View, 13, true,
     false, fest, nullptr},
    {"ZTOSTREL_TRADER", "1", "the travelling trader lies in the harbour", W::View, 12, true, false, trader, nullptr},
    {"ZTOSTREL_LOGOPEN", "1", "a meal now, its per-villager list opened in the log", W::View, 10, true, false, logOpen,
     nullptr},
    {"ZTOSTREL_LAUNCH", "1", "pack it away and start putting it back to sea (preview on the water)", W::View, 14,
     true, false, launch, nullptr},
    {"ZTOSTREL_SITES", "1", "with ZTOSTREL_DEMO: three building sites (pit, scaffold, almost done)", W::Elsewhere, 0,
     true, false, nullptr, "the demo village"},
    {"ZTOSTREL_WOLF", "20,14", "a wolf and a deer at this spot (look at them)", W::Game, 3, true, false, wolf, nullptr},
    {"ZTOSTREL_SHIP", "1", "the ship docks right away (level 3 and up)", W::Game, 4, true, false, ship, nullptr},
    {"ZTOSTREL_FARM", "1", "the first farmer looks after the first empty field", W::Game, 5, true, false, farm,
     nullptr},
    {"ZTOSTREL_DEMO", "1", "build a demo village with one of each building (throwaway HOME only)", W::Game, 6, true,
     false, demo, nullptr},
    {"ZTOSTREL_NOHUD", "1", "draw only the world (splash and icon pictures)", W::View, 19, true, false, noHud,
     nullptr},
    {"ZTOSTREL_ICON", "windmill", "draw only this building, big, on sky (app icon); ZTOSTREL_ICON_SCALE=0.6", W::View,
     23, true, false, icon, nullptr},
    {"ZTOSTREL_LINEUP", "1", "a villager and every wild animal side by side, to check proportions", W::View, 20,
     false, false, lineup, nullptr},
    {"ZTOSTREL_FIRE", "1", "set a cottage on fire (the fire brigade turns out); =2 also looks at it", W::View, 21,
     false, false, fire, nullptr},
    {"ZTOSTREL_SICK", "3", "make three adults sick (they go to hospital)", W::View, 22, false, false, sick, nullptr},
    {"ZTOSTREL_ZOOM", "8", "camera zoom (half visible height in tiles)", W::View, 1, true, false, zoom, nullptr},
    {"ZTOSTREL_ROT", "1", "camera quarter turns", W::View, 2, true, false, rot, nullptr},
    {"ZTOSTREL_LOOK", "x,z", "camera target", W::View, 3, true, false, look, nullptr},
    {"ZTOSTREL_FOCUS", "swapshop", "camera on the first building of this kind", W::View, 4, true, false, focus,
     nullptr},
    {"ZTOSTREL_ICON_KEY", "1", "with ZTOSTREL_ICON: pure magenta background (cut out for store art)", W::Elsewhere, 0,
     false, true, nullptr, "the frame's picture mode"},
    {"ZTOSTREL_TIMESCALE", "60", "time runs 60x faster", W::Run, 0, false, false, timeScale, nullptr},
    {"ZTOSTREL_LANG", "en", "language for this run, not saved", W::Run, 0, false, false, language, nullptr},
    {"ZTOSTREL_MUTE", "1", "open NO audio device", W::Run, 0, false, false, mute, nullptr},
    {"ZTOSTREL_INTRO", "title",
     "hold the start menu (or: splash; auto = play both as usual); other test switches skip both", W::Run, 0, false,
     false, intro, nullptr},
    {"ZTOSTREL_FP", "1", "see through the eyes of villager 1 (first person)", W::View, 17, true, false, firstPerson,
     nullptr},
    {"ZTOSTREL_SELECT", "1", "select villager 1 (buttons above the head)", W::View, 18, true, false, select, nullptr},
    {"ZTOSTREL_FACE", "1", "with ZTOSTREL_FP: camera in front of the face (close-up)", W::Elsewhere, 0, false, false,
     nullptr, "first person"},
    {"ZTOSTREL_ICONS", "0", "sheet of all atlas icons from cell n (96 px each)", W::Elsewhere, 0, true, true, nullptr,
     "the frame's icon sheet"},
    {"ZTOSTREL_BENCH", "1", "with ZTOSTREL_FP: worker stays at the bench with an order running (throwaway HOME)",
     W::Elsewhere, 0, false, false, nullptr, "first person and the villagers' poses"},
    {"ZTOSTREL_HUNT", "1", "with ZTOSTREL_WOLF: the first villager hunts the deer there", W::Elsewhere, 0, false,
     false, nullptr, "the wolf switch"},
    {"ZTOSTREL_MOVE", "x,y,w,h", "after 1 s move and resize the window (is the place remembered?)", W::Run, 0, false,
     false, move, nullptr},
    // Not in the help.
    {"ZTOSTREL_INSETS", nullptr, nullptr, W::Run, 0, false, false, insets, nullptr},
    {"ZTOSTREL_ICON_SCALE", nullptr, nullptr, W::View, 24, false, false, iconScale, nullptr},
    {"ZTOSTREL_SHOT_AT", nullptr, nullptr, W::Run, 0, false, false, shotAt, nullptr},
    {"ZTOSTREL_LC_LANGS", nullptr, nullptr, W::View, 8, false, false, lcLangs, nullptr},
    {"ZTOSTREL_TRACE", nullptr, nullptr, W::Elsewhere, 0, false, true, nullptr, "input and results: trace lines"},
    {"ZTOSTREL_ASSET_DIR", nullptr, nullptr, W::Elsewhere, 0, false, false, nullptr, "the asset look-up"},
    {"ZTOSTREL_LC_SELFTEST", nullptr, nullptr, W::Elsewhere, 0, false, false, nullptr, "the economy panel"},
};

}  // namespace

// The table has static storage, so the span, and the row pointers findSwitch returns, stay valid
// for the whole run.
std::span<const Switch> switchTable() { return kSwitches; }

const Switch* findSwitch(std::string_view name) {
  for (const Switch& row : kSwitches)
    if (name == row.name) return &row;
  return nullptr;
}

const char* switchValue(const Switch& row) {
  const char* value = std::getenv(row.name);
  if (!value) return nullptr;
  // An empty value counts as not set unless the row asks for mere presence. A caller therefore
  // gets null for "off" and may get an empty string for "on", so it must test the pointer, not the
  // text.
  return row.whenPresent || *value ? value : nullptr;
}

const char* switchValue(std::string_view name) {
  const Switch* row = findSwitch(name);
  // A name without a row reads as unset even when the environment has it. A new switch read
  // through this function needs a row in the table, if only an Elsewhere one.
  return row ? switchValue(*row) : nullptr;
}

bool introSwitchSet() {
  for (const Switch& row : kSwitches) {
    // Tests the environment directly rather than through switchValue: a switch that is present but
    // empty does not skip the intro, even where its presence alone would turn it on.
    const char* value = row.intro ? std::getenv(row.name) : nullptr;
    if (value && *value) return true;
  }
  return false;
}

std::string switchHelpLines() {
  std::size_t column = 0;
  // The help texts start in one column, set by the longest "  NAME=example" plus a gap of two
  // spaces. ZTOSTREL_FOCUS=swapshop sets it at 2 + 14 + 1 + 8 + 2 = 27.
  for (const Switch& row : kSwitches)
    if (row.example) column = std::max(column, 2 + std::strlen(row.name) + 1 + std::strlen(row.example) + 2);
  std::string out;
  const std::string indent(column, ' ');
  for (const Switch& row : kSwitches) {
    if (!row.example) continue;
    std::string head = std::string("  ") + row.name + "=" + row.example;
    // Only ever pads: the column is at least two wider than every head, so no name or example is
    // cut.
    head.resize(column, ' ');
    std::string text = row.help;
    // A tab in a help text marks the start of a continuation line and becomes the full indent,
    // which lines it up with the text above. The indent holds only spaces, so the search runs out
    // of tabs and ends.
    for (std::size_t at; (at = text.find('\t')) != std::string::npos;) text.replace(at, 1, indent);
    out += head + text + "\n";
  }
  return out;
}

// The caller must fill the parts of the target that the phase uses, because the apply functions
// follow the pointers unchecked: run for Run, game for Game, game and app for View. Clock needs
// only the time.
void applySwitches(SwitchWhen when, SwitchTarget& target) {
  std::vector<const Switch*> rows;
  for (const Switch& row : kSwitches)
    if (row.when == when && row.apply) rows.push_back(&row);
  // The sort has to be stable: rows with equal numbers keep their table order. All Run rows have
  // 0, and ZTOSTREL_STOW and ZTOSTREL_LAUNCH share 14.
  std::stable_sort(rows.begin(), rows.end(), [](const Switch* a, const Switch* b) { return a->order < b->order; });
  for (const Switch* row : rows)
    if (const char* value = switchValue(*row)) row->apply(target, value);
}

}  // namespace game
