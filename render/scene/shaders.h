// The GLSL sources of the scene's four programs. None has a version line:
// each is compiled behind render::shaderHeader(), so one text serves OpenGL
// 3.3 core and OpenGL ES 3.0 (hence float literals everywhere, no implicit
// conversions, and matching precision for uniforms seen by both stages).
//
//   lit ..... every mesh of the world, the sea floor and the icons
//   depth ... the lit vertex program into the shadow map
//   water ... the water grid: waves, shore surf, white caps
//   sky ..... one full-screen triangle in first-person view
#pragma once

namespace render {

extern const char* const kLitVertexSource;     // also the depth program's vertex stage
extern const char* const kLitFragmentSource;
extern const char* const kDepthFragmentSource;
extern const char* const kWaterVertexSource;
extern const char* const kWaterFragmentSource;
extern const char* const kSkyVertexSource;
extern const char* const kSkyFragmentSource;

}  // namespace render
