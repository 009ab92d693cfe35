// What a piece of renderer code drew, read back from the recording GL table:
// one entry per draw call with the mesh's cache key, the model matrix and
// tint in force, and the mover flag of the lit program.
//
//   testgl::installRecorder();
//   testgl::captureMatrices();            // the recorder keeps matrix values
//   ... scene.init, draw ...
//   auto draws = testgl::drawLog(scene, scene.lit);
//
// Mesh keys: named meshes by their key, crops "crop:ITEM:STAGE", villager
// parts "villager:JOB:SEED:PART", kinds "kind:KEY", anything else "vao:N".
#pragma once

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "render/scene/scene.h"
#include "tests/render/gl_recorder.h"

namespace testgl {

struct Drawn {
  std::string mesh;
  render::M4 model;
  float tint[4] = {0, 0, 0, 0};
  float mover = 0;
  bool tinted() const { return tint[3] != 0; }
  render::V3 at() const { return {model.m[12], model.m[13], model.m[14]}; }  // where the model's origin lands
};

namespace detail {
inline void uniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {
  Call call{"glUniformMatrix4fv", {static_cast<double>(location), static_cast<double>(count),
                                   static_cast<double>(transpose)}};
  for (int i = 0; i < 16 * count; ++i) call.args.push_back(value[i]);
  recorder().calls.push_back(call);
}
}  // namespace detail

// After installRecorder: matrix uploads keep their 16 values (args 3..18).
inline void captureMatrices() { ztogl::glUniformMatrix4fv = detail::uniformMatrix4fv; }

// The cache key of every mesh the scene holds, by its vertex array name.
inline std::map<uint32_t, std::string> meshNames(const render::Scene& scene) {
  std::map<uint32_t, std::string> names;
  for (const auto& [key, mesh] : scene.namedMeshes) names[mesh.vao] = key;
  for (const auto& [key, mesh] : scene.cropMeshes)
    names[mesh.vao] = "crop:" + std::to_string(key / 4) + ":" + std::to_string(key % 4);
  for (const auto& [key, mesh] : scene.villagerMeshes)
    names[mesh.vao] = "villager:" + std::to_string(key >> 40) + ":" + std::to_string(key & 0xFFFFFFFFu) + ":" +
                      std::to_string(static_cast<int>((key >> 32) & 0xFF) - 1);
  for (const auto& [key, mesh] : scene.kindMeshes) names[mesh.vao] = "kind:" + std::to_string(key);
  return names;
}

// Every draw of the recorded calls, with the state the program `shader` had
// at that moment (the uniforms of other programs are ignored; the mover flag
// is read from the scene's lit program).
inline std::vector<Drawn> drawLog(const render::Scene& scene, const render::Scene::Shader& shader) {
  std::map<uint32_t, std::string> names = meshNames(scene);
  std::vector<Drawn> out;
  Drawn state;
  uint32_t bound = 0;
  for (const Call& call : recorder().calls) {
    const std::vector<double>& a = call.args;
    if (call.name == "glUniformMatrix4fv" && a.size() >= 19 && a[0] == shader.uModel) {
      for (int i = 0; i < 16; ++i) state.model.m[i] = static_cast<float>(a[3 + static_cast<size_t>(i)]);
    } else if (call.name == "glUniform4f" && shader.uTint >= 0 && a[0] == shader.uTint) {
      for (int i = 0; i < 4; ++i) state.tint[i] = static_cast<float>(a[1 + static_cast<size_t>(i)]);
    } else if (call.name == "glUniform1f" && scene.lit.uMover >= 0 && a[0] == scene.lit.uMover) {
      state.mover = static_cast<float>(a[1]);
    } else if (call.name == "glBindVertexArray") {
      bound = static_cast<uint32_t>(a[0]);
    } else if (call.name == "glDrawArrays" || call.name == "glDrawElements") {
      auto found = names.find(bound);
      state.mesh = found != names.end() ? found->second : "vao:" + std::to_string(bound);
      out.push_back(state);
    }
  }
  return out;
}

// The draws of one mesh key, in order.
inline std::vector<Drawn> only(const std::vector<Drawn>& draws, const std::string& mesh) {
  std::vector<Drawn> out;
  for (const Drawn& d : draws)
    if (d.mesh == mesh) out.push_back(d);
  return out;
}
// The draws whose key starts with the prefix, in order.
inline std::vector<Drawn> startingWith(const std::vector<Drawn>& draws, const std::string& prefix) {
  std::vector<Drawn> out;
  for (const Drawn& d : draws)
    if (d.mesh.rfind(prefix, 0) == 0) out.push_back(d);
  return out;
}

// The model matrix of a rigid placement (turns and shifts) undone: a⁻¹ · b,
// so b seen in the frame of a.
inline render::M4 relative(const render::M4& a, const render::M4& b) {
  render::M4 inv;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) inv.m[c * 4 + r] = a.m[r * 4 + c];
  for (int r = 0; r < 3; ++r)
    inv.m[12 + r] = -(inv.m[r] * a.m[12] + inv.m[4 + r] * a.m[13] + inv.m[8 + r] * a.m[14]);
  return inv * b;
}

inline bool sameMatrix(const render::M4& a, const render::M4& b, float tolerance = 1e-5f) {
  for (int i = 0; i < 16; ++i)
    if (std::fabs(a.m[i] - b.m[i]) > tolerance) return false;
  return true;
}

}  // namespace testgl
