// GLSL of the lit, depth, water and sky programs.
#include "render/scene/shaders.h"

namespace render {

// The vertex colour's alpha is both the sway strength and a tag: it goes on unscaled as vWind, by
// which the lit fragment program tells plants (above 0.02) and trodden ways (0.002 to 0.01), so
// changing it also changes season and snow colours. With alpha 0.5, height 2 and uEnv.z 1, wind is
// 1 and gust 1, giving up to 0.05 on x and 0.03 on z; uEnv.z 2 doubles wind and lets gust reach
// 1.6, so x reaches 0.16. The sway comes before vLight, so the shadow lookup uses the moved point.
// Normals ignore sway and assume uModel only rotates, moves or scales evenly.
const char* const kLitVertexSource = R"GLSL(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNor;
layout(location = 2) in vec4 aCol;
uniform mat4 uVP;
uniform mat4 uModel;
uniform mat4 uLightVP;
uniform float uTime;
uniform vec4 uEnv;
out vec3 vNor;
out vec3 vCol;
out vec4 vLight;
out vec3 vWorld;
out float vWind;
void main() {
  vWind = aCol.a;
  vec4 w = uModel * vec4(aPos, 1.0);
  // Sway grows with the model-space height, so a plant's foot stays put; the
  // wind changes only the amplitude, never the phase speed. What does not
  // sway (buildings, figures, a plant's foot) would add exactly 0.
  float wind = aCol.a * max(aPos.y, 0.0) * max(uEnv.z, 0.3);
  if (wind != 0.0) {
    float gust = 1.0 + 0.6 * max(uEnv.z - 1.0, 0.0) * sin(uTime * 0.9 + w.x * 0.2);
    w.x += sin(uTime * 1.9 + w.x * 0.9 + w.z * 0.6) * 0.05 * wind * gust;
    w.z += cos(uTime * 1.3 + w.z * 0.8 + w.x * 0.3) * 0.03 * wind * gust;
  }
  vWorld = w.xyz;
  vNor = mat3(uModel) * aNor;
  vCol = aCol.rgb;
  vLight = uLightVP * w;
  gl_Position = uVP * w;
}
)GLSL";

// Depth comes from the rasteriser's own interpolated position, so the program only has to give a
// constant colour, which matters only where a colour target is attached. It declares no inputs, so
// it links with a vertex program whatever that one passes on, the lit one included. With no
// discard and no write to gl_FragDepth, each covered fragment keeps its plain depth and the depth
// test can run before shading; adding either would change which surfaces block light or cost that
// early test.
const char* const kDepthFragmentSource = R"GLSL(
out vec4 frag;
void main() { frag = vec4(1.0); }
)GLSL";

// Value noise and the cloud field, ahead of the programs that read them.
const char* const kNoiseSource = R"GLSL(
float hash2(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float vnoise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = hash2(i);
  float b = hash2(i + vec2(1.0, 0.0));
  float c = hash2(i + vec2(0.0, 1.0));
  float d = hash2(i + vec2(1.0, 1.0));
  return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

// Where a world point lies in the cloud field, which drifts with time,
// faster in wind.
vec2 cloudPlace(vec2 xz, float time, float wind) {
  return xz * 0.045 + vec2(time * 0.0055, time * 0.0022) * (0.8 + 0.35 * wind);
}

// The field's three octaves, the broad one (vnoise(cp)) given.
float cloudNoise(vec2 cp, float broad) {
  return 0.6 * broad + 0.3 * vnoise(cp * 2.3 + 7.0) + 0.1 * vnoise(cp * 5.1 + 3.0);
}
)GLSL";

// One full-screen triangle over the cloud map; each texel holds the cloud
// noise at the world point of its centre.
const char* const kCloudMapVertexSource = R"GLSL(
void main() {
  vec2 p = vec2(-1.0, -1.0);
  if (gl_VertexID == 1) p = vec2(3.0, -1.0);
  else if (gl_VertexID == 2) p = vec2(-1.0, 3.0);
  gl_Position = vec4(p, 0.0, 1.0);
}
)GLSL";

const char* const kCloudMapFragmentSource = R"GLSL(
uniform vec4 uBox;  // the map's corner on x and z, and its extents
uniform float uTime;
uniform float uWind;
uniform float uSize;
out vec4 frag;
void main() {
  vec2 cp = cloudPlace(uBox.xy + gl_FragCoord.xy / uSize * uBox.zw, uTime, uWind);
  frag = vec4(cloudNoise(cp, vnoise(cp)), 0.0, 0.0, 1.0);
}
)GLSL";

// The lit fragment program's seasons (spring's and autumn's own parts too),
// snow, night lights and fog, and what only daylight adds (cloud shadows,
// the sun's shine, the high-sun bend, the sheen of rain), are each left out
// by a define (NO_SEASONS, NO_SPRING, NO_AUTUMN, NO_SNOW, NO_NIGHT, NO_FOG,
// NO_DAYLIGHT) where a frame's light would skip them or add
// exactly nothing in every fragment: the rasteriser runs a program's every
// instruction, taken or not.
const char* const kLitFragmentSource = R"GLSL(
in vec3 vNor;
in vec3 vCol;
in vec4 vLight;
in vec3 vWorld;
in float vWind;
uniform sampler2DShadow uShadow;
uniform vec3 uSun;
uniform vec3 uSunCol;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec4 uTint;
uniform float uShadowOn;
uniform vec2 uTexel;
uniform vec4 uEnv;
uniform float uTime;
uniform vec3 uView;
uniform vec4 uSeason;
uniform float uMover;
uniform vec4 uCam;
uniform vec4 uLights[16];
uniform int uLightN;
uniform highp usampler2D uLampGrid;  // which lamps reach each unit square (56 x 56 from -4, -4)
#ifdef CLOUD_MAP
uniform sampler2D uCloudMap;  // this frame's cloud noise over the view
uniform vec4 uCloudBox;       // where: its corner on x and z, one over its extents
#endif
out vec4 frag;

void main() {
  vec3 n = normalize(vNor);
  if (!gl_FrontFacing) n = -n;  // two-sided: culling stays off
  float ndl = max(dot(n, uSun), 0.0);

  float sh = 1.0;
  if (uShadowOn > 0.5) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) {
      float bias = 0.0012 + 0.002 * (1.0 - ndl);
      float z = p.z - bias;
      // Each tap filters the 2 x 2 texels around it, so the four corner taps
      // of the 3 x 3 filter read all 16 texels the filter reads. Where they
      // agree on fully lit or fully shadowed, so do the five between them,
      // and most of the island is one or the other. Only near a texel's
      // centre line a corner tap weighs a texel (almost) 0 that a middle
      // tap reads in full; there the long way is taken.
#if defined(GL_ARB_gpu_shader5) && !defined(PLAIN_SHADING)
      // The nine filtered taps read the 4 x 4 texels around the point: four
      // gathers fetch their sixteen comparisons once, and each tap is then
      // filtered from them as the sampler filters it, with its own weights.
      vec4 g00 = textureGather(uShadow, p.xy + vec2(-1.0, -1.0) * uTexel, z);
      vec4 g20 = textureGather(uShadow, p.xy + vec2(1.0, -1.0) * uTexel, z);
      vec4 g02 = textureGather(uShadow, p.xy + vec2(-1.0, 1.0) * uTexel, z);
      vec4 g22 = textureGather(uShadow, p.xy + vec2(1.0, 1.0) * uTexel, z);
      float lit16 = dot(g00 + g20 + g02 + g22, vec4(1.0));
      if (lit16 == 16.0 || lit16 == 0.0) {
        sh = lit16 / 16.0;
      } else {
        vec2 size = 1.0 / uTexel;
        vec2 fm = fract((p.xy - uTexel) * size - 0.5);
        vec2 f0 = fract(p.xy * size - 0.5);
        vec2 fp = fract((p.xy + uTexel) * size - 0.5);
        // Columns x and rows y of the sixteen, from the gathers' (0,1) (1,1) (1,0) (0,0) order.
        vec4 r0 = vec4(g00.w, g00.z, g20.w, g20.z);
        vec4 r1 = vec4(g00.x, g00.y, g20.x, g20.y);
        vec4 r2 = vec4(g02.w, g02.z, g22.w, g22.z);
        vec4 r3 = vec4(g02.x, g02.y, g22.x, g22.y);
        float sum = mix(mix(r0.x, r0.y, fm.x), mix(r1.x, r1.y, fm.x), fm.y);
        sum += mix(mix(r1.x, r1.y, fm.x), mix(r2.x, r2.y, fm.x), f0.y);
        sum += mix(mix(r2.x, r2.y, fm.x), mix(r3.x, r3.y, fm.x), fp.y);
        sum += mix(mix(r0.y, r0.z, f0.x), mix(r1.y, r1.z, f0.x), fm.y);
        sum += mix(mix(r1.y, r1.z, f0.x), mix(r2.y, r2.z, f0.x), f0.y);
        sum += mix(mix(r2.y, r2.z, f0.x), mix(r3.y, r3.z, f0.x), fp.y);
        sum += mix(mix(r0.z, r0.w, fp.x), mix(r1.z, r1.w, fp.x), fm.y);
        sum += mix(mix(r1.z, r1.w, fp.x), mix(r2.z, r2.w, fp.x), f0.y);
        sum += mix(mix(r2.z, r2.w, fp.x), mix(r3.z, r3.w, fp.x), fp.y);
        sh = sum / 9.0;
      }
#else
      float t00 = texture(uShadow, vec3(p.xy + vec2(-1.0, -1.0) * uTexel, z));
      float t02 = texture(uShadow, vec3(p.xy + vec2(-1.0, 1.0) * uTexel, z));
      float t20 = texture(uShadow, vec3(p.xy + vec2(1.0, -1.0) * uTexel, z));
      float t22 = texture(uShadow, vec3(p.xy + vec2(1.0, 1.0) * uTexel, z));
      float least = min(min(t00, t02), min(t20, t22));
      float most = max(max(t00, t02), max(t20, t22));
#ifdef PLAIN_SHADING
      bool agreed = false;
#else
      vec2 f = fract(p.xy / uTexel - 0.5);
      bvec2 apart = greaterThan(min(f, 1.0 - f), vec2(0.02));
      bool agreed = apart.x && apart.y && (least == 1.0 || most == 0.0);
#endif
      if (agreed) {
        sh = least;
      } else {
        float sum = t00;
        sum += texture(uShadow, vec3(p.xy + vec2(-1.0, 0.0) * uTexel, z));
        sum += t02;
        sum += texture(uShadow, vec3(p.xy + vec2(0.0, -1.0) * uTexel, z));
        sum += texture(uShadow, vec3(p.xy, z));
        sum += texture(uShadow, vec3(p.xy + vec2(0.0, 1.0) * uTexel, z));
        sum += t20;
        sum += texture(uShadow, vec3(p.xy + vec2(1.0, 0.0) * uTexel, z));
        sum += t22;
        sh = sum / 9.0;
      }
#endif
    }
  }

  // Cloud shadows drifting over the island. The finer two octaves add at
  // most 0.4: where the broad one leaves the sum short of the cover's lower
  // edge even so, the cover is 0; by full night it darkens nothing. With
  // CLOUD_MAP the noise comes filtered from the frame's map of it instead.
  float edge = 1.05 - uEnv.x - 0.12;
#ifdef PLAIN_SHADING
  bool clouded = true;
#else
  bool clouded = uEnv.w < 1.0;
#endif
#ifndef NO_DAYLIGHT
  if (clouded) {
#ifdef CLOUD_MAP
    float cn = texture(uCloudMap, (vWorld.xz - uCloudBox.xy) * uCloudBox.zw).r;
#else
    vec2 cp = cloudPlace(vWorld.xz, uTime, uEnv.z);
    float broad = vnoise(cp);
    float cn = 0.0;
#ifndef PLAIN_SHADING
    clouded = 0.6 * broad + 0.401 >= edge;
#endif
    if (clouded) cn = cloudNoise(cp, broad);
#endif
    if (clouded) {
      float cover = smoothstep(edge, 1.05 - uEnv.x + 0.12, cn);
      sh *= 1.0 - 0.68 * cover * (1.0 - uEnv.w);
    }
  }
#endif

  vec3 amb = mix(uGround, uSky, n.y * 0.5 + 0.5);
  float wall = 1.0 - smoothstep(0.35, 0.8, n.y);
  float ao = mix(1.0, mix(0.72, 1.0, smoothstep(0.0, 0.42, vWorld.y)), wall);
  vec3 base = vCol * (0.955 + 0.09 * vnoise(vWorld.xz * 2.7 + vWorld.y * 1.9));

  // Seasons on plants (by their sway value) and on flat green ground.
  float greenish = (vCol.g >= vCol.r * 1.04 && vCol.g >= vCol.b * 1.15) ? 1.0 : 0.0;
#ifndef NO_SEASONS
  // Autumn's, spring's and winter's mixes each weigh 0 (and leave the
  // colour exactly as it was) where their season's weight is 0: NO_AUTUMN,
  // NO_SPRING and NO_SNOW leave them out then.
  if (vWind > 0.02 && uMover < 0.5) {
    float tree = hash2(floor(vWorld.xz * 0.9));
    float lumL = dot(base, vec3(0.3, 0.6, 0.1)) * 1.6;
    float isPine = smoothstep(0.33, 0.35, vWind) * (1.0 - smoothstep(0.36, 0.38, vWind));
#ifndef NO_AUTUMN
    vec3 fall = mix(vec3(0.95, 0.62, 0.14), vec3(0.82, 0.26, 0.10), tree) * lumL;
    base = mix(base, fall, uSeason.y * greenish * (1.0 - isPine) * (0.55 + 0.45 * tree));
#endif
#ifndef NO_SPRING
    float decid = smoothstep(0.37, 0.40, vWind) * (1.0 - smoothstep(0.47, 0.5, vWind));
    vec3 bloom = mix(vec3(1.0, 0.78, 0.86), vec3(1.0, 0.97, 0.9), fract(tree * 7.3));
    base = mix(base, mix(base * vec3(1.05, 1.12, 0.85), bloom, (tree >= 0.55 ? 1.0 : 0.0) * decid * 0.75),
               uSeason.x * greenish);
#endif
#ifndef NO_SNOW
    base = mix(base, mix(vec3(0.42, 0.34, 0.28), vec3(0.62, 0.58, 0.5), vWind >= 0.6 ? 1.0 : 0.0) * (0.7 + lumL * 0.4),
               uSeason.z * greenish * (1.0 - isPine) * 0.9);
#endif
  } else if (uMover < 0.5 && n.y > 0.9 && greenish > 0.5) {
#ifndef NO_AUTUMN
    base = mix(base, base * vec3(1.02, 0.93, 0.72), uSeason.y * 0.8);
#endif
#ifndef NO_SPRING
    base = mix(base, base * vec3(0.98, 1.08, 0.9), uSeason.x * 0.6);
#endif
  }
#endif

  // Snow, out of winter and on movers 0: its noise is left alone then.
  float snow = 0.0;
#ifdef PLAIN_SHADING
  bool snowy = true;
#else
  bool snowy = uSeason.z * (1.0 - uMover) != 0.0;
#endif
#ifndef NO_SNOW
  if (snowy) {
    float snowN = 0.5 * vnoise(vWorld.xz * 1.6) + 0.25 * vnoise(vWorld.xz * 5.0);
    snow = uSeason.z * (1.0 - uMover) * smoothstep(0.42, 0.7, n.y) *
           smoothstep(0.18, 0.5, uSeason.z * 1.25 - snowN * 0.55 + n.y * 0.25);
    if (vWind >= 0.002 && vWind <= 0.01) snow *= 0.18;  // trodden ways keep a trace
    base = mix(base, vec3(0.93, 0.95, 1.0) * (0.96 + 0.06 * vnoise(vWorld.xz * 9.0)), snow * 0.94);
  }
#endif

  vec3 c = base * (amb * ao + uSunCol * ndl * mix(0.35, 1.0, sh));
  vec3 vdir = normalize(uView);
  float rimBase = 1.0 - max(dot(n, vdir), 0.0);
  float rim = rimBase * rimBase * rimBase;
  c += base * uSky * rim * 0.55 * (0.4 + 0.6 * sh) * (1.0 - 0.6 * uEnv.w);
#ifndef NO_DAYLIGHT
  float shine = pow(max(dot(n, normalize(uSun + vdir)), 0.0), 24.0);
  c += uSunCol * shine * 0.10 * sh * (1.0 - uEnv.w);
#endif
  c += base * vec3(0.10, 0.08, 0.04) * max(-n.y, 0.0) +
       base * vec3(0.05, 0.04, 0.02) * wall * (1.0 - smoothstep(0.0, 0.3, vWorld.y)) * ndl;
  float wet = uEnv.y * smoothstep(0.5, 0.9, n.y) * (1.0 - uSeason.z);
  c *= 1.0 - 0.2 * wet;
#ifndef NO_DAYLIGHT
  c += vec3(0.05, 0.06, 0.08) * wet * (1.0 - uEnv.w);
#endif

  // High daylight on bright faces (snow, cream plots in the summer sun) runs
  // past 1 and would clip to white. Above the knee at 0.6 the brightest
  // channel bends smoothly towards 1 (same value and slope at the knee) and
  // the others keep their ratio to it, so such faces keep their colour and
  // shading; below the knee nothing changes. Only a light standing high
  // bends: night, dawn and dusk (the moon or a low sun, whose glow is meant
  // to burn) keep their look, and lamps and lit windows come after.
#ifndef NO_DAYLIGHT
  float highSun = (1.0 - uEnv.w) * smoothstep(0.665, 0.76, uSun.y);
  float peak = max(c.r, max(c.g, c.b));
  if (peak > 0.6 && highSun > 0.0) {
    float bent = 0.6 + 0.4 * (1.0 - exp((0.6 - peak) / 0.4));
    c *= mix(1.0, bent / peak, highSun);
  }
#endif

#ifndef NO_NIGHT
  if (uEnv.w > 0.03) {
    float glassy = 1.0 - smoothstep(0.03, 0.09, min(distance(vCol, vec3(0.659, 0.804, 0.878)),
                                                    distance(vCol, vec3(0.831, 0.925, 0.965))));
    float flick = 0.92 + 0.08 * sin(uTime * 6.0 + vWorld.x * 3.0 + vWorld.z * 5.0);
    c = mix(c, vec3(1.0, 0.82, 0.46) * flick, glassy * uEnv.w * 0.9);
    vec3 lamp = vec3(0.0);
#ifdef PLAIN_SHADING
    uint reach = 0xFFFFu;
#else
    // A lamp its square's mask leaves out is beyond 3.4 and would add 0.
    uint reach = 0xFFFFu;
    ivec2 square = ivec2(floor(vWorld.xz)) + 4;
    if (all(greaterThanEqual(square, ivec2(0))) && all(lessThan(square, ivec2(56))))
      reach = texelFetch(uLampGrid, square, 0).r;
#endif
    for (int i = 0; i < 16; ++i) {
      if (i >= uLightN || (reach >> uint(i)) == 0u) break;
      vec3 d = uLights[i].xyz - vWorld;
      float dist2 = dot(d, d);
#ifdef PLAIN_SHADING
      if (true) {
#else
      if (((reach >> uint(i)) & 1u) != 0u && dist2 < 11.6) {  // beyond 3.4 the fall-off is 0
#endif
        float att = uLights[i].w / (1.0 + dist2 * 1.9) * (1.0 - smoothstep(1.2, 3.4, sqrt(dist2)));
        float facing = 0.35 + 0.65 * max(dot(n, normalize(d)), 0.0);
        lamp += vec3(1.0, 0.74, 0.38) * att * facing;
      }
    }
    lamp = min(lamp, vec3(0.95, 0.72, 0.4));
    c += (base * (1.0 - 0.45 * snow) + 0.05) * lamp * uEnv.w * 1.05;
  }
#endif

#ifndef NO_FOG
  if (uSeason.w > 0.01) {
    vec3 fogCol = mix(vec3(0.82, 0.85, 0.88), vec3(0.2, 0.22, 0.3), uEnv.w) * (0.75 + 0.25 * sh);
    vec2 q = vWorld.xz * 0.11 + vec2(uTime * 0.02, uTime * 0.008);
    float wisp = 0.6 * vnoise(q) + 0.4 * vnoise(q * 2.7 + 4.0);
    float low = 1.0 - smoothstep(0.1, 1.5, vWorld.y);
    float f = uSeason.w * (0.3 + 0.7 * smoothstep(0.25, 0.75, wisp)) * (0.35 + 0.65 * low);
    if (uCam.w > 0.5) f = max(f, 1.0 - exp(-distance(vWorld, uCam.xyz) * 0.22 * uSeason.w));
    c = mix(c, fogCol, clamp(f, 0.0, 0.92));
  }
#endif

  float lum = dot(c, vec3(0.299, 0.587, 0.114));
  c = mix(vec3(lum), c, 1.07);
  c = clamp(c, 0.0, 1.0);
  c = mix(c, c * c * (3.0 - 2.0 * c), 0.14);
  c = mix(c, uTint.rgb, uTint.a);
  frag = vec4(c, 1.0);
}
)GLSL";

// Each wave runs from 0.01 (s = -1) through 0.65 (s = 1) to its peak of 0.84 (s = 0); the weights
// 0.55, 0.3 and 0.15 add up to 1, so vCrest stays within 0.01 to 0.84, and the fragment program's
// crest and whitecap thresholds depend on that range. In open water with uEnv.z 1 and uEnv.y 0,
// amp is 0.13 and the surface moves from about -0.17 to +0.07; at shore value 1 a fifth of that is
// left. Storm stops growing at uEnv.z 3. Points off the shore map count as open water, and
// textureLod names its level because a vertex stage has no derivatives.
const char* const kWaterVertexSource = R"GLSL(
layout(location = 0) in vec3 aPos;
uniform mat4 uVP;
uniform float uTime;
uniform sampler2D uShore;
uniform vec4 uWorld;
uniform vec4 uEnv;
out vec3 vWorld;
out float vCrest;
out float vShore;

// Broad troughs and sharper crests.
float wave(vec2 p, vec2 dir, float len, float speed) {
  float s = sin(dot(p, normalize(dir)) * 6.2831853 / len + uTime * speed);
  return 1.0 - abs(s) * 0.35 - (1.0 - s) * (1.0 - s) * 0.16;
}

void main() {
  vec2 uv = aPos.xz / uWorld.xy;
  float shore = 0.0;
  if (uv.x >= 0.0 && uv.x <= 1.0 && uv.y >= 0.0 && uv.y <= 1.0) shore = textureLod(uShore, uv, 0.0).r;
  float storm = clamp(uEnv.z - 1.0, 0.0, 2.0);
  float amp = (0.07 + 0.06 * clamp(uEnv.z, 0.0, 1.0) + 0.16 * storm + 0.06 * uEnv.y) * (1.0 - 0.8 * shore);
  vec2 xz = aPos.xz;
  float h = 0.55 * wave(xz, vec2(0.85, 0.5), 9.0, 1.1) + 0.3 * wave(xz, vec2(-0.35, 0.95), 5.5, 1.6) +
            0.15 * wave(xz, vec2(0.95, -0.3), 4.2, 2.3);
  vCrest = h;
  vShore = shore;
  vec3 pos = aPos;
  pos.y += (h - 0.6) * amp * 2.2;
  vWorld = pos;
  gl_Position = uVP * vec4(pos, 1.0);
}
)GLSL";

// The facet normal comes from screen derivatives of vWorld, whose sign depends on the winding and
// view, hence the flip upwards. Whitecaps need wind: at uEnv.z 1 their lower edge is 0.89, above
// the 0.84 that vCrest can reach, while at uEnv.z 2 it falls to 0.73 and the highest crests break,
// thinned by a grain of cells a third of a unit wide. The glint is added after uLight, so uLight
// does not dim it; uEnv.x and uEnv.w do. Alpha falls from 0.93 in open water to 0.55 at the shore,
// where full foam brings it back to 0.85, so the result relies on blending.
const char* const kWaterFragmentSource = R"GLSL(
in vec3 vWorld;
in float vCrest;
in float vShore;
uniform sampler2D uShore;
uniform float uTime;
uniform vec3 uSun;
uniform vec4 uWorld;
uniform vec4 uEnv;
uniform vec3 uLight;
out vec4 frag;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

void main() {
  // Flat facets, like the rest of the low-poly world.
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  if (n.y < 0.0) n = -n;
  float storm = clamp(uEnv.z - 1.0, 0.0, 2.0);
  vec3 deep = mix(vec3(0.11, 0.33, 0.53), vec3(0.16, 0.27, 0.36), clamp(storm * 0.5 + uEnv.y * 0.3, 0.0, 1.0));
  vec3 shallow = vec3(0.36, 0.66, 0.74);
  vec3 c = mix(deep, shallow, vShore);
  c = mix(c, c * 1.18 + vec3(0.02, 0.05, 0.05), smoothstep(0.55, 0.95, vCrest));
  c *= 0.72 + 0.28 * max(dot(n, normalize(uSun)), 0.0);

  float cap = smoothstep(0.93 - 0.16 * storm - 0.04 * clamp(uEnv.z, 0.0, 1.0), 0.995 - 0.03 * storm, vCrest);
  float grain = hash(floor(vWorld.xz * 3.0 + vec2(uTime * 0.5, 0.0)));
  cap *= (grain >= 0.45 - 0.1 * storm ? 1.0 : 0.0) * (1.0 - vShore) * 0.85;

  float band = sin(vShore * 26.0 - uTime * 1.6) * 0.5 + 0.5;
  float foam = smoothstep(0.82, 0.97, vShore) * 0.65 + smoothstep(0.6, 0.98, vShore) * smoothstep(0.75, 1.0, band) * 0.35;
  foam = max(foam, cap * 0.8);
  c = mix(c, vec3(0.96, 0.98, 1.0), clamp(foam, 0.0, 0.85));

  vec3 hv = normalize(uSun + vec3(0.0, 1.0, 0.0));
  float shine = pow(max(dot(n, hv), 0.0), 40.0);
  c *= uLight;
  c += vec3(1.0, 0.97, 0.88) * shine * 0.4 * (1.0 - 0.8 * uEnv.x) * (1.0 - 0.7 * uEnv.w);
  c = mix(c, c * vec3(0.75, 0.8, 0.9), uEnv.y * 0.4);
  float alpha = clamp(mix(0.93, 0.55, vShore) + foam * 0.3, 0.0, 1.0);
  frag = vec4(c, alpha);
}
)GLSL";

// Draw three vertices with no attributes: the triangle reaches 3 on each axis, so clipping leaves
// exactly the screen, with no diagonal seam. The screen's centre looks along uFwd and its right
// edge along uFwd + uRight, so uRight and uUp must already be scaled to half the view's width and
// height at uFwd's distance. vDir is left unnormalised because it is linear across the screen;
// normalising it here would bend the directions between corners, so the fragment program does it.
// z = w puts the sky at the far plane, where a strict less-than depth test against a buffer
// cleared to 1 would reject it.
const char* const kSkyVertexSource = R"GLSL(
uniform vec3 uFwd;
uniform vec3 uRight;
uniform vec3 uUp;
out vec3 vDir;
void main() {
  vec2 p = vec2(-1.0, -1.0);
  if (gl_VertexID == 1) p = vec2(3.0, -1.0);
  else if (gl_VertexID == 2) p = vec2(-1.0, 3.0);
  vDir = uFwd + p.x * uRight + p.y * uUp;
  gl_Position = vec4(p, 1.0, 1.0);
}
)GLSL";

// Layers go from far to near: gradient and sunset glow, stars, sun or moon, clouds over them, then
// the horizon colour over everything, so a thick cloud hides the disk and the haze hides the
// cloud's edge. Clouds are projected on a flat sheet by dividing by d.y, held at 0.04 or more, and
// they fade out by h = 0, where that projection stretches without end. A second noise sample
// shifted by uSun.xz gives their shading: where the noise is 0.05 lower there, lit is 0.62 + 0.2 =
// 0.82. At uEnv.x 0 cloud starts at noise 0.78, at 1 already at 0.28.
const char* const kSkyFragmentSource = R"GLSL(
in vec3 vDir;
uniform vec3 uSun;
uniform vec3 uHor;
uniform vec3 uZen;
uniform vec4 uEnv;
uniform vec4 uMisc;  // sunset glow, fog, animation time, moon flag
out vec4 frag;

float hash(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}

float noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = hash(i);
  float b = hash(i + vec2(1.0, 0.0));
  float c = hash(i + vec2(0.0, 1.0));
  float d = hash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

float fbm(vec2 p) {
  float s = 0.0;
  float a = 0.5;
  for (int i = 0; i < 5; ++i) {
    s += a * noise(p);
    p = p * 2.03 + vec2(17.1, 9.2);
    a *= 0.5;
  }
  return s;
}

void main() {
  vec3 d = normalize(vDir);
  float h = d.y;
  float up = clamp(h, 0.0, 1.0);
  float night = uEnv.w;
  float cov = uEnv.x;
  float moon = uMisc.w;
  vec3 col = mix(uHor, uZen, pow(up, 0.55));

  vec2 sdir = normalize(uSun.xz + 1e-4);
  vec2 ddir = normalize(d.xz + 1e-4);
  float toward = max(dot(sdir, ddir), 0.0);
  float low = 1.0 - up;
  col = mix(col, vec3(1.0, 0.56, 0.32), clamp(uMisc.x * low * low * low * low * (0.3 + 0.7 * toward * toward), 0.0, 1.0));

  if (night > 0.05 && h > 0.0) {
    vec2 sp = d.xz / (d.y + 0.35) * 160.0;
    vec2 cell = floor(sp);
    float star = (hash(cell) >= 0.986 ? 1.0 : 0.0) * (1.0 - smoothstep(0.0, 0.3, length(fract(sp) - 0.5)));
    col += vec3(0.9, 0.93, 1.0) * star * night * (1.0 - cov) * smoothstep(0.0, 0.25, h) * (0.6 + 0.4 * hash(cell + 3.1));
  }

  vec2 cp = d.xz / max(d.y, 0.04) * 0.55 + vec2(uMisc.z * 0.010 * (0.4 + uEnv.z), uMisc.z * 0.0035);
  float q1 = fbm(cp);
  float c = smoothstep(0.78 - cov * 0.5, 0.98 - cov * 0.42, q1) * smoothstep(0.0, 0.14, h);
  float q2 = fbm(cp + uSun.xz * 0.06);
  float lit = clamp(0.62 + (q1 - q2) * 4.0, 0.25, 1.0);
  vec3 cday = mix(vec3(0.70, 0.74, 0.82), vec3(1.0, 0.99, 0.97), lit);
  cday = mix(cday, cday * vec3(1.0, 0.72, 0.56), uMisc.x * 0.75);
  cday *= 1.0 - 0.45 * uEnv.y - 0.25 * max(cov - 0.6, 0.0);
  vec3 cnight = vec3(0.10, 0.12, 0.19) + vec3(0.10, 0.11, 0.15) * lit;
  vec3 cc = mix(cday, cnight, night);

  float sd = max(dot(d, normalize(uSun)), 0.0);
  float disk;
  float halo;
  vec3 colour;
  if (moon > 0.5) {
    disk = smoothstep(0.99955, 0.99975, sd);
    halo = pow(sd, 300.0) * 0.18 + pow(sd, 12.0) * 0.03;
    colour = vec3(0.92, 0.94, 1.0);
  } else {
    disk = smoothstep(0.99930, 0.99960, sd);
    halo = pow(sd, 80.0) * 0.45 + pow(sd, 6.0) * 0.12;
    colour = vec3(1.0, 0.95, 0.82);
  }
  col += colour * (disk * 1.5 + halo) * (1.0 - 0.9 * c) * (1.0 - 0.8 * max(cov - 0.45, 0.0)) * (h >= -0.02 ? 1.0 : 0.0);
  col = mix(col, cc, c * 0.94);
  col = mix(col, uHor, clamp(uMisc.y * 0.85 + (1.0 - smoothstep(0.0, 0.07, h)) * 0.75, 0.0, 1.0));
  frag = vec4(col, 1.0);
}
)GLSL";

}  // namespace render
