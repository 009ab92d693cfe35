// The soundscape, frame by frame with no sound device: which effects it
// starts (numbers and volumes captured) and the ambience levels it sets, for
// panel changes, a scripted day, a storm and the island's sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/island/builders.h"
#include "core/model/state.h"
#include "game/shell/app.h"
#include "render/scene/environment.h"
#include "sound/sound.h"
#include "sound/synth.h"
#include "store/store.h"

namespace {

constexpr double kNoon = 1920.0 * 900000 + 900;

std::vector<std::pair<int, float>>* gHeard = nullptr;
void heard(int effect, float volume) {
  if (gHeard) gHeard->push_back({effect, volume});
}

struct Ambience {
  float sea, rain, wind, crickets;
};
Ambience ambience() {
  const auto& shared = sound::synth::shared();
  return {shared.target[0].load(), shared.target[1].load(), shared.target[2].load(), shared.target[3].load()};
}

// An App on the game screen over an empty grass island, clock pinned to noon,
// the camera on (24, 24) at distance 9, calm clear summer weather.
struct Soundscape : ::testing::Test {
  std::vector<std::pair<int, float>> plays;
  game::App app;
  core::Game& g = store::game();

  void SetUp() override {
    store::resetRun();
    g = core::Game{};
    for (auto& tile : g.ground) tile = std::uint8_t(core::Ground::Grass);
    app.screen = game::kGame;
    app.clockOrigin = kNoon;
    app.timeScale = 1e-12;
    app.camera.tx = app.camera.tz = 24;
    app.scene.env = render::Env{};
    app.scene.env.wind = 0.6f;
    app.appTime = 1;
    gHeard = &plays;
    sound::watchPlays(&heard);
  }
  void TearDown() override {
    sound::watchPlays(nullptr);
    gHeard = nullptr;
    store::resetRun();
  }
  // Frames of `step` seconds for `seconds`; the plays of that time.
  std::vector<std::pair<int, float>> run(double seconds, double step = 1.0 / 30) {
    plays.clear();
    for (double t = 0; t < seconds; t += step) {
      app.appTime += step;
      app.soundscape();
    }
    return plays;
  }
  std::vector<int> effects(const std::vector<std::pair<int, float>>& heardPlays) const {
    std::vector<int> numbers;
    for (const auto& play : heardPlays) numbers.push_back(play.first);
    return numbers;
  }
  std::vector<int> frame() {
    plays.clear();
    app.soundscape();
    return effects(plays);
  }
};

TEST_F(Soundscape, PanelsOpenSwitchAndClose) {
  // The nature timer is far away so only the interface speaks.
  app.nextNatureSound = 1e9;
  EXPECT_EQ(frame(), (std::vector<int>{}));
  app.panel = 3;
  EXPECT_EQ(frame(), (std::vector<int>{16}));
  EXPECT_EQ(frame(), (std::vector<int>{}));
  app.panel = 7;
  EXPECT_EQ(frame(), (std::vector<int>{18}));
  app.panel = 0;
  EXPECT_EQ(frame(), (std::vector<int>{17}));
  app.layoutCheck = true;
  app.panel = 5;
  EXPECT_EQ(frame(), (std::vector<int>{}));
  app.panel = 0;
  EXPECT_EQ(frame(), (std::vector<int>{}));
}

TEST_F(Soundscape, TabsLoadedAtStartAreSilentLaterSwitchesAreHeard) {
  app.nextNatureSound = 1e9;
  app.buildTab = 3;  // loaded from the settings
  app.storageTab = 2;
  EXPECT_EQ(frame(), (std::vector<int>{}));
  app.buildTab = 4;
  EXPECT_EQ(frame(), (std::vector<int>{18}));
  // A tab set together with a panel change is heard once, as the panel.
  app.panel = 6;
  app.storageTab = 5;
  EXPECT_EQ(frame(), (std::vector<int>{16}));
  EXPECT_EQ(frame(), (std::vector<int>{}));
}

TEST_F(Soundscape, SeaFollowsTheZoomAndPanelsSoftenEverything) {
  app.nextNatureSound = 1e9;
  struct Case {
    float distance;
    int panel;
    float sea;
  };
  for (const Case& c : {Case{4, 0, 0.45f}, Case{2, 0, 0.45f}, Case{4, 5, 0.2475f}, Case{20, 0, 0.9f},
                        Case{24, 0, 0.9f}, Case{12, 0, 0.675f}}) {
    app.camera.zoom = c.distance;
    app.panel = c.panel;
    app.soundscape();
    EXPECT_NEAR(ambience().sea, c.sea, 1e-5) << c.distance << " " << c.panel;
  }
}

TEST_F(Soundscape, AmbienceOverAScriptedDay) {
  app.nextNatureSound = 1e9;
  const double dayStart = kNoon - 900;
  bool crickets = false, silentByDay = true;
  for (int step = 0; step < 64; ++step) {
    const double t = dayStart + step * 30.0;
    app.scene.env = render::environmentWith(t, true, {true, 0, true, 0});
    app.scene.env.season = 1;
    app.scene.env.snow = 0;
    app.soundscape();
    const Ambience a = ambience();
    const float night = app.scene.env.night;
    EXPECT_NEAR(a.crickets, std::clamp((night - 0.35f) * 2, 0.0f, 1.0f), 1e-5) << step;
    if (night < 0.35f && a.crickets != 0) silentByDay = false;
    if (a.crickets > 0.9f) crickets = true;
    EXPECT_NEAR(a.rain, 0, 1e-6);
  }
  EXPECT_TRUE(crickets);
  EXPECT_TRUE(silentByDay);
  // In winter the crickets are silent at any hour; off the game screen too.
  app.scene.env.night = 1;
  app.scene.env.season = 3;
  app.soundscape();
  EXPECT_EQ(ambience().crickets, 0);
  app.scene.env.season = 1;
  app.scene.env.snow = 0.5f;
  app.soundscape();
  EXPECT_NEAR(ambience().crickets, 0.5f, 1e-5);
  app.scene.env.snow = 0;
  app.screen = game::kTitle;
  app.soundscape();
  EXPECT_EQ(ambience().crickets, 0);
}

TEST_F(Soundscape, RainAndWindFollowTheWeather) {
  app.nextNatureSound = 1e9;
  app.scene.env.rain = 0.8f;
  app.scene.env.wind = 1.5f;  // (1.5 - 0.5) x 0.7
  app.scene.env.night = 1;
  app.soundscape();
  Ambience a = ambience();
  EXPECT_NEAR(a.rain, 0.8f, 1e-6);
  EXPECT_NEAR(a.wind, 0.7f, 1e-6);
  EXPECT_NEAR(a.crickets, 0.2f, 1e-6);  // rain keeps most of them quiet
  app.scene.env.wind = 2.4f;
  app.panel = 2;
  app.soundscape();
  a = ambience();
  EXPECT_NEAR(a.wind, 0.55f, 1e-6);
  EXPECT_NEAR(a.rain, 0.44f, 1e-6);
}

TEST_F(Soundscape, ThunderInAStorm) {
  app.nextNatureSound = 1e9;
  // A storm already raging at start thunders at App time 4.
  app.scene.env.weather = 3;
  EXPECT_EQ(effects(run(3.9 - app.appTime)), (std::vector<int>{}));
  EXPECT_EQ(effects(run(0.2)), (std::vector<int>{33}));
  // Calm weather, then a storm begins.
  app.scene.env.weather = 1;
  run(1);
  app.scene.env.weather = 3;
  const double start = app.appTime;
  std::vector<double> times;
  for (int i = 0; i < 30 * 200; ++i) {
    app.appTime += 1.0 / 30;
    plays.clear();
    app.soundscape();
    for (const auto& play : plays) {
      EXPECT_EQ(play.first, 33);
      EXPECT_GE(play.second, 0.6f);
      EXPECT_LT(play.second, 1.0f);
      times.push_back(app.appTime);
    }
  }
  ASSERT_GE(times.size(), 6u);
  EXPECT_GE(times[0] - start, 5);
  EXPECT_LE(times[0] - start, 15.05);
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], 12);
    EXPECT_LE(times[i] - times[i - 1], 32.05);
  }
  // The storm passes: the next one starts its count anew.
  app.scene.env.weather = 2;
  run(1);
  EXPECT_EQ(app.nextThunder, 0);
}

TEST_F(Soundscape, FiresAreHeardOnlyNearTheCamera) {
  app.nextNatureSound = 1e9;
  // 30 tiles away at distance 9: R = 19.8, not heard.
  // Heard from its tile + (1, 1): (53, 24), 29 tiles from the target.
  core::Building* far = core::addBuilding(g, core::Kind::cottage, 52, 23);
  far->fireStart = kNoon - 10;
  EXPECT_TRUE(run(5).empty());
  // 5 tiles away: level = 1 x (1 - 5 / 19.8).
  far->x = 28;
  const auto crackles = run(3.05);
  ASSERT_GE(crackles.size(), 2u);
  const float level = 1 - 5 / 19.8f;
  for (const auto& play : crackles) {
    EXPECT_EQ(play.first, 44);
    EXPECT_NEAR(play.second, 0.35f + 0.65f * level, 1e-4);
  }
  EXPECT_LE(crackles.size(), 3u);  // one every 1 to 1.3 s
  // A fire that has not started yet is not heard.
  far->fireStart = kNoon + 10;
  EXPECT_TRUE(run(3).empty());
}

TEST_F(Soundscape, BrigadeAndRepairs) {
  app.nextNatureSound = 1e9;
  core::Building* station = core::addBuilding(g, core::Kind::firestation, 22, 22);
  const int stationId = station->id;
  core::Game::FireRun trip;
  trip.station = stationId;
  trip.target = 99;
  trip.departAt = kNoon - 1;  // just left: not yet heard
  trip.arriveAt = kNoon + 20;
  trip.fightEnd = kNoon + 40;
  trip.backAt = kNoon + 60;
  trip.x = 26, trip.z = 26;
  g.fireRuns.push_back(trip);
  EXPECT_TRUE(run(2).empty());
  g.fireRuns[0].departAt = kNoon - 10;
  const auto sprays = run(2.4);
  EXPECT_EQ(effects(sprays), (std::vector<int>{45, 45, 45}));
  g.fireRuns[0].backAt = kNoon + 2;  // nearly home
  EXPECT_TRUE(run(2).empty());
  g.fireRuns.clear();
  g.building(stationId)->repairEnd = kNoon + 30;
  const auto hammering = run(2.0);
  EXPECT_EQ(effects(hammering), (std::vector<int>{42, 42, 42}));
  EXPECT_NEAR(hammering[0].second, 0.3f + 0.6f * (1 - std::hypot(-1.0f, -1.0f) / 19.8f), 1e-4);
}

TEST_F(Soundscape, NatureByDayAndAtNight) {
  core::Building* barn = core::addBuilding(g, core::Kind::cowbarn, 23, 23);
  barn->buildEnd = 0;
  // By day: the barn, the birds and the breeze, one every 3.5 to 9.5 s.
  std::vector<double> times;
  std::vector<int> day;
  for (int i = 0; i < 30 * 120; ++i) {
    app.appTime += 1.0 / 30;
    plays.clear();
    app.soundscape();
    for (const auto& play : plays) {
      day.push_back(play.first);
      times.push_back(app.appTime);
    }
  }
  ASSERT_GE(day.size(), 10u);
  for (int effect : day) EXPECT_TRUE(effect == 36 || effect == 40 || effect == 39) << effect;
  for (int effect : {36, 40, 39}) EXPECT_NE(std::find(day.begin(), day.end(), effect), day.end()) << effect;
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], 3.5 - 1e-9);
    EXPECT_LE(times[i] - times[i - 1], 9.55);
  }
  // At night with the barn gone: only an owl now and then (8 % of the turns).
  g.buildings.clear();
  app.scene.env.night = 1;
  const auto night = run(600);
  EXPECT_FALSE(night.empty());
  EXPECT_LT(night.size(), 40u);
  for (const auto& play : night) {
    EXPECT_EQ(play.first, 41);
    EXPECT_FLOAT_EQ(play.second, 0.5f);
  }
}

}  // namespace
