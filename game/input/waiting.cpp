// Input that waits for a frame. An event that changes what is on screen (a
// tap that acted, a key that closed a panel, a drag or a wheel that moved
// rows, a resized window) makes the next press wait until a frame has drawn
// that change, so that it meets what the player will see, as a press a frame
// later does; and every event read after a waiting one waits behind it, so
// the order is kept: a release always follows its press, a key up its key
// down. What a press saw is taken when it is read, from the frame the player
// had in front of him, and kept with it while it waits.
//
// Motion, the wheel, keys and fingers act on the game's state rather than on
// what a frame shows, so they start no wait themselves; a drag, a pinch and a
// fast wheel go on at their own pace.
#include <SDL.h>

#include <cstring>

#include "game/shell/app.h"

namespace game {

namespace {

static_assert(sizeof(SDL_Event) <= sizeof(App::WaitingEvent::bytes), "an SDL event no longer fits its waiting slot");

SDL_Event unpack(const App::WaitingEvent& waiting) {
  SDL_Event e;
  std::memcpy(&e, waiting.bytes.data(), sizeof e);
  return e;
}

// A press or release of the pointer is judged against the frame drawn.
bool looksAtScreen(const SDL_Event& e) {
  return (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) && e.button.button == SDL_BUTTON_LEFT;
}

}  // namespace

void App::toDrawn(int x, int y, float* px, float* py) const {
  // The layout the player saw: laid out for the window size of its frame,
  // whatever size the window has since.
  const int windowW = drawnWindowW > 0 ? drawnWindowW : screenW, windowH = drawnWindowH > 0 ? drawnWindowH : screenH;
  *px = float(x) * float(screenW) / float(windowW > 0 ? windowW : 1);
  *py = float(y) * float(screenH) / float(windowH > 0 ? windowH : 1);
}

void App::noteDrawnWindow() {
  drawnWindowW = screenW;
  drawnWindowH = screenH;
  if (window) SDL_GetWindowSize(window, &drawnWindowW, &drawnWindowH);
}

void App::event(const SDL_Event& e) {
  Seen seen;
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
    toDrawn(e.button.x, e.button.y, &seen.x, &seen.y);
    seen = seeAt(seen.x, seen.y);
    if (e.button.clicks <= 1) keepRunView();
  }
  if (!inputWaits && screenChanged && looksAtScreen(e)) inputWaits = true;
  if (inputWaits) return holdEvent(e, seen);
  handleEvent(e, seen);
}

void App::holdEvent(const SDL_Event& e, const Seen& seen) {
  WaitingEvent& waiting = waitingEvents.emplace_back();  // grows only in a flood
  std::memcpy(waiting.bytes.data(), &e, sizeof e);
  waiting.seen = seen;
}

void App::releaseWaitingInput() {
  inputWaits = false;
  if (waitingEvents.empty()) return;
  // Taken out first: one that changes the screen makes the ones after it
  // wait again, behind it, for the frame after.
  std::swap(waitingEvents, replayedEvents);
  for (const WaitingEvent& waiting : replayedEvents) {
    const SDL_Event e = unpack(waiting);
    if (!inputWaits && screenChanged && looksAtScreen(e)) inputWaits = true;
    if (inputWaits)
      holdEvent(e, waiting.seen);
    else
      handleEvent(e, waiting.seen);
  }
  replayedEvents.clear();
}

void App::voidWaitingPresses() {
  // Releases and key ups still end what their presses began.
  for (WaitingEvent& waiting : waitingEvents) waiting.seen.blank = true;
}

}  // namespace game
