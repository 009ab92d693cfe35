// One frame: the App clock, held buttons, the settings' copies of the tabs,
// the start screen, the camera, the game's tick and journal, the 3D pass and
// the 2D pass, then the hit lists swap so the next frame's input tests what
// this frame drew. The only place the game is advanced.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "core/economy/progress.h"
#include "core/model/calendar.h"
#include "core/model/content.h"
#include "core/island/queries.h"
#include "core/work/tick.h"
#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "platform/ztlayoutcheck.h"
#include "render/scene/gl.h"
#include "store/store.h"

namespace game {

namespace {

// Seconds of atlas pictures per frame while it fills: as long as the last
// frame took (at least 0.05, at most 0.5), so a slow renderer still fills it
// within a few frames; a graphics card fills it in the second frame.
double atlasSlice(double lastFrame) { return std::clamp(lastFrame, 0.05, 0.5); }

double steadyNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void App::openPanel(int id) { panel = id; }

void App::frame(double dt) {
  const bool firstFrame = !introDecided;
  const double frameBegan = steadyNow(), lastFrame = frameBegan - lastFrameBegan;
  lastFrameBegan = frameBegan;
  appTime += dt;
  core::Game& g = store::game();
  core::Settings& settings = store::settings();

  repeatHeld();

  soundscape();

  if (panel != 18) {
    wheelAuto = false;
    wheelCountdown = -1;
    wheelNextAuto = -1;
  }
  if (levelChestShowing && panel != 15) {
    if (screen == kGame) {
      core::markChestSeen(g, levelFrom);
      saveSoon = true;
    }
  }
  levelChestShowing = panel == 15 && !lineup && pictureKind < 0;

  // The remembered tabs live in the settings.
  const int tabs[core::kSettingsTabs] = {buildTab, ordersTab, rewardsTab, seaTab,
                                         logTab,   storageTab, villagersTab, economyTab};
  if (!layoutCheck && !std::equal(tabs, tabs + core::kSettingsTabs, settings.tabs.begin())) {
    std::copy(tabs, tabs + core::kSettingsTabs, settings.tabs.begin());
    store::saveSettings();
  }

  if (!introDecided) {
    introDecided = true;
    if (introMode == "title") {
      enterTitle();
    } else if (introMode == "splash" || playIntro || introMode == "auto") {
      screen = kSplash;
      screenSince = appTime;
      islandView = camera;
    } else {
      screen = kGame;
    }
  }
  if (screen == kSplash && introMode != "splash" && appTime - screenSince > 4.2) enterTitle();

  if (layoutCheck) layoutCheckSweep();
  if (ztlayout::enabled()) {
    std::string name = screenName(panel, buildTab, ordersTab, rewardsTab);
    if (panel == 6) name += "-" + std::to_string(storageTab);
    if (panel == 7) name += "-" + std::to_string(villagersTab);
    if (panel == 29) name += "-" + std::to_string(economyTab);
    if (screen == kSplash) name = "splash";
    if (screen == kTitle && panel == 0) name = "title";
    if (!lcLangList.empty()) name = i18n::effectiveLanguage() + ":" + name;
    ztlayout::setScreen(name);
    ztlayout::beginFrame();
    ui.screenName = name;
  }

  render::drawableSize(window, &screenW, &screenH);
  uiScale = uiScaleFor(screenW, screenH);
  ui.setScale(uiScale);
  // The sample text is the whole catalogue of a language: made when the
  // language changes, never per frame.
  const std::string& language = i18n::effectiveLanguage();
  if (language != bakedLanguage) {
    bakedLanguage = language;
    ui.setLanguage(language, i18n::sampleText());
  }

  // Keyboard pan from the held keys: w, a, s, d, Up, Left, Down, Right.
  if (screen == kGame && fpVillager == 0) {
    float z = 0, x = 0;
    if (heldKeys[0] || heldKeys[4]) z -= 1;
    if (heldKeys[2] || heldKeys[6]) z += 1;
    if (heldKeys[1] || heldKeys[5]) x -= 1;
    if (heldKeys[3] || heldKeys[7]) x += 1;
    if (z != 0 || x != 0) {
      render::V3 f = camera.forward();
      float fl = std::hypot(f.x, f.z);
      float fx = fl > 1e-8f ? f.x / fl : 0, fz = fl > 1e-8f ? f.z / fl : 0;
      float rx = fl > 1e-8f ? -f.z / fl : 0, rz = fl > 1e-8f ? f.x / fl : 0;
      float step = camera.zoom * 1.2f * float(dt);
      camera.tx += (fx * -z + rx * x) * step;
      camera.tz += (fz * -z + rz * x) * step;
      camera.clamp();
    }
  }

  if (screen == kSplash) {
    double u = 1 - std::clamp((appTime - screenSince) / 4.2, 0.0, 1.0);
    double e = 1 - u * u * u;
    camera.tx = 23.0f;
    camera.tz = 30.592234f;
    camera.zoom = camera.zoomGoal = float(30 - 19 * e);
    camera.yaw = camera.yawGoal = float(islandView.yaw + 0.9 * (1 - e));
  } else if (screen == kTitle) {
    double t = appTime - screenSince;
    camera.tx = float(23 + 8 * std::sin(0.045 * t));
    camera.tz = float(25 + 6 * std::sin(0.031 * t + 1.2));
    camera.zoom = camera.zoomGoal = 11;
    camera.yawGoal = camera.yaw;
  }
  camera.w = std::max(screenW, 1);
  camera.h = std::max(screenH, 1);
  camera.update(float(dt));
  followStep(dt);

  const double t = now();
  g.dayNight = settings.dayNight;
  core::tick(g, t);
  journalTick();
  huntShots(t);
  checkLevelUp();
  // The ghost follows the mouse until a tap sets it down.
  if (placing && !ghostPinned && !fromTouch && pointerX >= 0 && !hitAt(pointerX, pointerY))
    updateGhost(pointerX, pointerY);
  traceInput();

  workEffects(t);
  if (fpVillager) firstPersonStep(dt);

  scene.dayNight = settings.dayNight;

  // The icon atlas fills after the first frame is on screen, a slice a frame.
  if (!firstFrame && atlasFilling()) atlasStep(atlasSlice(lastFrame));

  // 3D pass. Layout-check runs judge text only and skip the world. The
  // splash's first frame skips it too, so the splash shows at once: the
  // driver readies the world's programs at their first draw, seconds on a
  // software rasteriser with an empty shader cache, while the splash's sky
  // starts out covering all but a twentieth of the world. The world comes
  // in with the next frame.
  const bool splashOpens = firstFrame && screen == kSplash;
  if (layoutCheck || splashOpens) {
    ztogl::glBindFramebuffer(GL_FRAMEBUFFER, render::screenFramebuffer());
    ztogl::glViewport(0, 0, screenW, screenH);
    if (splashOpens) {
      ztogl::glClearColor(0, 0, 0, 1);
    } else {
      ztogl::glClearColor(0.42f, 0.55f, 0.45f, 1);
    }
    ztogl::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    const int selected = (panel == 2 || panel == 3) ? selectedBuilding : 0;
    scene.draw(g, camera, t, static_cast<float>(appTime), selected, ghost, settings.shadows != 0);
  }

  if (!crashReport.empty() && panel == 0) panel = 16;
  if (drawTestPicture()) return;

  // 2D pass.
  clearHits();
  ui.begin(screenW, screenH);
  if (screen == kGame) {
    if (fpVillager) {
      if (!hideUi) drawFirstPersonBar();
      drawToasts();
    } else {
      drawLighthouseBeams();
      if (!hideUi) {
        drawWorldBubbles();
        drawGatherBubbles();
        drawIdle();
        drawWishes();
        drawSleep();
        drawSites();
        drawSelection();
        drawFloaters();
        // What floats over the world lies under the HUD: a pill may hide a zZz.
        ztlayout::cover(0, 0, screenW, screenH);
        drawHud();
        if (placing) drawPlacing();
        tipHovered = false;
        drawPanel();
        drawItemTip();
        drawFlies();
        drawToasts();
      }
    }
  } else if (!hideUi) {
    if (screen == kTitle || (screen == kSplash && appTime - screenSince > 3.5 && introMode != "splash"))
      drawTitle();
    if (panel) drawPanel();
    if (screen == kSplash) drawSplash();
    drawToasts();
  }
  if (const char* sheet = std::getenv("ZTOSTREL_ICONS"))
    if ((screen == kGame && !fpVillager) || hideUi) drawIconSheet(std::atoi(sheet));
  ui.end();
  swapHits();
}

// A minimised or hidden window: the clock, the simulation and the journal
// go on as in a frame, and neither the scene nor the interface is drawn. The
// game moves on under the last frame's buttons, so they are forgotten: the
// click that shows the window again must not act on a list that has changed.
void App::unseenFrame(double dt) {
  forgetHits();
  appTime += dt;
  core::Game& g = store::game();
  g.dayNight = store::settings().dayNight;
  core::tick(g, now());
  journalTick();
}

void App::firstPersonStep(double dt) {
  const core::Game& g = store::game();
  const core::Villager* v = g.villager(fpVillager);
  if (!v) return leaveFirstPerson();
  float x = 0, z = 0, facing = 0;
  bool walking = false;
  const double t = now();
  if (render::Scene::villagerPose(g, *v, t, float(appTime), &x, &z, &facing, &walking)) {
    if (!fpYawSet) {
      fpYaw = facing;
      fpYawSet = true;
    } else {
      float turn = std::remainder(facing - fpYaw, 2 * float(M_PI));
      fpYaw += turn * std::min(float(4 * dt), 1.0f);
    }
    float eyeHeight = 0.385f;
    if (walking) eyeHeight += 0.012f * std::fabs(std::sin(9 * float(appTime) + float(v->id)));
    float pitchGoal = -0.12f;
    if (!walking && v->work) {
      // At the workplace: standing on or right by its footprint.
      const core::Building* work = g.building(v->work);
      const core::KindDef* kd = work ? core::kind(work->kind) : nullptr;
      int fw = 0, fd = 0;
      if (work) core::footprint(work->kind, work->rot, &fw, &fd);
      const bool atWork = kd && x >= float(work->x) - 0.6f && x <= float(work->x + fw) + 0.6f &&
                          z >= float(work->y) - 0.6f && z <= float(work->y + fd) + 0.6f;
      if (atWork && kd->group != 0 && kd->group != 1) pitchGoal = -0.62f;
    }
    fpPitch += (pitchGoal - fpPitch) * std::min(float(3 * dt), 1.0f);
    const float size = (v->child & 1) ? 0.62f : 1.0f;
    float yaw = fpYaw, ex = x + std::sin(yaw) * 0.09f * size, ez = z + std::cos(yaw) * 0.09f * size;
    float ey = size * eyeHeight;
    if (faceCloseUp) {
      ex = x + std::sin(yaw) * 0.42f * size;
      ez = z + std::cos(yaw) * 0.42f * size;
      ey = 0.42f * size;
      yaw += float(M_PI);
    }
    camera.fp = true;
    camera.eye = {ex, ey, ez};
    camera.fpYaw = yaw;
    camera.fpPitch = fpPitch;
    camera.tx = x + std::sin(yaw) * 6;
    camera.tz = z + std::cos(yaw) * 6;
    camera.zoom = camera.zoomGoal = 10;
    fpLostSince = -1;
    return;
  }
  if (core::sleepTime(g, t)) {
    leaveFirstPerson();
    keyToast("fp.night", false);
    return;
  }
  if (fpLostSince < 0) fpLostSince = appTime;
  if (appTime - fpLostSince > 15) leaveFirstPerson();
}

bool App::drawTestPicture() {
  if (!lineup && (pictureKind < 0 || pictureKind >= core::kKindCount)) return false;
  ztogl::glBindFramebuffer(GL_FRAMEBUFFER, render::screenFramebuffer());
  ztogl::glViewport(0, 0, screenW, screenH);
  const bool key = !lineup && std::getenv("ZTOSTREL_ICON_KEY") != nullptr;
  if (key)
    ztogl::glClearColor(1, 0, 1, 1);
  else
    ztogl::glClearColor(0.55f, 0.76f, 0.88f, 1);
  ztogl::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (lineup) {
    const int side = std::min(screenW, screenH);
    scene.drawLineup((screenW - side) / 2, (screenH - side) / 2, side, screenW, screenH);
  } else {
    const int side = int(pictureScale * float(std::min(screenW, screenH)));
    scene.drawKindIcon(core::Kind(pictureKind), (screenW - side) / 2, side / 12 + (screenH - side) / 2, side, screenW,
                       screenH);
  }
  ztogl::glViewport(0, 0, screenW, screenH);
  return true;
}

void App::drawIconSheet(int first) {
  ui.rect(0, 0, float(screenW), float(screenH), render::rgba(0xFFF9EC), 0);
  int cols = screenW / 106, rows = screenH / 106;
  int n = first;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) ui.icon(n++, 5 + 106.0f * c, 5 + 106.0f * r, 96, 1);
}

}  // namespace game
