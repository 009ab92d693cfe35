// The panel test harness: an App over a game the test makes, whose UI records
// every drawing call (texts with font, place and colour; boxes; rings; icons;
// clips) measured by the real text engine, without a GL context; and a driver
// that taps the last drawn hit list the way the next frame's input does. It
// captures the journal lines, the sounds started and the App's toasts.
//
//   harness::Panel h;                          // 1280 x 720 (scale 1), English, an empty island, the clock standing
//   h.game().coins = 500;
//   int built = 0;
//   h.draw([&](game::App& app) { app.button(10, 10, 200, 48, "Build", [&] { ++built; }); });
//   EXPECT_EQ(h.tapLabel("Build"), harness::Tap::Ran);   // click sound, journal line, handler
//   EXPECT_EQ(h.journal(), (std::vector<std::string>{"tap \"Build\" in hud"}));
//   EXPECT_EQ(h.sounds, (std::vector<int>{0}));
//   const render::DrawOp* label = h.text("Build", render::rgba(0xFFFFFF));
//
// One Panel at a time per process: it owns the live game (store::game), the
// journal file and the sound watch while it lives.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/shell/app.h"
#include "platform/log.h"
#include "render/text/ui.h"
#include "sound/sound.h"
#include "store/store.h"
#include "tests/game/harness/recording_ui.h"

namespace harness {

// What a tap did: ran a handler, was swallowed by a blocker (or an empty
// handler), found no hit area and would reach the island, or came after a
// pass that drew nothing and did nothing at all.
enum class Tap { Ran, Blocked, Missed, Stale };

inline std::vector<int>* gSounds = nullptr;
inline void heard(int effect, float) {
  if (gSounds) gSounds->push_back(effect);
}

class Panel {
 public:
  explicit Panel(int width = 1280, int height = 720, const std::string& language = "en") {
    store::resetRun();
    app_ = std::make_unique<game::App>();
    std::string message;
    EXPECT_TRUE(recordingUi(*app_, &log, width, height, language, &message)) << message;
    // The clock stands, at a moment of its own: a text drawn from now() and the
    // one the test builds from now() afterwards agree, and a day number, a
    // festival or the hour do not change with the date the tests run on. A test
    // that needs another moment sets clockOrigin; one that needs time to pass
    // sets timeScale.
    app_->clockOrigin = kClock;
    app_->timeScale = 0;
    gSounds = &sounds;
    sound::watchPlays(&heard);
    // Named for the process too: nothing another test writes at the same time
    // can end up in this journal, whatever TMPDIR is.
    journalPath_ = (std::filesystem::temp_directory_path() /
                    ("harness-journal-" + std::to_string(::getpid()) + ".log")).string();
    std::filesystem::remove(journalPath_);
    journalinit(journalPath_);
  }
  ~Panel() {
    sound::watchPlays(nullptr);
    gSounds = nullptr;
    journalinit("");
    store::resetRun();
  }
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  game::App& app() { return *app_; }
  core::Game& game() { return store::game(); }
  void resize(int width, int height) { harness::resize(*app_, width, height); }
  void setLanguage(const std::string& code) { useLanguage(*app_, code); }

  // One 2D pass: `drawing` runs between the list being emptied and the swap.
  // The recording holds this pass only.
  template <typename F>
  void draw(F&& drawing) {
    pass(*app_, &log, std::forward<F>(drawing));
    EXPECT_TRUE(app_->clipStack.empty()) << "a clip pushed while drawing was not popped";
    app_->clipStack.clear();
  }

  // The pointer, for hover looks; a touch switches hover off until the next mouse move.
  void point(float x, float y, bool touch = false) {
    app_->pointerX = x;
    app_->pointerY = y;
    app_->fromTouch = touch;
  }
  void advance(double seconds) { app_->appTime += seconds; }
  // A pass of a minimised or hidden window: the App's own unseen frame (the
  // clock, the game's tick and the journal, nothing drawn). What the test
  // changes in the game before it is what the world did meanwhile.
  void hiddenPass(double seconds = 0.25) { app_->unseenFrame(seconds); }

  // A tap released at (x, y): the topmost hit of the last drawn list there
  // decides alone; one with a handler plays the click and runs a copy of it.
  Tap tap(float x, float y) {
    point(x, y, app_->fromTouch);
    if (app_->hitsStale) return Tap::Stale;
    const game::App::Hit* hit = app_->hitAt(x, y);
    if (!hit) return Tap::Missed;
    if (!hit->handler) return Tap::Blocked;
    sound::play(sound::Sfx::Tap);
    game::Handler handler = hit->handler;
    handler();
    return Tap::Ran;
  }
  // A tap in the middle of the last registered text button with this label;
  // Missed when there is none (a disabled button registers only a blocker).
  Tap tapLabel(std::string_view label) { return tapAt(labelled(label)); }
  // The same with the nth (0 the first drawn) of the buttons with this label.
  Tap tapLabel(std::string_view label, int nth) { return tapAt(labelled(label, nth)); }
  const game::App::Hit* labelled(std::string_view label) const {
    for (auto it = app_->lastHits.rbegin(); it != app_->lastHits.rend(); ++it)
      if (it->tap >= 0 && app_->tapLabel(*it) == label) return &*it;
    return nullptr;
  }
  const game::App::Hit* labelled(std::string_view label, int nth) const {
    for (const game::App::Hit& hit : app_->lastHits)
      if (hit.tap >= 0 && app_->tapLabel(hit) == label && nth-- == 0) return &hit;
    return nullptr;
  }
  // A tap in the middle of a hit area; Missed for none.
  Tap tapAt(const game::App::Hit* hit) {
    if (app_->hitsStale) return Tap::Stale;
    if (!hit) return Tap::Missed;
    return tap(hit->x + hit->w / 2, hit->y + hit->h / 2);
  }
  // A press and its release at (x, y) through the App's own input dispatch,
  // as the platform sends them: `clicks` is its count of the press, 2 for the
  // second click of a double click, 1 for a click of its own. A finger's
  // comes as the platform sends a touch's mouse events.
  void click(float x, float y, int clicks = 1, bool touch = false) {
    button(SDL_MOUSEBUTTONDOWN, x, y, clicks, SDL_BUTTON_LEFT, touch);
    button(SDL_MOUSEBUTTONUP, x, y, clicks, SDL_BUTTON_LEFT, touch);
  }
  // One press or release of a mouse button, as the platform sends it.
  void button(Uint32 type, float x, float y, int clicks = 1, Uint8 which = SDL_BUTTON_LEFT, bool touch = false) {
    SDL_Event e{};
    e.type = type;
    if (touch) e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = which;
    e.button.x = int(x);
    e.button.y = int(y);
    e.button.clicks = Uint8(clicks);
    app_->event(e);
  }
  // The same in the middle of a hit area; false for none.
  bool click(const game::App::Hit* hit, int clicks) {
    if (!hit) return false;
    click(hit->x + hit->w / 2, hit->y + hit->h / 2, clicks);
    return true;
  }
  // The pointer pressed at (x, y) and held for `seconds`, frames of `step`
  // apart, as the frame's hold-to-repeat sees it (armed 0.45 s after the press).
  void hold(float x, float y, double seconds, double step = 1.0 / 120) {
    holdDrawing(x, y, seconds, nullptr, step);
  }
  // The same press held the way the program runs it: every `step` the frame's
  // repeat, then `drawing` draws the frame anew, so a list that changes under
  // the pointer is what the next repeat tests. Without a drawing the list of
  // the press stays.
  template <typename F>
  void holdDrawing(float x, float y, double seconds, F&& drawing, double step = 1.0 / 60) {
    point(x, y);
    app_->pressX = x, app_->pressY = y;
    app_->pressed = true;
    app_->armHold();
    for (double held = 0; held < seconds; held += step) {
      advance(step);
      app_->repeatHeld();
      if constexpr (!std::is_null_pointer_v<std::decay_t<F>>) draw(drawing);
    }
    app_->pressed = false;
    app_->repeatNext = 0;
  }

  // The journal lines written since the last call, without their time stamps.
  std::vector<std::string> journal() {
    std::ifstream in(journalPath_);
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t n = 0; std::getline(in, line); ++n)
      if (n >= journalRead_) lines.push_back(line.size() > 24 ? line.substr(24) : line);
    journalRead_ += lines.size();
    return lines;
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> texts;
    for (const auto& toast : app_->toasts) texts.push_back(toast.text);
    return texts;
  }

  // The recording of the last pass.
  std::vector<const render::DrawOp*> ops(render::DrawOp::Kind kind) const {
    std::vector<const render::DrawOp*> found;
    for (const render::DrawOp& op : log.ops)
      if (op.kind == kind) found.push_back(&op);
    return found;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> found;
    for (const render::DrawOp* op : ops(render::DrawOp::Text)) found.emplace_back(log.text(*op));
    return found;
  }
  // The first text drawn with these bytes (and this colour, when given).
  const render::DrawOp* text(std::string_view bytes, render::RGBA colour = 0) const {
    for (const render::DrawOp* op : ops(render::DrawOp::Text))
      if (log.text(*op) == bytes && (colour == 0 || op->colour == colour)) return op;
    return nullptr;
  }

  // Thursday 9 October 2025, 08:53:20 UTC: after the start of every store a
  // fixture opens, as the wall clock was when those fixtures were written.
  static constexpr double kClock = 1.76e9;
  render::DrawLog log;
  std::vector<int> sounds;

 private:
  std::unique_ptr<game::App> app_;
  std::string journalPath_;
  std::size_t journalRead_ = 0;
};

}  // namespace harness
