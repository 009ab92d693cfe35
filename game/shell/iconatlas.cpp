// What the icon atlas holds and the order it is rendered in.
#include "game/shell/iconatlas.h"

#include <algorithm>
#include <chrono>

#include "core/model/content.h"
#include "game/shell/app.h"
#include "platform/log.h"
#include "render/scene/gl.h"

namespace game {

// The cell ranges interlock, so a longer one can run into its neighbour: items 0 to 63, kinds from
// 64, portraits from 112, misc from 128, gear 140 to 153, items again from 160, portraits from
// 180, boats from 188, kinds from 193, planks from 216, album cards from 224 and the last items
// from 246.
int itemCell(int item) { return item < 64 ? item : item <= 83 ? item + 96 : item + 162; }
int kindCell(int kind) { return kind < 48 ? kind + 64 : kind + 145; }
// Job 24 gets 156 because the run from 180 ends at 187; one more would land on boat 0 at 188.
int portraitCell(int job) { return job < 16 ? job + 112 : job <= 23 ? job + 164 : 156; }
int gearCell(int gearKind) { return 140 + 2 * gearKind; }
int plankCell(int wood) {
  const int kWoods[4] = {13, 38, 39, 40};
  for (int i = 0; i < 4; ++i)
    if (wood == kWoods[i]) return 216 + i;
  return itemCell(30);
}
int boatCell(int type) { return 188 + type; }
int albumCell(int card) { return 224 + card; }
int portraitLook(int job) { return 5 + 37 * job; }

void atlasPicture(int cell, int* x, int* y) {
  *x = kAtlasCell * (cell % 16) + kAtlasInset;
  *y = kAtlasCell * (cell / 16) + kAtlasInset;
}

// Built once, at the first call, and the same list from then on. atlasStep relies on that, as
// atlasNext is an index into it kept between frames.
const std::vector<AtlasIcon>& atlasPlan() {
  static const std::vector<AtlasIcon> plan = [] {
    std::vector<AtlasIcon> p;
    auto misc = [&](int cell, std::string name) { p.push_back({cell, IconSource::Misc, 0, std::move(name)}); };
    for (int i = 0; i < 86; ++i) p.push_back({itemCell(i), IconSource::Item, i, {}});
    for (int k = 0; k < 62; ++k) p.push_back({kindCell(k), IconSource::Kind, k, {}});
    for (int j = 0; j <= 24; ++j) p.push_back({portraitCell(j), IconSource::Villager, j, {}});
    const char* const kMisc[12] = {"coin", "star",  "joy",   "crate", "gear", "hammer",
                                   "people", "check", "ship", "board", "gift", "log"};
    for (int i = 0; i < 12; ++i) misc(128 + i, kMisc[i]);
    for (int n = 0; n < 15; ++n) misc(albumCell(n), "col" + std::to_string(n));
    for (int n = 0; n < 3; ++n) misc(240 + n, "chest" + std::to_string(n));
    misc(243, "wheel");
    misc(244, "chestopen");
    misc(245, "chestshut");
    for (int t = 0; t < 5; ++t) misc(boatCell(t), "vessel" + std::to_string(t));
    misc(154, "bag");
    misc(155, "fest");
    misc(222, "eco");
    for (int wood : {13, 38, 39, 40}) p.push_back({plankCell(wood), IconSource::Plank, wood, {}});
    misc(220, "speaker");
    misc(221, "speakeroff");
    misc(223, "wrench");
    for (int g = 0; g < 7; ++g) {
      p.push_back({gearCell(g), IconSource::Gear, g, {}});
      p.push_back({gearCell(g) + 1, IconSource::GearMask, g, {}});
    }
    return p;
  }();
  return plan;
}

// A negative budget switches the time check off, so the whole atlas is drawn in one call.
void App::buildAtlas() {
  if (startAtlas()) atlasStep(-1);
}

bool App::startAtlas() {
  // -1 means that nothing is being filled, and atlasStep then returns at once; 0 or more is the
  // next picture to draw.
  atlasNext = -1;
  if (!ui.beginAtlas()) {
    logline("WARN", "ui: icon atlas framebuffer incomplete");
    return false;
  }
  atlasNext = 0;
  ztogl::glBindFramebuffer(GL_FRAMEBUFFER, render::screenFramebuffer());
  return true;
}

void App::atlasStep(double budget) {
  if (atlasNext < 0) return;
  const std::vector<AtlasIcon>& plan = atlasPlan();
  if (!ui.resumeAtlas()) {
    atlasNext = -1;
    return;
  }
  const auto began = std::chrono::steady_clock::now();
  const int s = kAtlasPicture, t = kAtlasSize;
  scene.drawingAtlas = true;
  while (atlasNext < int(plan.size())) {
    // The index moves on before the drawing and the time is checked after it, so each call draws
    // at least one picture, even on a budget of 0, and may overrun by the last one.
    const AtlasIcon& icon = plan[size_t(atlasNext++)];
    int x = 0, y = 0;
    atlasPicture(icon.cell, &x, &y);
    switch (icon.source) {
      case IconSource::Item: scene.drawItemIcon(core::Item(icon.value), x, y, s, t, t); break;
      case IconSource::Kind: scene.drawKindIcon(core::Kind(icon.value), x, y, s, t, t); break;
      case IconSource::Villager:
        scene.drawVillagerIcon(core::Job(icon.value), uint32_t(portraitLook(icon.value)), x, y, s, t, t);
        break;
      case IconSource::Misc: scene.drawMiscIcon(icon.name, x, y, s, t, t); break;
      case IconSource::Gear: scene.drawGearIcon(icon.value, false, x, y, s, t, t); break;
      case IconSource::GearMask: scene.drawGearIcon(icon.value, true, x, y, s, t, t); break;
      case IconSource::Plank: scene.drawPlankIcon(core::Item(icon.value), x, y, s, t, t); break;
    }
    if (budget >= 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() > budget) break;
  }
  scene.drawingAtlas = false;
  if (atlasNext >= int(plan.size())) {
    atlasNext = -1;
    ui.endAtlas();
    scene.releaseAtlasMeshes();
    logline("INFO", "ui: icon atlas drawn");
  } else {
    ztogl::glBindFramebuffer(GL_FRAMEBUFFER, render::screenFramebuffer());
  }
  // The pictures are drawn into small squares of the atlas, so the viewport is set back to the
  // window for what follows, at least 1 x 1 while the window has no size.
  ztogl::glViewport(0, 0, std::max(screenW, 1), std::max(screenH, 1));
}

}  // namespace game
