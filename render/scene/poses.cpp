// Villager walking and work poses: the wandering walkers between frames and
// the rounds at the rest point, all from the game and the time alone except
// the walkers' current legs.
#include "render/scene/poses.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "core/island/queries.h"
#include "core/island/seachart.h"
#include "core/model/calendar.h"
#include "core/model/content.h"
#include "core/work/routes.h"
#include "render/scene/scene.h"
#include "render/scene/world.h"

namespace render {

namespace {

constexpr float kPi = 3.14159265f;

// State of one wanderer. A leg runs from the from point to the to point between start and end, and
// next is the earliest time for a new leg. The prev pair is the path tile left last, -1 before the
// first. While finishing is set the villager is walking off to its rest point because it got work;
// indoors covers both the walk home at night and the stay there.
struct Walker {
  float fromX = 0, fromZ = 0, toX = 0, toZ = 0;
  float facing = 0;
  double start = 0, end = 0;
  double next = 0;
  std::vector<core::RoutePt> route;
  int32_t prevX = -1, prevZ = -1;
  uint32_t rng = 0;
  bool finishing = false;
  bool indoors = false;
};

std::map<int, Walker> g_walkers;
// Borrowed from the current updateWalkers call, which sets it before any leg is planned; startLeg
// is its one reader.
const core::Game* g_walkGame = nullptr;
bool g_benchRead = false, g_bench = false;
// The island the walkers belong to: a new game or another island starts the
// ids at 1 again, so old walkers would land on strangers.
uint32_t g_walkSeed = 0;
// Compared together with the seed, so a second game on the same island seed still drops the old
// walkers when its creation time differs.
double g_walkCreated = -1;

// Xorshift generator. Zero would map to zero for good, so the state has to start nonzero; from
// then on it stays nonzero.
uint32_t step(Walker& w) {
  uint32_t x = w.rng;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  w.rng = x;
  return x;
}
// Uses the low 16 bits, with both ends included: 0 gives 0 and 0xFFFF gives exactly 1.
float r01(uint32_t draw) { return static_cast<float>(draw & 0xFFFF) / 65535.0f; }

// Plans a leg and takes its end time from the last route point; an empty route ends at once. The
// field next is left alone, so callers that want a pause set it afterwards from the new end.
void startLeg(Walker& w, float fx, float fz, float tx, float tz, double now) {
  w.fromX = fx, w.fromZ = fz, w.toX = tx, w.toZ = tz;
  w.start = now;
  core::planRouteInto(*g_walkGame, fx, fz, tx, tz, now, -1, -1, 1.0f, &w.route);
  w.end = w.route.empty() ? now : w.route.back().t;
  // A leg of almost no length keeps the old facing; atan2(0, 0) would snap the walker round to
  // angle 0, which looks along +z.
  if (std::fabs(tx - fx) + std::fabs(tz - fz) > 0.001f) w.facing = std::atan2(tx - fx, tz - fz);
}

// Follows the planned route if it has at least two points, otherwise slides straight between the
// leg's ends. The straight branch does not write facing, so the caller has to preset it.
void walkerAt(const Walker& w, double t, float* x, float* z, float* facing, bool* walking) {
  if (w.route.size() > 1) {
    core::routePose(w.route, t, x, z, facing, walking);
    return;
  }
  // The 0.01 floor avoids dividing by zero on a leg without duration: with start and end both 10,
  // time 10 gives the from point and 10.01 the to point.
  float f = static_cast<float>(std::clamp((t - w.start) / std::max(w.end - w.start, 0.01), 0.0, 1.0));
  *x = w.fromX + (w.toX - w.fromX) * f;
  *z = w.fromZ + (w.toZ - w.fromZ) * f;
  if (walking) *walking = t < w.end;
}

const core::Villager* findVillager(const core::Game& game, int id) {
  for (const core::Villager& v : game.villagers)
    if (v.id == id) return &v;
  return nullptr;
}

bool isPath(uint8_t code) { return code == 3 || code == 4 || code == 5; }

void door(const core::Building& b, float u, float v, float* x, float* z) { core::doorSpot(b, u, v, x, z); }

// Carries the caller's output pointers through a round, so each phase of it is one call. Only act
// may be null. Both methods keep the previous facing when the two points nearly coincide.
struct Seg {
  float* x;
  float* z;
  float* facing;
  bool* walking;
  PenAct* act;
  void walk(float ax, float az, float bx, float bz, float f, int code) {
    *x = ax + f * (bx - ax);
    *z = az + f * (bz - az);
    if (std::hypot(bx - ax, bz - az) > 0.01f) *facing = std::atan2(bx - ax, bz - az);
    *walking = true;
    if (act) *act = {code, f};
  }
  // Stays at the first point and looks towards the second, which serves only for the direction.
  void stand(float ax, float az, float px, float pz, int code, float phase) {
    *x = ax;
    *z = az;
    if (std::hypot(px - ax, pz - az) > 0.01f) *facing = std::atan2(px - ax, pz - az);
    *walking = false;
    if (act) *act = {code, phase};
  }
};

struct P2 {
  float x, z;
};

// Loop of 30 between the rest point and three spots near home. Each walk starts where the stand
// before it was and the last one returns to the rest point, so the position does not jump, even
// when the loop restarts. False, without a pose, if there is no home or it is sleep time.
bool homeRound(const core::Game& game, const core::Villager& v, double now, float rx, float rz, Seg s) {
  const core::Building* home = game.building(v.home);
  if (!home || core::sleepTime(game, now)) return false;
  uint32_t id = static_cast<uint32_t>(v.id);
  float f = unitHash(id * 131u + 7u);
  P2 a, b, c;
  door(*home, 0.1f + 0.3f * f, 0.55f, &a.x, &a.z);
  door(*home, 0.6f + 0.3f * f, 0.85f, &b.x, &b.z);
  door(*home, 0.5f, 1.1f + 0.3f * f, &c.x, &c.z);
  const core::Building* fountain = nullptr;
  for (const core::Building& fb : game.buildings) {
    // The first finished fountain within 9 of the rest point wins, not the nearest one.
    if (fb.kind != core::Kind::fountain || fb.buildEnd > 0) continue;
    if (std::hypot(static_cast<float>(fb.x + 1) - rx, static_cast<float>(fb.y + 1) - rz) <= 9) {
      fountain = &fb;
      break;
    }
  }
  P2 fc{};
  if (fountain) {
    fc = {static_cast<float>(fountain->x + 1), static_cast<float>(fountain->y + 1)};
    // The id and hash choose an angle on a ring of radius 1.25, so visitors spread around the
    // fountain instead of sharing one spot. This replaces the third spot at home.
    float t = static_cast<float>(v.id) * 1.3f + f * 6.2831855f;
    c = {fc.x + 1.25f * std::cos(t), fc.z + 1.25f * std::sin(t)};
  }
  bool child = v.child & 1;
  // The id shifts the loop so that villagers are out of step, and children run it at double speed.
  // For id 2 at time 100 an adult has 112.2 mod 30 = 22.2, standing at c; a child has 224.4 mod 30
  // = 14.4, standing at b.
  float p = static_cast<float>(std::fmod((now + v.id * 6.1) / (child ? 0.5 : 1.0), 30.0));
  int adult = child ? 0 : 10;
  if (p < 3) s.walk(rx, rz, a.x, a.z, p / 3, 7);
  else if (p < 9) s.stand(a.x, a.z, b.x, b.z, adult, (p - 3) / 6);
  else if (p < 12) s.walk(a.x, a.z, b.x, b.z, (p - 9) / 3, 7);
  else if (p < 16) s.stand(b.x, b.z, c.x, c.z, 0, 0);
  else if (p < 19) s.walk(b.x, b.z, c.x, c.z, (p - 16) / 3, 7);
  else if (p < 25) {
    if (fountain) s.stand(c.x, c.z, fc.x, fc.z, 0, (p - 19) / 6);
    else s.stand(c.x, c.z, rx, rz, adult, (p - 19) / 6);
  } else if (p < 28) s.walk(c.x, c.z, rx, rz, (p - 25) / 3, 7);
  else s.stand(rx, rz, a.x, a.z, 0, 0);
  return true;
}

// Loop of 32: walk out, work at four corners for 6.5 each, walk back and rest for 2.
void fieldRound(const core::Building& w, const core::Villager& v, double now, float rx, float rz, Seg s) {
  P2 q[4];
  static constexpr float kQ[4][2] = {{0.2f, -0.3f}, {0.8f, -0.3f}, {0.75f, -0.75f}, {0.25f, -0.75f}};
  for (int i = 0; i < 4; ++i) door(w, kQ[i][0], kQ[i][1], &q[i].x, &q[i].z);
  float p = static_cast<float>(std::fmod(now + v.id * 3.7, 32.0));
  if (p < 2) {
    s.walk(rx, rz, q[0].x, q[0].z, p / 2, 7);
  } else if (p < 28) {
    // The four corners fill 2 to 28 exactly; the cap at 3 guards the index against rounding. With
    // p = 20, k is 2 and t is 5, so the villager is a quarter of the way from corner 2 to corner
    // 3. After the last corner the modulo leads back to corner 0, where the walk home begins.
    int k = std::min(static_cast<int>(std::floor((p - 2) / 6.5f)), 3);
    float t = (p - 2) - 6.5f * static_cast<float>(k);
    const P2& a = q[k];
    const P2& b = q[(k + 1) % 4];
    if (t < 4.5f) s.stand(a.x, a.z, b.x, b.z, 11, t / 4.5f);
    else s.walk(a.x, a.z, b.x, b.z, (t - 4.5f) / 2, 7);
  } else if (p < 30) {
    s.walk(q[0].x, q[0].z, rx, rz, (p - 28) / 2, 7);
  } else {
    s.stand(rx, rz, q[0].x, q[0].z, 0, 0);
  }
}

// Brings an angle into -pi to pi. fmod keeps the sign of its input, hence the correction for
// negatives; 4 becomes about -2.28.
float wrapAngle(float a) {
  a = std::fmod(a + kPi, 2 * kPi);
  if (a < 0) a += 2 * kPi;
  return a - kPi;
}

// Loop of 40 around the workplace door. False means the worker is inside and should not be drawn,
// which happens from 2 to 9 at kinds that are not open.
bool workshopRound(const core::Building& w, const core::Villager& v, double now, float rx, float rz, Seg s) {
  // The environment is looked up once per process, as this runs for each worker on every pose
  // request.
  if (!g_benchRead) {
    g_bench = std::getenv("ZTOSTREL_BENCH") != nullptr;
    g_benchRead = true;
  }
  float r = unitHash(static_cast<uint32_t>(v.id) * 977u);
  P2 d[5];
  door(w, 0.5f, 0.1f, &d[0].x, &d[0].z);
  door(w, 0.5f, -0.5f, &d[1].x, &d[1].z);
  // The hash fixes which side of the door this worker uses, so it stays the same in every loop.
  door(w, r < 0.5f ? 0.92f : 0.08f, 0.32f, &d[2].x, &d[2].z);
  door(w, 0.2f, 0.42f, &d[3].x, &d[3].z);
  door(w, 0.8f, 0.42f, &d[4].x, &d[4].z);
  // In bench mode p is pinned at 15, so each worker stands at the rest point with code 3 and phase
  // 0.4, whatever the time.
  float p = g_bench ? 15.0f : static_cast<float>(std::fmod(now + v.id * 4.3, 40.0));
  core::Kind k = w.kind;
  // At these kinds the worker stays in view and acts during the phase that is spent hidden
  // elsewhere.
  bool open = k == core::Kind::claypit || k == core::Kind::harbor || k == core::Kind::market ||
              k == core::Kind::shipyard || k == core::Kind::well || k == core::Kind::watertower;
  if (p < 2) s.walk(rx, rz, d[0].x, d[0].z, p / 2, 7);
  else if (p < 9) {
    s.stand(d[0].x, d[0].z, d[1].x, d[1].z, open ? 3 : 0, (p - 2) / 7);
    if (!open) return false;
  } else if (p < 11) s.walk(d[0].x, d[0].z, rx, rz, (p - 9) / 2, 8);
  else if (p < 21) s.stand(rx, rz, d[1].x, d[1].z, 3, (p - 11) / 10);
  else if (p < 23) s.walk(rx, rz, d[2].x, d[2].z, (p - 21) / 2, 8);
  else if (p < 25) {
    // The look point mirrors the rest point through d[2], so the worker goes on facing the way it
    // walked in.
    s.stand(d[2].x, d[2].z, d[2].x + (d[2].x - rx), d[2].z + (d[2].z - rz), 9, (p - 23) / 2);
  } else if (p < 27) s.walk(d[2].x, d[2].z, d[3].x, d[3].z, (p - 25) / 2, 7);
  else if (p < 33) {
    float f = (p - 27) / 6;
    // walk() is used here for the sliding position and the facing; the walking flag it raises is
    // cleared again because this stretch is an action, not a stride.
    s.walk(d[3].x, d[3].z, d[4].x, d[4].z, f, 4);
    *s.walking = false;
  } else if (p < 35) s.walk(d[4].x, d[4].z, rx, rz, (p - 33) / 2, 6);
  else s.stand(rx, rz, d[1].x, d[1].z, 3, (p - 35) / 5);
  return true;
}

}  // namespace

// Loop of 36 through stations given in the building's unrotated tile coordinates and then turned
// with it. At the three kinds with their own table the villager is inside from 2 to 8, and the
// result is false.
bool penPose(const core::Building& pen, const core::Villager& v, double now, float rx, float rz, float* x, float* z,
             float* facing, bool* walking, PenAct* act) {
  Seg s{x, z, facing, walking, act};
  *walking = false;
  const core::KindDef* kd = core::kind(pen.kind);
  float W = kd ? static_cast<float>(kd->w) : 1, H = kd ? static_cast<float>(kd->h) : 1;
  P2 st[6];  // P0, PF, P1, P2, P3, P4
  switch (pen.kind) {
    case core::Kind::chickencoop: {
      static constexpr P2 t[6] = {{0.65f, 1.18f}, {0.65f, 0.6f}, {0.5f, 1.6f}, {1.15f, 1.15f}, {1.47f, 1.58f}, {1.05f, 1.5f}};
      std::copy(t, t + 6, st);
      break;
    }
    case core::Kind::cowbarn: {
      static constexpr P2 t[6] = {{0.7f, 1.78f}, {0.7f, 1.2f}, {1.5f, 1.45f}, {2.5f, 0.8f}, {1.6f, 0.62f}, {2.2f, 1.25f}};
      std::copy(t, t + 6, st);
      break;
    }
    case core::Kind::sheeppen: {
      static constexpr P2 t[6] = {{0.75f, 1.08f}, {0.75f, 0.6f}, {1.2f, 2.3f}, {2.2f, 1.45f}, {2.32f, 2.5f}, {1.8f, 1.8f}};
      std::copy(t, t + 6, st);
      break;
    }
    default:
      // Other kinds scale the stations to their size. The first two coincide, so the stand there
      // has no direction and leaves facing as it was.
      st[0] = {0.5f * W, 0.9f * H};
      st[1] = st[0];
      st[2] = {0.2f * W, 0.85f * H};
      st[3] = {0.8f * W, 0.85f * H};
      st[4] = {0.85f * W, 0.6f * H};
      st[5] = {0.3f * W, 0.6f * H};
  }
  int fw = 1, fh = 1;
  core::footprint(pen.kind, pen.rot, &fw, &fh);
  // Offsets are taken from the middle of the unrotated size and turned about the middle of the
  // rotated footprint, which keeps stations in place when width and height differ. One quarter
  // turn maps offset (u, w) to (w, -u).
  float th = static_cast<float>(pen.rot & 3) * kPi / 2;
  float cx = static_cast<float>(pen.x) + fw / 2.0f, cz = static_cast<float>(pen.y) + fh / 2.0f;
  for (P2& p : st) {
    float u = p.x - W / 2, w = p.z - H / 2;
    p = {cx + std::cos(th) * u + std::sin(th) * w, cz - std::sin(th) * u + std::cos(th) * w};
  }
  // The order must match the tables above. Pb is the fourth entry; the name P2 is already taken by
  // the struct.
  const P2 &P0 = st[0], &PF = st[1], &P1 = st[2], &Pb = st[3], &P3 = st[4], &P4 = st[5];
  // A quarter of the way from P3 to P4, so the villager stops short of P3 and can face it.
  P2 P3s{P3.x + 0.25f * (P4.x - P3.x), P3.z + 0.25f * (P4.z - P3.z)};
  bool inside = pen.kind == core::Kind::chickencoop || pen.kind == core::Kind::cowbarn || pen.kind == core::Kind::sheeppen;
  float p = static_cast<float>(std::fmod(now + v.id * 5.7, 36.0));
  if (p < 2) s.walk(rx, rz, P0.x, P0.z, p / 2, 7);
  else if (p < 8) {
    s.stand(P0.x, P0.z, PF.x, PF.z, inside ? 0 : 4, inside ? 0 : (p - 2) / 6);
    if (inside) return false;
  } else if (p < 10) s.walk(P0.x, P0.z, P1.x, P1.z, (p - 8) / 2, 6);
  else if (p < 17) {
    s.walk(P1.x, P1.z, Pb.x, Pb.z, (p - 10) / 7, 4);
    *walking = false;
  } else if (p < 19) s.walk(Pb.x, Pb.z, P3s.x, P3s.z, (p - 17) / 2, 5);
  else if (p < 23) s.stand(P3s.x, P3s.z, P3.x, P3.z, 1, (p - 19) / 4);
  else if (p < 25) s.walk(P3s.x, P3s.z, P4.x, P4.z, (p - 23) / 2, 7);
  else if (p < 30) {
    float phase = (p - 25) / 5;
    // Standing at and looking at the same point leaves facing alone; the next line then sweeps it
    // through 4 radians, starting from an angle set by the id. For id 3 at phase 0.42 that is
    // 4.68, wrapped to about -1.60.
    s.stand(P4.x, P4.z, P4.x, P4.z, 2, phase);
    *facing = wrapAngle(static_cast<float>(v.id) + 4 * phase);
  } else if (p < 32) s.walk(P4.x, P4.z, rx, rz, (p - 30) / 2, 7);
  else s.stand(rx, rz, P4.x, P4.z, 0, (p - 32) / 4);
  return true;
}

// Chooses the round: adults with a finished workplace get the one for its group by day, while
// children and the jobless get the home round. In the remaining cases, such as a strike or a
// worker at night, onRound becomes false and the caller's preset pose stands, still shown.
bool roundPose(const core::Game& game, const core::Villager& v, double now, float rx, float rz, float* x, float* z,
               float* facing, bool* walking, PenAct* act, bool* onRound) {
  *onRound = true;
  bool night = core::sleepTime(game, now);
  const core::Building* work = v.work ? game.building(v.work) : nullptr;
  Seg s{x, z, facing, walking, act};
  if (v.work && !(v.child & 1) && !night && !game.strike && work && work->buildEnd <= 0) {
    const core::KindDef* kd = core::kind(work->kind);
    // A kind without a definition falls through to the workshop round, as does every group other
    // than 0 and 1.
    int group = kd ? kd->group : 2;
    *walking = false;
    if (group == 0) {
      fieldRound(*work, v, now, rx, rz, s);
      return true;
    }
    if (group == 1) return penPose(*work, v, now, rx, rz, x, z, facing, walking, act);
    return workshopRound(*work, v, now, rx, rz, s);
  }
  if ((!v.work || (v.child & 1)) && !game.strike) {
    *walking = false;
    return homeRound(game, v, now, rx, rz, s);
  }
  *onRound = false;
  return true;
}

// Advances the wanderers in two passes: the first drops or sends off those who no longer wander,
// the second creates missing walkers and starts new legs. Poses are read from the result by
// villagerPose.
void Scene::updateWalkers(const core::Game& game, double now) {
  if (game.islandSeed != g_walkSeed || game.createdAt != g_walkCreated) {
    g_walkers.clear();
    g_walkSeed = game.islandSeed;
    g_walkCreated = game.createdAt;
  }
  g_walkGame = &game;
  // Scratch kept from frame to frame (cleared, not freed): a steady frame allocates nothing.
  static std::vector<int> paths;
  // Points into game.buildings, so the entries are good for this call alone and are collected
  // afresh each time.
  static std::vector<const core::Building*> fields;
  paths.clear();
  fields.clear();
  for (int i = 0; i < core::kTileCount; ++i)
    if (isPath(game.ground[i])) paths.push_back(i);
  for (const core::Building& b : game.buildings)
    if (b.kind == core::Kind::field) fields.push_back(&b);

  for (auto it = g_walkers.begin(); it != g_walkers.end();) {
    Walker& w = it->second;
    const core::Villager* v = findVillager(game, it->first);
    // A villager in a gathering is posed by that gathering; afterwards it gets a new walker at its
    // rest point.
    if (!v || core::gatherOf(game, v->id)) {
      it = g_walkers.erase(it);
      continue;
    }
    if (v->work) {
      // A newly hired walker goes from where it is now to its rest point and is erased on arrival,
      // when the work round takes over. If no rest point is found, finishing stays false and the
      // next frame tries again.
      if (!w.finishing) {
        float rx = 0, rz = 0;
        if (core::villagerRest(game, *v, &rx, &rz)) {
          float fx = w.toX, fz = w.toZ;
          if (w.route.size() > 1) core::routePose(w.route, now, &fx, &fz, nullptr, nullptr);
          startLeg(w, fx, fz, rx, rz, now);
          w.finishing = true;
        }
      } else if (now >= w.end) {
        it = g_walkers.erase(it);
        continue;
      }
    }
    ++it;
  }

  bool night = core::sleepTime(game, now);
  for (const core::Villager& v : game.villagers) {
    if (v.work || core::gatherOf(game, v.id)) continue;
    bool fieldMode = v.job == core::Job::farmer && !fields.empty();
    // Without paths there is nowhere to wander except for farmers with fields. This also
    // guarantees that the searches below never see an empty list.
    if (!fieldMode && paths.empty()) continue;
    auto found = g_walkers.find(v.id);
    if (found == g_walkers.end()) {
      float rx = 0, rz = 0;
      if (!core::villagerRest(game, v, &rx, &rz)) continue;
      Walker w;
      w.fromX = w.toX = rx;
      w.fromZ = w.toZ = rz;
      w.start = w.end = now;
      // The multiplier scatters neighbouring ids, and the low bit keeps the generator's state from
      // being zero.
      w.rng = (static_cast<uint32_t>(v.id) * 0x9E3779B1u) | 1u;
      w.route.reserve(32);  // room for most legs, so planning one seldom allocates
      // One step first, because the next line reads the state directly as its draw. The first leg
      // then waits between 0.5 and 3.5.
      step(w);
      w.next = now + 0.5 + 3 * r01(w.rng);
      found = g_walkers.emplace(v.id, std::move(w)).first;
    }
    Walker& w = found->second;
    if (night) {
      // Planned once per night from the current position; the indoors flag stops it from being
      // replanned each frame. Without a home the target is the spot itself.
      if (!w.indoors) {
        float px = w.toX, pz = w.toZ;
        walkerAt(w, now, &px, &pz, nullptr, nullptr);
        float hx = px, hz = pz;
        if (const core::Building* home = game.building(v.home)) core::doorSpot(*home, 0.5f, 0.1f, &hx, &hz);
        startLeg(w, px, pz, hx, hz, now);
        w.indoors = true;
      }
      continue;
    }
    if (w.indoors) {
      w.indoors = false;
      // In the morning the walker resumes from the target of its walk home. With the route cleared
      // and both ends equal, walkerAt reports that point until the next leg.
      w.start = w.end = now;
      w.route.clear();
      w.fromX = w.toX;
      w.fromZ = w.toZ;
    } else if (now < w.end) {
      continue;
    }
    if (now < w.next) continue;
    if (fieldMode) {
      const core::Building* f = fields[step(w) % fields.size()];
      float a = r01(step(w)), b = r01(step(w)), c = r01(step(w));
      // Picks a spot just outside the border of a two-tile square: one axis sits on an edge, the
      // other anywhere along it. With a = 0.7, b = 0.2 and c = 0.5 the offset is (-0.15, 1.025).
      auto edge = [](float t) { return t < 0.5f ? -0.15f : 2.15f; };
      auto spread = [](float t) { return -0.05f + 2.15f * t; };
      float ox = a >= 0.5f ? edge(b) : spread(b), oz = a >= 0.5f ? spread(c) : edge(c);
      startLeg(w, w.toX, w.toZ, static_cast<float>(f->x) + ox, static_cast<float>(f->y) + oz, now);
      w.next = w.end + 4 + 8 * r01(step(w));
      continue;
    }
    int tx = static_cast<int>(std::floor(w.toX)), tz = static_cast<int>(std::floor(w.toZ));
    // The bounds come before the ground lookup. The 0.3 tolerance has to stay above the offsets
    // used for targets below, at most 0.16 along paths and 0.2 on joining, or arrived walkers
    // would count as off the path.
    bool onNet = tx >= 0 && tz >= 0 && tx <= 47 && tz <= 47 && isPath(game.ground[tz * 48 + tx]) &&
                 std::fabs(w.toX - (tx + 0.5f)) < 0.3f && std::fabs(w.toZ - (tz + 0.5f)) < 0.3f;
    if (onNet) {
      int cand[4][2], n = 0;
      auto consider = [&](int cx, int cz) {
        if (cx < 0 || cz < 0 || cx > 47 || cz > 47 || !isPath(game.ground[cz * 48 + cx])) return;
        // Not turning straight back keeps a walker moving along a path instead of pacing between
        // two tiles.
        if (cx == w.prevX && cz == w.prevZ) return;
        cand[n][0] = cx, cand[n][1] = cz, ++n;
      };
      if (tx <= 46) consider(tx + 1, tz);
      consider(tx - 1, tz);
      if (tz <= 46) consider(tx, tz + 1);
      consider(tx, tz - 1);
      // At a dead end the tile it came from is the one choice left; without such a tile it waits 3
      // and looks again.
      if (n == 0) {
        if (w.prevX >= 0 && w.prevZ >= 0 && w.prevX <= 47 && w.prevZ <= 47) {
          cand[0][0] = w.prevX, cand[0][1] = w.prevZ, n = 1;
        } else {
          w.next = now + 3;
          continue;
        }
      }
      uint32_t d1 = step(w);
      // Updated after the choices are gathered, since both consider and the dead end need the old
      // value.
      w.prevX = tx, w.prevZ = tz;
      int pick = static_cast<int>(d1 % static_cast<uint32_t>(n));
      // A lasting sideways offset per villager, so that walkers on one tile do not all overlap: id
      // 7 gives 0, id 9 gives 0.16.
      float j = static_cast<float>((v.id % 5) - 2) * 0.08f;
      startLeg(w, w.toX, w.toZ, cand[pick][0] + 0.5f + j, cand[pick][1] + 0.5f + j, now);
      w.next = w.end;
      // About one leg in eight ends with a pause of 1.5 to 4.5; otherwise the next leg starts on
      // arrival.
      if (r01(step(w)) < 0.12f) w.next = w.end + 1.5 + 3 * r01(step(w));
    } else {
      // Off the path the walker heads for the nearest path tile by straight distance; on a tie the
      // lower index wins.
      int best = paths.front();
      float bestD = 1e30f;
      for (int i : paths) {
        float d = std::hypot((i % 48) + 0.5f - w.toX, (i / 48) + 0.5f - w.toZ);
        if (d < bestD) bestD = d, best = i;
      }
      float a = r01(step(w)), b = r01(step(w));
      startLeg(w, w.toX, w.toZ, (best % 48) + 0.5f + 0.4f * (a - 0.5f), (best / 48) + 0.5f + 0.4f * (b - 0.5f), now);
      w.next = w.end;
    }
  }
}

// Tries the sources in order of priority: gathering, walker, then the round at the rest point.
// False means the villager is not drawn.
bool Scene::villagerPose(const core::Game& game, const core::Villager& v, double now, float, float* x, float* z,
                         float* facing, bool* walking) {
  if (v.sickUntil > 0) return false;
  if (core::villagerAtSea(game, v.id)) return false;
  if (const core::Gather* g = core::gatherOf(game, v.id)) {
    if (g->phase == core::GatherPhase::Sleeping && now >= g->legEnd) return false;
    g->pose(now, x, z, facing, walking);
    return true;
  }
  auto found = g_walkers.find(v.id);
  if (found != g_walkers.end()) {
    const Walker& w = found->second;
    // Hidden once the walk home has ended; until then it is still seen walking.
    if (w.indoors && w.end <= now) return false;
    *facing = w.facing;
    *x = w.toX, *z = w.toZ;
    walkerAt(w, now, x, z, facing, walking);
    return true;
  }
  if (core::sleepTime(game, now)) return false;
  float rx = 0, rz = 0;
  if (!core::villagerRest(game, v, &rx, &rz)) return false;
  *x = rx, *z = rz;
  *walking = false;
  // A fixed personal turn, so that villagers at rest do not all face exactly alike: at r = 0.75 it
  // is 0.5 without work and 0.15 off the building's middle with it.
  float r = unitHash(static_cast<uint32_t>(v.id) * 977u);
  const core::Building* work = v.work ? game.building(v.work) : nullptr;
  if (!work) {
    *facing = 2 * (r - 0.5f);
  } else {
    int fw = 1, fh = 1;
    core::footprint(work->kind, work->rot, &fw, &fh);
    *facing = std::atan2(static_cast<float>(work->x) + fw / 2.0f - rx, static_cast<float>(work->y) + fh / 2.0f - rz) +
              0.6f * (r - 0.5f);
  }
  bool onRound = false;
  return roundPose(game, v, now, rx, rz, x, z, facing, walking, nullptr, &onRound);
}

int walkerCount() { return static_cast<int>(g_walkers.size()); }

bool walkerTarget(int id, float* x, float* z) {
  auto found = g_walkers.find(id);
  if (found == g_walkers.end()) return false;
  *x = found->second.toX, *z = found->second.toZ;
  return true;
}

}  // namespace render
