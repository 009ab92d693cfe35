// Particles: bursts, the step, the weather, fireflies and glows as vertices,
// and the GL calls of a frame (through the recording table).
#include "render/scene/particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "tests/render/gl_recorder.h"

namespace {

using render::Burst;
using render::Particles;
using render::V3;

bool same(const Particles::P& a, const Particles::P& b) { return std::memcmp(&a, &b, sizeof(Particles::P)) == 0; }

// Counts vertices, not quads, so a caller multiplies its expected quads by 6. The shape travels as
// a float in uv[2]; small whole numbers are exact in a float, which makes == reliable here.
int countShape(const std::vector<Particles::PV>& vertices, float shape) {
  int n = 0;
  for (const auto& v : vertices) n += v.uv[2] == shape;
  return n;
}

// The draw tests lean on these defaults adding no weather, fireflies or glows: 12 dust particles
// must come out as exactly 72 alpha vertices.
render::Env calmDay() { return render::Env{}; }

TEST(Hashes, AreTheLowbiasFamily) {
  // Zero is a fixed point of the mix, because shifts, xors and multiplications all keep it at
  // zero.
  EXPECT_EQ(render::mixHash(0), 0u);
  EXPECT_EQ(render::unitHash(0), 0.0f);
  // The mix is spelled out step by step here as an independent reference. It has to stay in
  // uint32_t, since the multiplications rely on wrapping modulo 2^32.
  uint32_t v = 12345;
  v ^= v >> 16;
  v *= 0x7FEB352Du;
  v ^= v >> 15;
  v *= 0x846CA68Bu;
  v ^= v >> 16;
  EXPECT_EQ(render::mixHash(12345), v);
  // The low 24 bits are divided by 2^24. They fit a float's mantissa exactly, so the largest
  // result is 16777215/16777216 and rounding can't lift it to 1.
  EXPECT_EQ(render::hash01(12345), static_cast<float>(v & 0xFFFFFF) / 16777216.0f);
  for (uint32_t k = 0; k < 10000; k += 7) {
    float h = render::hash01(k);
    EXPECT_GE(h, 0.0f);
    EXPECT_LT(h, 1.0f);
  }
}

TEST(Burst, AddsItsKindsCountsAndNothingAboveFive) {
  // Indexed by the numeric value of Burst, so reordering that enum means reordering this table.
  const int counts[6] = {9, 9, 12, 12, 7, 8};
  for (int kind = 0; kind <= 6; ++kind) {
    Particles particles;
    particles.burst(static_cast<Burst>(kind), {3, 1, 4}, 11);
    // Kind 6 lies past the table. The condition picks 0u before counts[kind] would be read, so the
    // table is not overrun.
    EXPECT_EQ(particles.parts.size(), kind <= 5 ? static_cast<size_t>(counts[kind]) : 0u) << kind;
  }
  Particles dust;
  dust.burst(Burst::dust, {3, 1, 4}, 11);
  for (const auto& p : dust.parts) {
    EXPECT_FLOAT_EQ(p.pos.y, 1.1f) << "dust starts 0.1 above the point";
    EXPECT_EQ(p.shape, 1);
    EXPECT_FLOAT_EQ(p.a, 0.55f);
  }
  Particles chips;
  chips.burst(Burst::woodChips, {0, 0, 0}, 5);
  // The green channel tells leaves from wood: indices 0 and 3 have 0.6, index 1 has 0.54.
  EXPECT_FLOAT_EQ(chips.parts[0].g, 0.6f) << "every third chip is a leaf";
  EXPECT_FLOAT_EQ(chips.parts[1].g, 0.54f);
  EXPECT_FLOAT_EQ(chips.parts[3].g, 0.6f);
  Particles sparkles;
  sparkles.burst(Burst::sparkles, {0, 0, 0}, 5);
  EXPECT_TRUE(sparkles.parts[0].add);
}

TEST(Burst, SameSeedSameParticlesOtherSeedOtherParticles) {
  Particles a, b, c;
  a.burst(Burst::stoneChips, {1, 0, 1}, 42);
  b.burst(Burst::stoneChips, {1, 0, 1}, 42);
  c.burst(Burst::stoneChips, {1, 0, 1}, 43);
  ASSERT_EQ(a.parts.size(), b.parts.size());
  for (size_t i = 0; i < a.parts.size(); ++i) {
    EXPECT_TRUE(same(a.parts[i], b.parts[i]));
    // Indexing c with a's size works because the number of particles depends on the kind, not on
    // the seed.
    EXPECT_NE(a.parts[i].vel.x, c.parts[i].vel.x);
  }
}

TEST(Burst, KeepsOnlyTheNewestFifteenHundred) {
  Particles particles;
  // 200 bursts of 9 chips make 1800 particles, 300 more than the list keeps.
  for (uint32_t seed = 0; seed < 200; ++seed) particles.burst(Burst::woodChips, {0, 0, 0}, seed);
  ASSERT_EQ(particles.parts.size(), 1500u);
  // 1800 were made; the first 300 (33 bursts and 3 particles) are gone.
  Particles reference;
  // Seeds start at 0, so the 33 lost bursts are seeds 0 to 32. Seed 33 loses its first three
  // chips, which makes its index 3 the oldest survivor.
  reference.burst(Burst::woodChips, {0, 0, 0}, 33);
  EXPECT_TRUE(same(particles.parts.front(), reference.parts[3]));
  reference.parts.clear();
  reference.burst(Burst::woodChips, {0, 0, 0}, 199);
  EXPECT_TRUE(same(particles.parts.back(), reference.parts.back()));
}

TEST(Update, CapsTheStepAndRemovesTheExpired) {
  Particles particles;
  particles.burst(Burst::straw, {0, 1, 0}, 1);  // life 0.6
  // Asks for 0.5 s on purpose; without the cap the age would already be close to the life of 0.6.
  particles.update(0.5f);
  ASSERT_EQ(particles.parts.size(), 8u);
  EXPECT_FLOAT_EQ(particles.parts[0].age, 0.1f) << "a step is at most 0.1 s";
  // Four more steps bring the age to about 0.5, still short of 0.6, so all eight straws must
  // remain.
  for (int step = 0; step < 4; ++step) particles.update(0.1f);
  EXPECT_EQ(particles.parts.size(), 8u);
  particles.update(0.1f);  // age reaches 0.6 = life
  EXPECT_TRUE(particles.parts.empty());
}

TEST(Update, AStoneChipLandsAndSlidesWithoutRising) {
  Particles particles;
  Particles::P chip;
  chip.pos = {0, 0.5f, 0};
  chip.vel = {1, 2, 0};
  chip.grav = 9;
  // The loops below run for at most about 4 s, so a life of 100 keeps parts[0] from expiring while
  // it is being read.
  chip.life = 100;
  particles.parts.push_back(chip);
  bool landed = false;
  // Under gravity alone the chip rises from 0.5, falls back and reaches the ground after about
  // 0.62 s, some 31 frames, so 200 leave ample room.
  for (int frame = 0; frame < 200 && !landed; ++frame) {
    particles.update(0.02f);
    // Exact equality is meant: landing sets the height to the rest value 0.02, whereas a chip in
    // flight would hardly hit that number.
    landed = particles.parts[0].pos.y == 0.02f;
  }
  ASSERT_TRUE(landed);
  const Particles::P& p = particles.parts[0];
  EXPECT_EQ(p.vel.y, 0.0f);
  // Copied by value, because p refers into the list and changes with the next update.
  float speed = p.vel.x;
  for (int frame = 0; frame < 3; ++frame) {
    particles.update(0.02f);
    EXPECT_EQ(particles.parts[0].pos.y, 0.02f) << "no longer rising";
    // Each step on the ground keeps 30 % of the sideways speed, so three steps leave 0.3 * 0.3 *
    // 0.3 = 0.027 of it.
    EXPECT_FLOAT_EQ(particles.parts[0].vel.x, speed * 0.3f);
    speed = particles.parts[0].vel.x;
  }
}

TEST(Vertices, QuadsFaceTheCameraWithTheirCorners) {
  std::vector<Particles::PV> out;
  // The arguments after the centre are the right and up axes, the half size, red, green, blue,
  // opacity and the shape.
  Particles::quad(out, {1, 2, 3}, {1, 0, 0}, {0, 1, 0}, 0.5f, 0.1f, 0.2f, 0.3f, 0.4f, 2);
  ASSERT_EQ(out.size(), 6u);
  // Two triangles share the diagonal from (-1,-1) to (1,1). For the second corner, (1,-1), the
  // position is x = 1 + 0.5 = 1.5 and y = 2 - 0.5 = 1.5.
  const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(out[i].uv[0], corners[i][0]);
    EXPECT_EQ(out[i].uv[1], corners[i][1]);
    EXPECT_EQ(out[i].uv[2], 2.0f);
    EXPECT_FLOAT_EQ(out[i].pos.x, 1 + 0.5f * corners[i][0]);
    EXPECT_FLOAT_EQ(out[i].pos.y, 2 + 0.5f * corners[i][1]);
    EXPECT_EQ(out[i].col[3], 0.4f);
  }
}

TEST(Vertices, RainAndSnowCountsFollowTheWeather) {
  struct Case {
    float rain, snow;
    int weather;
    int streaks, flakes;
  };
  // Snow replaces rain: at snow 0.6 and 0.9 the streaks drop to 0 and flakes appear instead. The
  // last two cases pin the lower limit, as rain of exactly 0.01 still gives nothing and snow of
  // 0.9 doesn't help when rain is 0.005.
  const Case cases[] = {
      {0.5f, 0, 2, 450, 0},  {1, 0, 3, 1500, 0},     {0.5f, 0.6f, 2, 0, 400},
      {1, 0.9f, 3, 0, 1400}, {0.005f, 0.9f, 3, 0, 0}, {0.01f, 0, 2, 0, 0},
  };
  render::Camera camera;
  for (const Case& c : cases) {
    render::Env env;
    env.rain = c.rain;
    env.snow = c.snow;
    env.weather = c.weather;
    Particles particles;
    particles.build(camera, env, 3.7f, {}, {});
    EXPECT_EQ(countShape(particles.alphaVerts, 2), c.streaks * 6) << c.rain << " " << c.weather;
    if (c.flakes) {
      // Checks the whole list rather than one shape, so nothing but flakes may be in it.
      EXPECT_EQ(static_cast<int>(particles.alphaVerts.size()), c.flakes * 6);
    } else if (!c.streaks) {
      EXPECT_TRUE(particles.alphaVerts.empty());
    }
    EXPECT_TRUE(particles.addVerts.empty());
  }
}

TEST(Vertices, FirefliesNeedADryNightAndGround) {
  render::Camera camera;
  render::Env env;
  env.rain = 0;
  env.night = 0.3f;
  Particles particles;
  particles.build(camera, env, 1, {}, {});
  // The limit is exclusive, which is why the test uses the boundary value itself.
  EXPECT_TRUE(particles.addVerts.empty()) << "none at night 0.3 exactly";
  env.night = 1;
  env.rain = 0.3f;
  particles.build(camera, env, 1, {}, {});
  EXPECT_TRUE(particles.addVerts.empty()) << "none in rain 0.3";
  env.rain = 0;
  particles.build(camera, env, 1, {}, [](float, float) { return false; });
  EXPECT_TRUE(particles.addVerts.empty()) << "none where the ground test refuses";
  // An empty ground test refuses no place; with night and rain unchanged, the fireflies now
  // appear.
  particles.build(camera, env, 1, {}, {});
  ASSERT_FALSE(particles.addVerts.empty());
  // A firefly is two quads of 6 vertices, the halo first and the core after it. The loop's stride
  // of 12 and offset of 6 depend on that order.
  ASSERT_EQ(particles.addVerts.size() % 12, 0u);
  for (size_t i = 0; i < particles.addVerts.size(); i += 12) {
    const auto& halo = particles.addVerts[i];
    const auto& core = particles.addVerts[i + 6];
    EXPECT_EQ(core.uv[2], 0.0f);
    EXPECT_GE(core.col[3], 0.0f);
    EXPECT_LE(core.col[3], 1.0f);
    EXPECT_FLOAT_EQ(halo.col[3], 0.9f * core.col[3]) << "at night 1 the core's opacity is its blink";
  }
}

TEST(Vertices, GlowsOnlyAfterDusk) {
  render::Camera camera;
  render::Env env;
  env.rain = 0.5f;  // no fireflies, rain streaks go to the other list
  std::vector<render::Glow> glows = {{{5, 1, 5}, 2, 1}, {{9, 1, 9}, 1, 0.5f}};
  Particles particles;
  // 0.05 is the boundary and still gives no glow; 0.06 below is just past it.
  env.night = 0.05f;
  particles.build(camera, env, 1, glows, {});
  EXPECT_TRUE(particles.addVerts.empty());
  env.night = 0.06f;
  particles.build(camera, env, 1, glows, {});
  // Two glows of two quads with 6 vertices each make 24. Night 0.06 is too light for fireflies, so
  // they add nothing.
  ASSERT_EQ(particles.addVerts.size(), 24u);
  EXPECT_FLOAT_EQ(particles.addVerts[6].col[3], 0.06f * 0.8f) << "the core of the first glow";
  // Vertices 0 and 1 are the left and right lower corners, so they lie two half sizes apart along
  // the camera's horizontal right axis. The glow's size of 2 is the halo's half size, hence -2 *
  // 2.
  EXPECT_FLOAT_EQ(particles.addVerts[0].pos.x - particles.addVerts[1].pos.x,
                  -2 * 2 * render::normalize({-camera.forward().z, 0, camera.forward().x}).x);
}

TEST(Vertices, AlphaParticlesHoldTheirOpacityAdditiveOnesFadeAtOnce) {
  render::Camera camera;
  render::Env env = calmDay();
  env.particleLight = 0.5f;
  Particles particles;
  Particles::P alpha;
  alpha.life = 1;
  alpha.age = 0.4f;
  alpha.r = 1;
  Particles::P late = alpha;
  // Past 60 % of its life an alpha particle fades linearly over the remaining 40 %: (1 - 0.7) /
  // 0.4 = 0.75.
  late.age = 0.7f;
  Particles::P glowing = alpha;
  glowing.add = true;
  // An additive particle fades from birth, so at 0.2 of its life it has 1 - 0.2 = 0.8 left.
  glowing.age = 0.2f;
  // The two alpha particles keep their order, so the late one starts at vertex 6. The additive one
  // goes to the other list and starts at 0 there.
  particles.parts = {alpha, late, glowing};
  particles.build(camera, env, 0, {}, {});
  ASSERT_EQ(particles.alphaVerts.size(), 12u);
  ASSERT_EQ(particles.addVerts.size(), 6u);
  EXPECT_FLOAT_EQ(particles.alphaVerts[0].col[3], 1.0f) << "within the first 60 % of its life";
  EXPECT_FLOAT_EQ(particles.alphaVerts[0].col[0], 0.5f) << "alpha particles take the particle light";
  EXPECT_NEAR(particles.alphaVerts[6].col[3], 0.75f, 1e-6f);
  EXPECT_NEAR(particles.addVerts[0].col[3], 0.8f, 1e-6f);
  EXPECT_FLOAT_EQ(particles.addVerts[0].col[0], 1.0f) << "additive ones are not dimmed";
}

TEST(Vertices, SmokePuffsAreSoftSeeThroughDiscsInTheLightOfTheHour) {
  render::Camera camera;
  render::Env env = calmDay();
  env.particleLight = 0.5f;
  Particles particles;
  // Thin at the mouth, thickest a little above it, gone at the top.
  render::Puff mouth = render::smokePuff({4, 1, 4}, 1, 0.6f, 0.03f, 0.8f, 0.05f);
  render::Puff above = render::smokePuff({4, 1.3f, 4}, 1, 0.6f, 0.03f, 0.8f, 0.3f);
  render::Puff top = render::smokePuff({4, 1.9f, 4}, 1, 0.6f, 0.03f, 0.8f, 1);
  // The last argument is the progress k from mouth to top. Opacity is 0.8 times a fade-in times (1
  // - k * k): at 0.05 the fade-in is one half, giving 0.399; at 0.3 it is complete, giving 0.728;
  // at 1 the last factor is 0.
  EXPECT_NEAR(mouth.a, 0.8f * 0.5f * (1 - 0.05f * 0.05f), 1e-6f);
  EXPECT_NEAR(above.a, 0.8f * (1 - 0.09f), 1e-6f);
  EXPECT_FLOAT_EQ(top.a, 0);
  EXPECT_NEAR(above.b - above.r, 0.03f, 1e-6f);
  particles.puff(mouth);
  particles.puff(above);
  particles.build(camera, env, 0, {}, {});
  ASSERT_EQ(particles.alphaVerts.size(), 12u) << "drawn with the see-through particles";
  EXPECT_TRUE(particles.addVerts.empty());
  const Particles::PV& v = particles.alphaVerts[6];
  EXPECT_FLOAT_EQ(v.uv[2], 1) << "a soft disc";
  EXPECT_LT(v.col[3], 1) << "see-through";
  EXPECT_FLOAT_EQ(v.col[0], 0.6f * 0.5f) << "in the particle light";
  // The list is bounded and made room for once: a steady frame allocates nothing.
  for (int i = 0; i < 600; ++i) particles.puff(above);
  // Puffs beyond the limit must not make the list grow, however many are added.
  EXPECT_EQ(particles.puffs.size(), Particles::kMaxPuffs);
  EXPECT_EQ(particles.puffs.capacity(), Particles::kMaxPuffs);
}

// ---- GL calls ----

class RecordedParticles : public ::testing::Test {
 protected:
  void SetUp() override { testgl::installRecorder(); }
  void TearDown() override { testgl::clearTable(); }
};

// init is not called, so there is no program and draw has to return before its first GL call.
// burst and update work on plain lists and need no GL.
TEST_F(RecordedParticles, WithoutAProgramNothingIsDrawnButBurstsStillWork) {
  Particles particles;
  particles.burst(Burst::dust, {0, 0, 0}, 1);
  particles.update(0.05f);
  particles.draw(render::Camera{}, render::M4{}, calmDay(), 0, {}, {});
  EXPECT_TRUE(testgl::recorder().calls.empty());
  EXPECT_EQ(particles.parts.size(), 12u);
}

TEST_F(RecordedParticles, AFrameIsTwoDrawsInOneGrowingStreamBuffer) {
  Particles particles;
  std::string error;
  ASSERT_TRUE(particles.init(&error)) << error;
  // init reserves no vertex storage; the first draw that has vertices does.
  EXPECT_EQ(particles.cap, 0);
  particles.burst(Burst::dust, {0, 0, 0}, 1);      // 12 alpha quads
  particles.burst(Burst::sparkles, {0, 0, 0}, 1);  // 12 additive quads
  auto& recorder = testgl::recorder();
  // Drops the calls made by init, so that the indices into calls below count from the start of
  // draw.
  recorder.clear();
  particles.draw(render::Camera{}, render::M4{}, calmDay(), 0, {}, {});
  // The second pass has no glBufferData because its 72 vertices fit the storage made by the first.
  // The blend function is set before each pass.
  const std::vector<std::string> expected = {
      "glUseProgram",     "glUniformMatrix4fv", "glBindVertexArray", "glEnable",          "glDepthMask",
      "glEnable",         "glBlendFuncSeparate", "glBindBuffer",     "glBufferData",      "glBufferSubData",
      "glDrawArrays",     "glBlendFuncSeparate", "glBindBuffer",     "glBufferSubData",   "glDrawArrays",
      "glDepthMask",      "glDisable",           "glBindVertexArray"};
  EXPECT_EQ(recorder.names(), expected);
  // cap counts vertices, not bytes: 12 quads need 72, and 1024 are added as spare. At 40 bytes a
  // vertex, the 1096 come to 43840 bytes.
  EXPECT_EQ(particles.cap, 72 + 1024);
  EXPECT_EQ(recorder.calls[8].args[1], (72 + 1024) * 40.0);
  EXPECT_EQ(recorder.calls[8].args[3], static_cast<double>(GL_STREAM_DRAW));
  EXPECT_EQ(recorder.calls[6].args, (std::vector<double>{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                                         GL_ONE_MINUS_SRC_ALPHA}));
  // Additive quads add their colour to the target, while GL_ZERO and GL_ONE leave the target's
  // alpha as it was.
  EXPECT_EQ(recorder.calls[11].args, (std::vector<double>{GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE}));
  EXPECT_EQ(recorder.calls[10].args[2], 72);
  EXPECT_EQ(recorder.calls[4].args[0], GL_FALSE);
  // Depth writes are off during both passes and must come back on, or whatever is drawn next would
  // leave no depth.
  EXPECT_EQ(recorder.calls[15].args[0], GL_TRUE);
  recorder.clear();
  particles.draw(render::Camera{}, render::M4{}, calmDay(), 0, {}, {});
  EXPECT_EQ(recorder.count("glBufferData"), 0) << "the buffer is reused while it is big enough";
  recorder.clear();
  particles.parts.clear();
  particles.draw(render::Camera{}, render::M4{}, calmDay(), 0, {}, {});
  EXPECT_TRUE(recorder.calls.empty()) << "nothing to draw, no call";
}

TEST_F(RecordedParticles, ProgramFailuresSpeakOfParticles) {
  testgl::recorder().compileOk = false;
  Particles particles;
  std::string error;
  EXPECT_FALSE(particles.init(&error));
  // The message appears twice because both shaders are compiled and each failure is appended, with
  // no separator between them.
  EXPECT_EQ(error, "particles: recorded compile failureparticles: recorded compile failure");
  EXPECT_EQ(particles.prog, 0u);
  testgl::recorder().compileOk = true;
  testgl::recorder().linkOk = false;
  // Errors are appended to the string, so the earlier text has to go before the next comparison.
  error.clear();
  EXPECT_FALSE(particles.init(&error));
  EXPECT_EQ(error, "particles: link failed");
  // The caller may pass null when it doesn't want the message; the link still fails here.
  EXPECT_FALSE(particles.init(nullptr));
  particles.lost();
  EXPECT_EQ(particles.vao, 0u);
  // A capacity kept after the context is lost would let the next frame skip glBufferData and write
  // into storage that no longer exists.
  EXPECT_EQ(particles.cap, 0);
}

}  // namespace

namespace {

// A warm frame reuses its lists: nothing per frame allocates once the
// lists have grown to the frame's size.
TEST(Vertices, AWarmFrameReusesItsLists) {
  render::Particles particles;
  // 200 bursts of 12 sparkles make 2400, so the list is at its limit of 1500 before anything is
  // measured.
  for (uint32_t seed = 0; seed < 200; ++seed) particles.burst(render::Burst::sparkles, {0, 0, 0}, seed);
  render::Env env;
  env.rain = 1;
  env.weather = 3;
  render::Camera camera;
  // This first build may allocate; it grows the lists to the frame's size, and the addresses are
  // taken after it.
  particles.build(camera, env, 0, {}, {});
  const void* alpha = particles.alphaVerts.data();
  const void* add = particles.addVerts.data();
  const void* parts = particles.parts.data();
  // The address of a vector's data changes when it reallocates, so equal pointers over 29 frames
  // show that the lists were refilled in place.
  for (int frame = 1; frame < 30; ++frame) {
    particles.update(0.001f);
    particles.build(camera, env, static_cast<float>(frame) / 60, {}, {});
    EXPECT_EQ(particles.alphaVerts.data(), alpha);
    EXPECT_EQ(particles.addVerts.data(), add);
    EXPECT_EQ(particles.parts.data(), parts);
  }
}

}  // namespace
