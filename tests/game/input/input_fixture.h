// An App over a game the test makes, fed with synthetic SDL events, no window
// and no GL. The island is flat grass with every zone open, a rich player at
// plenty of every good, at noon of a fixed day (the App's clock is pinned there), and nothing on it
// until the test adds buildings, villagers, nature or animals. The drawable is
// 1280 x 720, so the UI scale is 1 and window points are drawable pixels.
//
//   InputTest t;          // a TEST_F fixture
//   t.tapAt(640, 360);    // press and release there
//   t.screenOf(x, z)      // where a ground point shows
#pragma once

#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/island/builders.h"
#include "core/model/state.h"
#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "store/store.h"
#include "tests/game/harness/flat_island.h"

namespace inputtest {

// Noon of a fixed game day: 900 s into the 1800 s of daylight.
inline constexpr double kNoon = 1920.0 * 900000 + 900;
// Ten minutes after the night began.
inline constexpr double kNight = 1920.0 * 900000 + 1800 + 60;

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class InputTest : public ::testing::Test {
 protected:
  game::App app;
  core::Game& g = store::game();
  std::filesystem::path dir;

  void SetUp() override {
    dir = std::filesystem::path(std::getenv("TMPDIR")) / "input-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    store::resetRun();
    store::setDataDir(dir.string());
    store::init(kNoon);
    loginit((dir / "log.txt").string());
    journalinit((dir / "journal.txt").string());
    i18n::setLanguage("en");
    harness::flatIsland(g, kNoon);
    setClock(kNoon);
    app.screen = game::kGame;
    app.screenW = 1280;
    app.screenH = 720;
    app.camera.w = 1280;
    app.camera.h = 720;
    app.camera.tx = 24;
    app.camera.tz = 24;
  }

  // Pins App::now to a time: the scaled clock barely moves from its origin.
  void setClock(double t) {
    app.clockOrigin = t;
    app.timeScale = 1e-12;
  }

  // Where a world point shows in drawable pixels.
  SDL_FPoint screenOf(float x, float y, float z) const {
    SDL_FPoint p{-1, -1};
    app.camera.worldToScreen({x, y, z}, &p.x, &p.y);
    return p;
  }
  // The screen point over the middle of a tile.
  SDL_FPoint tileCentre(int x, int z) const { return screenOf(float(x) + 0.5f, 0, float(z) + 0.5f); }

  // Each event comes a frame after the one before it: what a tap changed has
  // been drawn, so nothing waits for a drawing these tests do not make.
  void send(SDL_Event e) {
    app.screenChanged = false;
    app.releaseWaitingInput();
    app.event(e);
  }
  void key(SDL_Keycode code, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    send(e);
  }
  void button(Uint32 type, float x, float y, Uint8 which = SDL_BUTTON_LEFT, Uint32 mouse = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.which = mouse;
    e.button.x = int(x);
    e.button.y = int(y);
    send(e);
  }
  void press(float x, float y) { button(SDL_MOUSEBUTTONDOWN, x, y); }
  void release(float x, float y) { button(SDL_MOUSEBUTTONUP, x, y); }
  void moveTo(float x, float y, Uint32 mouse = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = mouse;
    e.motion.x = int(x);
    e.motion.y = int(y);
    send(e);
  }
  void tapAt(float x, float y) {
    moveTo(x, y);
    press(x, y);
    release(x, y);
  }
  void tapAt(SDL_FPoint p) { tapAt(p.x, p.y); }
  void text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
    send(e);
  }
  void wheel(float precise, int whole) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = precise;
    e.wheel.y = whole;
    send(e);
  }

  // A hit area of the last frame, as a panel would have registered it.
  void addHit(float x, float y, float w, float h, std::function<void()> onTap, bool repeat = false) {
    game::App::Hit hit;
    hit.x = x, hit.y = y, hit.w = w, hit.h = h;
    hit.handler = std::move(onTap);
    hit.repeat = repeat;
    app.lastHits.push_back(hit);
  }

  std::string log() const { return readFile(dir / "log.txt"); }
  std::string journal() const { return readFile(dir / "journal.txt"); }
  std::string lastToast() const { return app.toasts.empty() ? std::string() : app.toasts.back().text; }
};

}  // namespace inputtest
