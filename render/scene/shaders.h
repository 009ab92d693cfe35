// The GLSL sources of the scene's programs. None has a version line:
// each is compiled behind render::shaderHeader(), so one text serves OpenGL
// 3.3 core and OpenGL ES 3.0 (hence float literals everywhere, no implicit
// conversions, and matching precision for uniforms seen by both stages).
//
//   lit ..... every mesh of the world, the sea floor and the icons
//   depth ... the lit vertex program into the shadow map
//   water ... the water grid: waves, shore surf, white caps
//   sky ..... one full-screen triangle in first-person view
//   cloud map ... the cloud field over the map view's ground, once a frame
#pragma once

namespace render {

extern const char* const kNoiseSource;  // value noise and the cloud field: compiled ahead of the lit and cloud map fragments
extern const char* const kLitVertexSource;     // also the depth program's vertex stage
extern const char* const kLitFragmentSource;
extern const char* const kCloudMapVertexSource;
extern const char* const kCloudMapFragmentSource;
extern const char* const kDepthFragmentSource;
extern const char* const kWaterVertexSource;
extern const char* const kWaterFragmentSource;
extern const char* const kSkyVertexSource;
extern const char* const kSkyFragmentSource;

}  // namespace render
