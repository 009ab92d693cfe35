// A steady frame of the world pass allocates nothing for the villagers: 80
// villagers at work, walking, carrying, shooting, watering and on their rounds,
// drawn again over the same seconds once every mesh exists. Every allocation
// of this test program is counted.
#include <gtest/gtest.h>

#include "render/scene/gl.h"
#include "render/scene/scene.h"
#include "tests/render/alloc_counter.h"
#include "tests/render/gl_recorder.h"
#include "tests/render/working_island.h"

namespace {

TEST(VillagerFrames, ASteadyWorldPassAllocatesNothing) {
  testgl::installRecorder();
  render::Scene scene;
  std::string error;
  ASSERT_TRUE(scene.init(&error)) << error;
  core::Game game;
  double start = testgl::clearMorning();
  testgl::workingIsland(game, start, 40);
  ASSERT_GE(game.gathers.size(), 30u);
  scene.selectedVillager = game.gathers[0].villagerId;
  scene.focusedVillager = game.gathers[1].villagerId;
  // The draws go nowhere, so the recorder itself allocates nothing either.
  ztogl::glUniformMatrix4fv = [](GLint, GLsizei, GLboolean, const GLfloat*) {};
  ztogl::glUniform4f = [](GLint, GLfloat, GLfloat, GLfloat, GLfloat) {};
  ztogl::glUniform1f = [](GLint, GLfloat) {};
  ztogl::glBindVertexArray = [](GLuint) {};
  ztogl::glDrawArrays = [](GLenum, GLint, GLsizei) {};
  ztogl::glDrawElements = [](GLenum, GLsizei, GLenum, const void*) {};
  ztogl::glFlush = [] {};
  render::Ghost ghost;
  double now = start + 40;
  auto seconds = [&] {
    for (int step = 0; step < 60; ++step) {
      double t = now + 0.1 * step;
      float anim = 5 + 0.1f * static_cast<float>(step);
      scene.drawWorld(game, scene.depth, t, anim, 0, ghost, true);
      scene.drawWorld(game, scene.lit, t, anim, 0, ghost, false);
    }
  };
  seconds();  // builds every mesh these seconds need
  testgl::recorder().calls.clear();
  EXPECT_EQ(testalloc::during(seconds), 0);
  EXPECT_TRUE(testgl::recorder().calls.empty()) << "only the silenced calls are made";
}

}  // namespace
