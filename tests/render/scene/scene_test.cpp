// The scene's programs and GL resources: the call sequences through the
// recording table, the water grid and the open-water height.
#include "render/scene/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "render/scene/gl.h"
#include "tests/render/gl_recorder.h"

namespace {

using render::Scene;

// Runs the scene's set-up, program choice and context loss against a recorder in place of the GL
// function table, then checks the water grid and wave height as plain arithmetic. The recorder
// keeps each call's name and arguments in order, and its switches make compiling, linking or the
// framebuffer check fail. A test sets those switches before the scene call they should affect,
// then reads the calls, the error text and the scene's members. The table is installed before each
// test of this fixture and cleared after it, and the tests count on starting with an empty record.
class RecordedScene : public ::testing::Test {
 protected:
  void SetUp() override { testgl::installRecorder(); }
  void TearDown() override { testgl::clearTable(); }
  testgl::Recorder& recorder() { return testgl::recorder(); }
};

TEST_F(RecordedScene, SetTintWithoutAUniformMakesNoCall) {
  Scene scene;
  scene.depth.uTint = -1;
  Scene::setTint(scene.depth, 1, 0, 0, 0.5f);
  EXPECT_TRUE(recorder().calls.empty());
  // Location 0 is a valid uniform, so the guard in setTint may skip -1 but not 0.
  scene.lit.uTint = 0;
  Scene::setTint(scene.lit, 1, 0.5f, 0.25f, 0.75f);
  ASSERT_EQ(recorder().calls.size(), 1u);
  EXPECT_EQ(recorder().calls[0].name, "glUniform4f");
  // The location comes first, then the four values. They are exact in binary, so comparing floats
  // stored as doubles needs no tolerance.
  EXPECT_EQ(recorder().calls[0].args, (std::vector<double>{0, 1, 0.5, 0.25, 0.75}));
}

TEST_F(RecordedScene, SetModelUploadsOneUntransposedMatrix) {
  Scene scene;
  scene.lit.uModel = 7;
  render::M4 matrix = render::translate(1, 2, 3);
  Scene::setModel(scene.lit, matrix);
  ASSERT_EQ(recorder().calls.size(), 1u);
  const testgl::Call& call = recorder().calls[0];
  EXPECT_EQ(call.name, "glUniformMatrix4fv");
  EXPECT_EQ(call.args[0], 7);
  EXPECT_EQ(call.args[1], 1);
  EXPECT_EQ(call.args[2], GL_FALSE);
  // The pointer is recorded as a number, so setModel has to hand GL the caller's own array; a copy
  // inside it would have another address.
  EXPECT_EQ(call.args[3], static_cast<double>(reinterpret_cast<uintptr_t>(matrix.m)));
}

TEST_F(RecordedScene, InitBuildsProgramsShadowMapShoreWaterAndFloor) {
  // Chosen before init, which reads it for the shader prologue and for whether to make the cloud
  // map.
  render::setGLES(true);
  Scene scene;
  // The recorder reports this uniform as missing, which is how lit.uShore ends at -1 below
  // although it was looked up.
  recorder().absentUniforms = {"uShore"};
  std::string error;
  ASSERT_TRUE(scene.init(&error)) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_NE(scene.lit.prog, 0u);
  EXPECT_NE(scene.depth.prog, 0u);
  EXPECT_NE(scene.water.prog, 0u);
  EXPECT_NE(scene.skyProg, 0u);
  EXPECT_NE(scene.skyVao, 0u);
  EXPECT_NE(scene.particles.prog, 0u);
  EXPECT_EQ(scene.lit.uShore, -1);
  EXPECT_GE(scene.lit.uVP, 0);
  EXPECT_EQ(recorder().count("glGetUniformLocation"), 3 * Scene::Shader::kSlots + 1)
      << "three records and the particles' uVP";
  EXPECT_EQ(scene.cloudProg, 0u) << "OpenGL ES 3.0 has no filtered float target for the cloud map";
  EXPECT_FALSE(scene.cloudOk);
  // Ten shaders (four programs and the particles), each behind the prologue.
  ASSERT_EQ(recorder().sources.size(), 10u);
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // source begins with the prologue.
  for (const std::string& source : recorder().sources)
    EXPECT_EQ(source.rfind(render::shaderHeader(), 0), 0u);
  EXPECT_TRUE(scene.shadowOk);
  EXPECT_NE(scene.shadowTex, 0u);
  EXPECT_NE(scene.shadowFbo, 0u);
  EXPECT_NE(scene.shoreTex, 0u);
  EXPECT_NE(scene.lampGridTex, 0u);
  // The lamps' reach is read from unit 1, the shadow map from unit 0.
  bool unitOne = false;
  for (const testgl::Call& call : recorder().calls)
    if (call.name == "glUniform1i" && call.args[0] == scene.lit.uLampGrid) unitOne = call.args[1] == 1;
  EXPECT_TRUE(unitOne);
  EXPECT_EQ(scene.waterMesh.count, 167424);
  EXPECT_EQ(scene.floorMesh.count, 6);
  EXPECT_TRUE(scene.terrainDirty);
  // The shadow map: a 2048² texture of 16-bit depth compared in hardware, no colour buffer.
  const testgl::Call* image = recorder().first("glTexImage2D");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->args[2], GL_DEPTH_COMPONENT16);
  EXPECT_EQ(image->args[3], 2048);
  EXPECT_EQ(image->args[6], GL_DEPTH_COMPONENT);
  EXPECT_EQ(image->args[7], GL_UNSIGNED_SHORT);
  bool compare = false;
  for (const testgl::Call& call : recorder().calls)
    if (call.name == "glTexParameteri" && call.args[1] == GL_TEXTURE_COMPARE_MODE)
      compare = call.args[2] == GL_COMPARE_REF_TO_TEXTURE;
  EXPECT_TRUE(compare);
  EXPECT_EQ(recorder().first("glReadBuffer")->args[0], GL_NONE);
  // The screen is bound again after the shadow framebuffer.
  int lastBind = -1, status = -1;
  // The status check examines the framebuffer bound at that moment, so the screen may be bound
  // again only after it. Left out, later drawing would land in the shadow framebuffer.
  for (size_t i = 0; i < recorder().calls.size(); ++i) {
    if (recorder().calls[i].name == "glBindFramebuffer") lastBind = static_cast<int>(i);
    if (recorder().calls[i].name == "glCheckFramebufferStatus") status = static_cast<int>(i);
  }
  EXPECT_GT(lastBind, status);
  EXPECT_EQ(recorder().calls[static_cast<size_t>(lastBind)].args[1], render::screenFramebuffer());
}

// Desktop GL adds the cloud map: its program, a 512² float texture filtered
// between texels as the lit program's unit 2, and a framebuffer around it.
TEST_F(RecordedScene, InitOnDesktopMakesTheCloudMapsFloatTarget) {
  render::setGLES(false);
  Scene scene;
  std::string error;
  ASSERT_TRUE(scene.init(&error)) << error;
  EXPECT_NE(scene.cloudProg, 0u);
  EXPECT_NE(scene.cloudTex, 0u);
  EXPECT_NE(scene.cloudFbo, 0u);
  EXPECT_TRUE(scene.cloudOk);
  for (int slot : scene.cloudSlots) EXPECT_GE(slot, 0);
  EXPECT_NE(scene.cloudlessTex, 0u);
  bool floatTarget = false, cloudless = false, unitTwo = false;
  for (const testgl::Call& call : recorder().calls) {
    // Two float textures pass through this branch, 512 by 512 and 1 by 1, so the flags are
    // gathered with |= and the later one cannot wipe out the earlier.
    if (call.name == "glTexImage2D" && call.args[2] == GL_R32F && call.args[7] == GL_FLOAT) {
      floatTarget |= call.args[3] == 512 && call.args[4] == 512;
      cloudless |= call.args[3] == 1 && call.args[4] == 1;  // the icons' texel of no cloud
    }
    if (call.name == "glUniform1i" && call.args[0] == scene.lit.uCloudMap) unitTwo = call.args[1] == 2;
  }
  EXPECT_TRUE(floatTarget);
  EXPECT_TRUE(cloudless);
  EXPECT_TRUE(unitTwo);
  scene.lost();
  // The OR of the four names is 0 only when each of them is 0.
  EXPECT_EQ(scene.cloudProg | scene.cloudTex | scene.cloudFbo | scene.cloudlessTex, 0u);
  EXPECT_FALSE(scene.cloudOk);
}

TEST_F(RecordedScene, AnIncompleteShadowFramebufferIsNoError) {
  recorder().framebufferStatus = GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT;
  Scene scene;
  std::string error;
  // An incomplete framebuffer leaves init successful and the error text empty, so shadowOk is the
  // one place here that tells a caller about it.
  EXPECT_TRUE(scene.init(&error));
  EXPECT_FALSE(scene.shadowOk);
  EXPECT_TRUE(error.empty());
}

TEST_F(RecordedScene, CompileFailuresAreReportedForEveryStageInOrderAndStopInit) {
  recorder().compileOk = false;
  Scene scene;
  std::string error;
  EXPECT_FALSE(scene.init(&error));
  const std::string one = "vertex: recorded compile failurefragment: recorded compile failure";
  EXPECT_EQ(error, one + one + one + one) << "lit, depth, water and sky, each with both stages";
  EXPECT_EQ(recorder().count("glGenTextures"), 0) << "nothing else is created";
  EXPECT_EQ(recorder().count("glCreateProgram"), 0);
  // Five attempts of two stages each: the first lit version, the whole lit program, depth, water
  // and sky. The text above holds only four pairs, so one of the two lit attempts adds nothing to
  // it.
  EXPECT_EQ(recorder().count("glDeleteShader"), 10)
      << "each failed stage is deleted once, by its own compile (the whole lit program tried after the first version)";
  EXPECT_EQ(scene.lit.prog, 0u);
  EXPECT_EQ(scene.skyVao, 0u);
  Scene quiet;
  EXPECT_FALSE(quiet.init(nullptr)) << "a null error text still fails by the result";
}

TEST_F(RecordedScene, LinkFailuresNameTheLinkAndDeleteTheProgram) {
  recorder().linkOk = false;
  Scene scene;
  std::string error;
  EXPECT_FALSE(scene.buildShaders(&error));
  EXPECT_EQ(error, "link: recorded link failurelink: recorded link failurelink: recorded link failure"
                   "link: recorded link failure");
  EXPECT_EQ(recorder().count("glDeleteProgram"), 5) << "the first version and the whole lit program, depth, water, sky";
  // Here the stages compile and the link fails, yet the two shaders of each of the five programs
  // still have to be deleted.
  EXPECT_EQ(recorder().count("glDeleteShader"), 10);
}

// A version of the lit program that does not link is tried once in a context:
// the whole program stands in for it (the version in use might lack what the
// light needs), and later frames asking for it link nothing. A new context
// tries again.
TEST_F(RecordedScene, ALitVersionThatFailsToLinkIsTriedOnceAndTheWholeProgramStandsIn) {
  Scene scene;
  // Set before init, which links this version of the lit program and leaves the others for useLit
  // to link on demand.
  scene.litAtStart = Scene::kLitDaylight;
  ASSERT_TRUE(scene.init(nullptr));
  const unsigned noon = scene.lit.prog;
  ASSERT_NE(noon, 0u);
  EXPECT_EQ(scene.litVersions[Scene::kLitAll].prog, 0u) << "only the version the start's light needs is linked";

  recorder().linkOk = false;
  // Init has already linked several programs, so the attempts below are counted from this
  // baseline.
  const int before = recorder().count("glLinkProgram");
  const int night = Scene::kLitSeasons | Scene::kLitNight;
  std::string error;
  EXPECT_FALSE(scene.useLit(night, &error));
  EXPECT_EQ(error, "link: recorded link failure");
  EXPECT_EQ(scene.lit.prog, noon) << "the whole program did not link either: the version in use stays";
  const int tried = recorder().count("glLinkProgram");
  EXPECT_EQ(tried - before, 2) << "the night's version and the whole program";
  // The result stays false for as long as the version asked for is not the one in use, even though
  // nothing new is tried.
  for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(scene.useLit(night, nullptr));
  EXPECT_EQ(recorder().count("glLinkProgram"), tried) << "no frame tries a failed version again";

  // The whole program links, the night's version still does not.
  recorder().linkOk = true;
  // Only the whole program's failure mark is cleared. The night version keeps its own, so useLit
  // passes it over even though linking works again, and links the whole program instead. kLitAll
  // serves as the index both here and in litVersions.
  scene.litFailed.reset(Scene::kLitAll);
  EXPECT_FALSE(scene.useLit(night, nullptr));
  EXPECT_EQ(scene.lit.prog, scene.litVersions[Scene::kLitAll].prog);
  EXPECT_NE(scene.lit.prog, noon) << "at night the whole program shades, not the noon version";
  // The noon version was kept in its slot, so asking for it again brings back the same program
  // name.
  EXPECT_TRUE(scene.useLit(Scene::kLitDaylight, nullptr));
  EXPECT_EQ(scene.lit.prog, noon);

  scene.lost();
  ASSERT_TRUE(scene.init(nullptr));
  EXPECT_TRUE(scene.useLit(night, nullptr)) << "a new context links the version again";
  EXPECT_NE(scene.lit.prog, 0u);
}

TEST_F(RecordedScene, LostForgetsEveryNameWithoutACallAndKeepsTheChimneys) {
  Scene scene;
  ASSERT_TRUE(scene.init(nullptr));
  // Bare counts are enough to give the maps entries, so that emptying them can be seen without
  // building real meshes.
  scene.kindMeshes[3 * 128 + 16].count = 9;
  scene.cropMeshes[5].count = 9;
  scene.villagerMeshes[7].count = 9;
  scene.namedMeshes["nat:3:40271"].count = 9;
  scene.iconMeshes[10004].count = 9;
  // Chimneys are plain points and hold no GL names, so they stay valid in a new context while the
  // mesh under the same key does not.
  scene.kindChimneys[3 * 128 + 16] = {{0.5f, 1.2f, 0.5f}};
  scene.terrainMesh.vao = 11;
  scene.terrainDirty = false;
  // Drops the calls of init, so that any call found afterwards was made by lost. Deletes there
  // would reach a context that no longer owns these names.
  recorder().clear();
  scene.lost();
  EXPECT_TRUE(recorder().calls.empty()) << "the objects died with the context";
  for (const Scene::Shader* shader : {&scene.lit, &scene.depth, &scene.water}) {
    EXPECT_EQ(shader->prog, 0u);
    // The reset value has to be -1, because 0 would name a real uniform.
    for (int slot = 0; slot < Scene::Shader::kSlots; ++slot) EXPECT_EQ(shader->location(slot), -1);
  }
  EXPECT_EQ(scene.skyProg, 0u);
  EXPECT_EQ(scene.skyVao, 0u);
  EXPECT_EQ(scene.particles.prog, 0u);
  EXPECT_EQ(scene.particles.cap, 0);
  EXPECT_EQ(scene.shadowTex, 0u);
  EXPECT_EQ(scene.shoreTex, 0u);
  EXPECT_EQ(scene.shadowFbo, 0u);
  for (const render::Mesh* mesh : {&scene.terrainMesh, &scene.natureBatch, &scene.waterMesh, &scene.floorMesh}) {
    EXPECT_EQ(mesh->vao, 0u);
    EXPECT_EQ(mesh->vbo, 0u);
    EXPECT_EQ(mesh->count, 0);
    EXPECT_EQ(mesh->cap, 0);
  }
  EXPECT_TRUE(scene.kindMeshes.empty());
  EXPECT_TRUE(scene.cropMeshes.empty());
  EXPECT_TRUE(scene.villagerMeshes.empty());
  EXPECT_TRUE(scene.namedMeshes.empty());
  EXPECT_TRUE(scene.iconMeshes.empty());
  EXPECT_EQ(scene.kindChimneys.size(), 1u);
  // The test set this to false above, so true here shows that lost asks for the terrain to be
  // built again.
  EXPECT_TRUE(scene.terrainDirty);
  EXPECT_TRUE(scene.shadowOk) << "kept until the next init";
  // A later init makes a fresh sky array.
  ASSERT_TRUE(scene.init(nullptr));
  EXPECT_NE(scene.skyVao, 0u);
}

TEST(Scene, StartsWithTheDefaultsOfItsMembers) {
  Scene scene;
  EXPECT_EQ(scene.shadowSize, 2048);
  EXPECT_EQ(scene.shadowBits, 16);
  EXPECT_FALSE(scene.shadowOk);
  EXPECT_TRUE(scene.terrainDirty);
  EXPECT_TRUE(scene.dayNight);
  EXPECT_EQ(scene.lit.uVP, -1);
  EXPECT_EQ(scene.water.uLight, -1);
  // These two entries tell an identity from a zero matrix and from one that moves along x, as
  // m[12] holds the x shift in GL's column order.
  EXPECT_EQ(scene.lightVP.m[0], 1.0f);
  EXPECT_EQ(scene.lightVP.m[12], 0.0f);
  EXPECT_EQ(scene.env.hour, 13.0f);
  EXPECT_STREQ(Scene::Shader::kNames[0], "uVP");
  EXPECT_STREQ(Scene::Shader::kNames[11], "uLights");
  EXPECT_STREQ(Scene::Shader::kNames[21], "uLight");
  // location returns a reference, so writing slot 20 changes uEnv itself. The slot numbers, the
  // names in kNames and the members have to keep one order.
  scene.lit.location(20) = 5;
  EXPECT_EQ(scene.lit.uEnv, 5);
}

TEST(WaterGrid, CoversTheIslandWithLinesOnItsEdgesAndSkirtsOutToTheHorizon) {
  std::vector<render::Vertex> grid;
  render::buildWaterGrid(grid);
  // The inner grid takes the first 153600 vertices, 25600 cells of 6, which is 160 a side if both
  // ways are cut alike. The skirts add 13824 vertices, or 2304 cells.
  ASSERT_EQ(grid.size(), 167424u);
  EXPECT_EQ(grid[0].pos.x, -40.0f);
  EXPECT_EQ(grid[0].pos.z, -40.0f);
  EXPECT_EQ(grid[153598].pos.x, 88.0f) << "the grid's far corner";
  EXPECT_EQ(grid[153598].pos.z, 88.0f);
  bool edge0 = false, edge48 = false;
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
  for (size_t i = 0; i < grid.size(); ++i) {
    const render::Vertex& v = grid[i];
    ASSERT_EQ(v.pos.y, -0.1f);
    ASSERT_EQ(v.nor.y, 1.0f);
    ASSERT_EQ(v.col[0] | v.col[1] | v.col[2] | v.col[3], 0);
    if (i < 153600) {
      edge0 |= v.pos.x == 0.0f;
      edge48 |= v.pos.z == 48.0f;
    }
    minX = std::min(minX, v.pos.x);
    maxX = std::max(maxX, v.pos.x);
    minZ = std::min(minZ, v.pos.z);
    maxZ = std::max(maxZ, v.pos.z);
  }
  EXPECT_TRUE(edge0);
  EXPECT_TRUE(edge48);
  // The inner grid ends at -40 and 88, so the skirts reach 560 further on each side.
  EXPECT_EQ(minX, -600.0f);
  EXPECT_EQ(maxX, 648.0f);
  EXPECT_EQ(minZ, -600.0f);
  EXPECT_EQ(maxZ, 648.0f);
  // Every cell's two triangles face up.
  for (size_t i = 0; i < grid.size(); i += 3 * 997) {
    // The cross product of two edges points up only if the corners run anticlockwise seen from
    // above.
    render::V3 n = render::cross(grid[i + 1].pos - grid[i].pos, grid[i + 2].pos - grid[i].pos);
    EXPECT_GT(n.y, 0.0f);
  }
}

TEST(WaterSurface, FollowsTheWindAndRainAmplitude) {
  Scene scene;
  scene.env.wind = 0.6f;
  scene.env.rain = 0;
  // At the origin and t = 0 every train has s = 0, wave 0.84, h 0.84.
  EXPECT_NEAR(scene.waterSurface(0, 0, 0), -0.1f + 0.24f * 0.106f * 2.2f, 1e-6f);
  scene.env.wind = 2.4f;
  scene.env.rain = 1;
  EXPECT_NEAR(scene.waterSurface(0, 0, 0), -0.1f + 0.24f * 0.414f * 2.2f, 1e-6f);
  // Bounded by the wave shape: h lies in 0.01 .. 1.
  for (float x = -30; x < 80; x += 3.7f) {
    for (float t = 0; t < 20; t += 1.3f) {
      // z follows x along a slanted line, so one loop varies both coordinates. The limits come
      // from h - 0.6 lying between -0.59 and 0.4, which puts y between about -0.637 and 0.264.
      float y = scene.waterSurface(x, 0.6f * x + 3, t);
      EXPECT_LE(y, -0.1f + 0.4f * 0.414f * 2.2f + 1e-5f);
      EXPECT_GE(y, -0.1f - 0.59f * 0.414f * 2.2f - 1e-5f);
    }
  }
  float a = scene.waterSurface(10, 10, 1), b = scene.waterSurface(10, 10, 1.5f);
  EXPECT_NE(a, b) << "the sea moves with the animation time";
}

}  // namespace
