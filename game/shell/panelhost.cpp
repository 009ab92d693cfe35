// The panel host: one panel at a time in the middle of the screen. It dims
// the island, frames the panel in wood and parchment, hangs the title sign
// over its top edge, puts the close button in its corner and hands the inner
// rectangle to the panel's own drawer. The language screen and the level
// chest draw over the whole screen on their own.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/model/content.h"
#include "core/model/state.h"
#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "platform/ztlayoutcheck.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kTitleFont = 3;
constexpr render::Align kCentre = 1;

using Drawer = void (App::*)(float, float, float, float);

struct PanelRow {
  const char* title;  // catalogue key; null for the building panels, named by their kind
  Drawer drawer;
};

// Indexed by panel id; 10 and 15 draw full screen and never come here.
const PanelRow kPanels[30] = {
    {nullptr, nullptr},
    {"panel.build", &App::drawBuild},
    {nullptr, &App::drawBuilding},
    {nullptr, &App::drawField},
    {"panel.orders", &App::drawOrders},
    {"panel.ship", &App::drawShip},
    {"panel.storage", &App::drawStorage},
    {"panel.villagers", &App::drawVillagers},
    {"panel.jobpick", &App::drawJobPick},
    {"panel.settings", &App::drawSettings},
    {nullptr, nullptr},
    {"panel.zone", &App::drawZone},
    {"panel.nature", &App::drawNature},
    {"panel.about", &App::drawAbout},
    {"panel.licenses", &App::drawLicenses},
    {nullptr, nullptr},
    {"panel.crash", &App::drawCrash},
    {"panel.rewards", &App::drawRewards},
    {"panel.wheel", &App::drawWheel},
    {"panel.person", &App::drawPerson},
    {"panel.sea", &App::drawSea},
    {"panel.load", &App::drawLoad},
    {"panel.board", &App::drawBoard},
    {"panel.joy", &App::drawJoy},
    {"panel.log", &App::drawLog},
    {"panel.slots", &App::drawSlots},
    {"panel.crew", &App::drawCrew},
    {"panel.festival", &App::drawFestival},
    {"panel.trader", &App::drawTrader},
    {"panel.economy", &App::drawEconomy},
};

// The display name of the selected building's kind, without building a
// string every frame: the key is put together in place.
const char* buildingTitle(int selected) {
  const core::Building* b = store::game().building(selected);
  if (!b) return "";
  const std::string_view key = core::kindKey(b->kind);
  char full[80];
  std::snprintf(full, sizeof full, "bld.%.*s", int(key.size()), key.data());
  return i18n::tr(full);
}

}  // namespace

PanelBox panelBox(int panel, int screenW, int screenH, float s, float aboutHeight) {
  const float dw = std::min(float(screenW) - 40 * s, 940 * s), dh = std::min(float(screenH) - 150 * s, 560 * s);
  float w = dw, h = dh;
  switch (panel) {
    case 9: w = 560 * s, h = 580 * s; break;
    case 11: w = 520 * s, h = 300 * s; break;
    case 12: w = 640 * s, h = 440 * s; break;
    case 13: w = 880 * s, h = aboutHeight > 0 ? aboutHeight + 61 * s : 420 * s; break;
    case 16: w = 620 * s, h = 320 * s; break;
    case 23: w = 820 * s, h = 480 * s; break;
    default: break;
  }
  PanelBox box;
  box.w = std::min(w, dw);
  box.h = std::min(h, dh);
  box.x = (float(screenW) - box.w) / 2;
  box.y = std::max(70 * s, (float(screenH) - box.h) / 2 - 20 * s);
  return box;
}

const char* App::panelTitle() const {
  if (panel < 1 || panel > 29) return "";
  const PanelRow& row = kPanels[panel];
  if (row.title) return i18n::tr(row.title);
  return (panel == 2 || panel == 3) ? buildingTitle(selectedBuilding) : "";
}

void App::drawPanel() {
  // Leaving the parent and its child in any other way forgets the way back.
  if (backPanel && panel != backPanel && panel != backChild) backPanel = 0;
  if (panel == 0) return;
  if (panel == 10) return drawLanguage();
  if (panel == 15) return drawLevelChest();

  const float s = uiScale, sw = float(screenW), sh = float(screenH);
  ui.rect(0, 0, sw, sh, render::rgba(0x101820, 0x47), 0);
  ztlayout::cover(0, 0, screenW, screenH);

  // The about screen's frame fits its texts in the language shown now, from the first frame on.
  if (panel == 13) aboutHeight = aboutHeightFor(panelBox(13, screenW, screenH, s, 0).w - 48 * s);
  const PanelBox box = panelBox(panel, screenW, screenH, s, aboutHeight);
  const float px = box.x, py = box.y, pw = box.w, ph = box.h;
  // Frame: wooden border round a parchment face.
  ui.shadow(px - 4 * s, py + 8 * s, pw + 8 * s, ph + 4 * s, 24 * s, 22 * s, 0.45f);
  ui.rectV(px - 5 * s, py - 5 * s, pw + 10 * s, ph + 10 * s, render::rgba(0xB07A48), render::rgba(0x7E5430), 25 * s);
  ui.ring(px - 5 * s, py - 5 * s, pw + 10 * s, ph + 10 * s, render::rgba(0x5E3C20), 25 * s, 1.5f * s);
  ui.rectV(px, py, pw, ph, render::rgba(0xFFF9EC), render::rgba(0xF6E8CE), 20 * s);
  ui.ring(px, py, pw, ph, render::rgba(0xFFFFFF, 0xD8), 20 * s, 2 * s);
  ui.lcBox(px, py, pw, ph, "panel", false);
  block(px, py, pw, ph);  // taps on the panel that no control takes go nowhere

  // The title sign over the top edge, with two nails.
  const char* title = panelTitle();
  const float e = 46 * s, d = e / 2;
  const float f = std::min(ui.measure(kTitleFont, title) + 60 * s, pw - 120 * s);
  const float tx = px + (pw - f) / 2, ty = py - 4 * s - d;
  ui.shadow(tx, ty + 5 * s, f, e, d, 8 * s, 0.4f);
  ui.rect(tx, ty, f, e + 4 * s, render::rgba(0x5E3C20), d);
  ui.rectV(tx, ty, f, e, render::rgba(0xC08A56), render::rgba(0x8A5C36), d);
  ui.rectV(tx + 6 * s, ty + 3 * s, f - 12 * s, 0.42f * e, render::rgba(0xFFFFFF, 0x47), render::rgba(0xFFFFFF, 0x05),
           0.3f * e);
  ui.ring(tx, ty, f, e, render::rgba(0x5E3C20), d, 2 * s);
  for (const float nx : {tx + 0.42f * e, tx + f - 0.42f * e}) {
    ui.rect(nx - 4 * s, ty + d - 4 * s, 8 * s, 8 * s, render::rgba(0x5E3C20), 4 * s);
    const float hx = nx - 1 * s, hy = ty + d - 1 * s, r = 2.2f * s;
    ui.rect(hx - r, hy - r, 2 * r, 2 * r, render::rgba(0xE9C98A), r);
  }
  ui.lcBox(tx, ty, f, e, "title", true);
  const float lineTop = ty + (e - ui.lineHeight(kTitleFont)) / 2, maxW = std::max(f - 30 * s, 0.0f);
  const bool suppress = ui.lcSuppress;
  ui.lcSuppress = true;
  ui.fitText(kTitleFont, px + pw / 2, lineTop + 2 * s, title, render::rgba(0x4A2E18, 0xD8), maxW, kCentre);
  ui.lcSuppress = suppress;
  ui.fitText(kTitleFont, px + pw / 2, lineTop, title, render::rgba(0xFFFFFF), maxW, kCentre);

  // The crash report is answered with its own buttons.
  if (panel != 16) closeButton(px + pw - 8 * s, py + 8 * s);

  if (panel < 1 || panel > 29 || !kPanels[panel].drawer) return;
  (this->*kPanels[panel].drawer)(px + 24 * s, py + 37 * s, pw - 48 * s, ph - 61 * s);
}

void App::fullScreenStub(const char* titleKey) {
  const float sw = float(screenW), sh = float(screenH), s = uiScale;
  ui.rect(0, 0, sw, sh, render::rgba(0x101820, 0xB0), 0);
  ztlayout::cover(0, 0, screenW, screenH);
  block(0, 0, sw, sh);
  ui.text(kTitleFont, sw / 2, 80 * s, i18n::tr(titleKey), render::rgba(0xFFFFFF), kCentre);
}

}  // namespace game
