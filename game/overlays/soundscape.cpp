// The sounds of the place, once a frame before the tick: the interface's
// panel and tab sounds, the four ambience levels from the view and the
// weather, and on the game screen what can be heard near the camera: thunder,
// fires, the brigade, repairs, animals, workshops, birds, wind and owls.
// Everything runs on App time, so the sounds pause with the frames.
//   Interface ..... panel opened, closed, switched; tab switched
//   Ambience ...... sea, rain, wind, crickets
//   Island ........ thunder, then what is heard from where
#include <algorithm>
#include <array>
#include <cmath>

#include "core/model/content.h"
#include "core/model/state.h"
#include "game/shell/app.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

// One draw of the soundscape's own generator, in [0, 1).
float draw(std::uint32_t* state) {
  std::uint32_t x = *state;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  *state = x;
  return float(x & 0xFFFFFF) / 16777216.0f;
}

// How loud a source at distance d from the camera target is heard.
float heard(float loudness, float d, float radius) { return loudness * (1 - std::min(d / radius, 1.0f)); }

struct Candidate {
  sound::Sfx effect;
  float volume;
};

}  // namespace

void App::soundscape() {
  // ==== Interface ====
  const bool panelChanged = panel != soundPanel;
  if (panelChanged && !layoutCheck)
    sound::play(panel == 0 ? sound::Sfx::PanelClose : soundPanel == 0 ? sound::Sfx::PanelOpen : sound::Sfx::PanelSwitch);
  soundPanel = panel;
  const std::array<int, 8> tabs = {buildTab, ordersTab, rewardsTab, seaTab, logTab, storageTab, villagersTab, economyTab};
  if (tabs != soundTabs) {
    // The first change after start is the tabs being loaded from the settings.
    const bool loading = std::all_of(soundTabs.begin(), soundTabs.end(), [](int tab) { return tab == 0; });
    if (screen == kGame && !layoutCheck && !panelChanged && !loading) sound::play(sound::Sfx::PanelSwitch);
    soundTabs = tabs;
  }

  // ==== Ambience ====
  const render::Env& env = scene.env;
  const float p = panel != 0 ? 0.55f : 1.0f;
  const float distance = camera.zoom;
  const float e = std::clamp((distance - 4) * 0.0625f, 0.0f, 1.0f);
  const float seasonal = env.season == 3 ? 0.0f : 1 - env.snow;
  const float crickets =
      screen == kGame ? p * (1 - env.rain) * seasonal * std::clamp((env.night - 0.35f) * 2, 0.0f, 1.0f) : 0.0f;
  sound::ambience(p * (0.45f + 0.45f * e), p * env.rain, p * std::clamp((env.wind - 0.5f) * 0.7f, 0.0f, 1.0f),
                  crickets);
  if (screen != kGame || layoutCheck) return;

  // ==== Island ====
  if (env.weather == 3) {
    if (nextThunder <= 0) nextThunder = appTime + 5 + 10 * draw(&soundRandom);
    if (appTime >= nextThunder) {
      sound::play(sound::Sfx::Thunder, 0.6f + 0.4f * draw(&soundRandom));
      nextThunder = appTime + 12 + 20 * draw(&soundRandom);
    }
  } else {
    nextThunder = 0;
  }

  const core::Game& g = store::game();
  const double t = now();
  const float radius = std::max(2.2f * distance, 10.0f);
  const float loudness = p * std::clamp(12 / distance, 0.4f, 1.0f);
  const float targetX = camera.tx, targetZ = camera.tz;
  auto from = [&](float x, float z) { return std::hypot(x - targetX, z - targetZ); };
  // The loudest source of each kind is the one heard.
  float fire = 0, repair = 0, brigade = 0;
  for (const core::Building& b : g.buildings) {
    const float d = from(float(b.x) + 1, float(b.y) + 1);
    if (b.fireStart > 0 && b.fireStart <= t) fire = std::max(fire, heard(loudness, d, radius));
    if (b.repairEnd > t) repair = std::max(repair, heard(loudness, d, radius));
  }
  for (const core::Game::FireRun& run : g.fireRuns) {
    float x = 0, z = 0;
    if (t < run.departAt + 2.5 || t > run.backAt - 2.5 || !render::Scene::enginePos(g, run, t, &x, &z)) continue;
    brigade = std::max(brigade, heard(loudness, from(x, z), radius));
  }
  if (fire > 0.02f && appTime >= nextFireSound) {
    sound::play(sound::Sfx::Crackle, 0.35f + 0.65f * fire);
    nextFireSound = appTime + 1 + 0.3 * draw(&soundRandom);
  }
  if (brigade > 0.02f && appTime >= nextBrigadeSound) {
    sound::play(sound::Sfx::Spray, 0.35f + 0.65f * brigade);
    nextBrigadeSound = appTime + 1.15;
  }
  if (repair > 0.02f && appTime >= nextRepairSound) {
    sound::play(sound::Sfx::Anvil, 0.3f + 0.6f * repair);
    nextRepairSound = appTime + 0.9;
  }

  if (appTime < nextNatureSound) return;
  nextNatureSound = appTime + 3.5 + 6 * draw(&soundRandom);
  // Candidates on the stack: a frame that picks a sound allocates nothing.
  std::array<Candidate, 256> candidates;
  std::size_t count = 0;
  auto add = [&](sound::Sfx effect, float volume) {
    if (count < candidates.size()) candidates[count++] = {effect, volume};
  };
  const float near = std::max(1.6f * distance, 6.0f);
  const float day = env.night < 0.3f ? 1.0f : 0.0f;
  for (const core::Building& b : g.buildings) {
    if (b.buildEnd > 0) continue;
    const float d = from(float(b.x) + 1, float(b.y) + 1);
    if (d >= near) continue;
    const float level = p * std::clamp(10 / distance, 0.35f, 1.0f) * (1 - d / near);
    const bool working = b.worker != 0 && !b.queue.empty() && b.queue.front().start > 0 && b.queue.front().start <= t;
    switch (b.kind) {
      case core::Kind::chickencoop: if (day > 0) add(sound::Sfx::Cluck, level); break;
      case core::Kind::cowbarn: add(sound::Sfx::Moo, level); break;
      case core::Kind::sheeppen: add(sound::Sfx::Baa, level); break;
      case core::Kind::beehive:
        if (seasonal > 0.5f && day > 0 && env.rain < 0.3f) add(sound::Sfx::Buzz, level);
        break;
      case core::Kind::sawmill:
      case core::Kind::shipyard: if (working) add(sound::Sfx::Saw, 0.8f * level); break;
      case core::Kind::smithy:
      case core::Kind::goldsmith: if (working) add(sound::Sfx::Anvil, 0.8f * level); break;
      default: break;
    }
  }
  if (day > 0) {
    if (env.rain < 0.4f && seasonal > 0.5f) add(sound::Sfx::Birds, 0.6f * p);
    if (env.weather != 3) add(sound::Sfx::Gulls, p * (0.3f + 0.5f * e));  // the day's breeze off the shore
  } else if (env.night > 0.6f && draw(&soundRandom) < 0.08f) {
    add(sound::Sfx::Owl, 0.5f * p);
  }
  if (count == 0) return;
  const std::size_t pick = std::min(count - 1, std::size_t(draw(&soundRandom) * float(count)));
  sound::play(candidates[pick].effect, candidates[pick].volume);
}

}  // namespace game
