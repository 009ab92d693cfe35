// The scene's programs and resources in a real context of each kind: every
// program compiles and links behind its prologue, the uniform locations are
// those each program declares, the shadow framebuffer is complete, and a
// lost context is rebuilt in a new one.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "render/scene/gl.h"
#include "render/scene/scene.h"
#include "tests/render/gl_context.h"

namespace {

using render::Scene;

// Uniforms each program uses; every other slot must be -1.
const std::set<std::string> kLitUniforms = {"uVP",    "uModel",  "uLightVP", "uTime",   "uTint",   "uSun",
                                            "uSunCol", "uView",  "uSeason",  "uMover",  "uCam",    "uLights",
                                            "uLightN", "uSky",   "uGround",  "uShadow", "uShadowOn", "uTexel",
                                            "uEnv",    "uLampGrid"};
const std::set<std::string> kDepthUniforms = {"uVP", "uModel", "uTime", "uEnv"};
const std::set<std::string> kWaterUniforms = {"uVP", "uTime", "uSun", "uShore", "uWorld", "uEnv", "uLight"};

void expectLocations(const Scene::Shader& shader, const std::set<std::string>& used, const char* program) {
  for (int slot = 0; slot < Scene::Shader::kSlots; ++slot) {
    std::string name = Scene::Shader::kNames[slot];
    // The depth program passes the light-space position on to nobody, so a
    // driver may drop uLightVP there; either answer is right.
    if (std::string(program) == "depth" && name == "uLightVP") continue;
    if (used.count(name)) EXPECT_GE(shader.location(slot), 0) << program << " " << name;
    else EXPECT_EQ(shader.location(slot), -1) << program << " " << name;
  }
}

using ScenePrograms = testgl::ContextTest;

TEST_P(ScenePrograms, CompileLinkAndFindTheirUniforms) {
  Scene scene;
  std::string error;
  ASSERT_TRUE(scene.init(&error)) << context.version << ": " << error;
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_NE(scene.lit.prog, 0u);
  EXPECT_NE(scene.depth.prog, 0u);
  EXPECT_NE(scene.water.prog, 0u);
  EXPECT_NE(scene.skyProg, 0u);
  EXPECT_NE(scene.particles.prog, 0u);
  EXPECT_GE(scene.particles.locVP, 0);
  // Init links the version `litAtStart` names (here none of the optional sections); every section kept, the program has them all.
  EXPECT_EQ(scene.lit.prog, scene.litVersions[0].prog);
  ASSERT_TRUE(scene.useLit(Scene::kLitAll, &error)) << error;
  expectLocations(scene.lit, kLitUniforms, "lit");
  expectLocations(scene.depth, kDepthUniforms, "depth");
  expectLocations(scene.water, kWaterUniforms, "water");
  for (const char* name : {"uFwd", "uRight", "uUp", "uSun", "uHor", "uZen", "uEnv", "uMisc"})
    EXPECT_GE(ztogl::glGetUniformLocation(scene.skyProg, name), 0) << "sky " << name;
  EXPECT_GE(ztogl::glGetUniformLocation(scene.lit.prog, "uLights[15]"), 0);
  EXPECT_TRUE(scene.shadowOk) << "the shadow framebuffer is complete";
  EXPECT_EQ(scene.waterMesh.count, 167424);
  EXPECT_EQ(ztogl::glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(ScenePrograms, ALostContextIsRebuiltInTheNextOne) {
  Scene scene;
  std::string error;
  ASSERT_TRUE(scene.init(&error)) << error;
  scene.kindChimneys[5] = {{1, 2, 3}};
  scene.namedMeshes["gull"] = scene.floorMesh;
  // The context goes away with everything in it, and a new one comes.
  testgl::close(context);
  scene.lost();
  ASSERT_TRUE(testgl::open(context, GetParam(), width, height, samples, &error)) << error;
  EXPECT_TRUE(scene.namedMeshes.empty());
  EXPECT_EQ(scene.kindChimneys.size(), 1u);
  ASSERT_TRUE(scene.init(&error)) << error;
  EXPECT_NE(scene.skyVao, 0u);
  EXPECT_TRUE(scene.shadowOk);
  // The new names work: draw the sea floor and the sky triangle.
  ztogl::glUseProgram(scene.lit.prog);
  Scene::setModel(scene.lit, render::M4{});
  scene.floorMesh.draw();
  ztogl::glUseProgram(scene.skyProg);
  ztogl::glBindVertexArray(scene.skyVao);
  ztogl::glDrawArrays(GL_TRIANGLES, 0, 3);
  ztogl::glBindVertexArray(0);
  EXPECT_EQ(ztogl::glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(BothKinds, ScenePrograms, ::testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);

}  // namespace
