// A Scene on the recording GL table for the world-pass tests: the recorder
// installed and keeping matrix values, the scene made ready and the home
// island made new. Fixtures derive from it and clear or add what their
// cases need after RecordedScene::SetUp (returning when it failed:
// `if (HasFatalFailure()) return;`).
//
//   class Farmyard : public testgl::RecordedScene { ... };
//   auto draws = pass(now, anim);          // the lit pass's draws
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/island/newgame.h"
#include "core/model/state.h"
#include "render/scene/scene.h"
#include "tests/render/draw_log.h"
#include "tests/render/gl_recorder.h"

namespace testgl {

class RecordedScene : public ::testing::Test {
 protected:
  void SetUp() override {
    installRecorder();
    captureMatrices();
    std::string error;
    ASSERT_TRUE(scene.init(&error)) << error;
    core::newGame(game, 1000, 7, core::kHomeIslandSeed);
  }

  // No buildings, villagers, work, animals, boats, fire runs or gull on the
  // island: the land and what grows on it stay.
  void clearTown() {
    game.buildings.clear();
    game.villagers.clear();
    game.gathers.clear();
    game.wilds.clear();
    game.fireRuns.clear();
    game.vessels.clear();
    game.gullAt = 0;
  }
  // The bare land with every zone open, for cases that lay all they draw.
  void clearIsland() {
    clearTown();
    game.nature.clear();
    game.zoneOpen.fill(1);
  }

  // One world pass through the lit program (or the depth program): its draws.
  std::vector<Drawn> pass(double now, float anim, bool depth = false, int selected = 0) {
    const render::Scene::Shader& shader = depth ? scene.depth : scene.lit;
    recorder().calls.clear();
    scene.drawWorld(game, shader, now, anim, selected, ghost, depth);
    return drawLog(scene, shader);
  }

  render::Scene scene;
  core::Game game;
  render::Ghost ghost;
};

}  // namespace testgl
