// Every SDL event the main loop polls, once it is through the wait for a
// drawn frame (waiting.cpp), becomes the App's input state or an action here:
// the rename editor first (it owns the keys it types with), then first
// person (only Escape, Left and Right act), then keys by screen, the press,
// drag and release of the pointer, the wheel and two-finger pinches. Whatever
// changes what is on screen marks it, so that the next press waits to see it.
//   Pointer              window points to drawable pixels
//   Rename editor        16 code points, whole UTF-8 characters
//   Keys                 by screen
//   Pointer              press, drag (pan, scroll, paint), release as a tap
//   Wheel and fingers    zoom, scroll, pinch
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/economy/villagers.h"
#include "core/model/state.h"
#include "game/shell/app.h"
#include "platform/log.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr int kNameLimit = 16;  // code points of a villager's name

bool continuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

int codePoints(const std::string& text) {
  int count = 0;
  for (unsigned char byte : text)
    if (!continuation(byte)) ++count;
  return count;
}

// The index of a movement key in heldKeys, -1 for any other key.
int heldIndex(SDL_Keycode key) {
  switch (key) {
    case SDLK_w: return 0;
    case SDLK_a: return 1;
    case SDLK_s: return 2;
    case SDLK_d: return 3;
    case SDLK_UP: return 4;
    case SDLK_LEFT: return 5;
    case SDLK_DOWN: return 6;
    case SDLK_RIGHT: return 7;
    default: return -1;
  }
}

bool backKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_AC_BACK; }

}  // namespace

// ---- Pointer --------------------------------------------------------

void App::toDrawable(int x, int y, float* px, float* py) const {
  // Without a window (tests) points and pixels are the same.
  int windowW = screenW, windowH = screenH;
  if (window) {
    windowW = windowH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
  }
  if (windowW <= 0) windowW = 1;
  if (windowH <= 0) windowH = 1;
  *px = float(x) * float(screenW) / float(windowW);
  *py = float(y) * float(screenH) / float(windowH);
}

// ---- Rename editor -----------------------------------------------------------

void App::startRename() {
  const core::Villager* villager = store::game().villager(personVillager);
  if (!villager) return;
  renaming = true;
  renameText = villager->name;
  SDL_StartTextInput();
}

void App::endRename(bool commit) {
  if (!renaming) return;
  stopRenaming();
  if (!commit) return;
  core::Result r = core::renameVillager(store::game(), personVillager, renameText);
  logline("INFO", "action: rename villager " + std::to_string(personVillager) + " -> " + core::resultKey(r));
  result(r, true);
  if (r == core::Result::ok) afterAction();
}

// ---- Taps --------------------------------------------------------------------

void App::tap() {
  if (hitsStale) {  // nothing drawn since the game moved on: nothing of it to act on
    runFirst = 0;   // nor for the clicks of this run
    return;
  }
  if (pressRefused != Refusal::kNone) return refuseTap(pressRefused);
  bool island = false;
  const Hit* top = meetSeen(pressX, pressY, &island);
  if (top) {
    if (!top->handler) {  // a blocker: the run acted on nothing
      if (!pressFurther) runFirst = 0;
      return;
    }
    runFirst = pressSeen.identity;
    screenChanged = true;
    sound::play(sound::Sfx::Tap, 1.0f);
    // A copy: the handler may rebuild the lists or close its panel.
    Handler handler = top->handler;
    handler();
    return;
  }
  if (!island) return refuseTap(Refusal::kChanged);
  bool acted = false;
  std::uint64_t identity = pressSeen.identity;
  if (fpVillager) {
    // First person takes no taps on the island.
  } else if (screen == kGame) {
    if (panel == 0) {
      identity = islandIdentity(screen, panel, worldPick(pointerX, pointerY));
      acted = clickWorld(pointerX, pointerY);
    } else if (panel != 15) {
      closePanel();
      acted = true;
    }
  } else if (screen == kTitle && panel != 0) {
    closePanel();
    acted = true;
  }
  if (!acted && pressFurther) return;  // the run's control stays what it acted on
  // A first press that changed nothing still begins the run: its further
  // clicks are placed in the view it began on, each a press of its own.
  runFirst = acted ? identity : kRunOnNothing;
  screenChanged = screenChanged || acted;
}

// ---- Events ------------------------------------------------------------------

void App::handleEvent(const SDL_Event& e, const Seen& seen) {
  // A press that waited across a pass that drew nothing was aimed at a frame
  // that is gone: it does nothing. Its release and key up still end it.
  if (seen.blank && (e.type == SDL_KEYDOWN || e.type == SDL_TEXTINPUT ||
                     (e.type == SDL_MOUSEBUTTONDOWN && e.button.button != SDL_BUTTON_LEFT)))
    return;
  if (e.type == SDL_WINDOWEVENT) {
    // A new size lays the screen out anew from the next frame on.
    const auto what = e.window.event;
    if (what == SDL_WINDOWEVENT_SIZE_CHANGED || what == SDL_WINDOWEVENT_MAXIMIZED || what == SDL_WINDOWEVENT_RESTORED)
      screenChanged = true;
    return;
  }
  // A key let go ends what it held on every screen, whoever has the keys now.
  if (e.type == SDL_KEYUP && heldIndex(e.key.keysym.sym) >= 0) heldKeys[heldIndex(e.key.keysym.sym)] = false;
  // Stage 1: the rename editor owns the keyboard.
  if (renaming) {
    if (e.type == SDL_KEYDOWN) {
      SDL_Keycode key = e.key.keysym.sym;
      if (key == SDLK_BACKSPACE) {
        // One whole character: its continuation bytes and its lead byte.
        while (!renameText.empty() && continuation((unsigned char)renameText.back())) renameText.pop_back();
        if (!renameText.empty()) renameText.pop_back();
      } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        endRename(true);
        screenChanged = true;
      } else if (backKey(key)) {
        stopRenaming();
        screenChanged = true;
      }
      return;
    }
    if (e.type == SDL_KEYUP) return;
    if (e.type == SDL_TEXTINPUT) {
      std::string candidate = renameText + e.text.text;
      // Too long drops the whole input: cutting could split a character.
      if (codePoints(candidate) <= kNameLimit) renameText = candidate;
      return;
    }
  }

  // Stage 2: first person lets only Escape, Left and Right act on the keyboard.
  if (fpVillager) {
    if (e.type == SDL_KEYDOWN) {
      SDL_Keycode key = e.key.keysym.sym;
      if (backKey(key))
        leaveFirstPerson();
      else if (key == SDLK_RIGHT)
        stepFirstPerson(1);
      else if (key == SDLK_LEFT)
        stepFirstPerson(-1);
      screenChanged = screenChanged || backKey(key) || key == SDLK_RIGHT || key == SDLK_LEFT;
      return;
    }
    if (e.type != SDL_MOUSEMOTION && e.type != SDL_MOUSEBUTTONDOWN && e.type != SDL_MOUSEBUTTONUP) return;
  }

  switch (e.type) {
    case SDL_KEYDOWN: {
      SDL_Keycode key = e.key.keysym.sym;
      // The crash report opens again every frame while it waits: Escape
      // closes it for this run, the report stays for the next start.
      if (panel == 16 && backKey(key)) {
        closeCrash();
        screenChanged = true;
        return;
      }
      const int panelBefore = panel, screenBefore = screen;
      const bool placingBefore = placing;
      const int selectedBefore = selectedVillager;
      const float zoomBefore = camera.zoomGoal;
      const int turnBefore = camera.quarter, ghostTurnBefore = ghost.rotation;
      if (screen == kGame) {
        if (backKey(key)) {
          if (selectedVillager) {
            selectedVillager = 0;
            scene.selectedVillager = 0;
          } else if (placing) {
            cancelPlace();
          } else if (panel == 0) {
            enterTitle();
          } else if (panel == 18 && wheelSpinStart < 0) {
            openPanel(17);
          } else {
            closePanel();
          }
        } else if (key == SDLK_PLUS || key == SDLK_EQUALS || key == SDLK_KP_PLUS) {
          camera.zoomGoal *= 0.85f;
        } else if (key == SDLK_MINUS || key == SDLK_KP_MINUS) {
          camera.zoomGoal /= 0.85f;
        } else if (heldIndex(key) >= 0) {
          heldKeys[heldIndex(key)] = true;
        } else if (key == SDLK_e) {
          camera.rotate(1);
        } else if (key == SDLK_q) {
          camera.rotate(-1);
        } else if (key == SDLK_o && !placing) {
          openPanel(panel == 4 ? 0 : 4);
        } else if (key == SDLK_b && !placing) {
          openPanel(panel == 1 ? 0 : 1);
        } else if (key == SDLK_r && placing) {
          rotateGhost();
        }
      } else if (screen == kSplash) {
        if (backKey(key) || key == SDLK_SPACE || key == SDLK_RETURN) enterTitle();
      } else if (screen == kTitle && backKey(key)) {
        if (panel)
          closePanel();
        else
          quitRequested = true;
      }
      if (panel != panelBefore || screen != screenBefore || placing != placingBefore ||
          selectedVillager != selectedBefore || camera.zoomGoal != zoomBefore || camera.quarter != turnBefore ||
          ghost.rotation != ghostTurnBefore)
        screenChanged = true;
      return;
    }
    case SDL_KEYUP:
      return;

    case SDL_MOUSEMOTION: {
      float px = 0, py = 0;
      toDrawable(e.motion.x, e.motion.y, &px, &py);
      fromTouch = e.motion.which == SDL_TOUCH_MOUSEID;
      if (!pressed || pinching) {
        pointerX = px;
        pointerY = py;
        return;
      }
      if (!dragging) {
        if (std::hypot(px - pressX, py - pressY) > kDragThreshold * uiScale) {
          dragging = true;
        } else {
          pointerX = px;
          pointerY = py;
          return;
        }
      }
      if (seen.blank || pressSeen.blank) {
        // A press aimed at a frame that is gone drags nothing either.
      } else if (paintingWay) {
        screenChanged = true;
        paintWay(px, py);
      } else if (fpVillager == 0 && (screen == kGame || panel != 0)) {
        followUntil = std::min(followUntil, appTime);  // a drag ends following
        float dy = py - pointerY;
        screenChanged = true;
        if (pressOverPanel) {
          panelScroll = std::clamp(panelScroll - dy, 0.0f, std::max(panelScrollMax, 0.0f));
        } else {
          render::V3 f = camera.forward();
          float length = std::hypot(f.x, f.z);
          float rightX = 0, rightZ = 0, aheadX = 0, aheadZ = 0;
          if (length > 1e-8f) {
            rightX = -f.z / length;
            rightZ = f.x / length;
            aheadX = f.x / length;
            aheadZ = f.z / length;
          }
          // Ground units per pixel of the orthographic view: the point under
          // the pointer stays under it.
          float k = 2 * camera.zoom / float(std::max(screenH, 1));
          float dx = px - pointerX;
          float across = -dx * k, along = dy * k / std::sin(camera.pitch);
          camera.tx += rightX * across + aheadX * along;
          camera.tz += rightZ * across + aheadZ * along;
          camera.clamp();
        }
      }
      pointerX = px;
      pointerY = py;
      return;
    }

    case SDL_MOUSEBUTTONDOWN: {
      float px = 0, py = 0;
      toDrawable(e.button.x, e.button.y, &px, &py);
      fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
      if (e.button.button == SDL_BUTTON_RIGHT) {
        if (placing)
          cancelPlace();
        else
          closePanel();
        screenChanged = true;
      } else if (e.button.button == SDL_BUTTON_LEFT) {
        pointerX = pressX = px;
        pointerY = pressY = py;
        pressed = true;
        // The platform's count: 2 and more for the further presses of a double
        // click (its time and distance), on a mouse and a finger alike.
        beginPress(int(e.button.clicks), seen);
        dragging = false;
        armHold();
        if (seen.blank) heldId = kNotHeld, repeatNext = 0;
        pressOverPanel = panel != 0;
        paintingWay = false;
        if (!seen.blank && placingWay() && panel == 0 && !hitsStale && !hitAt(px, py)) {
          paintingWay = true;
          lastPaintCell[0] = lastPaintCell[1] = -1;
        }
      }
      return;
    }

    case SDL_MOUSEBUTTONUP: {
      float px = 0, py = 0;
      toDrawable(e.button.x, e.button.y, &px, &py);
      fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
      if (e.button.button != SDL_BUTTON_LEFT || !pressed) return;
      const bool wasDragging = dragging;
      pressed = dragging = false;
      if (wasDragging || pinching) {
        if (pinching && fingers == 0) pinching = false;
        return;  // a drag or a pinch is never a tap
      }
      if (repeatCount >= 1) {
        repeatCount = 0;  // the held button already acted
        return;
      }
      if (screen == kSplash) {
        if (appTime - screenSince > 0.3) {
          enterTitle();
          screenChanged = true;
        }
        return;
      }
      tap();
      return;
    }

    case SDL_MOUSEWHEEL: {
      fromTouch = e.wheel.which == SDL_TOUCH_MOUSEID;
      float amount = e.wheel.preciseY != 0 ? e.wheel.preciseY : float(e.wheel.y);
      if (panel != 0) {
        const float before = panelScroll;
        if (panelScrollMax > 0) panelScroll = std::clamp(panelScroll - 60 * uiScale * amount, 0.0f, panelScrollMax);
        screenChanged = screenChanged || panelScroll != before;
      } else if (screen == kGame) {
        // A sideways-only movement zooms out, as the amount reads as zero.
        camera.zoomGoal *= amount > 0 ? 0.88f : 1.1363636f;
        screenChanged = true;
      }
      return;
    }

    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const SDL_TouchID device = e.tfinger.touchId;
      int count = SDL_GetNumTouchFingers(device);
      std::int64_t ids[2] = {0, 0};
      float x[2] = {0, 0}, y[2] = {0, 0};
      bool known = count >= 2;
      for (int i = 0; known && i < 2; ++i) {
        SDL_Finger* finger = SDL_GetTouchFinger(device, i);
        if (!finger) {
          known = false;
          break;
        }
        ids[i] = finger->id;
        x[i] = finger->x;
        y[i] = finger->y;
      }
      touchStep(count, known, ids, x, y);
      return;
    }
    default:
      return;
  }
}

void App::touchStep(int count, bool pairKnown, const std::int64_t ids[2], const float x[2], const float y[2]) {
  fromTouch = true;
  fingers = count;
  if (count >= 2) {
    if (!pairKnown) {
      pinchPair = false;
      return;
    }
    float d = std::hypot((x[0] - x[1]) * float(screenW), (y[0] - y[1]) * float(screenH));
    if (pinchPair && pinchIds[0] == ids[0] && pinchIds[1] == ids[1]) {
      if (screen == kGame && panel == 0 && pinchDist > 4 * uiScale && d > 4 * uiScale) {
        camera.zoomGoal *= pinchDist / d;
        camera.clamp();
        camera.zoom = camera.zoomGoal;
        screenChanged = true;
      }
      pinchDist = d;
      return;
    }
    pinchIds[0] = ids[0];
    pinchIds[1] = ids[1];
    pinchDist = d;
    pinchPair = true;
    pinching = true;
    journalline("pinch start " + std::to_string(int(d)));
    return;
  }
  if (count == 0 && pinching && !pressed) {
    char text[64];
    std::snprintf(text, sizeof text, "pinch end zoom %.6f", double(camera.zoomGoal));
    journalline(text);
    pinching = false;
  }
  pinchPair = false;
}

}  // namespace game
