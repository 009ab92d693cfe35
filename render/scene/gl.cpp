#include "render/scene/gl.h"

#include <SDL.h>

namespace ztogl {
#define ZTOGL_DEFINE(name, type) type name = nullptr;
ZTOGL_ENTRY_POINTS(ZTOGL_DEFINE)
#undef ZTOGL_DEFINE

#define ZTOGL_NAME(name, type) #name,
const char* const kEntryPointNames[kEntryPointCount] = {ZTOGL_ENTRY_POINTS(ZTOGL_NAME)};
#undef ZTOGL_NAME
}  // namespace ztogl

namespace render {

namespace {

// True until start-up knows better: a shader built before then gets the
// stricter ES prologue, which also compiles its sources the ES way.
bool g_es = true;
uint32_t g_screenFbo = 0;

constexpr const char* kHeaderES =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n"
    "precision highp sampler2DShadow;\n";
constexpr const char* kHeaderCore = "#version 330 core\n";

// Stores before it tests, so a failed look-up leaves its null in the table.
template <typename Pointer>
bool lookUp(Pointer& slot, const char* name, const char** missing) {
  slot = reinterpret_cast<Pointer>(SDL_GL_GetProcAddress(name));
  if (slot) return true;
  if (missing) *missing = name;
  return false;
}

uint32_t channel(float value) {
  if (!(value > 0.0f)) return 0;  // also catches NaN
  if (value > 255.0f) return 255;
  return static_cast<uint32_t>(value);
}

}  // namespace

bool loadGL(const char** missing) {
#define ZTOGL_LOAD(name, type) \
  if (!lookUp(ztogl::name, #name, missing)) return false;
  ZTOGL_ENTRY_POINTS(ZTOGL_LOAD)
#undef ZTOGL_LOAD
  return true;
}

void setGLES(bool es) { g_es = es; }
bool isGLES() { return g_es; }
const char* shaderHeader() { return g_es ? kHeaderES : kHeaderCore; }

unsigned screenFramebuffer() { return g_screenFbo; }
void setScreenFramebuffer(unsigned framebuffer) { g_screenFbo = framebuffer; }

unsigned bindTarget(unsigned framebuffer, int width, int height) {
  GLint bound = 0;
  ztogl::glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  ztogl::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  ztogl::glViewport(0, 0, width, height);
  return static_cast<unsigned>(bound);
}

void swapWindow(SDL_Window* window) {
  // A swap without vsync, or that of the offscreen surface, never waits for
  // the driver: the program would run frames ahead of it, and a software
  // rasteriser queues every frame's commands, gigabytes on a developed
  // island. The swap waits until the frame it shows is done, as the X11
  // window's swap of a software rasteriser does by itself: with a frame left
  // in flight while the next was built, the offscreen surface held two
  // frames' commands, some 60 MiB more than the window.
  SDL_GL_SwapWindow(window);
  if (GLsync shown = ztogl::glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) {
    ztogl::glClientWaitSync(shown, GL_SYNC_FLUSH_COMMANDS_BIT, 10'000'000'000ull);
    ztogl::glDeleteSync(shown);
  }
}

void releaseFrameFence() {
  // Whatever is still queued (an icon atlas half drawn when the game quits)
  // runs now: a software driver that deletes the context with work queued
  // keeps that work's memory for ever.
  if (!SDL_GL_GetCurrentContext()) return;
  if (GLsync all = ztogl::glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) {
    ztogl::glClientWaitSync(all, GL_SYNC_FLUSH_COMMANDS_BIT, 10'000'000'000ull);
    ztogl::glDeleteSync(all);
  }
}

void drawableSize(SDL_Window* window, int* width, int* height) {
  SDL_GL_GetDrawableSize(window, width, height);
}

void setSwapInterval() {
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
}

uint32_t shade(uint32_t colour, float factor) {
  uint32_t red = channel(static_cast<float>((colour >> 16) & 0xFF) * factor);
  uint32_t green = channel(static_cast<float>((colour >> 8) & 0xFF) * factor);
  uint32_t blue = channel(static_cast<float>(colour & 0xFF) * factor);
  return (red << 16) | (green << 8) | blue;
}

uint32_t mix(uint32_t a, uint32_t b, float t) {
  uint32_t result = 0;
  for (int shift = 16; shift >= 0; shift -= 8) {
    float from = static_cast<float>((a >> shift) & 0xFF);
    float to = static_cast<float>((b >> shift) & 0xFF);
    result |= channel(from * (1.0f - t) + to * t) << shift;
  }
  return result;
}

}  // namespace render
