// Contents: program · set-up and frames · shapes · clips · icon atlas · layout checks
#include <bit>
#include <cmath>
#include <cstddef>

#include "platform/ztlayoutcheck.h"
#include "render/scene/gl.h"
#include "render/text/ui.h"

namespace render {

namespace {

// Program -------------------------------------------------------------------------
const char* const kVertexSource = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aCol;
layout(location = 3) in vec4 aP;
layout(location = 4) in float aMode;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vCol;
out vec4 vP;
out float vMode;
void main() {
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
  vUV = aUV;
  vCol = aCol;
  vP = aP;
  vMode = aMode;
}
)";

// The mode picks the branch: 0 is a glyph, 1 a box or ring, 2 an icon, 3 a shadow and 4 a tinted
// icon. For 1 and 3 vUV is no texture coordinate but the pixel offset from the shape's centre,
// with half extents in vP.xy and the corner radius in vP.z; sdRound then gives the distance to the
// outline, negative inside. vP.w is the ring thickness in mode 1 and the blur in mode 3. A shadow
// has a quarter of its full alpha right at the outline, since the 0.5 from smoothstep is squared.
const char* const kFragmentSource = R"(
in vec2 vUV;
in vec4 vCol;
in vec4 vP;
in float vMode;
uniform sampler2D uFont;
uniform sampler2D uIcons;
out vec4 frag;
float sdRound(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + vec2(r, r);
  return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
}
void main() {
  if (vMode < 0.5) {
    frag = vec4(vCol.rgb, vCol.a * texture(uFont, vUV).r);
  } else if (vMode < 1.5) {
    float d = sdRound(vUV, vP.xy, vP.z);
    float a = clamp(0.5 - d, 0.0, 1.0);
    if (vP.w > 0.0) a *= clamp(0.5 + d + vP.w, 0.0, 1.0);
    frag = vec4(vCol.rgb, vCol.a * a);
  } else if (vMode < 2.5) {
    vec4 t = texture(uIcons, vUV);
    frag = vec4(t.rgb, t.a * vCol.a);
  } else if (vMode > 3.5) {
    vec4 t = texture(uIcons, vUV);
    vec4 mk = texture(uIcons, vUV + vP.xy);
    float m = smoothstep(0.2, 0.45, max(mk.r, max(mk.g, mk.b)));
    frag = vec4(t.rgb * mix(vec3(1.0), vCol.rgb, m), t.a * vCol.a);
  } else {
    float d = sdRound(vUV, vP.xy, vP.z);
    float a = 1.0 - smoothstep(-vP.w, vP.w, d);
    frag = vec4(vCol.rgb, vCol.a * a * a);
  }
}
)";

// The atlas holds 2048 / 128 = 16 cells a side. icon() and iconTint() repeat that as the literals
// 16, 127 and 0.0625, so a change of either size has to reach them too.
constexpr int kAtlasSize = 2048;
constexpr int kIconCell = 128;

// Compiles one stage; on failure appends the info log (at most 2048 bytes) and returns 0.
GLuint compile(GLenum stage, const char* source, std::string* err) {
  // The header string goes first because the shader sources above carry no version line. The null
  // length array makes GL read both strings up to their terminators.
  GLuint shader = ztogl::glCreateShader(stage);
  const char* parts[2] = {shaderHeader(), source};
  ztogl::glShaderSource(shader, 2, parts, nullptr);
  ztogl::glCompileShader(shader);
  GLint ok = 0;
  ztogl::glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  char log[2048] = {0};
  GLsizei length = 0;
  ztogl::glGetShaderInfoLog(shader, sizeof log, &length, log);
  // The reported length leaves out the terminator, so the buffer is appended exactly as far as it
  // was filled. It adds to err instead of replacing it, so logs of both stages can stand in one
  // message.
  if (err) err->append(log, static_cast<std::size_t>(length > 0 ? length : 0));
  ztogl::glDeleteShader(shader);
  return 0;
}

// A radius beyond half the shorter side would break the distance formula in the shader: a 40 by 10
// box asked for radius 8 gets 5.
float clampedRadius(float w, float h, float radius) { return std::min(std::min(w / 2, h / 2), radius); }

// Appends one entry to the draw log, or does nothing without a log. The line field is shared: a
// ring stores its thickness there, a shadow its blur and an untinted icon its opacity. Callers
// note the shape before any GL work, so the log fills even when flush() drops the vertices.
void note(DrawLog* log, DrawOp::Kind kind, float x, float y, float w, float h, float radius, float line, RGBA colour,
          RGBA colour2, int id) {
  if (!log) return;
  DrawOp& op = log->ops.emplace_back();
  op.kind = kind;
  op.x = x, op.y = y, op.w = w, op.h = h;
  op.radius = radius, op.line = line;
  op.colour = colour, op.colour2 = colour2;
  op.id = id;
}

}  // namespace

// Set-up and frames ---------------------------------------------------------------
bool UI::init(const std::string& fontDir, std::string* err) {
  // Loading can succeed and still leave a message. Only a failure hands it to the caller;
  // otherwise it goes to stderr and set-up goes on.
  std::string msg;
  if (!engine.load(fontDir, &msg)) {
    if (err) *err = msg;
    return false;
  }
  if (!msg.empty()) std::fprintf(stderr, "ui: %s\n", msg.c_str());
  // Both stages are compiled before either result is tested, so a single failed run reports the
  // errors of both. If just one compiled, it is deleted before returning.
  GLuint vertex = compile(GL_VERTEX_SHADER, kVertexSource, err);
  GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentSource, err);
  if (!fragment || !vertex) {
    if (vertex) ztogl::glDeleteShader(vertex);
    if (fragment) ztogl::glDeleteShader(fragment);
    return false;
  }
  prog = ztogl::glCreateProgram();
  ztogl::glAttachShader(prog, vertex);
  ztogl::glAttachShader(prog, fragment);
  ztogl::glLinkProgram(prog);
  // GL keeps an attached shader alive until its program goes, so both handles can be given up as
  // soon as the link is done.
  ztogl::glDeleteShader(vertex);
  ztogl::glDeleteShader(fragment);
  GLint linked = 0;
  ztogl::glGetProgramiv(prog, GL_LINK_STATUS, &linked);
  if (!linked) {
    if (err) *err = "ui shader link failed";
    return false;
  }
  locScreen = ztogl::glGetUniformLocation(prog, "uScreen");
  locFont = ztogl::glGetUniformLocation(prog, "uFont");
  locIcons = ztogl::glGetUniformLocation(prog, "uIcons");

  ztogl::glGenVertexArrays(1, &vao);
  ztogl::glGenBuffers(1, &vbo);
  ztogl::glBindVertexArray(vao);
  ztogl::glBindBuffer(GL_ARRAY_BUFFER, vbo);
  // The attribute numbers match the layout locations in the vertex shader, and offsetof ties them
  // to V, so a field added to V needs a line here and one there. Each pointer call captures the
  // buffer bound at that moment, which is why vbo is bound first. Colour is sent as four
  // normalised bytes, 255 arriving as 1.0.
  const GLsizei stride = sizeof(V);
  ztogl::glEnableVertexAttribArray(0);
  ztogl::glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, pos)));
  ztogl::glEnableVertexAttribArray(1);
  ztogl::glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, uv)));
  ztogl::glEnableVertexAttribArray(2);
  ztogl::glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(V, col)));
  ztogl::glEnableVertexAttribArray(3);
  ztogl::glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, p)));
  ztogl::glEnableVertexAttribArray(4);
  ztogl::glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, mode)));
  ztogl::glBindVertexArray(0);

  ztogl::glGenTextures(1, &glyphTex);
  ztogl::glGenTextures(1, &iconTex);
  ztogl::glBindTexture(GL_TEXTURE_2D, iconTex);
  // The atlas gets its mipmaps once drawn. Named before the storage, the
  // levels are all made with it: a software driver otherwise makes the chain
  // anew at glGenerateMipmap and the framebuffer that drew the atlas keeps
  // the first storage (16 MiB) alive beside it.
  ztogl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  // bit_width(2048) is 12, so the last level is 11: the twelve levels run from 2048 texels a side
  // down to 1.
  ztogl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, std::bit_width(unsigned(kAtlasSize)) - 1);
  ztogl::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  ztogl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  ztogl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  ztogl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  ztogl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  // The fonts are baked last because bakeFonts() ends in uploadAtlas(), which returns at once
  // while glyphTex is 0.
  bakedScale = 0;
  bakeFonts();
  return true;
}

// Forgets the GL names without deleting anything, so it suits a context that is already gone; with
// a live one the objects would leak. With prog at 0 flush() drops its vertices and the clips leave
// the scissor alone, and with glyphTex at 0 the uploads do nothing. The zero bakedScale makes the
// next setScale() bake again, whatever the scale.
void UI::lost() {
  prog = vao = vbo = glyphTex = iconTex = atlasFbo = atlasDepth = 0;
  bakedScale = 0;
}

// Starts a frame and throws away vertices left unflushed. The size is kept at 1 or more because
// the vertex shader divides by it.
void UI::begin(int w, int h) {
  screenW = std::max(w, 1);
  screenH = std::max(h, 1);
  verts.clear();
}

// The last batch must be drawn before the scissor goes off, or it would escape its clip. Clips
// still pushed are dropped here, so an unmatched pushClip() does not reach the next frame.
void UI::end() {
  flush();
  if (prog) ztogl::glDisable(GL_SCISSOR_TEST);
  clips.clear();
}

// Draws the batch in one call, under whatever scissor and glyph texture are current. Code that
// changes either must therefore flush first, as pushClip(), popClip() and resetGlyphs() do.
void UI::flush() {
  if (verts.empty()) return;
  // Without drawing the batch still has to be emptied, or it would grow with each shape.
  if (noDraw || !prog) {
    verts.clear();
    return;
  }
  ztogl::glUseProgram(prog);
  ztogl::glUniform2f(locScreen, static_cast<float>(screenW), static_cast<float>(screenH));
  ztogl::glActiveTexture(GL_TEXTURE0);
  ztogl::glBindTexture(GL_TEXTURE_2D, glyphTex);
  ztogl::glUniform1i(locFont, 0);
  ztogl::glActiveTexture(GL_TEXTURE1);
  ztogl::glBindTexture(GL_TEXTURE_2D, iconTex);
  ztogl::glUniform1i(locIcons, 1);
  // Unit 0 is left active, since beginAtlas() and endAtlas() bind the icon texture without
  // choosing a unit.
  ztogl::glActiveTexture(GL_TEXTURE0);
  // With no depth test, the order of the calls alone decides what covers what.
  ztogl::glDisable(GL_DEPTH_TEST);
  ztogl::glEnable(GL_BLEND);
  // Alpha is blended with a source factor of one, so coverage builds up in the target: 0.5 over
  // 0.5 gives 0.75. The colour factors used for alpha as well would give 0.5 and leave the target
  // more transparent than what was drawn.
  ztogl::glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  ztogl::glBindVertexArray(vao);
  ztogl::glBindBuffer(GL_ARRAY_BUFFER, vbo);
  ztogl::glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(V)), verts.data(), GL_STREAM_DRAW);
  ztogl::glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
  ztogl::glBindVertexArray(0);
  ++drawCalls;
  verts.clear();
}

// The glyph atlas's GL side; nothing to do before init made the texture.
void UI::uploadAtlas() {
  if (!glyphTex) return;
  ztogl::glActiveTexture(GL_TEXTURE0);
  ztogl::glBindTexture(GL_TEXTURE_2D, glyphTex);
  // The rows hold one byte per pixel without padding. At GL's default alignment of 4, a width not
  // divisible by 4 would be read skewed.
  ztogl::glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  ztogl::glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasW, atlasH, 0, GL_RED, GL_UNSIGNED_BYTE, atlasPixels.data());
  // This texture has no mipmaps, and GL's default minifying filter needs them: without this line
  // it would be incomplete and sample as black.
  ztogl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  ztogl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  ztogl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  ztogl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void UI::uploadAtlasRect(int x, int y, int w, int h) {
  if (!glyphTex) return;
  // Rows of the rectangle are copied out: GLES 3.0 has unpack row length, but
  // one small copy keeps the upload the same on both context kinds.
  static std::vector<std::uint8_t> rows;
  // The buffer is static to keep its capacity from glyph to glyph, so two threads must not be in
  // here at once.
  rows.resize(static_cast<std::size_t>(w) * h);
  for (int row = 0; row < h; ++row)
    std::copy_n(atlasPixels.data() + static_cast<std::size_t>(y + row) * atlasW + x, w,
                rows.data() + static_cast<std::size_t>(row) * w);
  ztogl::glActiveTexture(GL_TEXTURE0);
  ztogl::glBindTexture(GL_TEXTURE_2D, glyphTex);
  ztogl::glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  ztogl::glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RED, GL_UNSIGNED_BYTE, rows.data());
}

// Shapes --------------------------------------------------------------------------
void UI::quad(float x, float y, float w, float h, float uLeft, float vTop, float uRight, float vBottom,
              RGBA top, RGBA bottom, float p0, float p1, float p2, float p3, float mode) {
  // The corners run from the top left, clockwise on screen. The two colours sit on the top and
  // bottom pairs, and interpolation makes the vertical gradient.
  V corner[4] = {
      {{x, y}, {uLeft, vTop}, top, {p0, p1, p2, p3}, mode},
      {{x + w, y}, {uRight, vTop}, top, {p0, p1, p2, p3}, mode},
      {{x + w, y + h}, {uRight, vBottom}, bottom, {p0, p1, p2, p3}, mode},
      {{x, y + h}, {uLeft, vBottom}, bottom, {p0, p1, p2, p3}, mode},
  };
  // Only positions turn. The texture coordinates stay in the shape's own frame, so the distance
  // formula still sees an upright box. As y points down, a positive angle turns clockwise on
  // screen.
  if (rotate) {
    for (V& v : corner) {
      const float dx = v.pos[0] - rotCx, dy = v.pos[1] - rotCy;
      v.pos[0] = rotCx + dx * rotCos - dy * rotSin;
      v.pos[1] = rotCy + dx * rotSin + dy * rotCos;
    }
  }
  // Two triangles, 0-1-2 and 0-2-3, share the diagonal; the batch has no index buffer, so two
  // corners are stored twice.
  verts.push_back(corner[0]);
  verts.push_back(corner[1]);
  verts.push_back(corner[2]);
  verts.push_back(corner[0]);
  verts.push_back(corner[2]);
  verts.push_back(corner[3]);
}

void UI::rect(float x, float y, float w, float h, RGBA colour, float radius) {
  rectV(x, y, w, h, colour, colour, radius);
}

void UI::rectV(float x, float y, float w, float h, RGBA top, RGBA bottom, float radius) {
  note(recording, DrawOp::Box, x, y, w, h, radius, 0, top, bottom, 0);
  // The quad is a pixel larger on each side because the soft edge ends half a pixel outside the
  // outline and would be cut off otherwise. The coordinates grow with it: a 100 by 40 box has half
  // extents 50 and 20, and its coordinates run from -51 to 51 and from -21 to 21. The 0 before the
  // mode means filled.
  const float hw = w / 2, hh = h / 2;
  quad(x - 1, y - 1, w + 2, h + 2, -1 - hw, -1 - hh, hw + 1, hh + 1, top, bottom, hw, hh,
       clampedRadius(w, h, radius), 0, 1);
}

void UI::ring(float x, float y, float w, float h, RGBA colour, float radius, float thickness) {
  note(recording, DrawOp::Ring, x, y, w, h, radius, thickness, colour, colour, 0);
  // The band lies inside the outline, from the edge inwards by the thickness, so the outer size
  // stays w by h. A thickness of 0 draws a filled box, as the shader cuts the inside out only
  // above 0.
  const float hw = w / 2, hh = h / 2;
  quad(x - 1, y - 1, w + 2, h + 2, -1 - hw, -1 - hh, hw + 1, hh + 1, colour, colour, hw, hh,
       clampedRadius(w, h, radius), thickness, 1);
}

void UI::shadow(float x, float y, float w, float h, float radius, float blur, float opacity) {
  // The quad grows by the blur on each side, which is where the falloff reaches zero. The blur
  // must be above 0, since smoothstep is undefined for equal edges. Opacity is expected from 0 to
  // 1 and is truncated: 0.5 becomes alpha 127.
  const float hw = w / 2, hh = h / 2;
  const RGBA colour = rgba(0x14181E, static_cast<std::uint32_t>(opacity * 255));
  note(recording, DrawOp::Shadow, x, y, w, h, radius, blur, colour, colour, 0);
  quad(x - blur, y - blur, w + 2 * blur, h + 2 * blur, -hw - blur, -hh - blur, hw + blur, hh + blur, colour,
       colour, hw, hh, clampedRadius(w, h, radius), blur, 3);
}

void UI::tri(float xa, float ya, RGBA ca, float xb, float yb, RGBA cb, float xc, float yc, RGBA cc) {
  // The log entry has no fields of its own for a triangle: the second corner goes into w and h,
  // the third into x3 and y3, and the colours of the first two corners are kept.
  note(recording, DrawOp::Tri, xa, ya, xb, yb, 0, 0, ca, cb, 0);
  if (recording) recording->ops.back().x3 = xc, recording->ops.back().y3 = yc;
  // Triangles borrow the box mode. At coordinate 0 in a box of half extent 1000000 the distance is
  // hugely negative, so every pixel gets full coverage; the edges are therefore not smoothed.
  V corner[3] = {
      {{xa, ya}, {0, 0}, ca, {1000000, 1000000, 0, 0}, 1},
      {{xb, yb}, {0, 0}, cb, {1000000, 1000000, 0, 0}, 1},
      {{xc, yc}, {0, 0}, cc, {1000000, 1000000, 0, 0}, 1},
  };
  for (V& v : corner) {
    if (rotate) {
      const float dx = v.pos[0] - rotCx, dy = v.pos[1] - rotCy;
      v.pos[0] = rotCx + dx * rotCos - dy * rotSin;
      v.pos[1] = rotCy + dx * rotSin + dy * rotCos;
    }
    verts.push_back(v);
  }
}

void UI::glow(float cx, float cy, float r, RGBA inner, RGBA outer, int n) {
  // A fan of n triangles around the centre, fading from inner to outer; n = 8 gives wedges of 45
  // degrees. Each wedge goes through tri(), so it turns with the rotation and takes its own log
  // entry. With n at 0 or below nothing is drawn.
  const float step = 6.2831853f / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    const float a0 = i * step, a1 = (i + 1) * step;
    tri(cx, cy, inner, cx + std::cos(a0) * r, cy + std::sin(a0) * r, outer, cx + std::cos(a1) * r,
        cy + std::sin(a1) * r, outer);
  }
}

void UI::icon(int id, float x, float y, float size, float opacity) {
  note(recording, DrawOp::Icon, x, y, size, size, 0, opacity, 0, 0, id);
  // Id 18 is column 2, row 1, so u runs from 257/2048 to 383/2048. Staying one texel inside the
  // cell keeps linear filtering from picking up the neighbour. Row 0 lies at the top of the
  // texture, where v is near 1, hence the subtraction from 1.
  const int column = id % 16, row = id / 16;
  quad(x, y, size, size, (column * kIconCell + 1) / float(kAtlasSize), 1 - (row * kIconCell + 1) / float(kAtlasSize),
       (column * kIconCell + 127) / float(kAtlasSize), 1 - (row * kIconCell + 127) / float(kAtlasSize),
       rgba(0xFFFFFF, static_cast<std::uint32_t>(opacity * 255)), rgba(0xFFFFFF, static_cast<std::uint32_t>(opacity * 255)),
       0, 0, 0, 0, 2);
}

void UI::iconTint(int id, float x, float y, float size, RGBA tint) {
  note(recording, DrawOp::IconTint, x, y, size, size, 0, 0, tint, tint, id);
  const int column = id % 16, row = id / 16;
  // The alpha of the tint is ignored and set to full; the log above keeps the tint as it was
  // passed.
  const RGBA colour = (tint & 0x00FFFFFFu) | 0xFF000000u;
  // The 0.0625 is 128 / 2048, one cell to the right: icon 18 takes its mask from cell 19. Where
  // the mask's brightest channel is 0.45 or more the icon is multiplied by the tint, at 0.2 or
  // less it keeps its own colour.
  quad(x, y, size, size, (column * kIconCell + 1) / float(kAtlasSize), 1 - (row * kIconCell + 1) / float(kAtlasSize),
       (column * kIconCell + 127) / float(kAtlasSize), 1 - (row * kIconCell + 127) / float(kAtlasSize), colour, colour,
       0.0625f, 0, 0, 0, 4);
}

// Clips ---------------------------------------------------------------------------
void UI::pushClip(float x, float y, float w, float h) {
  note(recording, DrawOp::PushClip, x, y, w, h, 0, 0, 0, 0, 0);
  // What is batched so far belongs to the former clip and must be drawn before the scissor moves.
  flush();
  // Origin and size are rounded separately: x = 10.6 with w = 20.2 is stored as 10 and 21. The new
  // clip is not intersected with the one below it; only the top of the stack applies, so a nested
  // clip can reach outside its parent.
  clips.push_back({static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), static_cast<int>(std::ceil(w)),
                   static_cast<int>(std::ceil(h))});
  const auto& c = clips.back();
  if (!prog) return;
  ztogl::glEnable(GL_SCISSOR_TEST);
  // GL counts the scissor from the bottom edge: on a screen 600 high, y = 100 with h = 50 becomes
  // 450. A negative size would be a GL error that leaves the old scissor in force; as 0 it hides
  // everything.
  ztogl::glScissor(c[0], screenH - (c[1] + c[3]), std::max(c[2], 0), std::max(c[3], 0));
}

void UI::popClip() {
  note(recording, DrawOp::PopClip, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  // The batch was made under the clip about to go, so it is drawn before the outer one comes back.
  // A pop on an empty stack changes nothing but the log.
  flush();
  if (!clips.empty()) clips.pop_back();
  if (!prog) return;
  if (clips.empty()) {
    ztogl::glDisable(GL_SCISSOR_TEST);
  } else {
    const auto& c = clips.back();
    ztogl::glScissor(c[0], screenH - (c[1] + c[3]), std::max(c[2], 0), std::max(c[3], 0));
  }
}

// Icon atlas ----------------------------------------------------------------------
bool UI::beginAtlas() {
  // The framebuffer is made once and keeps its colour attachment; the depth buffer is made anew
  // for each round, because endAtlas() frees it.
  if (!atlasFbo) {
    ztogl::glGenFramebuffers(1, &atlasFbo);
    ztogl::glBindFramebuffer(GL_FRAMEBUFFER, atlasFbo);
    ztogl::glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, iconTex, 0);
  }
  ztogl::glBindFramebuffer(GL_FRAMEBUFFER, atlasFbo);
  if (!atlasDepth) {
    GLint previous = 0;
    // The renderbuffer binding is put back as found, so a caller's own binding survives.
    ztogl::glGetIntegerv(GL_RENDERBUFFER_BINDING, &previous);
    ztogl::glGenRenderbuffers(1, &atlasDepth);
    ztogl::glBindRenderbuffer(GL_RENDERBUFFER, atlasDepth);
    ztogl::glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kAtlasSize, kAtlasSize);
    ztogl::glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previous));
    ztogl::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, atlasDepth);
  }
  if (ztogl::glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    ztogl::glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer());
    return false;
  }
  const GLenum buffer = GL_COLOR_ATTACHMENT0;
  ztogl::glDrawBuffers(1, &buffer);
  // The viewport stays at the atlas size: neither endAtlas() nor flush() restores it, so the
  // caller has to set it before drawing to the screen.
  ztogl::glViewport(0, 0, kAtlasSize, kAtlasSize);
  // Cells that are never drawn stay fully transparent. glClear obeys the scissor, so this must not
  // run while a clip is pushed.
  ztogl::glClearColor(0, 0, 0, 0);
  ztogl::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ztogl::glBindTexture(GL_TEXTURE_2D, iconTex);
  // Until endAtlas() builds the mipmaps only level 0 is up to date, so sampling is held to that
  // level.
  ztogl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  return true;
}

// Goes back to a started atlas after another framebuffer was bound, without clearing what is
// drawn. It fails before the first beginAtlas() and after lost(), and leaves the viewport to the
// caller.
bool UI::resumeAtlas() {
  if (!atlasFbo) return false;
  ztogl::glBindFramebuffer(GL_FRAMEBUFFER, atlasFbo);
  const GLenum buffer = GL_COLOR_ATTACHMENT0;
  ztogl::glDrawBuffers(1, &buffer);
  return true;
}

void UI::endAtlas() {
  // The depth buffer serves the drawing only (8 MiB a software driver keeps
  // in memory); the colour stays attached, so the atlas can still be read.
  if (atlasDepth) {
    // Attaching works on the bound framebuffer, which may be another one by now. The buffer is
    // detached before it is deleted, and the zeroed name tells beginAtlas() to make a new one.
    ztogl::glBindFramebuffer(GL_FRAMEBUFFER, atlasFbo);
    ztogl::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    ztogl::glDeleteRenderbuffers(1, &atlasDepth);
    atlasDepth = 0;
  }
  ztogl::glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer());
  ztogl::glBindTexture(GL_TEXTURE_2D, iconTex);
  // The smaller levels are computed from level 0, so this waits for the finished drawing; only
  // then may the filter use them again.
  ztogl::glGenerateMipmap(GL_TEXTURE_2D);
  ztogl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
}

// Layout checks -------------------------------------------------------------------
void UI::lcBox(float x, float y, float w, float h, std::string_view label, bool solid) {
  if (!ztlayout::enabled() || lcSuppress) return;
  // The box is widened to whole pixels: x = 10.4 with w = 5.2 covers 10 to 16, a width of 6.
  int left = static_cast<int>(std::floor(x)), top = static_cast<int>(std::floor(y));
  int right = static_cast<int>(std::ceil(x + w)), bottom = static_cast<int>(std::ceil(y + h));
  if (clips.empty()) {
    ztlayout::frame(left, top, right - left, bottom - top);
  } else {
    const auto& c = clips.back();
    // The frame is reported whole, together with its clip, while the solid area below is cut to
    // the visible part. A box wholly outside the clip therefore reports no solid area.
    ztlayout::frameClipped(left, top, right - left, bottom - top, c[0], c[1], c[2], c[3]);
    left = std::max(left, c[0]);
    top = std::max(top, c[1]);
    right = std::min(right, c[0] + c[2]);
    bottom = std::min(bottom, c[1] + c[3]);
  }
  if (solid && right > left && bottom > top) ztlayout::solid(left, top, right - left, bottom - top, label);
}

}  // namespace render
