// An island the overlay tests make: flat grass with every zone open, a rich
// player, the App's clock pinned to noon of a fixed day, the camera looking at
// the middle of the island through a 1280 x 720 drawable (UI scale 1), and the
// panel harness recording every drawing call, toast, sound and journal line.
//
//   Overlay o;
//   core::Building* b = o.build(core::Kind::bakery, 20, 20);
//   o.frame([](game::App& app) { app.drawWorldBubbles(); });
//   EXPECT_TRUE(o.ring(0x5FA544));
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/model/state.h"
#include "game/shell/app.h"
#include "tests/game/harness/flat_island.h"
#include "tests/game/harness/panel_harness.h"

namespace overlaytest {

// Noon of a fixed game day (900 s into the 1800 s of daylight), and two hours into the night.
inline constexpr double kNoon = 1920.0 * 900000 + 900;
inline constexpr double kNight = 1920.0 * 900000 + 1800 + 60;

// A recorded colour (bytes R, G, B, A) back to 0xRRGGBB.
inline std::uint32_t rgbOf(render::RGBA c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

struct Overlay {
  harness::Panel h;
  game::App& app = h.app();
  core::Game& g = h.game();

  explicit Overlay(const std::string& language = "en", int width = 1280, int height = 720) : h(width, height, language) {
    harness::flatIsland(g, kNoon);
    setClock(kNoon);
    app.camera.w = width;
    app.camera.h = height;
    app.camera.tx = 24;
    app.camera.tz = 24;
    app.appTime = 100;
  }
  // App::now pinned to t: the scaled clock barely moves from its origin.
  void setClock(double t) {
    app.clockOrigin = t;
    app.timeScale = 1e-12;
  }

  core::Building* build(core::Kind kind, int x, int z) { return core::addBuilding(g, kind, x, z); }
  core::Villager* villager(core::Job job) { return core::addVillager(g, job); }

  template <typename F>
  void frame(F&& drawing) {
    h.draw(std::forward<F>(drawing));
  }

  // What the last frame drew.
  int count(render::DrawOp::Kind kind) const { return int(h.ops(kind).size()); }
  bool ring(std::uint32_t rgb, float thickness = 0) const {
    for (const render::DrawOp* op : h.ops(render::DrawOp::Ring))
      if (rgbOf(op->colour) == rgb && (thickness == 0 || op->line == thickness)) return true;
    return false;
  }
  bool box(std::uint32_t rgb, std::uint32_t alpha = 0xFF) const {
    for (const render::DrawOp* op : h.ops(render::DrawOp::Box))
      if (rgbOf(op->colour) == rgb && (op->colour >> 24) == alpha) return true;
    return false;
  }
  const render::DrawOp* icon(int cell) const {
    for (const render::DrawOp* op : h.ops(render::DrawOp::Icon))
      if (op->id == cell) return op;
    return nullptr;
  }
  // A text drawn with this white or coloured fill (the outline's copies have other colours).
  bool text(std::string_view bytes, std::uint32_t rgb = 0xFFFFFF) const {
    for (const render::DrawOp* op : h.ops(render::DrawOp::Text))
      if (h.log.text(*op) == bytes && rgbOf(op->colour) == rgb) return true;
    return false;
  }
  // Taps the middle of the last registered hit area.
  harness::Tap tapLast() {
    if (app.lastHits.empty()) return harness::Tap::Missed;
    const game::App::Hit hit = app.lastHits.back();
    return h.tap(hit.x + hit.w / 2, hit.y + hit.h / 2);
  }
};

}  // namespace overlaytest
