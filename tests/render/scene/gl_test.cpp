// The GL table, the context kinds with their shader prologues, and the
// colour helpers.
#include "render/scene/gl.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>

#include "tests/render/gl_context.h"
#include "tests/render/gl_recorder.h"

namespace {

// Each test runs in its own process, so this sees the start-up default.
TEST(ShaderHeader, IsTheEsPrologueBeforeStartUpSaysOtherwise) {
  EXPECT_TRUE(render::isGLES());
  EXPECT_STREQ(render::shaderHeader(),
               "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               "precision highp sampler2DShadow;\n");
  render::setGLES(false);
  EXPECT_FALSE(render::isGLES());
  EXPECT_STREQ(render::shaderHeader(), "#version 330 core\n");
  render::setGLES(true);
  EXPECT_STREQ(std::string(render::shaderHeader()).substr(0, 16).c_str(), "#version 300 es\n");
}

TEST(ScreenFramebuffer, IsTheDefaultFramebufferUntilSet) {
  EXPECT_EQ(render::screenFramebuffer(), 0u);
  render::setScreenFramebuffer(7);
  EXPECT_EQ(render::screenFramebuffer(), 7u);
  render::setScreenFramebuffer(0);
}

struct ShadeCase {
  uint32_t colour;
  float factor;
  uint32_t expected;
  const char* rule;
};

TEST(Shade, ScalesEachChannelClampsAndTruncates) {
  const ShadeCase cases[] = {
      {0x808080, 2.0f, 0xFFFFFF, "128 × 2 caps at 255"},
      {0x123456, 0.0f, 0x000000, "factor 0 gives black"},
      {0xFFFFFF, -1.5f, 0x000000, "a negative factor gives black"},
      {0xAB123456, 1.0f, 0x123456, "the top byte is dropped"},
      {0x0A0A0A, 0.95f, 0x090909, "9.5 truncates to 9"},
      {0x204060, 1.06f, 0x214365, "the lighter top of a box"},
      {0x102030, 0.5f, 0x081018, "halving"},
  };
  for (const ShadeCase& c : cases) EXPECT_EQ(render::shade(c.colour, c.factor), c.expected) << c.rule;
}

TEST(Mix, BlendsPerChannelWithoutClampingT) {
  EXPECT_EQ(render::mix(0x000000, 0xFFFFFF, 0.5f), 0x7F7F7Fu) << "127.5 truncates";
  EXPECT_EQ(render::mix(0x000000, 0xFFFFFF, 1.5f), 0xFFFFFFu) << "extrapolation is clamped to 255";
  EXPECT_EQ(render::mix(0x000000, 0x4080C0, -1.0f), 0x000000u) << "extrapolation below black is 0";
  EXPECT_EQ(render::mix(0x102030, 0x405060, 0.0f), 0x102030u);
  EXPECT_EQ(render::mix(0xFF102030, 0x405060, 1.0f), 0x405060u);
  EXPECT_EQ(render::mix(0xFF0000, 0x0000FF, 0.25f), 0xBF003Fu);
}

void fakeScissor(GLint, GLint, GLsizei, GLsizei) {}

// Without a GL library SDL returns no entry point at all: the first name is
// the one reported, and the entries after it are not touched.
TEST(LoadGL, ReportsTheFirstMissingEntryPointAndStopsThere) {
  PFNGLSCISSORPROC sentinel = &fakeScissor;
  ztogl::glScissor = sentinel;
  const char* missing = nullptr;
  EXPECT_FALSE(render::loadGL(&missing));
  ASSERT_NE(missing, nullptr);
  EXPECT_STREQ(missing, "glViewport");
  EXPECT_EQ(ztogl::glViewport, nullptr);
  EXPECT_EQ(ztogl::glScissor, sentinel);
  EXPECT_FALSE(render::loadGL(nullptr)) << "a null out-pointer still reports by the result";
  ztogl::glScissor = nullptr;
}

TEST(EntryPoints, AreSeventyFiveInLookupOrder) {
  EXPECT_STREQ(ztogl::kEntryPointNames[0], "glViewport");
  EXPECT_STREQ(ztogl::kEntryPointNames[14], "glCreateShader");
  EXPECT_STREQ(ztogl::kEntryPointNames[45], "glDrawArrays");
  EXPECT_STREQ(ztogl::kEntryPointNames[71], "glGetError");
  EXPECT_STREQ(ztogl::kEntryPointNames[74], "glDeleteSync");
  for (int i = 0; i < ztogl::kEntryPointCount; ++i)
    for (int k = i + 1; k < ztogl::kEntryPointCount; ++k)
      EXPECT_STRNE(ztogl::kEntryPointNames[i], ztogl::kEntryPointNames[k]);
}

TEST(Recorder, SeesCallsWithTheirArguments) {
  testgl::installRecorder();
  ztogl::glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
  GLuint names[2] = {0, 0};
  ztogl::glGenBuffers(2, names);
  auto& calls = testgl::recorder().calls;
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "glClearColor");
  EXPECT_EQ(calls[0].args, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
  EXPECT_EQ(calls[1].name, "glGenBuffers");
  EXPECT_EQ(names[0], 1u);
  EXPECT_EQ(names[1], 2u);
  testgl::clearTable();
}

// ---- With a real context ----

using RealContext = testgl::ContextTest;

TEST_P(RealContext, LoadsEveryEntryPointAndCompilesBehindItsPrologue) {
#define CHECK_LOADED(name, type) EXPECT_NE(ztogl::name, nullptr) << #name;
  ZTOGL_ENTRY_POINTS(CHECK_LOADED)
#undef CHECK_LOADED
  bool es = GetParam() == testgl::Kind::ES30;
  EXPECT_EQ(render::isGLES(), es);
  if (es) EXPECT_NE(context.version.find("OpenGL ES 3"), std::string::npos) << context.version;
  else EXPECT_EQ(context.version.find("OpenGL ES"), std::string::npos) << context.version;

  // A source without a version line, the way every shader of the game is written.
  const char* source = "out vec4 frag;\nuniform sampler2DShadow uShadow;\n"
                       "void main() { frag = vec4(texture(uShadow, vec3(0.5)), 0.0, 0.0, 1.0); }\n";
  const char* strings[2] = {render::shaderHeader(), source};
  GLuint shader = ztogl::glCreateShader(GL_FRAGMENT_SHADER);
  ztogl::glShaderSource(shader, 2, strings, nullptr);
  ztogl::glCompileShader(shader);
  GLint ok = 0;
  ztogl::glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  char log[1024] = "";
  ztogl::glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
  EXPECT_EQ(ok, GL_TRUE) << log;
  ztogl::glDeleteShader(shader);

  int width = 0, height = 0;
  render::drawableSize(context.window, &width, &height);
  EXPECT_EQ(width, 160);
  EXPECT_EQ(height, 100);
  render::setSwapInterval();
  ztogl::glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
  ztogl::glClear(GL_COLOR_BUFFER_BIT);
  testgl::Picture picture;
  std::string error;
  ASSERT_TRUE(testgl::readScreen(context, &picture, &error)) << error;
  EXPECT_NEAR(picture.at(80, 50)[0], 51, 1);
  EXPECT_NEAR(picture.at(80, 50)[1], 102, 1);
  EXPECT_NEAR(picture.at(80, 50)[2], 153, 1);
  render::swapWindow(context.window);
  // The second swap waits on the first one's fence.
  render::swapWindow(context.window);
  EXPECT_EQ(ztogl::glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Once a frame is swapped, the one before it is done: the program never runs
// frames ahead of the driver. Software GL behind an offscreen surface does not
// wait at a swap by itself, and the frames it queued grew a developed island's
// game by gigabytes within a minute.
TEST_P(RealContext, ASwapWaitsUntilTheFrameBeforeIsDone) {
  auto getSync = reinterpret_cast<PFNGLGETSYNCIVPROC>(SDL_GL_GetProcAddress("glGetSynciv"));
  ASSERT_NE(getSync, nullptr);
  for (int round = 0; round < 3; ++round) {
    ztogl::glClearColor(0.1f * float(round), 0.3f, 0.5f, 1.0f);
    ztogl::glClear(GL_COLOR_BUFFER_BIT);
    // Asking for the status neither flushes nor waits.
    GLsync drawn = ztogl::glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    render::swapWindow(context.window);
    ztogl::glClear(GL_COLOR_BUFFER_BIT);
    render::swapWindow(context.window);
    GLint status = 0;
    getSync(drawn, GL_SYNC_STATUS, 1, nullptr, &status);
    EXPECT_EQ(status, GL_SIGNALED) << "round " << round;
    ztogl::glDeleteSync(drawn);
  }
  EXPECT_EQ(ztogl::glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The swap itself waits for the frame it shows: no frame is left in flight
// while the next one is built, so a software rasteriser behind an offscreen
// surface holds one frame's commands, as behind a window.
TEST_P(RealContext, ASwapReturnsOnceItsFrameIsDone) {
  auto getSync = reinterpret_cast<PFNGLGETSYNCIVPROC>(SDL_GL_GetProcAddress("glGetSynciv"));
  ASSERT_NE(getSync, nullptr);
  for (int round = 0; round < 3; ++round) {
    ztogl::glClearColor(0.1f * float(round), 0.3f, 0.5f, 1.0f);
    ztogl::glClear(GL_COLOR_BUFFER_BIT);
    GLsync drawn = ztogl::glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    render::swapWindow(context.window);
    GLint status = 0;
    getSync(drawn, GL_SYNC_STATUS, 1, nullptr, &status);
    EXPECT_EQ(status, GL_SIGNALED) << "round " << round;
    ztogl::glDeleteSync(drawn);
  }
  EXPECT_EQ(ztogl::glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(BothKinds, RealContext, ::testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);

}  // namespace
