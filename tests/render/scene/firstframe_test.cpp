// The first picture: the sea floor, the water and (in first person) the sky
// drawn through the real programs the way the scene's frame draws them, read
// back from a multisampled screen and written to build/pictures/.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/model/calendar.h"
#include "render/scene/camera.h"
#include "render/scene/environment.h"
#include "render/scene/gl.h"
#include "render/scene/scene.h"
#include "tests/render/scene_picture.h"

namespace {

using render::Camera;
using render::Env;
using render::Scene;
using render::V3;
using testgl::clearTimeAt;

// Draws the sky as one triangle over the screen, giving the shader a view basis from which it can
// work out a direction for each pixel. Depth testing and writing are off meanwhile, so whatever is
// drawn later covers the sky, and both are on again at the end.
void drawSky(const Scene& scene, const Camera& camera, float anim) {
  const Env& env = scene.env;
  V3 f = camera.forward();
  // The cross product of forward and straight up, written out. It has no length when the camera
  // looks exactly up or down, so the pitch must stay short of that.
  V3 right = render::normalize({-f.z, 0, f.x});
  V3 up = render::cross(right, f);
  // Half the height of the view at distance 1, about 0.7. Times the aspect of 320 / 200 = 1.6 it
  // gives the half width, about 1.12.
  float t = std::tan(0.6108653f);
  float aspect = static_cast<float>(camera.w) / static_cast<float>(std::max(camera.h, 1));
  ztogl::glDisable(GL_DEPTH_TEST);
  ztogl::glDepthMask(GL_FALSE);
  ztogl::glDisable(GL_BLEND);
  unsigned sky = scene.skyProg;
  ztogl::glUseProgram(sky);
  // glUniform writes to the program in use, so the lambda may be called only after glUseProgram
  // above.
  auto set3 = [sky](const char* name, V3 v) { ztogl::glUniform3f(ztogl::glGetUniformLocation(sky, name), v.x, v.y, v.z); };
  set3("uFwd", f);
  set3("uRight", right * (t * aspect));
  set3("uUp", up * t);
  set3("uSun", env.sun);
  set3("uHor", env.horizon);
  // The zenith is derived from the horizon by taking away much of the red and some of the green,
  // which leaves a deeper blue. Blue is raised slightly and held at 1.
  set3("uZen", {0.5f * env.horizon.x, 0.7f * env.horizon.y, std::min(1.02f * env.horizon.z, 1.0f)});
  ztogl::glUniform4f(ztogl::glGetUniformLocation(sky, "uEnv"), env.cloud, env.rain, env.wind, env.night);
  ztogl::glUniform4f(ztogl::glGetUniformLocation(sky, "uMisc"), env.glow, env.fog, anim, env.night > 0.5f ? 1.0f : 0.0f);
  ztogl::glBindVertexArray(scene.skyVao);
  ztogl::glDrawArrays(GL_TRIANGLES, 0, 3);
  ztogl::glBindVertexArray(0);
  ztogl::glDepthMask(GL_TRUE);
  ztogl::glEnable(GL_DEPTH_TEST);
}

// The frame's clear, sky, sea floor and water steps, without terrain,
// buildings or shadows.
void drawFirstFrame(Scene& scene, const Camera& camera, double time, float anim, bool clearOnly = false) {
  // Replaces the scene's environment, so after a call scene.env describes the latest time drawn.
  // The tests read the horizon and the night value from there.
  scene.env = render::environment(time, true);
  const Env& env = scene.env;
  render::M4 vp = camera.vp();
  ztogl::glBindFramebuffer(GL_FRAMEBUFFER, render::screenFramebuffer());
  ztogl::glViewport(0, 0, camera.w, camera.h);
  ztogl::glClearColor(env.horizon.x, env.horizon.y, env.horizon.z, 1);
  // Clearing depth obeys the depth mask, so the mask has to be on here. The water step switches it
  // off and back on for the next frame.
  ztogl::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (clearOnly) return;
  // Must come before the floor: the sky ignores depth and would paint over anything already drawn.
  if (camera.fp) drawSky(scene, camera, anim);
  ztogl::glEnable(GL_DEPTH_TEST);
  ztogl::glDepthFunc(GL_LEQUAL);
  ztogl::glDisable(GL_CULL_FACE);
  ztogl::glDisable(GL_BLEND);

  const Scene::Shader& lit = scene.lit;
  ztogl::glUseProgram(lit.prog);
  ztogl::glUniformMatrix4fv(lit.uVP, 1, GL_FALSE, vp.m);
  ztogl::glUniformMatrix4fv(lit.uLightVP, 1, GL_FALSE, scene.lightVP.m);
  ztogl::glUniform1f(lit.uTime, anim);
  ztogl::glUniform3f(lit.uSun, env.sun.x, env.sun.y, env.sun.z);
  // The shader gets the direction from the scene to the eye, the reverse of the camera's forward.
  V3 toEye = camera.forward() * -1.0f;
  ztogl::glUniform3f(lit.uView, toEye.x, toEye.y, toEye.z);
  ztogl::glUniform4f(lit.uSeason, env.spring, env.autumn, env.snow, env.fog);
  ztogl::glUniform1f(lit.uMover, 0);
  ztogl::glUniform4f(lit.uCam, camera.eye.x, camera.eye.y, camera.eye.z, camera.fp ? 1.0f : 0.0f);
  ztogl::glUniform1i(lit.uLightN, 0);
  ztogl::glUniform3f(lit.uSunCol, env.sunCol.x, env.sunCol.y, env.sunCol.z);
  ztogl::glUniform3f(lit.uSky, env.sky.x, env.sky.y, env.sky.z);
  ztogl::glUniform3f(lit.uGround, env.ground.x, env.ground.y, env.ground.z);
  ztogl::glUniform4f(lit.uEnv, env.cloud, env.rain, env.wind, env.night);
  // Shadows are switched off, since no shadow pass has run. The shadow texture is still bound
  // below to the unit its sampler reads.
  ztogl::glUniform1f(lit.uShadowOn, 0);
  ztogl::glUniform2f(lit.uTexel, 1.0f / static_cast<float>(scene.shadowSize), 1.0f / static_cast<float>(scene.shadowSize));
  ztogl::glActiveTexture(GL_TEXTURE0);
  ztogl::glBindTexture(GL_TEXTURE_2D, scene.shadowTex);
  ztogl::glUniform1i(lit.uShadow, 0);
  Scene::setModel(lit, render::M4{});
  Scene::setTint(lit, 0, 0, 0, 0);
  scene.floorMesh.draw();

  ztogl::glEnable(GL_BLEND);
  // Colour is mixed by the water's alpha, but alpha itself uses a factor of one. Over an opaque
  // floor the result stays opaque: 0.6 + 1 * (1 - 0.6) = 1.
  ztogl::glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The water is tested against the floor's depth but leaves no depth of its own, so see-through
  // things drawn afterwards are not cut off by it.
  ztogl::glDepthMask(GL_FALSE);
  const Scene::Shader& water = scene.water;
  ztogl::glUseProgram(water.prog);
  ztogl::glUniformMatrix4fv(water.uVP, 1, GL_FALSE, vp.m);
  ztogl::glUniform1f(water.uTime, anim);
  ztogl::glUniform3f(water.uSun, env.sun.x, env.sun.y, env.sun.z);
  ztogl::glUniform4f(water.uWorld, 48, 48, 0, 0);
  ztogl::glUniform4f(water.uEnv, env.cloud, env.rain, env.wind, env.night);
  // Full light by day and 0.35 in full night. Clouds then take most from red and least from blue,
  // and night adds a little blue: 0.35, 0.35, 0.41 on a clear night.
  float light = 0.35f + 0.65f * (1 - env.night);
  ztogl::glUniform3f(water.uLight, light * (1 - 0.25f * env.cloud), light * (1 - 0.2f * env.cloud),
                     light * (1 - 0.12f * env.cloud) + 0.06f * env.night);
  // Takes over texture unit 0 from the shadow map. That works because the floor, which reads the
  // shadow map, has already been drawn.
  ztogl::glBindTexture(GL_TEXTURE_2D, scene.shoreTex);
  ztogl::glUniform1i(water.uShore, 0);
  scene.waterMesh.draw();
  ztogl::glDepthMask(GL_TRUE);
  ztogl::glDisable(GL_BLEND);
  ztogl::glBindVertexArray(0);
}

// Brightness as the eye weighs it, green most and blue least, on the same 0 to 255 scale as the
// pixels.
float luminance(const uint8_t* pixel) { return 0.299f * pixel[0] + 0.587f * pixel[1] + 0.114f * pixel[2]; }

class FirstFrame : public testgl::SceneTest {
 protected:
  // The constructor runs before SetUp, so the values are in place by then. The pixel positions in
  // the tests assume this size of 320 by 200.
  FirstFrame() {
    width = 320;
    height = 200;
    samples = 4;  // as the game asks first; the read-back resolves it
  }
};

TEST_P(FirstFrame, ClearsToTheHorizonColour) {
  double noon = clearTimeAt(13);
  drawFirstFrame(scene, camera, noon, 0, true);
  testgl::Picture picture = shot("firstframe_clear");
  ASSERT_EQ(picture.width, 320);
  V3 horizon = scene.env.horizon;
  // Uneven steps spread 154 samples over the whole picture. The tolerance of 1.5 allows for
  // rounding to whole colour steps.
  for (int y = 0; y < picture.height; y += 19) {
    for (int x = 0; x < picture.width; x += 23) {
      const uint8_t* pixel = picture.at(x, y);
      EXPECT_NEAR(pixel[0], horizon.x * 255, 1.5);
      EXPECT_NEAR(pixel[1], horizon.y * 255, 1.5);
      EXPECT_NEAR(pixel[2], horizon.z * 255, 1.5);
    }
  }
}

TEST_P(FirstFrame, MapViewShowsWaterDarkerAtNightThanAtNoon) {
  drawFirstFrame(scene, camera, clearTimeAt(13), 2.5f);
  testgl::Picture noon = shot("firstframe_map_noon");
  drawFirstFrame(scene, camera, clearTimeAt(1), 2.5f);
  testgl::Picture night = shot("firstframe_map_night");
  // Makes sure the second picture really is a night one; otherwise the comparison of brightness
  // would say nothing about night.
  EXPECT_GT(scene.env.night, 0.9f);
  float noonLight = 0, nightLight = 0;
  // Seven rows of eight points. Brightness is summed over all 56, so a single wave crest can't
  // decide the comparison.
  for (int y = 10; y < 200; y += 30) {
    for (int x = 10; x < 320; x += 40) {
      const uint8_t* day = noon.at(x, y);
      // Water over the sea floor: blue above red, never the clear colour.
      EXPECT_GT(day[2], day[0] + 40) << x << "," << y;
      EXPECT_GT(day[1], day[0]) << x << "," << y;
      noonLight += luminance(day);
      nightLight += luminance(night.at(x, y));
    }
  }
  EXPECT_LT(nightLight, 0.75f * noonLight);
}

TEST_P(FirstFrame, FirstPersonShowsTheSkyAboveTheSea) {
  camera.fp = true;
  // Just above the water and beyond the island's edge at z = 48, looking back at it with a slight
  // upward pitch, so the picture holds both sky and sea.
  camera.eye = {24, 1.2f, 60};
  camera.fpYaw = 3.1415927f;  // toward the island
  camera.fpPitch = 0.05f;
  drawFirstFrame(scene, camera, clearTimeAt(13), 2.5f);
  testgl::Picture picture = shot("firstframe_firstperson_noon");
  // Row 0 is the top of the picture, so 2 lies in the sky and 197 in the nearest water.
  const uint8_t* top = picture.at(160, 2);
  const uint8_t* bottom = picture.at(160, 197);
  V3 horizon = scene.env.horizon;
  EXPECT_GT(top[2], top[0]) << "a blue sky";
  // The frame is cleared to the horizon colour, so a sky that was never drawn would leave that
  // colour here.
  EXPECT_GT(std::fabs(top[0] - horizon.x * 255) + std::fabs(top[1] - horizon.y * 255), 10)
      << "the zenith is not the clear colour";
  EXPECT_GT(bottom[2], bottom[0] + 40) << "water below";
  EXPECT_GT(luminance(top), luminance(bottom)) << "the sky is brighter than the sea";
  drawFirstFrame(scene, camera, clearTimeAt(1), 2.5f);
  testgl::Picture night = shot("firstframe_firstperson_night");
  EXPECT_LT(luminance(night.at(160, 2)), 0.5f * luminance(top));
}

TEST_P(FirstFrame, NightGlowsAndSparklesLightUpThroughTheParticleProgram) {
  double night = clearTimeAt(1);
  drawFirstFrame(scene, camera, night, 2.5f);
  testgl::Picture plain = shot("firstframe_night_plain");
  // The same frame once more, with the same time and animation clock. What differs from the plain
  // picture therefore comes from the particles and glows added on top.
  drawFirstFrame(scene, camera, night, 2.5f);
  std::vector<render::Glow> glows = {{{22.5f, 0.5f, 25}, 2.0f, 1.0f}, {{26, 0.5f, 22}, 1.0f, 1.0f}};
  scene.particles.burst(render::Burst::sparkles, {19, 0.3f, 27}, 7);
  scene.particles.burst(render::Burst::dust, {25, 0, 28}, 3);
  scene.particles.update(0.05f);
  auto onLand = [](float x, float z) { return x >= 0 && z >= 0 && x < 48 && z < 48; };
  scene.particles.draw(camera, camera.vp(), scene.env, 2.5f, glows, onLand);
  // GL keeps an error until it is asked for, so this also catches one raised by an earlier call in
  // the frame.
  EXPECT_EQ(ztogl::glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  testgl::Picture lit = shot("firstframe_night_glows");
  float sx = 0, sy = 0;
  // Finds the pixel of the first glow's centre through the same camera, and both pictures are read
  // there.
  ASSERT_TRUE(camera.worldToScreen({22.5f, 0.5f, 25}, &sx, &sy));
  const uint8_t* before = plain.at(static_cast<int>(sx), static_cast<int>(sy));
  const uint8_t* after = lit.at(static_cast<int>(sx), static_cast<int>(sy));
  // Red has to grow by more than 60 and also exceed blue, so a halo that merely brightened the
  // blue water would not pass.
  EXPECT_GT(after[0], before[0] + 60) << "a warm halo at the glow";
  EXPECT_GT(after[0], after[2]) << "warm, not water-blue";
}

// Runs each test of the suite once for each entry in kBothKinds, with the kind in the test's name.
INSTANTIATE_TEST_SUITE_P(BothKinds, FirstFrame, ::testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);

}  // namespace
