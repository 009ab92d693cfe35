// What the journal hears from the frame: the view the player looks at, the
// game's changes at most once a second, and a full state dump at load, every
// ten minutes of App time and at exit.
#include <string>
#include <vector>

#include "game/shell/app.h"
#include "platform/log.h"
#include "store/store.h"

namespace game {

namespace {

// Turns the app's state into journal lines. App::journalTick compares the current panel and
// selection with what was last logged, and the game with lastSnap, and writes the differences;
// App::journalState writes the whole game through core::journalDump and also serves the shutdown
// in runLoop. The first tick takes the snapshot that the later ones compare with.
const char* const kScreenNames[30] = {
    "hud",     "build",     "building", "field",  "orders",   "ship",    "storage", "villagers",
    "jobpick", "settings",  "language", "zone",   "nature",   "about",   "licenses", "levelup",
    "crash",   "rewards",   "wheel",    "person", "sea",      "load",    "board",   "joy",
    "log",     "slots",     "crew",     "festival", "trader", "economy",
};

}  // namespace

// An id outside 0 to 29 gives its number, as in "panel30", so the table is not read out of bounds.
// The tab is added for three panels: panel 4 with ordersTab 2 gives "orders-2".
std::string screenName(int panel, int buildTab, int ordersTab, int rewardsTab) {
  if (panel < 0 || panel >= 30) return "panel" + std::to_string(panel);
  std::string name = kScreenNames[panel];
  if (panel == 1) name += "-" + std::to_string(buildTab);
  if (panel == 4) name += "-" + std::to_string(ordersTab);
  if (panel == 17) name += "-" + std::to_string(rewardsTab);
  return name;
}

void App::journalState(const std::string& reason) {
  journalline("state (" + reason + ")");
  std::vector<std::string> lines;
  core::journalDump(store::game(), &lines);
  for (const std::string& line : lines) journalline(line);
}

void App::journalTick() {
  const core::Game& g = store::game();
  if (!journalStarted) {
    journalStarted = true;
    lastSnap = core::journalSnap(g);
    journalState("load");
    nextDiffTime = appTime + 1;
    nextStateTime = appTime + 600;
    return;
  }
  // The tabs are not compared: a tab change alone writes no line, and the new tab shows up with
  // the next change of panel or selection.
  if (panel != loggedPanel || selectedVillager != loggedVillager || selectedBuilding != loggedBuilding) {
    std::string line = "view " + screenName(panel, buildTab, ordersTab, rewardsTab);
    if (selectedVillager) line += " villager#" + std::to_string(selectedVillager);
    if (selectedBuilding) line += " building#" + std::to_string(selectedBuilding);
    journalline(line);
    loggedPanel = panel;
    loggedVillager = selectedVillager;
    loggedBuilding = selectedBuilding;
  }
  if (appTime < nextDiffTime) return;
  nextDiffTime = appTime + 1;
  core::JournalSnap snap = core::journalSnap(g);
  std::vector<std::string> lines;
  core::journalDiff(g, lastSnap, snap, &lines);
  for (const std::string& line : lines) journalline(line);
  lastSnap = std::move(snap);
  // Reached only on a pass that has just written a diff, so the dump follows those changes and
  // waits for the next diff when it falls due between two.
  if (appTime >= nextStateTime) {
    journalState("every 10 min");
    nextStateTime = appTime + 600;
  }
}

}  // namespace game
