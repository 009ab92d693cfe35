// A stand-in for the GL function table that records every call instead of
// making it, so a test can see the call sequence of a piece of renderer code
// without a context. `testgl::installRecorder()` points all 75 entries of
// `ztogl` at recording functions; `testgl::recorder()` holds the calls.
//
// The stand-in answers like a healthy driver: names count up from 1, every
// compile and link succeeds, uniform locations count up from 0 (names listed
// in `absentUniforms` answer -1), framebuffers are complete, and shader
// sources are kept so a test can read them.
//
// With `keepCalls` false the recorder only tallies calls per entry point, so
// a test can count draw calls and uniform writes without the recorder itself
// touching the heap (for counting the renderer's own allocations).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "render/scene/gl.h"

namespace testgl {

struct Call {
  std::string name;          // "glBindBuffer"
  std::vector<double> args;  // numbers as given; pointers as their address
};

struct Recorder {
  std::vector<Call> calls;
  std::vector<std::string> sources;       // joined strings of every glShaderSource
  std::set<std::string> absentUniforms;   // glGetUniformLocation answers -1 for these
  unsigned nextName = 1;
  int nextLocation = 0;
  bool compileOk = true;
  bool linkOk = true;
  GLenum framebufferStatus = GL_FRAMEBUFFER_COMPLETE;
  bool keepCalls = true;
  int tally[ztogl::kEntryPointCount] = {};  // calls per entry point, kept or not

  void clear() { calls.clear(); sources.clear(); }
  void clearTally() { std::fill(std::begin(tally), std::end(tally), 0); }
  int tallied(const char* name) const {
    for (int i = 0; i < ztogl::kEntryPointCount; ++i)
      if (std::strcmp(ztogl::kEntryPointNames[i], name) == 0) return tally[i];
    return 0;
  }
  int talliedUniforms() const {  // every glUniform* write
    int total = 0;
    for (int i = 0; i < ztogl::kEntryPointCount; ++i)
      if (std::strncmp(ztogl::kEntryPointNames[i], "glUniform", 9) == 0) total += tally[i];
    return total;
  }
  int draws() const { return count("glDrawArrays") + count("glDrawElements"); }  // plain and indexed
  int count(const std::string& name) const {
    int total = 0;
    for (const Call& call : calls) total += call.name == name;
    return total;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> list;
    for (const Call& call : calls) list.push_back(call.name);
    return list;
  }
  const Call* first(const std::string& name) const {
    for (const Call& call : calls)
      if (call.name == name) return &call;
    return nullptr;
  }
};

inline Recorder& recorder() {
  static Recorder instance;
  return instance;
}

namespace detail {

enum Entry {
#define TESTGL_ENUM(name, type) e_##name,
  ZTOGL_ENTRY_POINTS(TESTGL_ENUM)
#undef TESTGL_ENUM
};

template <typename T>
double number(T value) {
  if constexpr (std::is_pointer_v<T>) {
    return static_cast<double>(reinterpret_cast<uintptr_t>(value));
  } else {
    return static_cast<double>(value);
  }
}

template <typename... A>
void record(Entry entry, A... args) {
  ++recorder().tally[entry];
  if (!recorder().keepCalls) return;
  recorder().calls.push_back(Call{ztogl::kEntryPointNames[entry], {number(args)...}});
}

template <int I, typename F>
struct Hook;
template <int I, typename R, typename... A>
struct Hook<I, R (*)(A...)> {
  static R call(A... args) {
    record(static_cast<Entry>(I), args...);
    if constexpr (!std::is_void_v<R>) return R{};
  }
};

inline void fillNames(GLsizei n, GLuint* names) {
  for (GLsizei i = 0; i < n; ++i) names[i] = recorder().nextName++;
}

inline void genBuffers(GLsizei n, GLuint* names) { record(e_glGenBuffers, n, names); fillNames(n, names); }
inline void genVertexArrays(GLsizei n, GLuint* names) { record(e_glGenVertexArrays, n, names); fillNames(n, names); }
inline void genTextures(GLsizei n, GLuint* names) { record(e_glGenTextures, n, names); fillNames(n, names); }
inline void genFramebuffers(GLsizei n, GLuint* names) { record(e_glGenFramebuffers, n, names); fillNames(n, names); }
inline void genRenderbuffers(GLsizei n, GLuint* names) { record(e_glGenRenderbuffers, n, names); fillNames(n, names); }

inline GLuint createShader(GLenum type) {
  record(e_glCreateShader, type);
  return recorder().nextName++;
}
inline GLuint createProgram() {
  record(e_glCreateProgram);
  return recorder().nextName++;
}
inline void shaderSource(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths) {
  record(e_glShaderSource, shader, count, strings, lengths);
  if (!recorder().keepCalls) return;
  std::string joined;
  for (GLsizei i = 0; i < count; ++i) {
    if (lengths && lengths[i] >= 0) joined.append(strings[i], static_cast<size_t>(lengths[i]));
    else joined.append(strings[i]);
  }
  recorder().sources.push_back(joined);
}
inline void getShaderiv(GLuint shader, GLenum name, GLint* value) {
  record(e_glGetShaderiv, shader, name, value);
  *value = name == GL_COMPILE_STATUS ? (recorder().compileOk ? GL_TRUE : GL_FALSE) : 0;
}
inline void getProgramiv(GLuint program, GLenum name, GLint* value) {
  record(e_glGetProgramiv, program, name, value);
  *value = name == GL_LINK_STATUS ? (recorder().linkOk ? GL_TRUE : GL_FALSE) : 0;
}
inline void copyLog(GLsizei size, GLsizei* length, GLchar* log, const char* text) {
  GLsizei n = 0;
  if (size > 0) {
    n = static_cast<GLsizei>(std::min<size_t>(std::strlen(text), static_cast<size_t>(size - 1)));
    std::memcpy(log, text, static_cast<size_t>(n));
    log[n] = 0;
  }
  if (length) *length = n;
}
inline void getShaderInfoLog(GLuint shader, GLsizei size, GLsizei* length, GLchar* log) {
  record(e_glGetShaderInfoLog, shader, size, length, log);
  copyLog(size, length, log, "recorded compile failure");
}
inline void getProgramInfoLog(GLuint program, GLsizei size, GLsizei* length, GLchar* log) {
  record(e_glGetProgramInfoLog, program, size, length, log);
  copyLog(size, length, log, "recorded link failure");
}
inline GLint getUniformLocation(GLuint program, const GLchar* name) {
  record(e_glGetUniformLocation, program, name);
  if (!recorder().absentUniforms.empty() && recorder().absentUniforms.count(name)) return -1;
  return recorder().nextLocation++;
}
inline GLenum checkFramebufferStatus(GLenum target) {
  record(e_glCheckFramebufferStatus, target);
  return recorder().framebufferStatus;
}
inline void getIntegerv(GLenum name, GLint* value) {
  record(e_glGetIntegerv, name, value);
  *value = 0;
}
inline const GLubyte* getString(GLenum name) {
  record(e_glGetString, name);
  return reinterpret_cast<const GLubyte*>("recorder");
}

}  // namespace detail

// Points every table entry at the recorder and empties it.
inline void installRecorder() {
  using namespace detail;
#define TESTGL_HOOK(name, type) ztogl::name = &Hook<e_##name, type>::call;
  ZTOGL_ENTRY_POINTS(TESTGL_HOOK)
#undef TESTGL_HOOK
  ztogl::glGenBuffers = genBuffers;
  ztogl::glGenVertexArrays = genVertexArrays;
  ztogl::glGenTextures = genTextures;
  ztogl::glGenFramebuffers = genFramebuffers;
  ztogl::glGenRenderbuffers = genRenderbuffers;
  ztogl::glCreateShader = createShader;
  ztogl::glCreateProgram = createProgram;
  ztogl::glShaderSource = shaderSource;
  ztogl::glGetShaderiv = getShaderiv;
  ztogl::glGetProgramiv = getProgramiv;
  ztogl::glGetShaderInfoLog = getShaderInfoLog;
  ztogl::glGetProgramInfoLog = getProgramInfoLog;
  ztogl::glGetUniformLocation = getUniformLocation;
  ztogl::glCheckFramebufferStatus = checkFramebufferStatus;
  ztogl::glGetIntegerv = getIntegerv;
  ztogl::glGetString = getString;
  recorder() = Recorder{};
}

// Sets every table entry back to null.
inline void clearTable() {
#define TESTGL_NULL(name, type) ztogl::name = nullptr;
  ZTOGL_ENTRY_POINTS(TESTGL_NULL)
#undef TESTGL_NULL
}

}  // namespace testgl
