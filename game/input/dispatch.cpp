// Every SDL event the main loop polls becomes the App's input state or an
// action here: the rename editor first (it owns the keyboard), then first
// person (only Escape, Left and Right act), then keys by screen, the press,
// drag and release of the pointer, the wheel and two-finger pinches.
//   Pointer              window points to drawable pixels
//   Rename editor        16 code points, whole UTF-8 characters
//   Keys                 by screen
//   Pointer              press, drag (pan, scroll, paint), release as a tap
//   Wheel and fingers    zoom, scroll, pinch
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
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
  const Hit* top = hitAt(pointerX, pointerY);
  const std::uint64_t identity = tapIdentity(top);
  if (!pressActs(identity)) {
    // A further click of a double click on something else than its first
    // click's, or on a confirmation that click armed: no handler, no sound.
    std::string line = "tap ";
    if (const std::string_view label = top ? tapLabel(*top) : std::string_view(); !label.empty())
      line.append("\"").append(label).append("\" ");
    line.append("in ").append(screenName(panel, buildTab, ordersTab, rewardsTab)).append(" ignored: click ");
    journalline(line + std::to_string(pressClicks) + " of a double click");
    return;
  }
  if (top) {
    if (!top->handler) {  // a blocker: the run acted on nothing
      if (!pressFurther) runFirst = 0;
      return;
    }
    runFirst = identity;
    inputWaits = true;
    sound::play(sound::Sfx::Tap, 1.0f);
    // A copy: the handler may rebuild the lists or close its panel.
    Handler handler = top->handler;
    handler();
    return;
  }
  bool acted = false;
  if (fpVillager) {
    // First person takes no taps on the island.
  } else if (screen == kGame) {
    if (panel == 0) {
      clickWorld(pointerX, pointerY);
      runArmed = true;  // what lies under the pointer was acted on once
      acted = true;
    } else if (panel != 15) {
      closePanel();
      acted = true;
    }
  } else if (screen == kTitle && panel != 0) {
    closePanel();
    acted = true;
  }
  runFirst = acted ? identity : 0;
  inputWaits = inputWaits || acted;
}

// ---- Waiting input -----------------------------------------------------------

// A tap that acted changed what the last frame drew; every event after it
// waits until the next frame has drawn that change, so a second click read
// in the same slow frame meets the button as it now shows (a new price, the
// other state of a switch, the row that slid up), as a click a frame later
// does. Runs of motion fold into their last position.
static_assert(sizeof(SDL_Event) <= sizeof(App::waitingEvents[0]), "an SDL event no longer fits its waiting slot");

void App::holdEvent(const SDL_Event& e) {
  if (e.type == SDL_MOUSEMOTION && waitingCount > 0) {
    SDL_Event last;
    std::memcpy(&last, waitingEvents[std::size_t(waitingCount - 1)].data(), sizeof last);
    if (last.type == SDL_MOUSEMOTION) {
      const int dx = last.motion.xrel + e.motion.xrel, dy = last.motion.yrel + e.motion.yrel;
      last = e;
      last.motion.xrel = dx;
      last.motion.yrel = dy;
      std::memcpy(waitingEvents[std::size_t(waitingCount - 1)].data(), &last, sizeof last);
      return;
    }
  }
  std::memcpy(waitingEvents[std::size_t(waitingCount++)].data(), &e, sizeof e);
}

void App::releaseWaitingInput() {
  inputWaits = false;
  const int count = waitingCount;
  if (count == 0) return;
  // Taken out first: an event that acts makes the ones after it wait again.
  std::array<SDL_Event, kWaitingEvents> batch;
  for (int i = 0; i < count; ++i) std::memcpy(&batch[std::size_t(i)], waitingEvents[std::size_t(i)].data(), sizeof batch[0]);
  waitingCount = 0;
  for (int i = 0; i < count; ++i) event(batch[std::size_t(i)]);
}

// ---- Events ------------------------------------------------------------------

void App::event(const SDL_Event& e) {
  // Full, the wait gives way: nothing read is dropped.
  if (inputWaits && waitingCount < kWaitingEvents) return holdEvent(e);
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
      } else if (backKey(key)) {
        stopRenaming();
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
        return;
      }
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
      return;
    }
    case SDL_KEYUP:
      if (heldIndex(e.key.keysym.sym) >= 0) heldKeys[heldIndex(e.key.keysym.sym)] = false;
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
      if (paintingWay) {
        paintWay(px, py);
      } else if (fpVillager == 0 && (screen == kGame || panel != 0)) {
        followUntil = std::min(followUntil, appTime);  // a drag ends following
        float dy = py - pointerY;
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
      } else if (e.button.button == SDL_BUTTON_LEFT) {
        pointerX = pressX = px;
        pointerY = pressY = py;
        pressed = true;
        // The platform's count: 2 and more for the further presses of a double
        // click (its time and distance), on a mouse and a finger alike.
        beginPress(int(e.button.clicks), px, py);
        dragging = false;
        armHold();
        pressOverPanel = panel != 0;
        paintingWay = false;
        if (placingWay() && panel == 0 && !hitsStale && !hitAt(px, py)) {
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
        if (appTime - screenSince > 0.3) enterTitle();
        return;
      }
      tap();
      return;
    }

    case SDL_MOUSEWHEEL: {
      fromTouch = e.wheel.which == SDL_TOUCH_MOUSEID;
      float amount = e.wheel.preciseY != 0 ? e.wheel.preciseY : float(e.wheel.y);
      if (panel != 0) {
        if (panelScrollMax > 0) panelScroll = std::clamp(panelScroll - 60 * uiScale * amount, 0.0f, panelScrollMax);
      } else if (screen == kGame) {
        // A sideways-only movement zooms out, as the amount reads as zero.
        camera.zoomGoal *= amount > 0 ? 0.88f : 1.1363636f;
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
