/*
 * Turns shader source into a linked GL program in two steps. compileStage makes one shader object
 * per stage, and linkStages joins two of them and uses them up. Both report failure as 0 with the
 * driver's text in the log, which is left untouched on success.
 */
#include "render/scene/program.h"

#include <vector>

#include "render/scene/gl.h"

namespace render {

unsigned compileStage(unsigned type, const char* source, std::string* log, int maxLog) {
  GLuint shader = ztogl::glCreateShader(type);
  const char* strings[2] = {shaderHeader(), source};
  ztogl::glShaderSource(shader, 2, strings, nullptr);
  ztogl::glCompileShader(shader);
  GLint ok = GL_FALSE;
  ztogl::glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  // One byte beyond the limit passed to GL, zero filled.
  std::vector<char> text(static_cast<size_t>(maxLog) + 1, 0);
  GLsizei length = 0;
  ztogl::glGetShaderInfoLog(shader, maxLog, &length, text.data());
  log->assign(text.data(), static_cast<size_t>(length < 0 ? 0 : length));
  ztogl::glDeleteShader(shader);
  return 0;
}

unsigned linkStages(unsigned vertex, unsigned fragment, std::string* log, int maxLog) {
  GLuint program = ztogl::glCreateProgram();
  ztogl::glAttachShader(program, vertex);
  ztogl::glAttachShader(program, fragment);
  ztogl::glLinkProgram(program);
  // GL only marks an attached shader for deletion, so it lives on until the program lets go of it.
  ztogl::glDeleteShader(vertex);
  ztogl::glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  ztogl::glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  std::vector<char> text(static_cast<size_t>(maxLog) + 1, 0);
  GLsizei length = 0;
  ztogl::glGetProgramInfoLog(program, maxLog, &length, text.data());
  log->assign(text.data(), static_cast<size_t>(length < 0 ? 0 : length));
  ztogl::glDeleteProgram(program);
  return 0;
}

}  // namespace render
