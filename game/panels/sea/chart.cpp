// The sea chart: 30 x 18 cells under their fog, the discovered and settled
// islands, the boats under way with their courses, and the info card of the
// selected island, or of the expedition ship waiting for its target.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/island/seachart.h"
#include "core/sea/isles.h"
#include "core/sea/sea.h"
#include "game/panels/sea/sea.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "i18n/i18n.h"
#include "platform/ztlayoutcheck.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBody = 0, kBold = 1, kSmall = 2;
constexpr render::Align kLeft = 0, kCentre = 1;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kHeading = 0x8A5A35, kRed = 0xD2533F;

bool charted(const core::Isle& island) { return island.status != core::IsleStatus::Undiscovered; }

void disc(render::UI& ui, float cx, float cy, float r, render::RGBA colour) {
  ui.rect(cx - r, cy - r, 2 * r, 2 * r, colour, r);
}

// A tap on a cell: the waiting expedition ship sails there, or the island
// next to it is selected. Each acts only as drawn: the ship that was waiting
// (none once an earlier tap of the frame sent it or the pick was cancelled),
// and the island the cell showed (not one charted since).
void cellTap(App& app, int column, int row, int ship, int pick) {
  core::Game& game = store::game();
  if (app.chartShip != ship) return;
  if (ship == 0 && chartPick(game, column, row) != pick) return;
  if (app.chartShip != 0) {
    const core::Result r = core::sendExpedition(game, app.chartShip, column, row, app.now());
    app.chartShip = 0;  // a refused target ends the pick as well
    app.result(r, true);
    if (r != core::Result::ok) return;
    sound::play(sound::Sfx::Bustle, 1.0f);
    app.keyToast("sea.sent", false);
    app.afterAction();
    return;
  }
  app.chartIsle = chartPick(game, column, row);
  app.confirmKey.clear();
}

void settleTap(App& app, int isleId, int boatId) {
  // As drawn: the island still waiting for settlers and the rowing boat still
  // lying in port. A second tap of the frame, with the boat gone already,
  // sends nobody and says nothing.
  const core::Game& game = store::game();
  const core::Isle* island = core::isle(game, isleId);
  const core::Vessel* boat = core::vessel(game, boatId);
  if (!island || island->status != core::IsleStatus::Discovered || !boat || boat->state != core::VesselState::Docked)
    return;
  const core::Result r = core::settleIsle(store::game(), isleId, boatId, app.now());
  app.result(r, true);
  if (r != core::Result::ok) return;
  sound::play(sound::Sfx::Bustle, 1.0f);
  app.keyToast("sea.settlers_off", false);
  app.afterAction();
}

}  // namespace

// ==== Rules ====

float chartCell(float w, float h, float uiScale) {
  return std::max(std::min((h - 74 * uiScale) / core::kChartHeight, w / core::kChartWidth), 0.0f);
}

int chartPick(const core::Game& game, int column, int row) {
  int picked = -1;
  for (const core::Isle& island : game.isles)
    if (charted(island) && std::abs(island.x - column) <= 1 && std::abs(island.y - row) <= 1) picked = island.id;
  return picked;
}

const core::Vessel* settleBoat(const core::Game& game) {
  for (const core::Vessel& boat : game.vessels)
    if (boat.type == core::VesselType::Rowboat && boat.home == game.isleId &&
        boat.state == core::VesselState::Docked && !(boat.stowed & 1))
      return &boat;
  return nullptr;
}

// ==== Drawing ====

void App::drawChart(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();
  const double now = this->now();
  const float c = chartCell(w, h, s);
  const float x0 = x + (w - core::kChartWidth * c) / 2;

  ui.rect(x0, y, core::kChartWidth * c, core::kChartHeight * c, render::rgba(0x2E6A96), 10 * s);
  if (ztlayout::enabled()) ui.lcBox(x0, y, core::kChartWidth * c, core::kChartHeight * c, "chart", false);
  const bool fogKnown = int(game.fog.size()) == core::kChartCells;
  for (int row = 0; row < core::kChartHeight; ++row)
    for (int column = 0; column < core::kChartWidth; ++column) {
      const float cx = x0 + float(column) * c, cy = y + float(row) * c;
      const bool odd = (row + column) % 2 == 1;
      const bool hidden = fogKnown && game.fog[std::size_t(row * core::kChartWidth + column)] == 0;
      if (hidden)
        ui.rect(cx, cy, c + 0.5f, c + 0.5f, render::rgba(odd ? 0x223548 : 0x26394D), 0);
      else if (odd)
        ui.rect(cx, cy, c, c, render::rgba(0x3574A0, 127), 0);
      // Every cell is a control of its own: a click moved onto the next cell
      // is a press of its own, aimed at that cell.
      const HitEntry entry(*this, entryKey({column, row}));
      addHit(cx, cy, c, c, [this, column, row, ship = chartShip, pick = chartPick(game, column, row)] {
        cellTap(*this, column, row, ship, pick);
      });
    }

  // Islands: a glow for the one being played and for the selection, sand,
  // land, a flag on the settled ones, and the name below.
  for (const core::Isle& island : game.isles) {
    if (!charted(island)) continue;
    const float cx = x0 + (float(island.x) + 0.5f) * c, cy = y + (float(island.y) + 0.5f) * c, r = 0.85f * c;
    const bool settled = island.status == core::IsleStatus::Settled;
    if (island.id == game.isleId) disc(ui, cx, cy, 1.35f * r, render::rgba(0xF2B33D, 204));
    if (island.id == chartIsle) disc(ui, cx, cy, 1.55f * r, render::rgba(0xFFFFFF, 127));
    disc(ui, cx, cy, r, render::rgba(0xE8D49A));
    disc(ui, cx + 0.1f * r, cy - 0.05f * r, 0.72f * r, render::rgba(settled ? 0x6FB24A : 0x9AB070));
    if (settled) ui.rect(cx - 0.12f * r, cy - 0.75f * r, 0.24f * r, 0.5f * r, render::rgba(0xC0463A), 2 * s);
    // Names may run over each other and the chart's edge: the checker leaves them be.
    const bool suppressed = ui.lcSuppress;
    ui.lcSuppress = true;
    ui.textOutlined(kSmall, cx, cy + r + 2 * s, isleTitleView(island.id), render::rgba(0xFFFFFF),
                    render::rgba(0x14324A), kCentre);
    ui.lcSuppress = suppressed;
  }

  // Boats under way, of every island, with dots along their course.
  for (const core::Vessel& boat : game.vessels) {
    if (boat.state != core::VesselState::Sailing) continue;
    float px = 0, py = 0;
    core::chartPos(boat, now, &px, &py);
    const float bx = x0 + (px + 0.5f) * c, by = y + (py + 0.5f) * c;
    const float tx = x0 + (float(boat.toX) + 0.5f) * c, ty = y + (float(boat.toY) + 0.5f) * c;
    const float length = std::hypot(tx - bx, ty - by);
    if (length > 0)
      for (float d = 0.6f * c; d < length && c > 0; d += 0.5f * c)
        disc(ui, bx + (tx - bx) * d / length, by + (ty - by) * d / length, 1.6f * s, render::rgba(0xFFFFFF, 178));
    disc(ui, bx, by, 0.45f * c, render::rgba(0xFFFFFF));
    ui.icon(boatCell(int(boat.type)), bx - 0.8f * c, by - 0.8f * c, 1.6f * c, 1);
  }

  // The info card.
  const float top = y + core::kChartHeight * c + 10 * s, cardH = 64 * s;
  card(x, top, w, cardH, false);
  const float tx = x + 14 * s, room = std::max(w - 256 * s, 0.0f);
  const float bx = x + w - 230 * s, by = top + 10 * s, bw = 220 * s, bh = 44 * s;
  const float lineBold = ui.lineHeight(kBold), lineSmall = ui.lineHeight(kSmall);
  const core::Isle* island = chartIsle >= 0 ? core::isle(game, chartIsle) : nullptr;
  if (island && !charted(*island)) island = nullptr;
  if (chartShip != 0) {
    ui.fitText(kBold, tx, top + (cardH - lineBold) / 2, i18n::tr("sea.pick_target"), render::rgba(kHeading), room,
               kLeft);
    button(bx, by, bw, bh, i18n::tr("person.cancel"), [this] { chartShip = 0; }, true, kRed);
    return;
  }
  if (!island) {
    ui.fitText(kBody, tx, top + (cardH - ui.lineHeight(kBody)) / 2, i18n::tr("sea.chart_hint"), render::rgba(kGrey),
               std::max(w - 28 * s, 0.0f), kLeft);
    return;
  }
  const int id = island->id;
  const bool settled = island->status == core::IsleStatus::Settled;
  const HitEntry entry(*this, entryKey({id}));  // the island the card names
  const std::string_view second =
      settled ? std::string_view(i18n::tr(id == game.isleId ? "sea.you_are_here" : "sea.own_isle"))
              : tf("sea.settle_cost",
                   {std::to_string(core::vesselDef(core::VesselType::Rowboat).seats),
                    std::to_string(core::kSettlePlanks), std::to_string(core::kSettleBricks),
                    numView(core::kSettleCoins)});
  const float nameY = top + (cardH - (lineBold + 2 * s + lineSmall)) / 2;
  ui.fitText(kBold, tx, nameY, isleTitleView(id), render::rgba(kDark), room, kLeft);
  ui.fitText(kSmall, tx, nameY + lineBold + 2 * s, second, render::rgba(kGrey), room, kLeft);
  if (settled) {
    // From the island being played when drawn: a second tap, landed on the
    // other island already, goes nowhere.
    if (id != game.isleId)
      button(bx, by, bw, bh, i18n::tr("sea.go"), [this, id, from = game.isleId] {
        if (store::game().isleId == from) switchTo(id);
      });
    return;
  }
  // Only a rowing boat lying afloat in this harbour can take the settlers.
  const core::Vessel* boat = settleBoat(game);
  const int boatId = boat ? boat->id : 0;
  // Which of the boats in port takes them the card does not show: a second
  // Settle of its own, met after the first boat left, sends the next one.
  const HitEntry rowing(*this, entryKey({boat != nullptr}));
  button(bx, by, bw, bh, i18n::tr(boat ? "sea.settle" : "sea.need_rowboat"),
         [this, id, boatId] { settleTap(*this, id, boatId); }, boat != nullptr);
}

}  // namespace game
