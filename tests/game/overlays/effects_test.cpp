// Floating texts, flying icons and lighthouse beams over time.
#include <gtest/gtest.h>

#include <cmath>

#include "core/model/state.h"
#include "tests/game/overlays/overlay_fixture.h"

namespace {

using overlaytest::Overlay;
using overlaytest::rgbOf;

const render::DrawOp* face(const Overlay& o, std::string_view text) {
  for (const render::DrawOp* op : o.h.ops(render::DrawOp::Text))
    if (o.h.log.text(*op) == text && (rgbOf(op->colour) == 0xFFE38A)) return op;
  return nullptr;
}

TEST(Floaters, RiseFadeAndGoAfterOnePointSixSeconds) {
  Overlay o;
  o.app.floatAt(24, 24, "+3", 128, 0xFFE38A);
  o.app.floatAt(24, 24, "Bakery", -1, 0xFFE38A);
  ASSERT_EQ(o.app.floaters.size(), 2u);
  EXPECT_FLOAT_EQ(o.app.floaters[0].y, 0.9f);
  EXPECT_DOUBLE_EQ(o.app.floaters[0].start, 100);
  o.frame([](game::App& a) { a.drawFloaters(); });
  const render::DrawOp* plus = face(o, "+3");
  const render::DrawOp* name = face(o, "Bakery");
  ASSERT_NE(plus, nullptr);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(plus->colour >> 24, 255u);
  // With an icon the pair is centred together; without, the text alone.
  const render::DrawOp* coin = o.icon(128);
  ASSERT_NE(coin, nullptr);
  EXPECT_FLOAT_EQ(coin->w, 34);
  EXPECT_NEAR(coin->x + (34 + plus->w) / 2, name->x + name->w / 2, 1.0);
  EXPECT_NEAR(plus->x, coin->x + 34, 0.5);  // outlined text stands on a whole pixel
  const float y0 = plus->y;
  // Fully opaque until 1.12 s, rising all the while.
  o.h.advance(1.1);
  o.frame([](game::App& a) { a.drawFloaters(); });
  ASSERT_NE(face(o, "+3"), nullptr);
  EXPECT_EQ(face(o, "+3")->colour >> 24, 255u);
  EXPECT_LT(face(o, "+3")->y, y0);
  // Half faded at 1.36 s.
  o.h.advance(0.26);
  o.frame([](game::App& a) { a.drawFloaters(); });
  ASSERT_NE(face(o, "+3"), nullptr);
  EXPECT_NEAR(double(face(o, "+3")->colour >> 24), 127, 2);
  // Gone after 1.6 s, and dropped from the list.
  o.h.advance(0.25);
  o.frame([](game::App& a) { a.drawFloaters(); });
  EXPECT_EQ(face(o, "+3"), nullptr);
  EXPECT_TRUE(o.app.floaters.empty());
}

TEST(Flies, AHumpFromStartToEnd) {
  game::App::Fly fly;
  fly.x = 100, fly.y = 500, fly.toX = 900, fly.toY = 60;
  EXPECT_FLOAT_EQ(game::flyPoint(fly, 0, 1).x, 100);
  EXPECT_FLOAT_EQ(game::flyPoint(fly, 0, 1).y, 500);
  const game::FlyPoint middle = game::flyPoint(fly, 0.5f, 1);
  EXPECT_FLOAT_EQ(middle.x, 500);
  EXPECT_FLOAT_EQ(middle.y, 280 - 70);  // 70 above the line at mid-flight
  EXPECT_NEAR(game::flyPoint(fly, 1, 2).x, 900, 1e-3);
  EXPECT_NEAR(game::flyPoint(fly, 1, 2).y, 60, 1e-3);
}

TEST(Flies, WaitForTheirStartShrinkAndLand) {
  Overlay o;
  game::App::Fly fly;
  fly.cell = 128;
  fly.x = 100, fly.y = 500, fly.toX = 900, fly.toY = 60;
  fly.start = 100.2;  // 0.2 s ahead
  o.app.flies.push_back(fly);
  o.frame([](game::App& a) { a.drawFlies(); });
  EXPECT_EQ(o.icon(128), nullptr);
  EXPECT_EQ(o.app.flies.size(), 1u);
  o.h.advance(0.2 + 0.425);  // half way
  o.frame([](game::App& a) { a.drawFlies(); });
  const render::DrawOp* coin = o.icon(128);
  ASSERT_NE(coin, nullptr);
  EXPECT_NEAR(coin->w, 28, 0.01);
  EXPECT_NEAR(coin->x + coin->w / 2, 500, 0.5);
  EXPECT_NEAR(coin->y + coin->w / 2, 210, 0.5);
  EXPECT_EQ(o.count(render::DrawOp::Box), 4);  // the trail
  o.h.advance(0.425);
  o.frame([](game::App& a) { a.drawFlies(); });
  coin = o.icon(128);
  ASSERT_NE(coin, nullptr);
  EXPECT_NEAR(coin->w, 22, 0.01);
  EXPECT_NEAR(coin->x + 11, 900, 0.5);
  EXPECT_NEAR(coin->y + 11, 60, 0.5);
  o.h.advance(0.01);
  o.frame([](game::App& a) { a.drawFlies(); });
  EXPECT_EQ(o.icon(128), nullptr);
  EXPECT_TRUE(o.app.flies.empty());
}

TEST(LighthouseBeams, OnlyAtNightAndOverTheSea) {
  Overlay o;
  core::Building* tower = o.build(core::Kind::lighthouse, 24, 24);
  ASSERT_NE(tower, nullptr);
  tower->buildEnd = 0;
  const int id = tower->id;
  auto beams = [&] {
    o.frame([](game::App& a) { a.drawLighthouseBeams(); });
    return o.count(render::DrawOp::Tri);
  };
  // Inland: no beam even at night.
  o.app.scene.env.night = 1;
  EXPECT_EQ(beams(), 0);
  // By day no beam at all, even with water all round.
  for (auto& tile : o.g.ground) tile = 0;
  o.app.scene.env.night = 0.1f;
  EXPECT_EQ(beams(), 0);
  // At night over the water: a fan of eight, brightest in the middle.
  o.app.scene.env.night = 1;
  EXPECT_EQ(beams(), 8);
  std::vector<std::uint32_t> alphas;
  for (const render::DrawOp* op : o.h.ops(render::DrawOp::Tri)) alphas.push_back(op->colour >> 24);
  EXPECT_EQ(alphas[3], alphas[4]);
  EXPECT_GT(alphas[3], alphas[0]);
  EXPECT_EQ(alphas[3], std::uint32_t((0.55f + 0.45f * 0.875f) * 150));
  // Only water on one side: the beam shows while it points there.
  for (int z = 0; z < core::kGridSize; ++z)
    for (int x = 0; x < core::kGridSize; ++x)
      o.g.ground[std::size_t(z * core::kGridSize + x)] = std::uint8_t(x > 24 ? 0 : int(core::Ground::Grass));
  int lit = 0, dark = 0;
  for (int step = 0; step < 70; ++step) {
    o.app.appTime = 100 + step * 0.1;
    const float theta = 0.9f * float(o.app.appTime) + float(id);
    const int n = beams();
    if (std::cos(theta) > 0.9f) lit += n > 0;
    if (std::cos(theta) < -0.5f) dark += n == 0;
  }
  EXPECT_GT(lit, 0);
  EXPECT_GT(dark, 0);
  // Under construction: none.
  o.g.building(id)->buildEnd = 1e12;
  o.app.appTime = 100;
  for (auto& tile : o.g.ground) tile = 0;
  EXPECT_EQ(beams(), 0);
}

}  // namespace
