// A real OpenGL context for tests, on this machine's Mesa software renderer:
// SDL's "offscreen" video driver makes a window without a display and its
// context through EGL (llvmpipe), so the tests need no X server.
//
//   testgl::Context context;
//   std::string error;
//   if (!testgl::open(context, testgl::Kind::ES30, 320, 200, 4, &error)) FAIL() << error;
//
// `open` also tells the renderer the context kind (render::setGLES) and fills
// the `ztogl` table (render::loadGL), as the game's start-up does. A test
// that cannot get a context must fail with the reason, never skip: derive
// from `testgl::ContextTest` (one context per test, both kinds through
// INSTANTIATE_TEST_SUITE_P with `testgl::kBothKinds`) to get that for free.
#pragma once

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "render/scene/gl.h"
#include "tests/render/picture.h"

namespace testgl {

enum class Kind { Core33, ES30 };

inline const char* kindName(Kind kind) { return kind == Kind::ES30 ? "ES30" : "Core33"; }
inline void PrintTo(Kind kind, std::ostream* out) { *out << kindName(kind); }

struct Context {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  Kind kind = Kind::Core33;
  int width = 0;
  int height = 0;
  int samples = 0;       // multisamples of the screen framebuffer (0 = none)
  std::string version;   // GL_VERSION, GL_RENDERER
  std::string renderer;
};

// Keeps every library loaded so far in the process for good. SDL unloads the
// GL driver with the last window; Mesa's caches then look like leaks from an
// unknown module to LeakSanitizer. Pinned, they stay reachable and named.
inline void pinLoadedLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

inline void close(Context& context) {
  if (context.gl) SDL_GL_DeleteContext(context.gl);
  if (context.window) SDL_DestroyWindow(context.window);
  if (context.gl || context.window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  context.gl = nullptr;
  context.window = nullptr;
}

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

// Opens a window of width × height with a context of the kind and `samples`
// multisamples (0 for none), makes it current and loads the GL table. On
// failure everything made is closed again and the reason is in `error`.
inline bool open(Context& context, Kind kind, int width, int height, int samples, std::string* error) {
  // Software rendering on every machine, so pictures do not depend on a GPU.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  // Test programs run side by side; a few rasteriser threads each are plenty
  // for their small pictures. Under the sanitizers the rasteriser runs on the
  // calling thread: LeakSanitizer's exit check stops every thread, and Mesa's
  // workers winding down at exit can crash its tracer.
  setenv("LP_NUM_THREADS", kSanitized ? "0" : "2", 0);
  if (kSanitized) setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  auto fail = [&](const std::string& what) {
    *error = std::string(kindName(kind)) + ": " + what;
    close(context);
    return false;
  };
  context = Context{};
  context.kind = kind;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = std::string("SDL_Init (offscreen video driver): ") + SDL_GetError();
    return false;
  }
  bool es = kind == Kind::ES30;
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // An RGBA8 screen, so a multisampled one resolves into a plain RGBA8
  // framebuffer (a resolve blit needs the same format on both sides).
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
  context.window = SDL_CreateWindow("ostrel test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!context.window) return fail(std::string("SDL_CreateWindow: ") + SDL_GetError());
  context.gl = SDL_GL_CreateContext(context.window);
  if (!context.gl) return fail(std::string("SDL_GL_CreateContext: ") + SDL_GetError());
  if (SDL_GL_MakeCurrent(context.window, context.gl) != 0)
    return fail(std::string("SDL_GL_MakeCurrent: ") + SDL_GetError());
  pinLoadedLibraries();
  render::setGLES(es);
  const char* missing = nullptr;
  if (!render::loadGL(&missing)) return fail(std::string("GL function missing: ") + (missing ? missing : "?"));
  const char* version = reinterpret_cast<const char*>(ztogl::glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(ztogl::glGetString(GL_RENDERER));
  context.version = version ? version : "";
  context.renderer = renderer ? renderer : "";
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &context.samples);
  render::drawableSize(context.window, &context.width, &context.height);
  return true;
}

// Reads the screen framebuffer as a picture, top row first. A multisampled
// screen is resolved first through a blit into a plain framebuffer (the blit
// is looked up here because the game itself never needs it).
inline bool readScreen(const Context& context, Picture* picture, std::string* error) {
  using BlitFn = void (*)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum);
  int width = context.width, height = context.height;
  picture->width = width;
  picture->height = height;
  picture->rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  ztogl::glBindFramebuffer(GL_FRAMEBUFFER, render::screenFramebuffer());
  GLint sampleBuffers = 0;
  ztogl::glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  GLuint resolveFbo = 0, resolveColour = 0;
  if (sampleBuffers > 0) {
    auto blit = reinterpret_cast<BlitFn>(SDL_GL_GetProcAddress("glBlitFramebuffer"));
    if (!blit) {
      *error = "glBlitFramebuffer missing";
      return false;
    }
    ztogl::glGenFramebuffers(1, &resolveFbo);
    ztogl::glGenRenderbuffers(1, &resolveColour);
    ztogl::glBindRenderbuffer(GL_RENDERBUFFER, resolveColour);
    ztogl::glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    ztogl::glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
    ztogl::glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColour);
    ztogl::glBindFramebuffer(GL_READ_FRAMEBUFFER, render::screenFramebuffer());
    blit(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    ztogl::glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo);
  }
  std::vector<uint8_t> rows(picture->rgba.size());
  ztogl::glPixelStorei(GL_PACK_ALIGNMENT, 1);
  ztogl::glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  GLenum glError = ztogl::glGetError();
  if (resolveFbo) {
    ztogl::glDeleteFramebuffers(1, &resolveFbo);
    ztogl::glDeleteRenderbuffers(1, &resolveColour);
  }
  ztogl::glBindFramebuffer(GL_FRAMEBUFFER, render::screenFramebuffer());
  if (glError != GL_NO_ERROR) {
    *error = "glReadPixels failed with GL error " + std::to_string(glError);
    return false;
  }
  size_t stride = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy(rows.begin() + static_cast<long>((height - 1 - y) * stride),
              rows.begin() + static_cast<long>((height - y) * stride),
              picture->rgba.begin() + static_cast<long>(y * stride));
  return true;
}

inline constexpr Kind kBothKinds[] = {Kind::Core33, Kind::ES30};

// One fresh context per test, of the kind the test is instantiated with.
// Tests may set `width`, `height` and `samples` in their constructor.
class ContextTest : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    std::string error;
    if (!open(context, GetParam(), width, height, samples, &error))
      FAIL() << "no GL context on this machine: " << error;
  }
  void TearDown() override { close(context); }

  Context context;
  int width = 160;
  int height = 100;
  int samples = 0;
};

inline std::string kindParamName(const ::testing::TestParamInfo<Kind>& info) { return kindName(info.param); }

}  // namespace testgl
