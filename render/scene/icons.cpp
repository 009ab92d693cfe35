// The interface's pictures of 3D models: icons rendered into square
// viewports of the icon atlas, and the live level-up chest. Every uniform
// the lit program reads is set here, so an icon looks the same whether it
// is drawn at start-up, at noon or after a night frame with clouds.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/model/content.h"
#include "render/models/buildings.h"
#include "render/models/items.h"
#include "render/scene/gl.h"
#include "render/scene/scene.h"

namespace render {

namespace {

// Unit length: this is (-0.3, 1, 0.7) normalised, so normalise any new direction before putting it
// here.
constexpr V3 kIconSun{-0.23866719f, 0.79555726f, 0.5568901f};

// Orthographic camera 10 units from the target. Yaw 0 looks from +z and a positive pitch looks
// down from above. A pitch of a quarter turn would make the view parallel to the up vector, and
// the cross product for the side axis would vanish.
M4 iconViewProjection(float yaw, float pitch, float h, V3 target) {
  V3 eye = V3{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)} * 10.0f;
  eye = eye + target;
  V3 f = normalize(target - eye);
  V3 s = normalize(cross(f, {0, 1, 0}));
  V3 u = cross(s, f);
  M4 view;
  view.m[0] = s.x, view.m[4] = s.y, view.m[8] = s.z;
  view.m[1] = u.x, view.m[5] = u.y, view.m[9] = u.z;
  view.m[2] = -f.x, view.m[6] = -f.y, view.m[10] = -f.z;
  view.m[12] = -dot(s, eye), view.m[13] = -dot(u, eye), view.m[14] = dot(f, eye);
  M4 proj;
  // h is half the visible extent both ways, which suits square viewports only: 0.62 shows 1.24
  // units across.
  proj.m[0] = 1 / h;
  proj.m[5] = 1 / h;
  // Near plane 1, far plane 30: 29 is their difference and 31 their sum. With the eye 10 away,
  // geometry may reach 9 units in front of the target and 20 behind it.
  proj.m[10] = -2.0f / 29.0f;
  proj.m[14] = -31.0f / 29.0f;
  return proj * view;
}

// The uniforms an icon and the chest share; none is left to an earlier pass.
void setStill(const Scene::Shader& lit, const M4& vp, V3 view, V3 sunCol) {
  ztogl::glUniformMatrix4fv(lit.uVP, 1, GL_FALSE, vp.m);
  M4 identity;
  ztogl::glUniformMatrix4fv(lit.uLightVP, 1, GL_FALSE, identity.m);
  ztogl::glUniform1f(lit.uTime, 0);
  ztogl::glUniform3f(lit.uSun, kIconSun.x, kIconSun.y, kIconSun.z);
  ztogl::glUniform3f(lit.uView, view.x, view.y, view.z);
  ztogl::glUniform4f(lit.uSeason, 0, 0, 0, 0);
  ztogl::glUniform1f(lit.uMover, 1);
  ztogl::glUniform4f(lit.uCam, 0, 0, 0, 0);
  ztogl::glUniform1i(lit.uLightN, 0);
  ztogl::glUniform3f(lit.uSunCol, sunCol.x, sunCol.y, sunCol.z);
  ztogl::glUniform3f(lit.uSky, 0.62f, 0.64f, 0.7f);
  ztogl::glUniform3f(lit.uGround, 0.45f, 0.42f, 0.38f);
  ztogl::glUniform4f(lit.uEnv, 0, 0, 0, 0);
  ztogl::glUniform1f(lit.uShadowOn, 0);
  Scene::setTint(lit, 0, 0, 0, 0);
}

// The shift comes after the scaling, so t is in scaled units: a model to be lowered by 0.27 at
// scale 2.2 needs -0.594.
M4 scaled(float s, V3 t) { return translate(t.x, t.y, t.z) * scale(s); }

// Centres the footprint on the origin and shrinks it by its longer side; the shift is applied
// first, so it is in tiles. A 3 by 2 footprint gets 1 / (1.18 * 3 + 0.2), about 0.27. A kind
// without a definition counts as 1 by 1.
M4 kindFraming(core::Kind kind) {
  const core::KindDef* kd = core::kind(kind);
  float w = kd ? static_cast<float>(kd->w) : 1, d = kd ? static_cast<float>(kd->h) : 1;
  float s = 1 / (1.18f * std::max(w, d) + 0.2f), lift = -0.45f;
  if (kind == core::Kind::lighthouse) s *= 0.42f, lift = -1.1f;
  return scale(s) * translate(-w / 2, lift, -d / 2);
}

}  // namespace

// Clears nothing, so the square's depth must be fresh beforehand. It leaves the viewport, program
// and uniforms in place, which lets drawKindIcon add a second mesh to the same picture.
void Scene::drawIconMesh(Mesh& mesh, const M4& model, int x, int y, int size, int, int targetHeight, float yaw,
                         float pitch, float halfHeight) {
  // y counts down from the top while GL counts up from the bottom: in a target 1024 high, y 64 and
  // size 128 give 832.
  ztogl::glViewport(x, targetHeight - (y + size), size, size);
  ztogl::glEnable(GL_DEPTH_TEST);
  ztogl::glDisable(GL_BLEND);
  lightIcons();
  ztogl::glUseProgram(lit.prog);
  V3 eye = V3{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)} * 10.0f;
  setStill(lit, iconViewProjection(yaw, pitch, halfHeight, {0, 0, 0}), eye, {0.7f, 0.68f, 0.6f});
  setModel(lit, model);
  mesh.draw();
}

// The mesh is built at the first request and kept in iconMeshes, so later calls only draw.
void Scene::drawItemIcon(core::Item item, int x, int y, int size, int tw, int th) {
  int32_t key = static_cast<int32_t>(item);
  auto found = iconMeshes.find(key);
  if (found == iconMeshes.end()) {
    MeshBuilder builder;
    buildItem(builder, item);
    found = iconMeshes.emplace(key, Mesh{}).first;
    found->second.upload(builder);
  }
  drawIconMesh(found->second, M4{}, x, y, size, tw, th, 0.45f, 0.35f, 0.54f);
}

void Scene::drawPlankIcon(core::Item log, int x, int y, int size, int tw, int th) {
  // Planks share iconMeshes with the items; the offset keeps a log's plank from finding the log's
  // own mesh, as long as item values stay below 10000.
  int32_t key = static_cast<int32_t>(log) + 10000;
  auto found = iconMeshes.find(key);
  if (found == iconMeshes.end()) {
    MeshBuilder builder;
    buildPlankOf(builder, log);
    found = iconMeshes.emplace(key, Mesh{}).first;
    found->second.upload(builder);
  }
  drawIconMesh(found->second, M4{}, x, y, size, tw, th, 0.45f, 0.35f, 0.54f);
}

void Scene::drawKindIcon(core::Kind kind, int x, int y, int size, int tw, int th) {
  M4 model = kindFraming(kind);
  drawIconMesh(kindMesh(kind, 1, 0), model, x, y, size, tw, th, 0.785f, 0.6f, 0.62f);
  if (kind == core::Kind::windmill) {
    V3 hub = bladeHub();
    // Only the model matrix changes; everything else still stands from drawIconMesh. The blades
    // sit 0.02 in front of the hub and are turned by 0.45 radians.
    setModel(lit, model * translate(hub.x, hub.y, hub.z + 0.02f) * rotateZ(0.45f));
    misc("blades").draw();
  }
}

void Scene::drawMiscIcon(const std::string& name, int x, int y, int size, int tw, int th) {
  if (name == "people")
    return drawIconMesh(misc("icon:people"), scaled(2.2f, {0, -0.594f, 0}), x, y, size, tw, th, 0.3f, 0.15f, 0.62f);
  if (name == "ship")
    return drawIconMesh(misc("ship"), scaled(0.3f, {0, -0.33f, 0}), x, y, size, tw, th, 1.2f, 0.3f, 0.62f);
  if (name.rfind("vessel", 0) == 0) {
    // The number follows the six letters of the prefix: "vessel2" gives 2, and a bare "vessel"
    // gives 0.
    int n = std::atoi(name.c_str() + 6);
    // c is the drop in model units and is multiplied by k below, because scaled() shifts after
    // scaling: for n = 2, 0.4 * -0.75 lowers the boat by 0.3.
    float k = n == 0 ? 0.95f : n == 1 ? 0.62f : 0.4f, c = n < 2 ? -0.25f : -0.75f;
    return drawIconMesh(misc(KeyText("icon:vessel%d", n)), scaled(k, {0, k * c, 0}), x, y, size, tw, th, 0.9f,
                        0.3f, 0.62f);
  }
  if (name == "bag") return drawIconMesh(misc("icon:bag"), M4{}, x, y, size, tw, th, 0.55f, 0.35f, 0.56f);
  if (name == "board")
    return drawIconMesh(kindMesh(core::Kind::market, 1, 0), kindFraming(core::Kind::market), x, y, size, tw, th,
                        0.785f, 0.6f, 0.62f);
  if (name == "chestopen" || name == "chestshut")
    return drawIconMesh(misc(KeyText("icon:%s", name.c_str())), M4{}, x, y, size, tw, th, 0.35f, 0.75f, 0.62f);
  // Any other name becomes a mesh key with "icon:" in front, seen straight from the front.
  drawIconMesh(misc(KeyText("icon:%s", name.c_str())), M4{}, x, y, size, tw, th, 0, 0.12f, 0.62f);
}

void Scene::drawGearIcon(int gearKind, bool mask, int x, int y, int size, int tw, int th) {
  drawIconMesh(misc(KeyText("gearicon:%d%s", gearKind, mask ? "m" : "")), M4{}, x, y, size, tw, th, 0.25f, 0.3f,
               0.5f);
}

void Scene::drawVillagerIcon(core::Job job, uint32_t seed, int x, int y, int size, int tw, int th) {
  drawIconMesh(villagerMesh(job, seed, -1), scaled(2.2f, {0, -0.66f, 0}), x, y, size, tw, th, 0.3f, 0.15f, 0.62f);
}

// The line runs from the villager at x 0 to the wolf's tail past x 2.2;
// seen turned by the yaw it spans about 2.3 units across, so the frame is
// centred on it and 1.3 high each way, with a margin at both ends.
void Scene::drawLineup(int x, int y, int size, int tw, int th) {
  drawIconMesh(misc("lineup"), translate(-1.1f, -0.3f, 0), x, y, size, tw, th, 0.45f, 0.2f, 1.3f);
}

void Scene::drawLevelChest(int x, int y, int size, int screenWidth, int screenHeight, float lidAngle, float shake,
                           bool locked) {
  // The square is 1.6 times the requested box and centred on it, giving the lid and the shaking
  // room to overshoot. Size 100 gives side 160 and a margin of 30. The half height 1.36 below is
  // 0.85 * 1.6, so the chest keeps its scale relative to the box.
  int side = static_cast<int>(static_cast<float>(size) * 1.6f);
  int m = (side - size) / 2;
  int vx = x - m, vy = screenHeight - (y - m) - side;
  ztogl::glViewport(vx, vy, side, side);
  ztogl::glEnable(GL_SCISSOR_TEST);
  ztogl::glScissor(std::max(vx, 0), std::max(vy, 0), side, side);
  // glClear obeys the depth mask, so writing must be on first; the scissor keeps the clear from
  // wiping the whole screen's depth.
  ztogl::glDepthMask(GL_TRUE);
  ztogl::glClear(GL_DEPTH_BUFFER_BIT);
  ztogl::glDisable(GL_SCISSOR_TEST);
  ztogl::glEnable(GL_DEPTH_TEST);
  ztogl::glDisable(GL_BLEND);
  lightIcons();
  ztogl::glUseProgram(lit.prog);
  setStill(lit, iconViewProjection(0.785f, 0.6f, 1.36f, {0, 0.05f, 0}), {0, 0.45f, 1}, {0.75f, 0.72f, 0.62f});
  M4 rock = rotateZ(shake);
  setModel(lit, rock);
  misc("lvc:body").draw();
  if (locked) misc("lvc:lock").draw();
  // Read from the right: the hinge at y 0.18, z -0.31 moves to the origin, the lid turns there and
  // goes back, then rocks with the body.
  setModel(lit, rock * translate(0, 0.18f, -0.31f) * rotateX(-lidAngle) * translate(0, -0.18f, 0.31f));
  misc("lvc:lid").draw();
  ztogl::glDisable(GL_DEPTH_TEST);
  ztogl::glViewport(0, 0, screenWidth, screenHeight);
}

// Maps a point of the resting chest to screen pixels, y down; shake and lid angle are not applied.
// The coefficients are fixed numbers, so changing the camera in drawLevelChest means working them
// out again.
void Scene::levelChestPoint(int x, int y, int size, V3 p, float* outX, float* outY) const {
  float h = static_cast<float>(size) * 1.6f;
  // Same margin as in drawLevelChest. For size 100 at x 0, y 0, the model's origin lands near (50,
  // 52.4).
  float o = (h - static_cast<float>(size)) / 2;
  float cx = 0.5201384f * p.x - 0.5197244f * p.z + 1.6327707e-8f;
  float cy = -0.2916808f * p.x + 0.6085774f * p.y - 0.29191315f * p.z - 0.03042933f;
  *outX = (cx * 0.5f + 0.5f) * h + (static_cast<float>(x) - o);
  *outY = (-cy * 0.5f + 0.5f) * h + (static_cast<float>(y) - o);
}

}  // namespace render
