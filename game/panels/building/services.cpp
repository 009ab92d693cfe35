// The status sections of the hunting lodge, the fire station and the
// hospital, drawn below the staff row in place of the recipes. They only
// show: there is nothing to tap here.
#include "game/panels/building/production.h"

#include <algorithm>
#include <string>

#include "core/life/fire.h"
#include "core/life/health.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBody = 0, kBold = 1, kSmall = 2;
constexpr render::Align kLeft = 0;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kRed = 0xD2533F;

// Writes the wrapped text one line height at a time. It takes no bottom limit, so a narrow width
// makes the text longer and nothing here cuts it.
void lodge(App& app, float x, float top, float w) {
  float y = top;
  for (const std::string& row : app.wrapped(kBody, i18n::tr("lodge.info"), w)) {
    app.ui.text(kBody, x, y, row, render::rgba(kGrey), kLeft);
    y += app.ui.lineHeight(kBody);
  }
}

// The order of the cases matters: a missing worker is reported first, even while a run of this
// station is on the list. A run with target 0 counts as no run, so the station then shows its
// ready line with the chance.
void station(App& app, const core::Building& b, float x, float top, float w) {
  const core::Game& game = store::game();
  const core::Game::FireRun* run = nullptr;
  for (const core::Game::FireRun& each : game.fireRuns)
    if (each.station == b.id) run = &each;
  if (b.worker == 0) {
    app.ui.fitText(kBold, x, top, i18n::tr("fire.station_need"), render::rgba(kRed), w, kLeft);
  } else if (run && run->target != 0) {
    // The run holds only the building's id, and the lookup can come back null; the text then shows
    // "?" for the kind.
    const core::Building* burning = game.building(run->target);
    app.ui.fitText(kBold, x, top, app.tf("fire.station_out", {burning ? kindText(burning->kind) : "?"}),
                   render::rgba(kRed), w, kLeft);
  } else {
    app.ui.fitText(kBold, x, top, app.tf("fire.station_ready", {app.numView(core::fireChance(game, b))}),
                   render::rgba(kDark), w, kLeft);
  }
}

void hospital(App& app, const core::Building& b, float x, float top, float w, float bottom) {
  const float s = app.uiScale;
  render::UI& ui = app.ui;
  const core::Game& game = store::game();
  const int patients = core::hospitalPatients(game, b.id);
  float y = top;
  ui.text(kBold, x, y, app.tf("hospital.beds", {app.numView(patients), app.numView(core::hospitalBeds(b))}),
          render::rgba(kDark), kLeft);
  y += ui.lineHeight(kBold) + 8 * s;
  if (b.worker == 0) {
    ui.text(kBody, x, y, i18n::tr("hospital.need_doctor"), render::rgba(kRed), kLeft);
    y += ui.lineHeight(kBody) + 8 * s;
  }
  if (patients == 0) {
    ui.text(kBody, x, y, i18n::tr("hospital.empty"), render::rgba(kGrey), kLeft);
    return;
  }
  const double now = app.now();
  // Cards are 260 units wide or the full width if that is less. At scale 1 and w = 600, cards
  // start at 0 and 270; a third would end at 800, so it starts the next row.
  const float cw = std::min(w, 260 * s), ch = 64 * s;
  float cx = x;
  for (const core::Villager& v : game.villagers) {
    if (v.sickUntil <= 0 || v.hospital != b.id) continue;
    // Both assignments belong to the if. The half pixel absorbs float rounding, and cx > x keeps
    // the first card of a row from wrapping again. The step of 74 is the card's 64 plus a gap of
    // 10.
    if (cx + cw > x + w + 0.5f && cx > x) cx = x, y += 74 * s;
    // The section does not scroll: the first card that would cross the bottom ends the list, and
    // later patients get no card.
    if (y + ch > bottom) break;
    app.card(cx, y, cw, ch, false);
    ui.icon(portraitCell(int(v.job)), cx + 4 * s, y + 2 * s, 60 * s, 1);
    const float tw = std::max(cw - 78 * s, 0.0f);
    ui.fitText(kBold, cx + 70 * s, y + 8 * s, v.name, render::rgba(kDark), tw, kLeft);
    ui.fitText(kSmall, cx + 70 * s, y + 36 * s, app.tf("hospital.patient", {app.timeText(v.sickUntil - now)}),
               render::rgba(kGrey), tw, kLeft);
    cx += cw + 10 * s;
  }
}

}  // namespace

void drawServiceSection(App& app, const core::Building& b, float x, float top, float w, float bottom) {
  switch (b.kind) {
    case core::Kind::huntlodge: return lodge(app, x, top, w);
    case core::Kind::firestation: return station(app, b, x, top, w);
    case core::Kind::hospital: return hospital(app, b, x, top, w, bottom);
    default: return;
  }
}

}  // namespace game
