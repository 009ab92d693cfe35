// Building GL programs from the game's shader sources: each stage is compiled
// as render::shaderHeader() followed by the source, so one text serves both
// context kinds. The scene's and the particles' own wrappers add their
// error words around these.
#pragma once

#include <string>

namespace render {

// Compiles one stage. On failure deletes the shader, stores at most
// `maxLog` bytes of its info log in `log` and returns 0.
unsigned compileStage(unsigned type, const char* source, std::string* log, int maxLog);
// Links two compiled stages into a program and deletes both shader objects.
// On failure deletes the program, stores at most `maxLog` bytes of its info
// log in `log` and returns 0.
unsigned linkStages(unsigned vertex, unsigned fragment, std::string* log, int maxLog);

}  // namespace render
