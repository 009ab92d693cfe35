// Work and construction props of the named mesh library: the site crane,
// saw and mixer in their moving pieces, the material stack, the work
// stations of the jobs, pennants, the signpost and small things in hands.
#include <cmath>
#include <cstdlib>

#include "render/scene/props.h"

namespace render {

namespace {

constexpr float kPi = 3.14159265f;

void B(MeshBuilder& b, float x0, float x1, float y0, float y1, float z0, float z1, uint32_t c) {
  b.box({x0, y0, z0}, {x1, y1, z1}, c, false);
}
void C(MeshBuilder& b, float x, float z, float y0, float y1, float r, int n, uint32_t c, bool cap = true) {
  b.cylinder(x, z, y0, y1, r, n, c, cap);
}
void K(MeshBuilder& b, float x, float z, float y0, float y1, float r0, float r1, int n, uint32_t c) {
  b.cone(x, z, y0, y1, r0, r1, n, c);
}
void E(MeshBuilder& b, float x, float y, float z, float rx, float ry, float rz, int s, uint32_t c) {
  b.ball({x, y, z}, rx, ry, rz, c, s);
}

void craneTower(MeshBuilder& b) {
  B(b, -0.2f, 0.2f, 0, 0.08f, -0.2f, 0.2f, 0x8E8A82);
  // Legs are 0.03 wide, so starting at -0.085 and 0.055 puts their outer sides at ±0.085.
  for (float x0 : {-0.085f, 0.055f})
    for (float z0 : {-0.085f, 0.055f}) B(b, x0, x0 + 0.03f, 0.08f, 1.75f, z0, z0 + 0.03f, 0xF2B33D);
  for (int i = 0; i <= 8; ++i) {
    // Nine levels, from 0.15 to 1.59. The braces on the x sides sit 0.09 higher, half a step, so
    // they alternate with those on the z sides; the highest ends at 1.70, below the leg tops at
    // 1.75.
    float u = 0.15f + 0.18f * static_cast<float>(i);
    B(b, -0.07f, 0.07f, u, u + 0.02f, -0.075f, -0.065f, 0xD89A22);
    B(b, -0.07f, 0.07f, u, u + 0.02f, 0.065f, 0.075f, 0xD89A22);
    B(b, -0.075f, -0.065f, u + 0.09f, u + 0.11f, -0.07f, 0.07f, 0xD89A22);
    B(b, 0.065f, 0.075f, u + 0.09f, u + 0.11f, -0.07f, 0.07f, 0xD89A22);
  }
  B(b, -0.1f, 0.1f, 1.55f, 1.72f, -0.1f, 0.1f, 0xF4F0E6);
  // Stands 0.002 outside the cab walls, enough for the glass to show on the front and the forward
  // part of both sides.
  B(b, -0.102f, 0.102f, 1.6f, 1.69f, 0.02f, 0.102f, 0x6FA8D0);
}

// Built around x = 0, the tower's axis: the long arm runs to 1.15 and the counterweight arm to
// -0.5. A turn about y therefore swings it round the mast.
void craneJib(MeshBuilder& b) {
  B(b, -0.5f, 1.15f, 0, 0.04f, -0.03f, 0.03f, 0xF2B33D);
  B(b, -0.5f, 1.15f, 0.1f, 0.12f, -0.01f, 0.01f, 0xD89A22);
  for (int k = 0; k < 8; ++k) {
    float x = -0.4f + 0.2f * static_cast<float>(k);
    // Struts fill exactly the gap between the lower beam's top at 0.04 and the upper beam's
    // underside at 0.1.
    B(b, x, x + 0.02f, 0.04f, 0.1f, -0.01f, 0.01f, 0xD89A22);
  }
  B(b, -0.5f, -0.3f, -0.1f, 0.04f, -0.07f, 0.07f, 0x6E6A64);
  B(b, -0.03f, 0.03f, 0.04f, 0.3f, -0.03f, 0.03f, 0xF2B33D);
  B(b, 0.9f, 1.0f, -0.04f, 0, -0.04f, 0.04f, 0x3A3A3A);
}

// Everything hangs below y = 0, so the origin is the point of suspension. The dark straps are
// 0.005 larger than the planks all round.
void craneLoad(MeshBuilder& b) {
  B(b, -0.015f, 0.015f, -0.05f, 0, -0.015f, 0.015f, 0xD8473B);
  B(b, -0.2f, 0.2f, -0.13f, -0.05f, -0.06f, 0.06f, 0xC8955A);
  B(b, -0.2f, 0.2f, -0.17f, -0.13f, -0.05f, 0.05f, 0xB07A44);
  B(b, -0.128f, -0.112f, -0.175f, -0.045f, -0.065f, 0.065f, 0x3A3A3A);
  B(b, 0.112f, 0.128f, -0.175f, -0.045f, -0.065f, 0.065f, 0x3A3A3A);
}

// The top runs from x = 0 to 0.5 and z = -0.15 to 0.45, so the origin lies on its edge and not at
// its centre.
void sawTable(MeshBuilder& b) {
  B(b, 0, 0.5f, 0.2f, 0.24f, -0.15f, 0.45f, 0x9C6B3F);
  for (float z0 : {-0.14f, 0.4f}) {
    B(b, 0.01f, 0.05f, 0, 0.2f, z0, z0 + 0.04f, 0x6E4A2C);
    B(b, 0.45f, 0.49f, 0, 0.2f, z0, z0 + 0.04f, 0x6E4A2C);
  }
  B(b, 0.22f, 0.28f, 0.08f, 0.2f, 0.1f, 0.26f, 0x3A6EA0);
}

// The disc lies in the yz plane, so it spins about x through its own centre. Having no thickness,
// it and its teeth are added in both windings, with a darker tone on one side of the disc.
void sawBlade(MeshBuilder& b) {
  auto P = [](float a) { return V3{0, 0.11f * std::cos(a), 0.11f * std::sin(a)}; };
  for (int k = 0; k < 8; ++k) {
    float a0 = static_cast<float>(k) * kPi / 4, a1 = a0 + kPi / 4, m = (a0 + a1) / 2;
    // Tooth tip, halfway between two rim points and 0.025 beyond their radius.
    V3 q{0, 0.135f * std::cos(m), 0.135f * std::sin(m)};
    b.tri({0, 0, 0}, P(a0), P(a1), 0xC8CCD2);
    b.tri({0, 0, 0}, P(a1), P(a0), 0xB0B4BA);
    b.tri(P(a0), q, P(a1), 0xE0E4E8);
    b.tri(P(a1), q, P(a0), 0xE0E4E8);
  }
  B(b, -0.01f, 0.01f, -0.02f, 0.02f, -0.02f, 0.02f, 0x3A3A3A);
}

void mixerBase(MeshBuilder& b) {
  B(b, -0.16f, 0.16f, 0.1f, 0.14f, -0.12f, 0.12f, 0xE88A3A);
  for (float x : {-0.17f, 0.17f}) {
    // Cylinders stand along y, so the quarter turn about z lays the axle along x. The centre
    // height equals the radius of 0.08, which makes the wheel just touch the ground.
    b.push(translate(x, 0.08f, -0.05f) * rotateZ(kPi / 2));
    C(b, 0, 0, -0.02f, 0.02f, 0.08f, 10, 0x2A2A2A);
    b.pop();
  }
  B(b, -0.02f, 0.02f, 0, 0.14f, 0.1f, 0.14f, 0xE88A3A);
  B(b, -0.14f, -0.11f, 0.14f, 0.3f, -0.02f, 0.02f, 0xE88A3A);
  B(b, 0.11f, 0.14f, 0.14f, 0.3f, -0.02f, 0.02f, 0xE88A3A);
  // Centred at 0.06 with a vertical radius of 0.12, so the lower part is underground and the rest
  // looks like a heap.
  E(b, 0.45f, 0.06f, 0.05f, 0.2f, 0.12f, 0.18f, 1, 0xE0C88A);
  B(b, 0.3f, 0.55f, 0, 0.07f, -0.3f, -0.14f, 0xC8C2B4);
  B(b, 0.32f, 0.56f, 0.07f, 0.14f, -0.29f, -0.13f, 0xD4CEC0);
  B(b, 0.36f, 0.38f, 0.14f, 0.42f, 0, 0.02f, 0x8C5A32);
  B(b, 0.33f, 0.41f, 0.14f, 0.22f, -0.01f, 0.03f, 0x8E959C);
}

// Two cones meet at y = 0 with the same radius of 0.15. Keep those radii equal or a step appears
// at the widest part.
void mixerDrum(MeshBuilder& b) {
  K(b, 0, 0, -0.14f, 0, 0.09f, 0.15f, 10, 0xE88A3A);
  K(b, 0, 0, 0, 0.16f, 0.15f, 0.1f, 10, 0xF29A4A);
  // Ends 0.005 above the upper cone and inside its rim, so it shows as the drum's grey mouth.
  C(b, 0, 0, 0.13f, 0.165f, 0.085f, 10, 0x8E8A82);
  // Four bars at right angles, which make the turning of an otherwise round drum visible.
  B(b, 0.128f, 0.152f, -0.08f, 0.1f, -0.012f, 0.012f, 0xC86A1E);
  B(b, -0.012f, 0.012f, -0.08f, 0.1f, 0.128f, 0.152f, 0xC86A1E);
  B(b, -0.152f, -0.128f, -0.08f, 0.1f, -0.012f, 0.012f, 0xC86A1E);
  B(b, -0.012f, 0.012f, -0.08f, 0.1f, -0.152f, -0.128f, 0xC86A1E);
}

void siteStack(MeshBuilder& b) {
  static constexpr uint32_t kPlank[3] = {0xB07A44, 0xC8955A, 0xB07A44};
  for (int i = 0; i < 3; ++i) {
    // Planks are 0.03 thick and 0.035 apart, leaving a thin gap between the layers; the bricks
    // below are spaced the same way, with gaps of 0.01 sideways and 0.005 upward.
    float y0 = 0.035f * static_cast<float>(i);
    B(b, -0.2f, 0.25f, y0, y0 + 0.03f, -0.1f, 0.1f, kPlank[i]);
  }
  for (float y0 : {0.0f, 0.05f})
    for (float x0 : {0.3f, 0.385f, 0.47f}) B(b, x0, x0 + 0.075f, y0, y0 + 0.045f, -0.08f, 0.06f, 0xB5603F);
}

// w and d are half sizes: 0.2 gives a top 0.4 wide. The top surface lies at y = 0.235. Both must
// stay above 0.04, or the legs on opposite sides would run into each other.
void bench(MeshBuilder& b, float w, float d) {
  B(b, -w, w, 0.2f, 0.235f, -d, d, 0x9C6B3F);
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) {
      // The signs pick the corner. For w = 0.2 the leg is centred at 0.175 and spans 0.16 to 0.19,
      // just inside the edge of the top.
      float cx = sx * (w - 0.025f), cz = sz * (d - 0.025f);
      B(b, cx - 0.015f, cx + 0.015f, 0, 0.2f, cz - 0.015f, cz + 0.015f, 0x6E4A2C);
    }
  B(b, -(w - 0.02f), w - 0.02f, 0.07f, 0.09f, -0.008f, 0.008f, 0x6E4A2C);
}

// Work tops lie at or near y = 0.235, the height bench() sets, so hands can be posed alike at
// them; the upright board of 17 has none. Jobs without a case get a plain bench.
void station(MeshBuilder& b, int job) {
  switch (job) {
    case 3:
      bench(b, 0.17f, 0.1f);
      E(b, 0.27f, 0.07f, 0.02f, 0.07f, 0.08f, 0.06f, 1, 0xEDE6DA);
      E(b, -0.27f, 0.06f, -0.02f, 0.065f, 0.07f, 0.06f, 1, 0xE0D6C4);
      break;
    case 4:
      bench(b, 0.2f, 0.11f);
      E(b, -0.14f, 0.28f, 0.04f, 0.045f, 0.055f, 0.04f, 1, 0xEDE6DA);
      // Lays the cylinder along x. With its centre at 0.25 and a radius of 0.014 it rests just
      // above the bench top.
      b.push(translate(0.12f, 0.25f, -0.05f) * rotateZ(kPi / 2));
      C(b, 0, 0, -0.07f, 0.07f, 0.014f, 6, 0xD8B078);
      b.pop();
      B(b, 0.08f, 0.19f, 0.235f, 0.243f, 0.02f, 0.1f, 0x5A5E64);
      break;
    case 5:
      bench(b, 0.16f, 0.1f);
      K(b, 0.26f, 0, 0, 0.22f, 0.07f, 0.05f, 8, 0xC89A5A);
      B(b, 0.255f, 0.265f, 0.22f, 0.36f, -0.005f, 0.005f, 0x6E4A2C);
      C(b, -0.25f, 0.02f, 0, 0.16f, 0.05f, 8, 0x8E959C);
      C(b, -0.25f, 0.02f, 0.16f, 0.2f, 0.03f, 8, 0x8E959C);
      break;
    case 6:
      B(b, -0.215f, -0.185f, 0, 0.42f, -0.015f, 0.015f, 0x6E4A2C);
      B(b, 0.185f, 0.215f, 0, 0.42f, -0.015f, 0.015f, 0x6E4A2C);
      B(b, -0.2f, 0.2f, 0.4f, 0.425f, -0.012f, 0.012f, 0x6E4A2C);
      B(b, -0.2f, 0.2f, 0.2f, 0.235f, -0.1f, 0.1f, 0x9C6B3F);
      for (int k = 0; k <= 8; ++k) {
        // Nine threads spread evenly from -0.17 to 0.17.
        float x = -0.17f + 0.0425f * static_cast<float>(k);
        B(b, x, x + 0.005f, 0.235f, 0.4f, -0.003f, 0.003f, 0xF2EEE4);
      }
      // Thicker than the threads, so it covers them from 0.3 up and reads as the finished cloth,
      // with bare threads below.
      B(b, -0.17f, 0.17f, 0.3f, 0.4f, -0.006f, 0.006f, 0xC65A7A);
      break;
    case 7:
    case 15:
    case 21:
      bench(b, 0.2f, 0.11f);
      B(b, 0.24f, 0.36f, 0, 0.06f, -0.08f, 0.08f, 0xC8955A);
      B(b, 0.25f, 0.35f, 0.06f, 0.1f, -0.07f, 0.07f, 0xB07A44);
      break;
    case 8:
      B(b, -0.14f, -0.1f, 0, 0.14f, -0.08f, 0.08f, 0x6E4A2C);
      B(b, 0.1f, 0.14f, 0, 0.14f, -0.08f, 0.08f, 0x6E4A2C);
      B(b, -0.17f, 0.17f, 0.14f, 0.235f, -0.09f, 0.09f, 0xB8B4AA);
      B(b, 0.22f, 0.3f, 0, 0.07f, -0.03f, 0.05f, 0xA9A59C);
      break;
    case 9:
      B(b, -0.212f, -0.188f, 0, 0.4f, -0.012f, 0.012f, 0x6E4A2C);
      B(b, 0.188f, 0.212f, 0, 0.4f, -0.012f, 0.012f, 0x6E4A2C);
      B(b, -0.22f, 0.22f, 0.38f, 0.395f, -0.008f, 0.008f, 0x6E4A2C);
      for (float x : {-0.15f, -0.05f, 0.05f, 0.15f}) E(b, x, 0.3f, 0, 0.018f, 0.06f, 0.01f, 0, 0x6F9AB8);
      B(b, -0.16f, 0.16f, 0.2f, 0.235f, 0.06f, 0.2f, 0x9C6B3F);
      B(b, -0.152f, -0.128f, 0, 0.2f, 0.12f, 0.14f, 0x6E4A2C);
      B(b, 0.128f, 0.152f, 0, 0.2f, 0.12f, 0.14f, 0x6E4A2C);
      break;
    case 10:
      C(b, 0.1f, 0, 0, 0.05f, 0.1f, 8, 0x6E6A64);
      C(b, 0.1f, 0, 0.05f, 0.07f, 0.06f, 6, 0xE8742A);
      // The pot starts at 0.09, 0.02 above the embers, so their glow stays visible underneath.
      C(b, 0.1f, 0, 0.09f, 0.22f, 0.085f, 10, 0x2E3238);
      // The pot is a closed cylinder, so its contents are a narrower disc that rises 0.005 above
      // the top. Lower it to the rim or below and the lid would hide it.
      C(b, 0.1f, 0, 0.2f, 0.225f, 0.075f, 10, 0xC8843A);
      B(b, -0.26f, -0.04f, 0.2f, 0.235f, -0.1f, 0.1f, 0x9C6B3F);
      B(b, -0.252f, -0.228f, 0, 0.2f, -0.08f, 0.08f, 0x6E4A2C);
      B(b, -0.072f, -0.048f, 0, 0.2f, -0.08f, 0.08f, 0x6E4A2C);
      break;
    case 13:
      C(b, 0, 0, 0, 0.235f, 0.12f, 10, 0xB08A5A);
      // Rises just above the block's own cap, so the lighter cut face shows inside a ring of bark.
      C(b, 0, 0, 0.228f, 0.238f, 0.105f, 10, 0xD8B888);
      B(b, 0.14f, 0.24f, 0.2f, 0.28f, -0.01f, 0, 0x8E959C);
      B(b, 0.24f, 0.34f, 0.235f, 0.25f, -0.012f, 0.002f, 0x6E4A2C);
      break;
    case 14:
      C(b, 0, 0, 0, 0.14f, 0.09f, 8, 0x6E4A2C);
      B(b, -0.07f, 0.07f, 0.14f, 0.2f, -0.045f, 0.045f, 0x3A3E44);
      B(b, -0.13f, 0.11f, 0.2f, 0.245f, -0.05f, 0.05f, 0x4A4E54);
      K(b, 0.11f, 0, 0.21f, 0.24f, 0.03f, 0, 6, 0x4A4E54);
      C(b, 0.26f, 0.05f, 0, 0.13f, 0.06f, 8, 0x9C6B3F);
      C(b, 0.26f, 0.05f, 0.11f, 0.125f, 0.05f, 8, 0x4F86B8);
      B(b, -0.3f, -0.18f, 0, 0.02f, -0.02f, 0, 0x8E959C);
      break;
    case 16:
      C(b, 0.08f, 0, 0, 0.06f, 0.11f, 8, 0x6E6A64);
      C(b, 0.08f, 0, 0.06f, 0.235f, 0.1f, 10, 0xC8763A);
      // Uses the same raised disc as the pot of job 10, 0.005 above the kettle's top.
      C(b, 0.08f, 0, 0.225f, 0.24f, 0.085f, 10, 0xE8C060);
      C(b, -0.2f, 0.02f, 0, 0.2f, 0.07f, 8, 0x9C6B3F);
      // Hoops are open walls 0.003 wider than the barrel; their ends need no caps, as the barrel
      // fills them.
      C(b, -0.2f, 0.02f, 0.05f, 0.07f, 0.073f, 8, 0x8E959C, false);
      C(b, -0.2f, 0.02f, 0.14f, 0.16f, 0.073f, 8, 0x8E959C, false);
      break;
    case 17:
      B(b, -0.192f, -0.168f, 0, 0.45f, -0.012f, 0.012f, 0x6E4A2C);
      B(b, 0.168f, 0.192f, 0, 0.45f, -0.012f, 0.012f, 0x6E4A2C);
      B(b, -0.2f, 0.2f, 0.2f, 0.45f, -0.01f, 0.01f, 0x2E4A3A);
      // The writing lies on the -z side of the board, so that is the side it is read from.
      B(b, -0.12f, 0.1f, 0.36f, 0.37f, -0.014f, -0.01f, 0xF4F0E6);
      B(b, -0.12f, 0.04f, 0.3f, 0.31f, -0.014f, -0.01f, 0xF4F0E6);
      break;
    default: bench(b, 0.2f, 0.11f); break;
  }
}

// Hangs n - 1 flags: 3 gives two, with tops at 1.02 and 0.87, and 1 or less leaves the bare pole.
// Up to n = 7 they stay above the ground.
void pennant(MeshBuilder& b, int n) {
  C(b, 0, 0, 0, 1.05f, 0.025f, 6, 0x6E4A2C);
  for (int i = 0; i <= n - 2; ++i) {
    // The sway value applies to geometry added while it is set, so it is raised for the cloth and
    // set back to 0, not to its former value, straight after.
    b.sway = 200;
    float t = 1.02f - 0.15f * static_cast<float>(i);
    uint32_t c = (i % 2 == 0) ? 0xD8473B : 0xF2B33D;
    V3 p0{0, t, 0}, p1{0, t - 0.13f, 0}, p2{0.28f, t - 0.065f, 0};
    b.tri(p0, p1, p2, c);
    // The reverse side of the same flag, so that it has a face both ways.
    b.tri(p0, p2, p1, c);
    b.sway = 0;
  }
}

// The body hangs below y = 0, so the origin is at the rim under the handle. Smooth shading is
// switched on for the can and then restored.
void wateringCan(MeshBuilder& b) {
  bool smooth = b.smooth;
  b.smooth = true;
  C(b, 0, 0, -0.07f, 0, 0.035f, 12, 0x5E8F5A);
  C(b, 0, 0, 0, 0.006f, 0.037f, 12, 0x4A7348);
  B(b, -0.006f, 0.006f, 0, 0.03f, -0.02f, 0.02f, 0x4A7348);
  // Starts inside the body, which hides the spout's root, and tips its axis forward toward +z
  // while still rising. The wide end piece follows in the same frame.
  b.push(translate(0, -0.05f, 0.03f) * rotateX(1.1f));
  C(b, 0, 0, 0, 0.08f, 0.007f, 6, 0x5E8F5A);
  C(b, 0, 0, 0.08f, 0.095f, 0.016f, 8, 0xC8C8B8);
  b.pop();
  b.smooth = smooth;
}

// The figure's body starts at y = 0.13 with nothing drawn beneath it. It faces +z.
void fisher(MeshBuilder& b) {
  B(b, -0.05f, 0.05f, 0.13f, 0.19f, -0.05f, 0.06f, 0x4A3E36);
  B(b, -0.045f, 0.045f, 0.19f, 0.33f, -0.04f, 0.05f, 0x3F6E9E);
  E(b, 0, 0.37f, 0.005f, 0.04f, 0.045f, 0.04f, 0, 0xD9A57A);
  C(b, 0, 0.005f, 0.4f, 0.41f, 0.075f, 10, 0xE2C46E);
  C(b, 0, 0.005f, 0.41f, 0.45f, 0.04f, 8, 0xE2C46E);
  B(b, -0.03f, 0.03f, 0.25f, 0.28f, 0.05f, 0.12f, 0x3F6E9E);
  // Moves the origin to the end of the arms and tilts forward up by 0.7 rad, so the rod's far end
  // comes to about y = 0.61, z = 0.54.
  b.push(translate(0, 0.26f, 0.12f) * rotateX(-0.7f));
  B(b, -0.006f, 0.006f, -0.006f, 0.006f, 0, 0.55f, 0x6B4A2E);
  B(b, -0.002f, 0.002f, -0.05f, 0.62f, 0.5f, 0.504f, 0xE8E8E8);
  E(b, 0, -0.03f, 0.502f, 0.012f, 0.012f, 0.012f, 0, 0xD8303A);
  b.pop();
}

}  // namespace

// Exact keys and numbered prefixes share one chain of tests. An unknown key adds nothing.
void buildWorkProp(MeshBuilder& b, const std::string& key) {
  if (key == "crane:tower") return craneTower(b);
  if (key == "crane:jib") return craneJib(b);
  // Hangs from its origin, so scaling it in y would lengthen it downward with the upper end held
  // in place.
  if (key == "crane:cable") return B(b, -0.004f, 0.004f, -0.5f, 0, -0.004f, 0.004f, 0x2A2A2A);
  if (key == "crane:load") return craneLoad(b);
  if (key == "saw:table") return sawTable(b);
  if (key == "saw:blade") return sawBlade(b);
  if (key == "saw:plank") return B(b, -0.06f, 0.06f, 0, 0.025f, -0.25f, 0.25f, 0xD8A868);
  if (key == "mixer:base") return mixerBase(b);
  if (key == "mixer:drum") return mixerDrum(b);
  if (key == "site:stack") return siteStack(b);
  // The mask keeps the low byte: 259 becomes 3, and -1 becomes 255, which falls to the plain
  // bench. Text without digits reads as 0 and ends there too.
  if (key.rfind("station:", 0) == 0) return station(b, std::atoi(key.c_str() + 8) & 0xFF);
  // "pennant3" reads 3 and hangs two flags; the bare word reads 0 and gives the pole alone.
  if (key.rfind("pennant", 0) == 0) return pennant(b, std::atoi(key.c_str() + 7));
  if (key == "sign") {
    B(b, -0.03f, 0.03f, 0, 0.55f, -0.03f, 0.03f, 0x6E4A2C);
    B(b, -0.3f, 0.3f, 0.35f, 0.65f, -0.02f, 0.02f, 0xE9D4A8);
    // Begins at z = 0.02, flush with the board's front, so the plate is seen from +z.
    return B(b, -0.07f, 0.07f, 0.45f, 0.55f, 0.02f, 0.03f, 0xE9B949);
  }
  if (key == "bucket") {
    C(b, 0, 0, -0.06f, 0.04f, 0.045f, 8, 0x8C5A32);
    // The water is a narrower disc ending 0.002 above the bucket's closed top, which would
    // otherwise cover it.
    C(b, 0, 0, 0.035f, 0.042f, 0.04f, 8, 0x4F86B8);
    return B(b, -0.045f, 0.045f, 0.04f, 0.05f, -0.004f, 0.004f, 0x5A5650);
  }
  if (key == "bowl") {
    C(b, 0, 0, -0.01f, 0.02f, 0.06f, 8, 0xB07A44);
    return C(b, 0, 0, 0.02f, 0.03f, 0.05f, 8, 0xE8C060);
  }
  if (key == "broom") {
    B(b, -0.006f, 0.006f, -0.2f, 0.08f, -0.006f, 0.006f, 0x8C5A32);
    return B(b, -0.03f, 0.03f, -0.27f, -0.2f, -0.012f, 0.012f, 0xC8A050);
  }
  if (key == "wateringcan") return wateringCan(b);
  if (key == "grain") return B(b, -0.008f, 0.008f, -0.008f, 0.008f, -0.008f, 0.008f, 0xE8C060);
  if (key == "ingot") return B(b, -0.5f, 0.5f, -0.1f, 0.1f, -0.14f, 0.14f, 0x8A8E94);
  // The barrel points along +z and the origin lies near the grip, with the stock behind it.
  if (key == "rifle") {
    B(b, -0.012f, 0.012f, -0.012f, 0.02f, -0.1f, 0.06f, 0x7A4E2C);
    B(b, -0.014f, 0.014f, -0.035f, 0.015f, -0.14f, -0.09f, 0x6E4426);
    B(b, -0.006f, 0.006f, 0.008f, 0.022f, 0.02f, 0.36f, 0x3A3E44);
    B(b, -0.004f, 0.004f, 0.022f, 0.032f, 0.33f, 0.345f, 0x2A2A2A);
    return B(b, -0.005f, 0.005f, -0.03f, -0.012f, -0.02f, 0.01f, 0x2A2A2A);
  }
  if (key == "bullet") return B(b, -0.006f, 0.006f, -0.006f, 0.006f, -0.07f, 0.03f, 0xF2D060);
  if (key == "fisher") return fisher(b);
}

}  // namespace render
