// Hit areas and the clip stack. Every frame's drawing registers what can be
// tapped, in drawing order, into the list being drawn; the frame swaps it in
// at its end and the next frame's input tests the pointer against it, the
// last entry under the pointer first. The clip stack cuts the areas of a
// scrolled body to its visible window, in step with the UI's scissor.
#include <algorithm>
#include <cmath>

#include "game/shell/app.h"
#include "platform/log.h"

namespace game {

namespace {

// A hit of a frame, or of the view a run began on.
template <class Area>
bool inside(const Area& area, float x, float y) {
  return x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
}

}  // namespace

bool App::hover(float x, float y, float w, float h) const {
  if (fromTouch) return false;  // nothing lights up under a finger
  return pointerX >= x && pointerX < x + w && pointerY >= y && pointerY < y + h;
}

void App::clipPush(float x, float y, float w, float h) {
  // A clip inside another one keeps within it: a body scrolled inside a
  // panel must neither draw nor take taps outside the panel's window. Empty
  // sizes stay zero, never negative, so nothing below can widen them again.
  Clip clip{x, y, std::max(w, 0.0f), std::max(h, 0.0f)};
  if (!clipStack.empty()) {
    const Clip& parent = clipStack.back();
    const float left = std::max(clip.x, parent.x), top = std::max(clip.y, parent.y);
    const float right = std::min(clip.x + clip.w, parent.x + parent.w);
    const float bottom = std::min(clip.y + clip.h, parent.y + parent.h);
    clip = {left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)};
  }
  ui.pushClip(clip.x, clip.y, clip.w, clip.h);
  clipStack.push_back(clip);
}

void App::clipPop() {
  ui.popClip();
  if (!clipStack.empty()) clipStack.pop_back();
}

bool App::clipHit(float* x, float* y, float* w, float* h) const {
  if (clipStack.empty()) return true;
  const Clip& clip = clipStack.back();
  const float left = std::max(*x, clip.x), top = std::max(*y, clip.y);
  const float right = std::min(*x + *w, clip.x + clip.w), bottom = std::min(*y + *h, clip.y + clip.h);
  if (right <= left || bottom <= top) return false;
  *x = left;
  *y = top;
  *w = right - left;
  *h = bottom - top;
  return true;
}

void App::addHit(float x, float y, float w, float h, Handler handler) {
  if (!clipHit(&x, &y, &w, &h)) return;
  Hit& hit = hits.emplace_back();
  hit.x = x, hit.y = y, hit.w = w, hit.h = h;
  hit.handler = std::move(handler);
  hit.entry = hitEntry;
  hit.byEntry = hitByEntry > 0;
}

void App::block(float x, float y, float w, float h) {
  if (!clipHit(&x, &y, &w, &h)) return;
  Hit& hit = hits.emplace_back();
  hit.x = x, hit.y = y, hit.w = w, hit.h = h;
  hit.blocker = true;
  hit.entry = hitEntry;
}

void App::clearHits() {
  frameTextsUsed = 0;  // a new pass: its texts are made again into the same storage
  wrapsUsed = 0;
  hitEntry = 0;  // a scope left open by an earlier pass stands for nothing now
  hitByEntry = 0;
  hits.clear();  // storage kept: a steady frame registers without allocating
  buttonTaps.taps.clear();
  buttonTaps.labels.clear();
}

void App::swapHits() {
  std::swap(hits, lastHits);
  std::swap(buttonTaps, lastButtonTaps);
  ++hitFrame;
  hitsStale = false;
  screenChanged = false;
  noteDrawnWindow();
  releaseWaitingInput();  // what waited for this drawing meets it now
}

void App::forgetHits() {
  // Storage kept, as in clearHits: a hidden window's passes allocate nothing.
  lastHits.clear();
  lastButtonTaps.taps.clear();
  lastButtonTaps.labels.clear();
  // A press held over a stepper repeats no more; its repeat count stays, so
  // that its release is still no tap.
  repeatNext = 0;
  heldId = kNotHeld;
  hitsStale = true;
  voidWaitingPresses();  // what they were aimed at is gone with them
}

const App::Hit* App::hitAt(float x, float y) const {
  for (auto it = lastHits.rbegin(); it != lastHits.rend(); ++it)
    if (inside(*it, x, y)) return &*it;
  return nullptr;
}

const App::SeenHit* App::runViewAt(float x, float y) const {
  for (auto it = runView.rbegin(); it != runView.rend(); ++it)
    if (inside(*it, x, y)) return &*it;
  return nullptr;
}

void App::repeatLast(std::size_t before, std::uint32_t holdId) {
  if (hits.size() <= before || hits.back().blocker) return;
  hits.back().repeat = true;
  hits.back().again = true;  // what repeats while held acts at each click too
  hits.back().holdId = holdId;
}

void App::againLast(std::size_t before) {
  for (std::size_t i = before; i < hits.size(); ++i)
    if (hits[i].handler) hits[i].again = true;
}

void App::armHold() {
  repeatNext = appTime + 0.45;
  repeatCount = 0;
  // What the player pressed is what the last frame showed there; a list that
  // moves a row afterwards must not hand the hold to the button that slides in.
  const Hit* pressedOn = hitAt(pressX, pressY);
  heldId = pressedOn && pressedOn->repeat && pressedOn->handler ? pressedOn->holdId : kNotHeld;
}

void App::repeatHeld() {
  if (!pressed || dragging || pinching || repeatNext <= 0 || appTime < repeatNext) return;
  const Hit* top = hitAt(pointerX, pointerY);
  const float moved = std::hypot(pointerX - pressX, pointerY - pressY);
  if (!top || !top->repeat || !top->handler || top->holdId != heldId || moved >= 12 * uiScale) {
    repeatNext = 0;
    return;
  }
  ++repeatCount;
  if (repeatCount == 1) journalline("hold repeat start");
  Handler handler = top->handler;  // a copy: the handler may change the lists
  handler();
  repeatNext = appTime + std::max(0.32 * std::pow(0.85, repeatCount), 0.05);
}

bool App::confirmArmed(std::string_view key) const {
  return !confirmKey.empty() && confirmKey == key && appTime - confirmTime < kConfirmSeconds;
}

bool App::confirmTap(std::string_view key) {
  if (confirmArmed(key)) {
    confirmKey.clear();
    return true;
  }
  confirmKey = key;
  confirmTime = appTime;
  return false;
}

std::string_view App::tapLabel(const Hit& hit) const {
  const bool last = !lastHits.empty() && &hit >= lastHits.data() && &hit < lastHits.data() + lastHits.size();
  const ButtonTaps& list = last ? lastButtonTaps : buttonTaps;
  if (hit.tap < 0 || hit.tap >= int(list.taps.size())) return {};
  const ButtonTap& tap = list.taps[std::size_t(hit.tap)];
  return std::string_view(list.labels).substr(tap.labelAt, tap.labelSize);
}

}  // namespace game
