// The application object's defaults, clock, number formats and lifecycle.
#include "game/shell/app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/model/state.h"
#include "i18n/i18n.h"
#include "platform/paths.h"
#include "store/store.h"

namespace game {

namespace {

double wallClock() {
  using namespace std::chrono;
  return double(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()) / 1e6;
}

}  // namespace

float uiScaleFor(int width, int height) {
  float scale = std::min(float(height) / 720.0f, float(width) / 1280.0f);
  return std::clamp(scale, 0.55f, 3.0f);
}

void appendGroupDigits(std::string* out, std::int64_t value, char separator) {
  // Work on the unsigned magnitude so the most negative value has digits too.
  std::uint64_t magnitude = value < 0 ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
  char digits[24];
  const int n = std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(magnitude));
  if (value < 0) *out += '-';
  const int lead = n % 3;
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (i - lead) % 3 == 0) *out += separator;
    *out += digits[i];
  }
}

std::string groupDigits(std::int64_t value, char separator) {
  std::string out;
  appendGroupDigits(&out, value, separator);
  return out;
}

std::string durationText(double seconds) {
  double whole = std::ceil(std::max(seconds, 0.0));
  // Durations beyond the 64-bit range are not real ones; keep them printable.
  long long s = whole >= 9.2e18 ? 9200000000000000000LL : (long long)whole;
  char text[32];
  if (s < 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
  return text;
}

App::App() {
  ghost.active = 0;
  savedCamera = camera;
  islandView = camera;
}

double App::now() const {
  double clock = wallClock();
  if (timeScale != 1.0 && clockOrigin > 0) return clockOrigin + (clock - clockOrigin) * timeScale;
  return clock;
}

std::string App::timeText(double seconds) const { return durationText(seconds); }

std::string App::num(std::int64_t value) const {
  return groupDigits(value, i18n::effectiveLanguage() == "de" ? '.' : ',');
}

void App::appendNum(std::string* out, std::int64_t value) const {
  appendGroupDigits(out, value, i18n::effectiveLanguage() == "de" ? '.' : ',');
}

// The first frame's light decides which version of the lit program is
// linked with the others, so that frame links nothing more.
void App::litForNow() {
  scene.litAtStart = render::Scene::litFirstFor(render::environment(now(), store::settings().dayNight));
}

bool App::init(SDL_Window* win, const std::string& fontDir, std::string* error) {
  window = win;
  litForNow();
  if (!scene.init(error)) return false;
  if (!ui.init(fontDir, error)) return false;
  if (std::getenv("ZTOSTREL_LAYOUTCHECK")) {
    atlasSkipped = true;
  } else {
    // On a software renderer the pictures take longer than the whole first
    // frame; the frames after it draw them (the first frame shows no icon).
    startAtlas();
  }
  core::Game& g = store::game();
  levelFrom = levelTo = g.level;
  if (store::newerSave()) keyToast("store.newer", true);
  const auto& tabs = store::settings().tabs;
  buildTab = std::clamp(tabs[0], 0, 6);
  ordersTab = std::clamp(tabs[1], 0, 2);
  rewardsTab = std::clamp(tabs[2], 0, 3);
  seaTab = tabs[3] > 0 ? 1 : 0;
  logTab = std::clamp(tabs[4], 0, 2);
  storageTab = std::clamp(tabs[5], 0, 7);
  villagersTab = std::clamp(tabs[6], 0, 3);
  economyTab = std::clamp(tabs[7], 0, 5);
  for (const core::Building& b : g.buildings)
    if (b.kind == core::Kind::townhall) {
      camera.tx = float(b.x) + 1.5f;
      camera.tz = float(b.y) + 3.0f;
    }
  return true;
}

void App::contextLost() {
  scene.lost();
  ui.lost();
}

bool App::contextRestored(std::string* error) {
  std::string fontDir = paths::asset("assets/fonts");
  litForNow();
  if (!scene.init(error)) return false;
  if (!ui.init(fontDir, error)) return false;
  bakedLanguage.clear();  // the new glyph atlas needs the language's sample again
  buildAtlas();
  return true;
}

}  // namespace game
