// A fishing boat's crew: the fisher aboard, taking him off, and the villagers
// free to take his place (fishers first; the jobless are trained on the way).
#include <algorithm>
#include <string>
#include <vector>

#include "core/island/queries.h"
#include "core/island/seachart.h"
#include "core/sea/sea.h"
#include "game/panels/sea/sea.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

// Shows who crews one fishing boat and turns button taps into crew changes. drawCrew looks the
// boat up again each frame from crewVessel, shows the fisher aboard, then has crewCandidates fill
// a list and draws a scrolling card for each entry in view. Assigning and removing both end in
// crewTap, which hands plain ids to core::setCrew, so no handler holds a pointer to a boat or
// villager between drawing and tap.
constexpr render::Font kBody = 0, kBold = 1, kSmall = 2;
constexpr render::Align kLeft = 0;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kStowGrey = 0x9A8A78, kGreen = 0x5FA544;

// Looks at the vessels of every island, not only the one being played, so a villager who crews a
// boat elsewhere is not offered for a second one.
bool crewsABoat(const core::Game& game, int villagerId) {
  return std::any_of(game.vessels.begin(), game.vessels.end(),
                     [villagerId](const core::Vessel& boat) { return boat.crew == villagerId; });
}

// Serves both the price on the card and the coin check on its button, so the two agree. Without a
// job row the price is 0.
int fisherTraining() {
  const core::JobDef* row = core::job(core::Job::fisher);
  return row ? row->trainCost : 0;
}

// A villagerId of 0 empties the post, and does so without the tap sound. Refusals are reported as
// well, but only a success reaches afterAction.
void crewTap(App& app, int boatId, int villagerId) {
  const core::Result r = core::setCrew(store::game(), boatId, villagerId);
  app.result(r, true);
  if (r != core::Result::ok) return;
  if (villagerId != 0) sound::play(sound::Sfx::Tap, 1.0f);
  app.afterAction();
}

}  // namespace

void crewCandidates(const core::Game& game, int vesselId, std::vector<int>* ids) {
  const core::Vessel* boat = core::vessel(game, vesselId);
  // The caller reuses the same vector from frame to frame, so the old ids have to go first.
  ids->clear();
  // The fishers in one pass, the jobless in a second: each group in list order.
  for (const bool fishers : {true, false})
    for (const core::Villager& person : game.villagers) {
      if ((person.child & 1) || person.sickUntil > 0 || (boat && boat->crew == person.id)) continue;
      if ((person.job == core::Job::fisher) != fishers) continue;
      // A fisher with a workplace is left out of both passes: this test drops him in the first,
      // the job test above in the second.
      const bool free = person.job == core::Job::none || (person.job == core::Job::fisher && person.work == 0);
      if (free && !crewsABoat(game, person.id)) ids->push_back(person.id);
    }
}

void App::drawCrew(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();
  const core::Vessel* boat = core::vessel(game, crewVessel);
  // Checked before anything is drawn, because the boat may have been sold, stowed or left behind
  // on another island since the panel opened. It then falls back to panel 20 on its first tab.
  if (!boat || (boat->stowed & 1) || boat->home != game.isleId) {
    panel = 20;
    seaTab = 0;
    return;
  }
  const int boatId = boat->id;
  const float lineBold = ui.lineHeight(kBold), lineSmall = ui.lineHeight(kSmall);
  // 64 for the icon and 198 for the button column, plus a gap of 12, make the 274 kept clear of
  // text.
  const float room = std::max(w - 274 * s, 0.0f);

  card(x, y, w, 58 * s, false);
  ui.icon(boatCell(int(boat->type)), x + 4 * s, y + 3 * s, 52 * s, 1);
  const core::Villager* crew = boat->crew != 0 ? game.villager(boat->crew) : nullptr;
  ui.fitText(kBold, x + 64 * s, y + (58 * s - lineBold) / 2,
             crew ? tf("crew.current", {crew->name}) : std::string_view(i18n::tr("crew.none")), render::rgba(kDark),
             room, kLeft);
  if (crew) {
    // The fisher it takes off: another one aboard since is another button.
    const HitEntry entry(*this, entryKey({boatId, crew->id}));
    button(x + w - 198 * s, y + 7 * s, 190 * s, 44 * s, i18n::tr("crew.remove"),
           [this, boatId] { crewTap(*this, boatId, 0); }, boat->state == core::VesselState::Docked, kStowGrey);
  }

  const float top = y + 58 * s + 14 * s;
  std::vector<int>& candidates = lists.order;
  crewCandidates(game, boatId, &candidates);
  if (candidates.empty()) {
    float line = top;
    for (const std::string& text : wrapped(kBody, i18n::tr("crew.empty"), w)) {
      ui.text(kBody, x, line, text, render::rgba(kGrey), kLeft);
      line += ui.lineHeight(kBody);
    }
    return;
  }

  const int cost = fisherTraining();
  const int n = int(candidates.size());
  const float areaH = std::max(y + h - top, 0.0f), rowH = 58 * s, pitch = 66 * s;
  // The last card has no gap below it, hence the 8 taken off. At scale 1, five cards need 5 * 66 -
  // 8 = 322, so an area of 300 scrolls by at most 22. The clamp pulls the position back when the
  // list has shrunk.
  panelScrollMax = std::max(float(n) * pitch - 8 * s - areaH, 0.0f);
  panelScroll = std::clamp(panelScroll, 0.0f, panelScrollMax);
  block(x, top, w, areaH);
  clipPush(x - 4 * s, top, w + 8 * s, areaH);
  for (int i = 0; i < n; ++i) {
    const float ry = top + float(i) * pitch - panelScroll;
    if (ry + rowH < top || ry > top + areaH) continue;
    // These ids were gathered from game.villagers earlier in this same call, so the lookup finds
    // each of them.
    const core::Villager& person = *game.villager(candidates[std::size_t(i)]);
    const HitEntry entry(*this, entryKey({person.id}));
    const bool fisher = person.job == core::Job::fisher;
    card(x, ry, w, rowH, false);
    ui.icon(portraitCell(int(person.job)), x + 4 * s, ry + 3 * s, 52 * s, 1);
    const float nameY = ry + (rowH - (lineBold + 2 * s + lineSmall)) / 2;
    ui.fitText(kBold, x + 64 * s, nameY, person.name, render::rgba(kDark), room, kLeft);
    const std::string_view line = fisher ? tf("person.level", {jobText(core::Job::fisher), numView(person.level)})
                                         : tf("crew.train", {numView(cost)});
    ui.fitText(kSmall, x + 64 * s, nameY + lineBold + 2 * s, line, render::rgba(kGrey), room, kLeft);
    // A card cut by the edge is drawn but gets no button. The pixel of slack keeps rounding from
    // disabling a card that just fits.
    if (ry < top - 1 || ry + rowH > top + areaH + 1) continue;
    const int id = person.id;
    button(x + w - 198 * s, ry + 7 * s, 190 * s, 44 * s, i18n::tr("crew.assign"),
           [this, boatId, id] { crewTap(*this, boatId, id); }, fisher || game.coins >= cost, kGreen);
  }
  clipPop();
}

}  // namespace game
