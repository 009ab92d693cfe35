// The nature tile panel: what a tree, rock, bush or ore gives, who gathers
// it, whether it is growing back or being fetched, and the way to the
// villagers to train or send someone.
#include <algorithm>
#include <string>

#include "core/island/queries.h"
#include "game/panels/land/land.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "store/store.h"

namespace game {

namespace {

// Draws the panel for the nature tile at tileCell, with two helpers that tell whether it is still
// growing back and how many adults hold the gathering job. The tile is looked up afresh on each
// draw, and the panel closes itself when nothing gatherable is there. Rows stack downwards from y,
// and the button hands over to the villagers panel.
constexpr render::Font kBody = 0, kBold = 1, kSmall = 2;
constexpr render::Align kLeft = 0, kCentre = 1;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kRed = 0xD2533F, kGreen = 0x5FA544, kBlue = 0x3F7FBF;
constexpr int kVillagersPanel = 7;

}  // namespace

// Both fields must be above zero, which also keeps growSeconds from dividing by zero. Born at 100
// with 60 seconds to grow, the share is 0.5 at 130, still regrowing, and 1 at 160, when it no
// longer is.
bool natureRegrowing(const core::Nature& nature, double now) {
  return nature.bornAt > 0 && nature.growSeconds > 0 && (now - nature.bornAt) / nature.growSeconds < 1;
}

int adultsWithJob(const core::Game& game, core::Job job) {
  return int(std::count_if(game.villagers.begin(), game.villagers.end(),
                           [job](const core::Villager& v) { return v.job == job && !core::isChild(v); }));
}

void App::drawNature(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();
  const core::Nature* nature = game.natureAt(tileCell[0], tileCell[1]);
  const core::GatherDef* gather = nature ? core::gatherDef(nature->kind) : nullptr;
  if (!nature || !gather) {
    closePanel();
    return;
  }
  const double t = now();
  const float lh0 = ui.lineHeight(kBody), textX = x + 68 * s, textW = std::max(w - 68 * s, 0.0f);
  ui.fitText(kBold, x + w / 2, y, trKey({"nature.", numView(int(nature->kind))}), render::rgba(kDark), w, kCentre);

  const float r1 = y + ui.lineHeight(kBold) + 8 * s;
  ui.icon(itemCell(int(gather->item)), x, r1, 56 * s, 1);
  itemTip(gather->item, x, r1, 56 * s);
  ui.fitText(kBody, textX, r1 + (56 * s - lh0) / 2, tf("nature.yield", {numView(gather->qty), itemText(gather->item)}),
             render::rgba(kDark), textW, kLeft);

  const float r2 = r1 + 64 * s;
  const char* job = jobText(gather->job);
  ui.icon(portraitCell(int(gather->job)), x, r2, 56 * s, 1);
  ui.fitText(kBody, textX, r2 + 4 * s, tf("nature.job", {job}), render::rgba(kDark), textW, kLeft);
  const int holders = adultsWithJob(game, gather->job);
  const float countTop = r2 + 8 * s + lh0;
  if (holders > 0)
    ui.fitText(kSmall, textX, countTop, tf("nature.job_count", {job, numView(holders)}), render::rgba(kGrey), textW,
               kLeft);
  else
    ui.fitText(kSmall, textX, countTop, tf("nature.job_none", {job}), render::rgba(kRed), textW, kLeft);

  const float r3 = r2 + 66 * s;
  bool status = true;
  // Regrowing is tested first, so it wins over a gather entry for the same cell. That entry counts
  // only while its villager can be found, which the name lookup relies on; otherwise there is no
  // status row.
  if (natureRegrowing(*nature, t)) {
    const double left = nature->bornAt + nature->growSeconds - t;
    ui.fitText(kBody, x, r3, tf("gather.growing", {timeText(left)}), render::rgba(kGrey), w, kLeft);
  } else if (const core::Gather* fetch = core::gatherAt(game, tileCell[0], tileCell[1]);
             fetch && game.villager(fetch->villagerId)) {
    ui.fitText(kBody, x, r3, tf("nature.busy", {game.villager(fetch->villagerId)->name}), render::rgba(kGreen),
               w, kLeft);
  } else {
    status = false;
  }

  float line = status ? r3 + 5 * s + lh0 : r3;
  for (const std::string& row : wrapped(kSmall, i18n::tr("nature.manual"), w)) {
    ui.text(kSmall, x, line, row, render::rgba(kGrey), kLeft);
    line += ui.lineHeight(kSmall) + 3 * s;
  }
  const float bw = std::min(280 * s, w);
  // The button keeps to the panel's bottom edge until the wrapped text reaches that far, then
  // moves down below the text.
  button(x + w - bw, std::max(line + 6 * s, y + h - 46 * s), bw, 46 * s, i18n::tr("nature.to_people"), [this] {
    // Cleared before the panel opens, so that no tab, scroll offset or hire left from earlier
    // carries over.
    backPanel = 0;
    backLink = false;
    hireFor = 0;
    villagersTab = 0;
    panelScroll = 0;
    openPanel(kVillagersPanel);
  }, true, kBlue);
}

}  // namespace game
