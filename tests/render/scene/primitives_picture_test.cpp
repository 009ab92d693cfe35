// Every primitive of the mesh builder drawn through the real lit program on
// a green ground, written to build/pictures/ to be looked at: flat faces
// shaded by their normals, nothing inside out, smooth pieces smooth.
#include <gtest/gtest.h>

#include <string>

#include "render/scene/camera.h"
#include "render/scene/environment.h"
#include "render/scene/gl.h"
#include "render/scene/mesh.h"
#include "render/scene/scene.h"
#include "tests/render/gl_context.h"

namespace {

using render::MeshBuilder;
using render::V3;

// Puts the builder's primitives side by side into one mesh, draws that mesh once with the lit
// program and checks a few pixels of the result. The builder's points go through the upload into
// the mesh, and the test sets the camera, light and sampler uniforms by hand, because no frame
// routine of the scene runs here. The scene has to be initialised first, since the uniform
// locations and the shadow texture come from it. The picture read back afterwards serves both the
// written image and the colour checks, which find their pixels by projecting world points through
// the same camera that drew them.
void buildShowcase(MeshBuilder& b) {
  b.box({0, -0.2f, 0}, {12, 0, 8}, 0x6FA84C, true);  // ground
  b.box({1, 0, 1}, {2, 1, 2}, 0xB07A4A, false);
  b.gable({1, 1, 1}, {2, 1.6f, 2}, 0xA0382E, 0xD8C8A0, true, 0.1f);
  b.pyramid({3, 0, 1}, {4, 1.2f, 2}, 0xC8B070);
  b.cylinder(5.5f, 1.5f, 0, 1, 0.45f, 10, 0x8A8A92, true);
  b.cone(7.5f, 1.5f, 0, 1.4f, 0.5f, 0, 9, 0x2F7A3A);
  b.ball({9.5f, 0.5f, 1.5f}, 0.5f, 0.5f, 0.5f, 0xD05A3A, 1);
  // Smoothness and detail are state of the builder that applies to the pieces added after it. The
  // flag is switched off again before the log, while detail stays at 2 for the rest.
  b.smooth = true;
  b.detail = 2;
  b.ball({1.5f, 0.5f, 4.5f}, 0.5f, 0.5f, 0.5f, 0xD05A3A, 1);
  b.cone(3.5f, 4.5f, 0, 1.4f, 0.5f, 0.15f, 12, 0x2F7A3A);
  b.smooth = false;
  b.logX(5, 7, 0.3f, 4.5f, 0.3f, 8, 0x8A5A34);
  b.archX(8, 10, 0, 4.5f, 0.7f, 8, 0x9A9AA0);
  // The scale acts first, then the turn, then the move, so the unit box becomes 1.5 by 0.5 by 0.8
  // and stands on the ground at (10.5, 6.5).
  b.push(render::translate(10.5f, 0, 6.5f) * render::rotateY(0.6f) * render::scale(1.5f, 0.5f, 0.8f));
  b.box({-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, 0x4A6AB0, false);
  b.pop();
  b.sway = 0;
}

class PrimitivesPicture : public testgl::ContextTest {
 protected:
  PrimitivesPicture() {
    width = 480;
    height = 300;
    samples = 4;
  }
};

TEST_P(PrimitivesPicture, LitPrimitivesFaceTheSun) {
  render::Scene scene;
  std::string error;
  ASSERT_TRUE(scene.init(&error)) << error;
  MeshBuilder builder;
  buildShowcase(builder);
  render::Mesh mesh;
  mesh.upload(builder);

  render::Camera camera;
  camera.w = context.width;
  camera.h = context.height;
  camera.tx = 6;
  camera.tz = 4;
  camera.zoom = 4.2f;
  render::Env env = render::environmentWith(1920 + 787.5, true, [] {
    render::EnvOverrides clear;
    clear.weatherSet = true;
    return clear;
  }());
  render::M4 vp = camera.vp();
  ztogl::glViewport(0, 0, camera.w, camera.h);
  ztogl::glClearColor(env.horizon.x, env.horizon.y, env.horizon.z, 1);
  ztogl::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ztogl::glEnable(GL_DEPTH_TEST);
  ztogl::glDepthFunc(GL_LEQUAL);
  const render::Scene::Shader& lit = scene.lit;
  // Uniform calls write to the program in use, so this has to come before them.
  ztogl::glUseProgram(lit.prog);
  ztogl::glUniformMatrix4fv(lit.uVP, 1, GL_FALSE, vp.m);
  ztogl::glUniformMatrix4fv(lit.uLightVP, 1, GL_FALSE, scene.lightVP.m);
  ztogl::glUniform3f(lit.uSun, env.sun.x, env.sun.y, env.sun.z);
  V3 toEye = camera.forward() * -1.0f;
  ztogl::glUniform3f(lit.uView, toEye.x, toEye.y, toEye.z);
  ztogl::glUniform3f(lit.uSunCol, env.sunCol.x, env.sunCol.y, env.sunCol.z);
  ztogl::glUniform3f(lit.uSky, env.sky.x, env.sky.y, env.sky.z);
  ztogl::glUniform3f(lit.uGround, env.ground.x, env.ground.y, env.ground.z);
  ztogl::glUniform4f(lit.uEnv, 0, 0, env.wind, 0);  // no cloud shadows for this picture
  ztogl::glActiveTexture(GL_TEXTURE0);
  ztogl::glBindTexture(GL_TEXTURE_2D, scene.shadowTex);
  ztogl::glUniform1i(lit.uShadow, 0);
  // The builder's points are already world positions, so the model matrix stays the identity.
  render::Scene::setModel(lit, render::M4{});
  render::Scene::setTint(lit, 0, 0, 0, 0);
  mesh.draw();
  ztogl::glBindVertexArray(0);
  EXPECT_EQ(ztogl::glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  testgl::Picture picture;
  ASSERT_TRUE(testgl::readScreen(context, &picture, &error)) << error;
  // Written before the colour checks, so a failing check still leaves a picture to look at; the
  // kind in the name keeps the two runs apart.
  ASSERT_TRUE(testgl::writePng(picture, testgl::picturePath(std::string("primitives_") + testgl::kindName(GetParam()))));
  // Every primitive covers its spot, and at one in the afternoon the light
  // comes from above and +z: the house's +z wall is lit, its +x wall is not.
  auto pixelAt = [&](V3 point) {
    float sx = 0, sy = 0;
    // EXPECT and not ASSERT, because a fatal assertion returns void and this lambda returns a
    // pixel.
    EXPECT_TRUE(camera.worldToScreen(point, &sx, &sy));
    return picture.at(static_cast<int>(sx), static_cast<int>(sy));
  };
  auto brightness = [](const uint8_t* p) { return p[0] + p[1] + p[2]; };
  const uint8_t* ground = pixelAt({6, 0, 7});
  EXPECT_GT(ground[1], ground[0]) << "green ground";
  // Points on or inside the pyramid, the cylinder and both balls. Were a piece missing, the ground
  // would show there and the difference would be near 0.
  for (V3 centre : {V3{3.5f, 0.6f, 1.5f}, V3{5.5f, 1, 1.5f}, V3{9.5f, 0.5f, 1.5f}, V3{1.5f, 0.5f, 4.5f}}) {
    const uint8_t* p = pixelAt(centre);
    EXPECT_GT(std::abs(p[1] - ground[1]) + std::abs(p[0] - ground[0]), 30) << centre.x << "," << centre.z;
  }
  // The middles of two walls of the same box, from 1 to 2 in x and z: one colour, so the normal
  // makes the difference.
  EXPECT_GT(brightness(pixelAt({1.5f, 0.5f, 2.0f})), brightness(pixelAt({2.0f, 0.5f, 1.5f})) + 30);
  EXPECT_GT(brightness(ground), brightness(pixelAt({2.0f, 0.5f, 1.5f}))) << "flat ground takes the most light";
}

INSTANTIATE_TEST_SUITE_P(BothKinds, PrimitivesPicture, ::testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);

}  // namespace
