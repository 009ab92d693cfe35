// First person: entering by day only, stepping through the villagers with
// wrap-around, leaving with the camera of the start and the new viewport,
// what the input does meanwhile, and the test entry points.
#include <cstdlib>
#include <string>

#include "core/building/production.h"
#include "core/island/builders.h"
#include "tests/game/input/input_fixture.h"

namespace {

using inputtest::InputTest;

struct FirstPersonTest : InputTest {
  int ids[3] = {0, 0, 0};
  void SetUp() override {
    InputTest::SetUp();
    for (int& id : ids) id = core::addVillager(g, core::Job::none)->id;
  }
};

TEST_F(FirstPersonTest, StepsWrapBothWays) {
  app.enterFirstPerson(ids[2]);
  ASSERT_EQ(app.fpVillager, ids[2]);
  key(SDLK_RIGHT);
  EXPECT_EQ(app.fpVillager, ids[0]);
  EXPECT_EQ(app.scene.firstPersonVillager, ids[0]);
  key(SDLK_LEFT);
  EXPECT_EQ(app.fpVillager, ids[2]);
  key(SDLK_LEFT);
  EXPECT_EQ(app.fpVillager, ids[1]);
  EXPECT_NE(log().find("action: first person view of villager " + std::to_string(ids[1])), std::string::npos);
}

TEST_F(FirstPersonTest, LeavingRestoresTheCameraOfTheStartAndKeepsTheViewport) {
  app.camera.tx = 17;
  app.camera.zoomGoal = 5;
  app.enterFirstPerson(ids[0]);
  app.camera.tx = 3;  // the frame moves the eye about
  app.camera.fp = true;
  app.enterFirstPerson(ids[1]);  // switching keeps the first saved camera
  app.camera.w = 800;
  app.camera.h = 500;
  key(SDLK_ESCAPE);
  EXPECT_EQ(app.fpVillager, 0);
  EXPECT_EQ(app.scene.firstPersonVillager, 0);
  EXPECT_FLOAT_EQ(app.camera.tx, 17);
  EXPECT_FLOAT_EQ(app.camera.zoomGoal, 5);
  EXPECT_FALSE(app.camera.fp);
  EXPECT_EQ(app.camera.w, 800);
  EXPECT_EQ(app.camera.h, 500);
}

TEST_F(FirstPersonTest, AtNightItExplainsAndLeaves) {
  app.enterFirstPerson(ids[0]);
  setClock(inputtest::kNight);
  app.camera.tx = 40;
  app.enterFirstPerson(ids[1]);
  EXPECT_EQ(app.fpVillager, 0);
  EXPECT_FLOAT_EQ(app.camera.tx, 24);  // the ordinary camera is back
  EXPECT_EQ(lastToast(), i18n::tr("fp.night"));
  app.enterFirstPerson(ids[1]);
  EXPECT_EQ(app.fpVillager, 0);
}

// A step with Right or Left enters the neighbour by day; once night has come
// it leaves first person the way Escape does, whichever villager it was on.
TEST_F(FirstPersonTest, AStepAtNightLeavesAsEscapeDoes) {
  struct Case {
    const char* why;
    double clock;
    SDL_Keycode key;
    int from;  // index in ids
    int fp;    // expected first-person villager, by index; -1 = off
  };
  const Case cases[] = {
      {"Right by day enters the next", inputtest::kNoon, SDLK_RIGHT, 0, 1},
      {"Left by day wraps to the last", inputtest::kNoon, SDLK_LEFT, 0, 2},
      {"Right at night leaves", inputtest::kNight, SDLK_RIGHT, 0, -1},
      {"Left at night on the first leaves", inputtest::kNight, SDLK_LEFT, 0, -1},
      {"Right at night on the last leaves", inputtest::kNight, SDLK_RIGHT, 2, -1},
  };
  for (const Case& c : cases) {
    app.leaveFirstPerson();
    setClock(inputtest::kNoon);
    app.camera = render::Camera{};
    app.camera.w = 1280;
    app.camera.h = 720;
    app.camera.tx = 17;
    app.camera.zoomGoal = 5;
    app.enterFirstPerson(ids[c.from]);
    ASSERT_EQ(app.fpVillager, ids[c.from]) << c.why;
    app.camera.tx = 3;  // the frame has moved the eye
    app.camera.fp = true;
    app.toasts.clear();
    setClock(c.clock);
    key(c.key);
    if (c.fp < 0) {
      EXPECT_EQ(app.fpVillager, 0) << c.why;
      EXPECT_EQ(app.scene.firstPersonVillager, 0) << c.why;  // drawn again
      EXPECT_FLOAT_EQ(app.camera.tx, 17) << c.why;            // the saved camera is back
      EXPECT_FLOAT_EQ(app.camera.zoomGoal, 5) << c.why;
      EXPECT_FALSE(app.camera.fp) << c.why;
      EXPECT_EQ(lastToast(), i18n::tr("fp.night")) << c.why;
    } else {
      EXPECT_EQ(app.fpVillager, ids[c.fp]) << c.why;
      EXPECT_EQ(app.scene.firstPersonVillager, ids[c.fp]) << c.why;
      EXPECT_FLOAT_EQ(app.camera.tx, 3) << c.why;  // still the eye, until the frame moves it
      EXPECT_TRUE(app.toasts.empty()) << c.why;
    }
  }
}

TEST_F(FirstPersonTest, EnteringClosesPanelAndEditorButKeepsTheSelection) {
  app.panel = 21;
  app.personVillager = ids[0];
  app.startRename();
  app.selectedVillager = ids[1];
  app.enterFirstPerson(ids[2]);
  EXPECT_EQ(app.panel, 0);
  EXPECT_FALSE(app.renaming);
  EXPECT_EQ(app.selectedVillager, ids[1]);
  app.enterFirstPerson(999);  // nobody: nothing changes
  EXPECT_EQ(app.fpVillager, ids[2]);
}

TEST_F(FirstPersonTest, OnlyEscapeLeftRightAndHitsAct) {
  app.enterFirstPerson(ids[0]);
  app.camera.zoomGoal = 9;
  key(SDLK_b);
  key(SDLK_w);
  key(SDLK_EQUALS);
  wheel(1, 1);
  EXPECT_EQ(app.panel, 0);
  EXPECT_FALSE(app.heldKeys[0]);
  EXPECT_FLOAT_EQ(app.camera.zoomGoal, 9);
  core::addBuilding(g, core::Kind::bakery, 20, 20);
  tapAt(tileCentre(20, 20));  // the island takes no tap
  EXPECT_EQ(app.panel, 0);
  EXPECT_EQ(app.selectedBuilding, 0);
  int tapped = 0;
  addHit(0, 0, 100, 100, [&] { ++tapped; });
  tapAt(50, 50);
  EXPECT_EQ(tapped, 1);
}

TEST_F(FirstPersonTest, TestFormsChooseByListPosition) {
  app.testSelect(1);
  EXPECT_EQ(app.selectedVillager, ids[1]);
  EXPECT_EQ(app.scene.selectedVillager, ids[1]);
  app.testSelect(7);
  EXPECT_EQ(app.selectedVillager, ids[1]);
  setenv("ZTOSTREL_FACE", "1", 1);
  app.testFirstPerson(9);  // beyond the list: no first person, but face mode
  unsetenv("ZTOSTREL_FACE");
  EXPECT_EQ(app.fpVillager, 0);
  EXPECT_TRUE(app.faceCloseUp);
  app.testFirstPerson(2);
  EXPECT_EQ(app.fpVillager, ids[2]);
}

TEST_F(FirstPersonTest, BenchSwitchQueuesOneOrderAtTheWorkplace) {
  struct Case {
    core::Kind kind;
    bool order;
  };
  for (const Case c : {Case{core::Kind::bakery, true}, Case{core::Kind::cottage, false}}) {
    g.buildings.clear();
    core::Building* work = core::addBuilding(g, c.kind, 20, 20);
    const int workId = work->id;
    work->queue.push_back(core::Task{});
    work->worker = ids[0];
    g.villager(ids[0])->work = workId;
    g.level = 1;
    g.inventory.fill(0);
    app.leaveFirstPerson();
    setenv("ZTOSTREL_BENCH", "1", 1);
    app.testFirstPerson(0);
    unsetenv("ZTOSTREL_BENCH");
    EXPECT_EQ(g.level, 20);
    EXPECT_EQ(g.inventory[5], 40);
    EXPECT_EQ(g.building(workId)->queue.size(), c.order ? 1u : 0u) << core::kindKey(c.kind);
  }
}

}  // namespace
