// Whole frames of the 3D scene on this machine's software OpenGL (Mesa
// llvmpipe through SDL's offscreen driver), 1280 × 720 with 4× multisampling
// as the game asks for, at the default camera: a new island and the
// developed island at work (150 buildings, 80 villagers), at noon and at
// night. The time is the frame's wall time up to glFinish. Counters: draw
// calls and vertices handed to the GL in the shadow pass and in the lit
// pass (water and particles included), counted at the GL table itself so
// that any build of the renderer can be measured the same way, and the
// distinct vertices the world passes shaded by the renderer's own count, and
// the sections the frame's version of the lit program kept, and the CPU
// time and the instructions (where the kernel lets them be counted) of all
// the process's threads a frame.
//
// Run alone, since the recording benchmarks replace the GL table:
//   build-bench/ostrel_bench --benchmark_filter=Frame
// The rasteriser's thread count is LP_NUM_THREADS (4 unless set).
#include <benchmark/benchmark.h>

#ifdef __linux__
#include <dirent.h>
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/island/newgame.h"
#include "core/model/state.h"
#include "render/scene/camera.h"
#include "render/scene/gl.h"
#include "render/scene/scene.h"
#include "tests/render/developed_island.h"
#include "tests/render/gl_context.h"
#include "tests/render/scene_picture.h"

namespace {

// Draws and vertices per pass, counted between the real GL and the scene.
struct Tally {
  double draws[2] = {0, 0};
  double vertices[2] = {0, 0};
};
Tally g_tally;
GLuint g_shadowFbo = 0;
int g_pass = 1;  // 0 while the shadow framebuffer is bound
PFNGLDRAWARRAYSPROC g_drawArrays = nullptr;
PFNGLDRAWELEMENTSPROC g_drawElements = nullptr;
PFNGLBINDFRAMEBUFFERPROC g_bindFramebuffer = nullptr;
void (*g_finish)() = nullptr;  // glFinish, which the game itself never needs

void countedArrays(GLenum mode, GLint first, GLsizei count) {
  g_tally.draws[g_pass] += 1;
  g_tally.vertices[g_pass] += count;
  g_drawArrays(mode, first, count);
}
void countedElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  g_tally.draws[g_pass] += 1;
  g_tally.vertices[g_pass] += count;
  g_drawElements(mode, count, type, indices);
}
void trackedBind(GLenum target, GLuint framebuffer) {
  if (target == GL_FRAMEBUFFER || target == GL_DRAW_FRAMEBUFFER) g_pass = framebuffer != 0 && framebuffer == g_shadowFbo ? 0 : 1;
  g_bindFramebuffer(target, framebuffer);
}

struct Bench {
  testgl::Context context;
  render::Scene scene;
  std::string error;
  bool ready = false;
};

Bench& bench() {
  static Bench b;
  static bool tried = false;
  if (!tried) {
    tried = true;
    setenv("LP_NUM_THREADS", "4", 0);
    if (!testgl::open(b.context, testgl::Kind::Core33, 1280, 720, 4, &b.error)) return b;
    if (!b.scene.init(&b.error)) return b;
    g_drawArrays = ztogl::glDrawArrays, ztogl::glDrawArrays = countedArrays;
    g_drawElements = ztogl::glDrawElements, ztogl::glDrawElements = countedElements;
    g_bindFramebuffer = ztogl::glBindFramebuffer, ztogl::glBindFramebuffer = trackedBind;
    g_shadowFbo = b.scene.shadowFbo;
    g_finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    if (!g_finish) {
      b.error = "glFinish missing";
      return b;
    }
    b.ready = true;
  }
  return b;
}

// Instructions retired by every thread of the process between `start` and
// `stop`, where the kernel lets the process count them (else none).
struct Instructions {
  std::vector<int> fds;
  int mainFd = -1;  // the calling thread's, which bins for the rasteriser
#ifdef __linux__
  void start() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return;
    while (dirent* entry = readdir(tasks)) {
      if (entry->d_name[0] == '.') continue;
      perf_event_attr attr{};
      attr.size = sizeof attr;
      attr.type = PERF_TYPE_HARDWARE;
      attr.config = PERF_COUNT_HW_INSTRUCTIONS;
      attr.exclude_kernel = 1;
      attr.exclude_hv = 1;
      const long fd = syscall(SYS_perf_event_open, &attr, std::atoi(entry->d_name), -1, -1, 0);
      if (fd < 0) continue;
      fds.push_back(static_cast<int>(fd));
      if (std::atoi(entry->d_name) == static_cast<int>(syscall(SYS_gettid))) mainFd = static_cast<int>(fd);
    }
    closedir(tasks);
  }
  // The sum, or -1 when nothing could be counted; `main` the calling thread's part.
  double stop(double* main) {
    double sum = fds.empty() ? -1 : 0;
    *main = -1;
    for (int fd : fds) {
      uint64_t count = 0;
      if (read(fd, &count, sizeof count) == sizeof count) {
        sum += static_cast<double>(count);
        if (fd == mainFd) *main = static_cast<double>(count);
      }
      close(fd);
    }
    fds.clear();
    return sum;
  }
#else
  void start() {}
  double stop(double* main) { return *main = -1; }
#endif
};

double cpuSeconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

const core::Game& island(bool developed, bool night) {
  static core::Game games[2][2];
  static bool made[2][2] = {};
  if (!made[developed][night]) {
    double time = testgl::clearTimeAt(night ? 23.0f : 12.0f);
    if (developed)
      testisland::atWork(games[developed][night], time);
    else
      core::newGame(games[developed][night], time, 7, core::kHomeIslandSeed);
    made[developed][night] = true;
  }
  return games[developed][night];
}

void frames(benchmark::State& state, bool developed, bool night) {
  Bench& b = bench();
  if (!b.ready) {
    state.SkipWithError(("no GL context: " + b.error).c_str());
    return;
  }
  const core::Game& game = island(developed, night);
  double time = testgl::clearTimeAt(night ? 23.0f : 12.0f);
  render::Camera camera;
  camera.w = b.context.width, camera.h = b.context.height;
  render::Ghost ghost;
  float anim = 1;
  // Warm: caches filled, the terrain built, the shaders compiled.
  for (int i = 0; i < 3; ++i) b.scene.draw(game, camera, time, anim += 0.016f, 0, ghost, true);
  g_finish();
  g_tally = Tally{};
  const double cpu0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID), main0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
  Instructions instructions;
  instructions.start();
  for (auto _ : state) {
    b.scene.draw(game, camera, time, anim += 0.016f, 0, ghost, true);
    g_finish();
  }
  double n = static_cast<double>(state.iterations());
  // CPU time of every thread, the rasteriser's included: the work a frame
  // costs, steadier than its wall time on a busy machine.
  state.counters["cpuMs"] = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0) * 1000 / n;
  // The calling thread's part: the scene's own work, the vertex programs and
  // the binning, which the rasteriser's threads wait for.
  state.counters["mainMs"] = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main0) * 1000 / n;
  double onMain = 0;
  const double retired = instructions.stop(&onMain);
  if (retired >= 0) state.counters["instructions"] = retired / n;
  if (onMain >= 0) state.counters["mainInstructions"] = onMain / n;
  state.counters["shadowDraws"] = g_tally.draws[0] / n;
  state.counters["shadowVerts"] = g_tally.vertices[0] / n;
  state.counters["litDraws"] = g_tally.draws[1] / n;
  state.counters["litVerts"] = g_tally.vertices[1] / n;
  state.counters["allVerts"] = (g_tally.vertices[0] + g_tally.vertices[1]) / n;
  // Which sections the lit program kept (1 seasons, 2 snow, 4 night lights, 8 fog, 16 daylight, 64 spring, 128 autumn).
  state.counters["litSections"] = render::Scene::litSectionsFor(b.scene.env);
  // The renderer's own count of the last frame: distinct vertices shaded.
  state.counters["shaded"] = static_cast<double>(b.scene.counts.shadow.shaded + b.scene.counts.lit.shaded);
}

void FrameNewNoon(benchmark::State& state) { frames(state, false, false); }
void FrameDevelopedNoon(benchmark::State& state) { frames(state, true, false); }
void FrameDevelopedNight(benchmark::State& state) { frames(state, true, true); }

BENCHMARK(FrameNewNoon)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(FrameDevelopedNoon)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(FrameDevelopedNight)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace
