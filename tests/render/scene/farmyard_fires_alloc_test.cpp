// Once its meshes are built, a world pass over a farm, two fires and the
// fire brigade at work allocates nothing on the heap, in either pass.
#include <gtest/gtest.h>

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/model/state.h"
#include "render/scene/scene.h"
#include "tests/render/alloc_counter.h"  // this program counts every allocation
#include "tests/render/gl_recorder.h"

namespace {

// The GL calls of a drawing frame, made to do nothing (the recorder itself allocates).
void uniformMatrix(GLint, GLsizei, GLboolean, const GLfloat*) {}
void uniform4(GLint, GLfloat, GLfloat, GLfloat, GLfloat) {}
void uniform1(GLint, GLfloat) {}
void bindArray(GLuint) {}
int gDraws = 0;
void drawArrays(GLenum, GLint, GLsizei) { ++gDraws; }
void drawElements(GLenum, GLsizei, GLenum, const void*) { ++gDraws; }

TEST(FarmyardFiresAllocations, ASteadyWorldPassAllocatesNothing) {
  testgl::installRecorder();
  render::Scene scene;
  std::string error;
  ASSERT_TRUE(scene.init(&error)) << error;
  core::Game game;
  core::newGame(game, 1000, 7, core::kHomeIslandSeed);
  game.buildings.clear();
  game.villagers.clear();
  game.gathers.clear();
  game.zoneOpen.fill(1);
  const double now = 3 * 1920.0 + 400;
  struct Lot {
    core::Kind kind;
    int x, z;
  } lots[] = {{core::Kind::field, 10, 10},    {core::Kind::orchard, 13, 10},  {core::Kind::chickencoop, 16, 10},
              {core::Kind::cowbarn, 19, 10},  {core::Kind::sheeppen, 23, 10}, {core::Kind::beehive, 27, 10},
              {core::Kind::fountain, 10, 14}, {core::Kind::cottage, 13, 14},  {core::Kind::bakery, 16, 14},
              {core::Kind::villa, 19, 14},    {core::Kind::firestation, 24, 14}};
  for (const Lot& lot : lots) core::addBuilding(game, lot.kind, lot.x, lot.z);
  for (int i = 0; i < 2; ++i) game.buildings[static_cast<size_t>(i)].planted = 1;
  game.buildings[0].plantedAt = game.buildings[1].plantedAt = now - 10, game.buildings[0].ripeAt = now + 100;
  game.buildings[1].ripeAt = now + 100;
  game.buildings[8].queue.push_back({0, now - 5, now + 100});
  game.buildings[7].fireStart = now - 20;
  game.buildings[9].fireStart = now - 60;
  core::Game::FireRun run;
  run.station = game.buildings[10].id;
  run.departAt = now - 30, run.arriveAt = now - 20, run.fightEnd = now + 100, run.backAt = now + 120;
  run.x = 20.5f, run.z = 15.5f;
  run.route = {{24, 16, 0}, {21, 16, 3}, {20.5f, 15.5f, 3.7}};
  game.fireRuns.push_back(run);
  render::Ghost ghost;
  scene.env.hour = 7;  // the hearths are lit
  // Twenty frames, drawn once to build what they show (a blink may need the eyelids).
  auto frames = [&] {
    for (int frame = 0; frame < 20; ++frame)
      for (bool depth : {true, false})
        scene.drawWorld(game, depth ? scene.depth : scene.lit, now + 0.5 * frame,
                        1 + 0.37f * static_cast<float>(frame), 0, ghost, depth);
  };
  frames();

  ztogl::glUniformMatrix4fv = uniformMatrix;
  ztogl::glUniform4f = uniform4;
  ztogl::glUniform1f = uniform1;
  ztogl::glBindVertexArray = bindArray;
  ztogl::glDrawArrays = drawArrays;
  ztogl::glDrawElements = drawElements;
  long allocations = testalloc::during(frames);
  testgl::installRecorder();
  EXPECT_EQ(allocations, 0) << "heap allocations in 40 steady world passes";
  EXPECT_GT(gDraws, 40 * 300) << "flames, animals, smoke, engine and crew were all drawn";
}

}  // namespace
