// The last section of the lit world pass: signs on closed land zones that
// border open land, and the placement preview with its frame.
#include <cmath>
#include <cstdio>
#include <string>

#include "core/island/queries.h"
#include "render/scene/scene.h"
#include "render/scene/world.h"

namespace render {

// The land is 4 by 4 zones of 12 tiles. A closed zone gets a sign if it shares a side with an open
// one; diagonal contact does not count, and neighbours beyond the edge read as closed.
void Scene::drawZoneSigns(const Pass& pass) {
  const core::Game& game = pass.game;
  auto open = [&game](int r, int c) { return r >= 0 && c >= 0 && r < 4 && c < 4 && (game.zoneOpen[r * 4 + c] & 1); };
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      if (open(r, c)) continue;
      if (!open(r, c - 1) && !open(r, c + 1) && !open(r - 1, c) && !open(r + 1, c)) continue;
      // Tests the tile that would carry the sign: for r = 1, c = 2 it is x 30, z 18, and the sign
      // stands at its middle, 30.5 and 18.5.
      if (game.ground[(12 * r + 6) * core::kGridSize + 12 * c + 6] == 0) continue;
      setModel(pass.shader, translate(12.0f * c + 6.5f, 0, 12.0f * r + 6.5f) * scale(1.6f));
      misc("sign").draw();
    }
  }
}

void Scene::drawPreview(const Pass& pass, const Ghost& ghost) {
  if (ghost.active != 1) return;
  const Shader& sh = pass.shader;
  bool ok = ghost.placeable == 1;
  // The colour becomes part of the mesh name, as in "marker2x3:4fd05a", so the two states use
  // separate frames.
  unsigned frame = ok ? 0x4FD05Au : 0xE0483Cu;
  auto tint = [&] {
    if (ok) setTint(sh, 0.4f, 0.95f, 0.45f, 0.35f);
    else setTint(sh, 0.95f, 0.3f, 0.25f, 0.45f);
  };
  char key[48];
  float x = static_cast<float>(ghost.x), z = static_cast<float>(ghost.z);
  int rot = ghost.rotation & 3;
  if (ghost.vesselType >= 0) {
    float s = ghost.vesselType == 0 ? 0.9f : ghost.vesselType == 1 ? 0.8f : 0.7f;
    tint();
    setModel(sh, translate(x + 0.5f, -0.12f + 0.03f * std::sin(1.4f * pass.anim), z + 0.5f) *
                     rotateY(-static_cast<float>(rot) * 3.14159265f / 2) * scale(s));
    misc(KeyText("vessel%d", ghost.vesselType)).draw();
    setTint(sh, 0, 0, 0, 0);
    std::snprintf(key, sizeof key, "marker1x1:%x", frame);
  } else {
    const core::KindDef* kd = core::kind(ghost.kind);
    // Leaves before the tint is set, so none carries over into later draws.
    if (!kd) return;
    tint();
    setModel(sh, placeMatrix(*kd, ghost.x, ghost.z, rot));
    kindMesh(ghost.kind, 1, 0).draw();
    // The tint is cleared before the frame is drawn, which keeps the frame's own colour.
    setTint(sh, 0, 0, 0, 0);
    int fw = 1, fh = 1;
    core::footprint(ghost.kind, ghost.rotation, &fw, &fh);
    std::snprintf(key, sizeof key, "marker%dx%d:%x", fw, fh, frame);
  }
  setModel(sh, translate(x, 0, z));
  misc(key).draw();
}

}  // namespace render
