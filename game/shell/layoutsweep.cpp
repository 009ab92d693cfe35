// The layout checker's sweeps: a list of panels opened one after another,
// each panel's tabs and scroll ends cycled frame by frame, and a list of
// languages switched in turn; the run ends by itself after the last. Every
// step writes a line to standard error, so the checker's findings there can
// be told apart by panel and language.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/panels/people/log.h"
#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "store/store.h"

namespace game {

namespace {

// Drives panels and languages through their states for the layout check. App::lcPanels and
// App::lcLangs store a list and show its first entry; App::layoutCheckSweep counts its calls as
// frames, moves on when an entry has had its share, and derives tab and scroll from one step
// number. With both lists, the whole panel list runs once per language. The run ends through
// quitRequested, which the main loop reads.
std::vector<std::string> pieces(const std::string& list) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (from <= list.size()) {
    std::size_t comma = list.find(',', from);
    if (comma == std::string::npos) comma = list.size();
    // Empty pieces are dropped: "a,,b" gives a and b, and an empty list gives nothing, which the
    // callers test before front().
    if (comma > from) out.push_back(list.substr(from, comma - from));
    from = comma + 1;
  }
  return out;
}

}  // namespace

void App::lcPanels(const std::string& list) {
  lcPanelList = pieces(list);
  lcPanelIndex = 0;
  lcPanelStartTime = appTime;
  lcPanelStartFrame = lcFrameCount;
  if (lcPanelList.empty()) return;
  openPanel(lcPanelList.front());
  std::fprintf(stderr, "LCPANEL %s\n", lcPanelList.front().c_str());
}

void App::lcLangs(const std::string& list) {
  lcLangList = pieces(list);
  lcLangIndex = 0;
  lcLangStartFrame = lcFrameCount;
  lcLangStartTime = appTime;
  if (lcLangList.empty()) return;
  i18n::setLanguage(lcLangList.front());
  std::fprintf(stderr, "LCLANG %s\n", lcLangList.front().c_str());
}

bool App::lcNextLang() {
  if (lcLangIndex + 1 >= int(lcLangList.size())) return false;
  ++lcLangIndex;
  ui.resetGlyphs();
  i18n::setLanguage(lcLangList[std::size_t(lcLangIndex)]);
  std::fprintf(stderr, "LCLANG %s\n", lcLangList[std::size_t(lcLangIndex)].c_str());
  lcLangStartFrame = lcFrameCount;
  lcLangStartTime = appTime;
  return true;
}

int App::lcSteps() const {
  // Panels with tabs at two steps each, top and bottom, get one step more: three tabs give 7. The
  // first panel's first sweep is already step 1, because the count rises before it is read; the
  // extra step 6 brings back tab 0 at the top.
  switch (panel) {
    case 1:
    case 6:
      return 17;
    case 4:
    case 24:
      return 7;
    case 7:
    case 17:
      return 9;
    case 29:
      return 13;
    default:
      return 3;
  }
}

void App::layoutCheckSweep() {
  ++lcFrameCount;
  const bool byPanels = !lcPanelList.empty();
  if (!byPanels && lcFrameLimit > 0) {
    // Without a language list lcNextLang returns false at once, so the frame limit then ends the
    // run.
    if (lcFrameCount - lcLangStartFrame >= lcFrameLimit && !lcNextLang()) quitRequested = true;
  } else if (!byPanels && !lcLangList.empty()) {
    const double shown = appTime - lcLangStartTime;
    if (shown >= (lcLangIndex == 0 ? 6.0 : 1.0) && !lcNextLang()) quitRequested = true;
  }
  if (byPanels && lcFrameCount - lcPanelStartFrame >= lcSteps()) {
    ++lcPanelIndex;
    if (lcPanelIndex >= int(lcPanelList.size())) {
      if (!lcNextLang()) {
        quitRequested = true;
        return;
      }
      lcPanelIndex = 0;
    }
    closePanel();
    panelScroll = 0;
    const std::string& name = lcPanelList[std::size_t(lcPanelIndex)];
    openPanel(name);
    std::fprintf(stderr, "LCPANEL %s\n", name.c_str());
    lcPanelStartTime = appTime;
    lcPanelStartFrame = lcFrameCount;
  }

  // By time, the step rises four times a second: 1.3 s gives step 5, so the orders panel shows tab
  // (5 / 2) % 3 = 2, and odd means scrolled to the end.
  const int d = byPanels ? lcFrameCount - lcPanelStartFrame : int(std::trunc((appTime - lcPanelStartTime) * 4));
  switch (panel) {
    case 1:
      buildTab = std::min(d % 8, 6);
      break;
    case 4:
      ordersTab = (d / 2) % 3;
      break;
    case 6:
      // While wearPicker is set the tab stays as openPanel("storage:2") left it; a nonzero hireFor
      // does the same for panel 7.
      if (!wearPicker) {
        const int tab = (d / 2) % 8;
        if (tab != storageTab) sellItem = -1;
        storageTab = tab;
      }
      break;
    case 7:
      if (hireFor == 0) villagersTab = (d / 2) % 4;
      break;
    case 17:
      rewardsTab = (d / 2) % 4;
      break;
    case 24:
      logTab = (d / 2) % 3;
      break;
    case 29:
      economyTab = (d / 2) % 6;
      break;
    default:
      break;
  }
  panelScroll = d % 2 == 1 ? panelScrollMax : 0;
}

void App::testOpenMeals() {
  // Erasing a key that is not in logFolded does nothing, so repeated calls do no harm.
  for (const core::Game::Event& e : store::game().events)
    if (e.key == "ev.meal_who") logFolded.erase(mealRowKey(e));
}

}  // namespace game
