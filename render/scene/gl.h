// The one door to OpenGL: a table of the 76 entry points the program uses,
// filled at run time through SDL, the context kind (OpenGL ES 3.0 or desktop
// OpenGL 3.3 core) with the GLSL prologue every shader source gets, the
// framebuffer that stands for the screen, the SDL calls for swapping and the
// drawable size, and the two colour helpers for 0xRRGGBB words.
//
// No GL function is linked directly: every call is `ztogl::glSomething(...)`.
// Include this header, never a system GL header (it brings the GL types and
// constants of the core profile, without prototypes).
#pragma once

#include <cstdint>

#if defined(__APPLE__)
#include <OpenGL/gl3.h>
#else
#include <GL/glcorearb.h>
#endif

struct SDL_Window;

// Every entry point in lookup order (also the order of the table), with the
// type of its pointer. X(name, pointer type).
#define ZTOGL_ENTRY_POINTS(X)                                   \
  X(glViewport, PFNGLVIEWPORTPROC)                              \
  X(glScissor, PFNGLSCISSORPROC)                                \
  X(glClearColor, PFNGLCLEARCOLORPROC)                          \
  X(glClear, PFNGLCLEARPROC)                                    \
  X(glEnable, PFNGLENABLEPROC)                                  \
  X(glDisable, PFNGLDISABLEPROC)                                \
  X(glBlendFunc, PFNGLBLENDFUNCPROC)                            \
  X(glBlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC)            \
  X(glDepthFunc, PFNGLDEPTHFUNCPROC)                            \
  X(glDepthMask, PFNGLDEPTHMASKPROC)                            \
  X(glColorMask, PFNGLCOLORMASKPROC)                            \
  X(glCullFace, PFNGLCULLFACEPROC)                              \
  X(glFrontFace, PFNGLFRONTFACEPROC)                            \
  X(glPolygonOffset, PFNGLPOLYGONOFFSETPROC)                    \
  X(glCreateShader, PFNGLCREATESHADERPROC)                      \
  X(glShaderSource, PFNGLSHADERSOURCEPROC)                      \
  X(glCompileShader, PFNGLCOMPILESHADERPROC)                    \
  X(glGetShaderiv, PFNGLGETSHADERIVPROC)                        \
  X(glGetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)              \
  X(glCreateProgram, PFNGLCREATEPROGRAMPROC)                    \
  X(glAttachShader, PFNGLATTACHSHADERPROC)                      \
  X(glBindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC)          \
  X(glLinkProgram, PFNGLLINKPROGRAMPROC)                        \
  X(glGetProgramiv, PFNGLGETPROGRAMIVPROC)                      \
  X(glGetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)            \
  X(glUseProgram, PFNGLUSEPROGRAMPROC)                          \
  X(glDeleteShader, PFNGLDELETESHADERPROC)                      \
  X(glDeleteProgram, PFNGLDELETEPROGRAMPROC)                    \
  X(glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)          \
  X(glUniform1i, PFNGLUNIFORM1IPROC)                            \
  X(glUniform1f, PFNGLUNIFORM1FPROC)                            \
  X(glUniform2f, PFNGLUNIFORM2FPROC)                            \
  X(glUniform3f, PFNGLUNIFORM3FPROC)                            \
  X(glUniform4f, PFNGLUNIFORM4FPROC)                            \
  X(glUniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC)              \
  X(glGenBuffers, PFNGLGENBUFFERSPROC)                          \
  X(glBindBuffer, PFNGLBINDBUFFERPROC)                          \
  X(glBufferData, PFNGLBUFFERDATAPROC)                          \
  X(glBufferSubData, PFNGLBUFFERSUBDATAPROC)                    \
  X(glDeleteBuffers, PFNGLDELETEBUFFERSPROC)                    \
  X(glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                \
  X(glBindVertexArray, PFNGLBINDVERTEXARRAYPROC)                \
  X(glDeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)          \
  X(glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)        \
  X(glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC) \
  X(glDrawArrays, PFNGLDRAWARRAYSPROC)                          \
  X(glDrawElements, PFNGLDRAWELEMENTSPROC)                      \
  X(glGenTextures, PFNGLGENTEXTURESPROC)                        \
  X(glBindTexture, PFNGLBINDTEXTUREPROC)                        \
  X(glTexImage2D, PFNGLTEXIMAGE2DPROC)                          \
  X(glTexSubImage2D, PFNGLTEXSUBIMAGE2DPROC)                    \
  X(glTexParameteri, PFNGLTEXPARAMETERIPROC)                    \
  X(glGenerateMipmap, PFNGLGENERATEMIPMAPPROC)                  \
  X(glDeleteTextures, PFNGLDELETETEXTURESPROC)                  \
  X(glActiveTexture, PFNGLACTIVETEXTUREPROC)                    \
  X(glGenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                \
  X(glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                \
  X(glFramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)      \
  X(glGenRenderbuffers, PFNGLGENRENDERBUFFERSPROC)              \
  X(glBindRenderbuffer, PFNGLBINDRENDERBUFFERPROC)              \
  X(glRenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC)        \
  X(glFramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC) \
  X(glDeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC)        \
  X(glCheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)  \
  X(glDeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)          \
  X(glPixelStorei, PFNGLPIXELSTOREIPROC)                        \
  X(glReadPixels, PFNGLREADPIXELSPROC)                          \
  X(glGetIntegerv, PFNGLGETINTEGERVPROC)                        \
  X(glDrawBuffers, PFNGLDRAWBUFFERSPROC)                        \
  X(glReadBuffer, PFNGLREADBUFFERPROC)                          \
  X(glGetString, PFNGLGETSTRINGPROC)                            \
  X(glGetError, PFNGLGETERRORPROC)                              \
  X(glFenceSync, PFNGLFENCESYNCPROC)                            \
  X(glClientWaitSync, PFNGLCLIENTWAITSYNCPROC)                  \
  X(glDeleteSync, PFNGLDELETESYNCPROC)                          \
  X(glFlush, PFNGLFLUSHPROC)

// ---- The function table (all null until render::loadGL) ----
// glCullFace and glFrontFace are loaded but never called: the renderer draws
// with culling off and the default counter-clockwise front face.
namespace ztogl {
#define ZTOGL_DECLARE(name, type) extern type name;
ZTOGL_ENTRY_POINTS(ZTOGL_DECLARE)
#undef ZTOGL_DECLARE

inline constexpr int kEntryPointCount = 76;
extern const char* const kEntryPointNames[kEntryPointCount];  // in lookup order
}  // namespace ztogl

namespace render {

// ---- Context kind and screen ----

bool isGLES();                           // true until setGLES says otherwise
const char* shaderHeader();              // GLSL prologue of the current context kind
unsigned screenFramebuffer();            // framebuffer name of the screen; 0 by default
// Binds `framebuffer` with a viewport of `width` × `height`; returns the one bound before.
unsigned bindTarget(unsigned framebuffer, int width, int height);
void drawableSize(SDL_Window* window, int* width, int* height);  // in pixels (high-density aware)

// ---- Colours (0xRRGGBB; the top byte of an argument is ignored, 0 in results) ----

uint32_t shade(uint32_t colour, float factor);   // each channel × factor, clamped, truncated
uint32_t mix(uint32_t a, uint32_t b, float t);   // per channel a→b; t not clamped (extrapolates)

// ---- Commands ----

// Fills the table in lookup order through SDL_GL_GetProcAddress. On the first
// name the platform does not return, stores that name through `missing` (when
// not null) and returns false; the entries after it are left untouched.
bool loadGL(const char** missing);
void setGLES(bool es);
void setScreenFramebuffer(unsigned framebuffer);
void swapWindow(SDL_Window* window);  // returns once the frame it shows is done
// Before the context is deleted: waits for all queued drawing (nothing
// without a current context).
void releaseFrameFence();
void setSwapInterval();                  // adaptive vsync, else plain vsync

}  // namespace render
