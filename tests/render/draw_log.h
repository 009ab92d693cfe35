// The draws of a world pass as a list, on top of the recording GL table: for
// every glDrawArrays the mesh it drew (its key in the scene's named-mesh
// cache, "kind" or "villager" for the other caches, "?" otherwise) with the
// model matrix, the tint and the mover value in force at that moment.
//
//   testgl::installRecorder();
//   testgl::DrawLog log(scene);              // after installRecorder
//   scene.drawWorld(...);
//   for (const testgl::Drawn& d : log.draws()) ...
//
// The hooks still record every call into `testgl::recorder()` unless `silent`.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "render/scene/scene.h"
#include "tests/render/gl_recorder.h"

namespace testgl {

struct Drawn {
  std::string key;
  render::M4 model;
  float tint[4] = {0, 0, 0, 0};
  float mover = -1;  // -1 while never written in the pass
};

class DrawLog {
 public:
  explicit DrawLog(const render::Scene& scene) : scene_(scene) {
    current() = this;
    ztogl::glUniformMatrix4fv = [](GLint loc, GLsizei n, GLboolean tr, const GLfloat* v) {
      if (!current()->silent) detail::record(detail::e_glUniformMatrix4fv, loc, n, tr, v);
      if (n == 1 && current()->isModel(loc))
        for (int i = 0; i < 16; ++i) current()->model_.m[i] = v[i];
    };
    ztogl::glUniform4f = [](GLint loc, GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
      if (!current()->silent) detail::record(detail::e_glUniform4f, loc, r, g, b, a);
      if (current()->isTint(loc)) {
        float* t = current()->tint_;
        t[0] = r, t[1] = g, t[2] = b, t[3] = a;
      }
    };
    ztogl::glUniform1f = [](GLint loc, GLfloat v) {
      if (!current()->silent) detail::record(detail::e_glUniform1f, loc, v);
      if (loc >= 0 && loc == current()->scene_.lit.uMover) current()->mover_ = v, ++current()->moverWrites_;
    };
    ztogl::glBindVertexArray = [](GLuint vao) {
      if (!current()->silent) detail::record(detail::e_glBindVertexArray, vao);
      current()->vao_ = vao;
    };
    ztogl::glDrawArrays = [](GLenum mode, GLint first, GLsizei count) {
      if (!current()->silent) detail::record(detail::e_glDrawArrays, mode, first, count);
      DrawLog* log = current();
      Drawn d;
      d.model = log->model_;
      for (int i = 0; i < 4; ++i) d.tint[i] = log->tint_[i];
      d.mover = log->mover_;
      log->pending_.push_back({log->vao_, d});
    };
  }
  ~DrawLog() {
    if (current() == this) current() = nullptr;
  }

  // Clears the list and the state in force (as at the start of a pass).
  void reset() {
    pending_.clear();
    model_ = render::M4{};
    for (float& t : tint_) t = 0;
    mover_ = -1;
    moverWrites_ = 0;
  }
  int moverWrites() const { return moverWrites_; }
  // While set, the five hooked calls are not copied into the recorder (whose
  // list allocates per call), so a test can count a pass's own allocations.
  bool silent = false;

  // Every draw so far with its mesh named (names are looked up now, so meshes
  // built during the pass are found).
  std::vector<Drawn> draws() const {
    std::map<uint32_t, std::string> names;
    for (const auto& [key, mesh] : scene_.namedMeshes) names[mesh.vao] = key;
    for (const auto& [key, mesh] : scene_.kindMeshes) names[mesh.vao] = "kind";
    for (const auto& [key, mesh] : scene_.villagerMeshes) names[mesh.vao] = "villager";
    std::vector<Drawn> out;
    for (const auto& [vao, d] : pending_) {
      Drawn named = d;
      auto found = names.find(vao);
      named.key = found == names.end() ? "?" : found->second;
      out.push_back(named);
    }
    return out;
  }
  // The draws whose key starts with `prefix`.
  std::vector<Drawn> draws(const std::string& prefix) const {
    std::vector<Drawn> out;
    for (const Drawn& d : draws())
      if (d.key.rfind(prefix, 0) == 0) out.push_back(d);
    return out;
  }

 private:
  static DrawLog*& current() {
    static DrawLog* log = nullptr;
    return log;
  }
  bool isModel(GLint loc) const {
    return loc >= 0 && (loc == scene_.lit.uModel || loc == scene_.depth.uModel || loc == scene_.water.uModel);
  }
  bool isTint(GLint loc) const { return loc >= 0 && (loc == scene_.lit.uTint || loc == scene_.depth.uTint); }

  const render::Scene& scene_;
  std::vector<std::pair<uint32_t, Drawn>> pending_;
  render::M4 model_;
  float tint_[4] = {0, 0, 0, 0};
  float mover_ = -1;
  int moverWrites_ = 0;
  uint32_t vao_ = 0;
};

}  // namespace testgl
