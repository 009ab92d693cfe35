// One world pass at a time read through `testgl::drawLog`: the test clears
// the recorder, runs the pass with a program and asks for its draws, all of
// them or by key prefix, and for the mover writes it made.
//
//   testgl::PassLog log(scene);   // after installRecorder and captureMatrices
//   log.reset(scene.lit);
//   scene.drawWorld(game, scene.lit, ...);
//   auto stations = log.draws("station:");
#pragma once

#include <string>
#include <vector>

#include "tests/render/draw_log.h"

namespace testgl {

class PassLog {
 public:
  explicit PassLog(const render::Scene& scene) : scene_(scene), shader_(&scene.lit) {}

  // Forgets the calls so far; the next pass runs with `shader`.
  void reset(const render::Scene::Shader& shader) {
    recorder().calls.clear();
    shader_ = &shader;
  }
  std::vector<Drawn> draws() const { return drawLog(scene_, *shader_); }
  std::vector<Drawn> draws(const std::string& prefix) const { return startingWith(draws(), prefix); }
  // Writes to the lit program's uMover since the last reset.
  int moverWrites() const {
    int writes = 0;
    for (const Call& call : recorder().calls)
      writes += call.name == "glUniform1f" && scene_.lit.uMover >= 0 && call.args[0] == scene_.lit.uMover;
    return writes;
  }

 private:
  const render::Scene& scene_;
  const render::Scene::Shader* shader_;
};

}  // namespace testgl
