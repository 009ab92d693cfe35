// One frame: the App clock, held buttons, the settings' copies of the tabs,
// the start screen, the camera, the game's tick and journal, the 3D pass and
// the 2D pass, then the hit lists swap so the next frame's input tests what
// this frame drew. The only place the game is advanced.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/economy/progress.h"
#include "core/work/tick.h"
#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "platform/ztlayoutcheck.h"
#include "render/scene/gl.h"
#include "store/store.h"

namespace game {

namespace {

// The title and splash screens come with their own piece; until then a run
// that would play the intro starts on the game screen.
constexpr bool kFrontScreens = false;

}  // namespace

void App::openPanel(int id) { panel = id; }

void App::frame(double dt) {
  appTime += dt;
  core::Game& g = store::game();
  core::Settings& settings = store::settings();

  // Hold-to-repeat on the last frame's hit under the pointer.
  if (pressed && !dragging && !pinching && repeatNext > 0 && appTime >= repeatNext) {
    const Hit* top = nullptr;
    for (const Hit& hit : lastHits)
      if (pointerX >= hit.x && pointerX < hit.x + hit.w && pointerY >= hit.y && pointerY < hit.y + hit.h) top = &hit;
    float moved = std::hypot(pointerX - pressX, pointerY - pressY);
    if (top && top->repeat && top->onTap && moved < 12 * uiScale) {
      ++repeatCount;
      if (repeatCount == 1) journalline("hold repeat start");
      auto handler = top->onTap;  // the handler may change the lists
      handler();
      repeatNext = appTime + std::max(0.32 * std::pow(0.85, repeatCount), 0.05);
    } else {
      repeatNext = 0;
    }
  }

  soundscape();

  if (panel != 18) {
    wheelAuto = false;
    wheelCountdown = -1;
  }
  if (levelChestShowing && panel != 15) {
    if (screen == kGame) {
      core::markChestSeen(g, levelShown);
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
    if (kFrontScreens && introMode == "title") {
      enterTitle();
    } else if (kFrontScreens && (introMode == "splash" || playIntro || introMode == "auto")) {
      screen = kSplash;
      screenSince = appTime;
      islandView = camera;
    } else {
      screen = kGame;
    }
  }
  if (screen == kSplash && introMode != "splash" && appTime - screenSince > 4.2) enterTitle();

  if (ztlayout::enabled()) {
    std::string name = screenName(panel, buildTab, ordersTab, rewardsTab);
    if (panel == 6) name += "-" + std::to_string(storageTab);
    if (panel == 7) name += "-" + std::to_string(villagersTab);
    if (panel == 29) name += "-" + std::to_string(economyTab);
    if (screen == kSplash) name = "splash";
    if (screen == kTitle && panel == 0) name = "title";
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

  // Keyboard pan.
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  if (keys && screen == kGame && fpVillager == 0) {
    float z = 0, x = 0;
    if (keys[SDL_SCANCODE_W] || keys[SDL_SCANCODE_UP]) z -= 1;
    if (keys[SDL_SCANCODE_S] || keys[SDL_SCANCODE_DOWN]) z += 1;
    if (keys[SDL_SCANCODE_A] || keys[SDL_SCANCODE_LEFT]) x -= 1;
    if (keys[SDL_SCANCODE_D] || keys[SDL_SCANCODE_RIGHT]) x += 1;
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
  if (followVillager && appTime >= followUntil) {
    followVillager = 0;
    scene.focusedVillager = 0;
  }

  double t = now();
  g.dayNight = settings.dayNight;
  core::tick(g, t);
  journalTick();
  lastShotCheck = t;

  // A level gained opens the level chest (not while placing).
  if (screen == kGame && g.level > g.chestSeen && panel != 15) {
    levelShown = levelTo = g.level;
    levelTime = appTime;
    levelRewards = g.levelChest;
    if (!placing) panel = 15;
  }
  if (placing && !fromTouch && pointerX >= 0) {
    bool overHit = false;
    for (const Hit& hit : lastHits)
      if (pointerX >= hit.x && pointerX < hit.x + hit.w && pointerY >= hit.y && pointerY < hit.y + hit.h) overHit = true;
    if (!overHit) updateGhost(pointerX, pointerY);
  }

  scene.dayNight = settings.dayNight;

  // 3D pass. Layout-check runs judge text only and skip the world.
  if (layoutCheck) {
    ztogl::glBindFramebuffer(GL_FRAMEBUFFER, render::screenFramebuffer());
    ztogl::glViewport(0, 0, screenW, screenH);
    ztogl::glClearColor(0.42f, 0.55f, 0.45f, 1);
    ztogl::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    const int selected = (panel == 2 || panel == 3) ? selectedBuilding : 0;
    scene.draw(g, camera, t, static_cast<float>(appTime), selected, ghost, settings.shadows != 0);
  }

  if (!crashReport.empty() && panel == 0) panel = 16;

  // 2D pass.
  hits.clear();
  ui.begin(screenW, screenH);
  if (screen == kGame) {
    if (fpVillager) {
      if (!hideUi) drawFirstPersonBar();
      drawToasts();
    } else {
      drawLighthouseBeams();
      if (!hideUi) {
        overlayLayer = true;
        drawWorldBubbles();
        drawGatherBubbles();
        drawIdle();
        drawWishes();
        drawSleep();
        drawSites();
        drawSelection();
        drawFloaters();
        overlayLayer = false;
        drawHud();
        if (placing) drawPlacing();
        tipHovered = false;
        drawPanel();
        overlayLayer = true;
        drawItemTip();
        drawFlies();
        drawToasts();
        overlayLayer = false;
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
  std::swap(hits, lastHits);
}

void App::drawIconSheet(int first) {
  ui.rect(0, 0, float(screenW), float(screenH), render::rgba(0xFFF9EC), 0);
  int cols = screenW / 106, rows = screenH / 106;
  int n = first;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) ui.icon(n++, 5 + 106.0f * c, 5 + 106.0f * r, 96, 1);
}

}  // namespace game
