// News and construction sites: the news the rules queued since the last
// frame become toasts with their sounds (a burst of three or more becomes one
// summary), every site shows its remaining time and progress and puffs dust
// by day, and a site that has just finished is announced.
//   News .......... toasts and sounds, then the game's news list emptied
//   Sites ......... labels and dust
//   Finished ...... sites of the last frame that are sites no more
#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "core/island/queries.h"
#include "core/model/calendar.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "game/overlays/bubble.h"
#include "game/ui/eventtext.h"
#include "game/ui/names.h"
#include "platform/ztlayoutcheck.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kSmall = 2;

bool alarming(std::string_view key) { return key.substr(0, 4) == "wolf" || key == "sea.sunk"; }

void footprintCentre(const core::Building& b, float* x, float* z, int* depth) {
  int w = 1, d = 1;
  core::footprint(b.kind, b.rot, &w, &d);
  *x = float(b.x) + float(w) / 2;
  *z = float(b.y) + float(d) / 2;
  *depth = d;
}

}  // namespace

void App::drawSites() {
  core::Game& g = store::game();
  const double t = now();
  const float T = float(appTime), s = uiScale;

  // ==== News ====
  const std::size_t n = g.news.size();
  if (n >= 3) {
    bool important = false;
    for (const core::Game::News& item : g.news) important = important || alarming(item.key);
    newsToast("log.many", std::to_string(n), important);
    sound::play(important ? sound::Sfx::BadNews : sound::Sfx::GoodNews);
  } else {
    for (const core::Game::News& item : g.news) {
      newsToast(item.key, item.args, alarming(item.key));
      sound::play(newsSfx(item.key));
    }
  }
  g.news.clear();

  // ==== Sites ====
  const bool asleep = core::sleepTime(g, t);
  sitesNow.clear();
  const float line = ui.lineHeight(kSmall);
  for (const core::Building& b : g.buildings) {
    if (b.buildEnd <= 0) continue;
    const std::size_t index = sitesNow.size();
    sitesNow.push_back(b.id);
    float x = 0, z = 0;
    int depth = 1;
    footprintCentre(b, &x, &z, &depth);
    // About one puff every 1.6 s per site, the sites out of step by their ids.
    if (!asleep && std::fmod(double(b.id) * 0.37 + double(T), 1.6) < 0.02)
      scene.particles.burst(render::Burst(2), {x + 0.4f * std::sin(T + float(b.id)), 0, float(b.y + depth)},
                            std::uint32_t(int(T) + 13 * b.id));
    float sx = 0, sy = 0;
    if (!camera.worldToScreen({x, 1.5f, z}, &sx, &sy)) continue;
    if (siteTexts.size() <= index) siteTexts.resize(index + 1);
    std::string& text = siteTexts[index];
    gameTimeInto(b.buildEnd - t, &text);
    const float w = std::max(110 * s, ui.measure(kSmall, text) + 20 * s), h = line + 16 * s;
    const float left = sx - w / 2, top = sy - h;  // the label stands on the point
    ztlayout::layer();  // over its own site, whatever bubble lies behind it
    ui.shadow(left, top + 2 * s, w, h, 8 * s, 4 * s, 0.25f);
    ui.rect(left, top, w, h, render::rgba(0x5A4636, 0xE5), 8 * s);
    const float track = w - 12 * s;
    ui.rect(left + 6 * s, top + h - 9 * s, track, 5 * s, render::rgba(0x2E241C), 2.5f * s);
    const double p = std::clamp((t - b.buildStart) / std::max(b.buildEnd - b.buildStart, 1.0), 0.0, 1.0);
    ui.rect(left + 6 * s, top + h - 9 * s, std::max(5 * s, track * float(p)), 5 * s, render::rgba(0xF2B33D), 2.5f * s);
    ui.text(kSmall, sx, top + 3 * s, text, render::rgba(0xFFF6E2), 1);
  }

  // ==== Finished ====
  for (int id : knownSites) {
    if (std::find(sitesNow.begin(), sitesNow.end(), id) != sitesNow.end()) continue;
    const core::Building* b = g.building(id);
    if (!b) continue;  // sold or burnt down before it was finished
    float x = 0, z = 0;
    int depth = 1;
    footprintCentre(*b, &x, &z, &depth);
    const std::string name = kindName(b->kind);
    newsToast("build.done", "k:" + std::string(core::kindKey(b->kind)), false);
    sound::play(sound::Sfx::Bustle);
    floatAt(x, z, name, -1, 0xFFF3C4);
  }
  std::swap(knownSites, sitesNow);
}

}  // namespace game
