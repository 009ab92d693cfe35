// The UI batcher and its text side without a context: the GL calls go to the
// recording table, so the tests see the batch, the calls a frame makes and
// the glyph atlas on the CPU.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ztlayoutcheck.h"
#include "render/text/ui.h"
#include "tests/render/gl_recorder.h"
#include "tests/render/text/fontdir.h"

namespace {

using render::rgba;
using render::UI;

class Batcher : public testing::Test {
 protected:
  void SetUp() override {
    testgl::installRecorder();
    std::string err;
    ASSERT_TRUE(ui.init(fonttest::fontDir(), &err)) << err;
    ui.begin(400, 300);
    testgl::recorder().clear();
  }
  void TearDown() override { testgl::clearTable(); }
  testgl::Recorder& gl() { return testgl::recorder(); }
  UI ui;
};

TEST_F(Batcher, VertexLayoutIsFortyBytes) {
  EXPECT_EQ(sizeof(UI::V), 40u);
  EXPECT_EQ(offsetof(UI::V, col), 16u);
  EXPECT_EQ(offsetof(UI::V, p), 20u);
  EXPECT_EQ(offsetof(UI::V, mode), 36u);
  EXPECT_EQ(rgba(0x112233, 0x44), 0x44332211u);  // bytes R, G, B, A in memory
}

TEST_F(Batcher, InitBuildsTheProgramAndBakesTheFonts) {
  UI fresh;
  testgl::recorder().clear();
  std::string err;
  ASSERT_TRUE(fresh.init(fonttest::fontDir(), &err));
  EXPECT_EQ(gl().count("glCompileShader"), 2);
  EXPECT_EQ(gl().count("glVertexAttribPointer"), 5);
  EXPECT_GE(fresh.locScreen, 0);
  EXPECT_GT(fresh.fonts[4].px, 63.9f);
  EXPECT_EQ(fresh.bakedScale, 1.0f);
  // The shaders get the context's prologue first.
  ASSERT_EQ(gl().sources.size(), 2u);
  EXPECT_EQ(gl().sources[0].rfind(render::shaderHeader(), 0), 0u);
  // A failing link replaces the error text; a missing font directory fails first.
  UI broken;
  gl().linkOk = false;
  err = "compile log";
  EXPECT_FALSE(broken.init(fonttest::fontDir(), &err));
  EXPECT_EQ(err, "ui shader link failed");
  UI noFonts;
  EXPECT_FALSE(noFonts.init("/missing", &err));
  EXPECT_EQ(err, "font not found: /missing/NotoSans-Regular.ttf");
}

TEST_F(Batcher, FlushDrawsOnceAndAnEmptyBatchCallsNothing) {
  ui.flush();
  EXPECT_TRUE(gl().calls.empty());
  ui.rect(10, 10, 50, 20, rgba(0xFF0000), 4);
  ui.tri(0, 0, rgba(0), 10, 0, rgba(0), 0, 10, rgba(0));
  ui.flush();
  EXPECT_EQ(gl().count("glDrawArrays"), 1);
  EXPECT_EQ(gl().first("glDrawArrays")->args, (std::vector<double>{GL_TRIANGLES, 0, 9}));
  EXPECT_TRUE(ui.verts.empty());
  gl().clear();
  ui.noDraw = true;
  ui.rect(0, 0, 5, 5, rgba(0), 0);
  ui.flush();
  EXPECT_TRUE(gl().calls.empty());
  EXPECT_TRUE(ui.verts.empty());
  ui.lost();
  EXPECT_TRUE(gl().calls.empty());
  EXPECT_EQ(ui.prog, 0u);
  EXPECT_EQ(ui.glyphTex, 0u);
  EXPECT_EQ(ui.bakedScale, 0);
}

TEST_F(Batcher, BeginKeepsTheScreenAtLeastOnePixel) {
  ui.begin(0, 0);
  EXPECT_EQ(ui.screenW, 1);
  EXPECT_EQ(ui.screenH, 1);
}

TEST_F(Batcher, BoxesCarryTheirHalfSizesAndClampedRadius) {
  ui.rect(10, 20, 40, 10, rgba(0x336699), 30);  // a pill: radius clamped to 5
  ASSERT_EQ(ui.verts.size(), 6u);
  const UI::V& v = ui.verts[0];
  EXPECT_EQ(v.pos[0], 9);
  EXPECT_EQ(v.pos[1], 19);
  EXPECT_EQ(v.uv[0], -21);
  EXPECT_EQ(v.uv[1], -6);
  EXPECT_EQ(v.p[0], 20);
  EXPECT_EQ(v.p[1], 5);
  EXPECT_EQ(v.p[2], 5);
  EXPECT_EQ(v.p[3], 0);
  EXPECT_EQ(v.mode, 1);
  ui.verts.clear();
  ui.ring(0, 0, 10, 10, rgba(0), 2, 0);  // thickness 0 is a filled box
  ui.rect(0, 0, 10, 10, rgba(0), 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(std::memcmp(&ui.verts[i], &ui.verts[i + 6], sizeof(UI::V)), 0);
  ui.verts.clear();
  ui.shadow(0, 0, 10, 10, 2, 4, 1.0f);
  EXPECT_EQ(ui.verts[0].col, rgba(0x14181E, 255));
  EXPECT_EQ(ui.verts[0].mode, 3);
  EXPECT_EQ(ui.verts[0].pos[0], -4);
}

TEST_F(Batcher, GlowFansAndRotation) {
  ui.glow(50, 50, 10, rgba(0xFFFFFF), rgba(0xFFFFFF, 0), 0);
  EXPECT_TRUE(ui.verts.empty());
  ui.glow(50, 50, 10, rgba(0xFFFFFF), rgba(0xFFFFFF, 0), 3);
  ASSERT_EQ(ui.verts.size(), 9u);
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(ui.verts[t * 3].pos[0], 50);
    EXPECT_EQ(ui.verts[t * 3].pos[1], 50);
  }
  ui.verts.clear();
  ui.rotate = true;
  ui.rotCx = 100;
  ui.rotCy = 100;
  ui.rotCos = 0;  // a quarter turn
  ui.rotSin = 1;
  ui.quad(110, 100, 10, 10, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1);
  EXPECT_NEAR(ui.verts[0].pos[0], 100, 1e-4);
  EXPECT_NEAR(ui.verts[0].pos[1], 110, 1e-4);
  ui.verts.clear();
  ui.text(0, 110, 100, "A", rgba(0xFFFFFF), 0);  // glyph quads turn too
  ASSERT_EQ(ui.verts.size(), 6u);
  EXPECT_LT(ui.verts[0].pos[0], 100);
  ui.rotate = false;
}

TEST_F(Batcher, IconsAddressTheirCellsWithAOnePixelInset) {
  ui.icon(17, 0, 0, 64, 0.5f);  // column 1, row 1
  const UI::V& topLeft = ui.verts[0];
  EXPECT_FLOAT_EQ(topLeft.uv[0], 129.0f / 2048);
  EXPECT_FLOAT_EQ(topLeft.uv[1], 1 - 129.0f / 2048);
  EXPECT_FLOAT_EQ(ui.verts[2].uv[0], 255.0f / 2048);
  EXPECT_EQ(topLeft.col, rgba(0xFFFFFF, 127));
  EXPECT_EQ(topLeft.mode, 2);
  ui.verts.clear();
  ui.iconTint(0, 0, 0, 64, rgba(0x2040C0, 10));
  EXPECT_EQ(ui.verts[0].col, rgba(0x2040C0, 255));
  EXPECT_FLOAT_EQ(ui.verts[0].p[0], 0.0625f);
  EXPECT_EQ(ui.verts[0].mode, 4);
}

TEST_F(Batcher, ClipsFlushAndSetTheScissorFromTheBottom) {
  ui.rect(0, 0, 5, 5, rgba(0), 0);
  ui.pushClip(10.5f, 20.5f, 100.2f, 50);
  EXPECT_EQ(gl().count("glDrawArrays"), 1);  // flushed before the clip changed
  EXPECT_EQ(gl().first("glScissor")->args, (std::vector<double>{10, 300 - 70, 101, 50}));
  gl().clear();
  ui.pushClip(0, 0, 400, 300);  // an inner clip may reach outside its parent
  EXPECT_EQ(gl().first("glScissor")->args, (std::vector<double>{0, 0, 400, 300}));
  gl().clear();
  ui.pushClip(5, 5, -10, -3);
  EXPECT_EQ(gl().first("glScissor")->args, (std::vector<double>{5, 298, 0, 0}));
  gl().clear();
  ui.popClip();
  EXPECT_EQ(gl().first("glScissor")->args, (std::vector<double>{0, 0, 400, 300}));
  ui.popClip();
  ui.popClip();
  EXPECT_EQ(gl().count("glDisable"), 1);
  ui.popClip();  // an empty stack: scissor off again, nothing removed
  EXPECT_EQ(gl().count("glDisable"), 2);
  ui.pushClip(0, 0, 1, 1);
  ui.end();
  EXPECT_TRUE(ui.clips.empty());
}

TEST_F(Batcher, TheIconAtlasIsARenderTarget) {
  EXPECT_FALSE(ui.resumeAtlas());  // nothing to resume before the atlas was begun
  ASSERT_TRUE(ui.beginAtlas());
  EXPECT_EQ(gl().count("glGenFramebuffers"), 1);
  EXPECT_EQ(gl().first("glViewport")->args, (std::vector<double>{0, 0, 2048, 2048}));
  // While it fills the atlas samples its top level only: no stale mipmaps.
  EXPECT_EQ(gl().calls.back().name, "glTexParameteri");
  EXPECT_EQ(gl().calls.back().args[2], GL_LINEAR);
  gl().clear();
  ASSERT_TRUE(ui.resumeAtlas());
  EXPECT_EQ(gl().count("glClear"), 0);
  EXPECT_EQ(gl().first("glBindFramebuffer")->args[1], ui.atlasFbo);
  ui.endAtlas();
  EXPECT_EQ(gl().count("glGenerateMipmap"), 1);
  EXPECT_EQ(gl().calls.back().args[2], GL_LINEAR_MIPMAP_LINEAR);
  // The depth buffer goes once the atlas is drawn; its colour stays readable.
  EXPECT_EQ(gl().count("glDeleteRenderbuffers"), 1);
  EXPECT_EQ(ui.atlasDepth, 0u);
  EXPECT_NE(ui.atlasFbo, 0u);
  gl().clear();
  gl().framebufferStatus = GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT;
  EXPECT_FALSE(ui.beginAtlas());
  EXPECT_EQ(gl().count("glGenFramebuffers"), 0);  // made once
  EXPECT_EQ(gl().count("glGenRenderbuffers"), 1);  // a depth buffer again for drawing it anew
  EXPECT_EQ(gl().calls.back().name, "glBindFramebuffer");
  EXPECT_EQ(gl().calls.back().args[1], render::screenFramebuffer());
}

// Text ----------------------------------------------------------------------------
TEST_F(Batcher, ScaleChangesReBakeOnlyAboveTwelvePercent) {
  ui.setScale(1.0f);
  const float body = ui.fonts[0].px;
  ui.setScale(1.1f);
  EXPECT_EQ(ui.bakedScale, 1.0f);
  EXPECT_EQ(ui.fonts[0].px, body);
  ui.setScale(1.13f);
  EXPECT_FLOAT_EQ(ui.bakedScale, 1.13f);
  ui.setScale(0.3f);
  EXPECT_FLOAT_EQ(ui.fonts[0].px, 19 * 0.5f);
  EXPECT_FLOAT_EQ(ui.fonts[5].px, 12.5f * 0.5f);
  // Below 0.5 every scale bakes as 0.5: no re-bake on the next frames.
  ui.text(0, 0, 0, "kept", rgba(0xFFFFFF), 0);
  const std::size_t glyphs = ui.glyphs.size();
  ui.setScale(0.3f);
  EXPECT_EQ(ui.glyphs.size(), glyphs);
}

TEST_F(Batcher, LanguageChangesReBakeWithTheLanguagesInk) {
  const float line = ui.lineHeight(0);
  ui.text(0, 0, 0, "kept", rgba(0xFFFFFF), 0);
  ui.setLanguage("my", "မြန်မာ ဤ ဿ ၍");
  EXPECT_EQ(ui.language, "my");
  EXPECT_TRUE(ui.glyphs.empty());           // re-baked: the atlas starts again
  EXPECT_GT(ui.lineHeight(0), line + 2);    // Myanmar reaches deeper than Noto Sans
  ui.text(0, 0, 0, "kept", rgba(0xFFFFFF), 0);
  ui.setLanguage("my", "ignored");          // the same language: nothing happens
  EXPECT_FALSE(ui.glyphs.empty());
  ui.setLanguage("en", "Harbour");
  EXPECT_FLOAT_EQ(ui.lineHeight(0), line);
}

TEST_F(Batcher, AlignmentAndSubpixelPhases) {
  EXPECT_EQ(render::alignStart(50, 101, 1), -1);  // -0.5, half away from zero
  EXPECT_EQ(render::alignStart(50, 100, 2), -50);
  EXPECT_EQ(render::alignStart(10.5f, 0, 0), 11);
  EXPECT_EQ(render::subpixelPhase(7.99f), 3);
  EXPECT_EQ(render::subpixelPhase(7.24f), 0);
  EXPECT_EQ(render::subpixelPhase(-0.5f), 2);
  const float w = ui.text(0, 200, 10, "centred", rgba(0xFFFFFF), 1);
  EXPECT_FLOAT_EQ(w, ui.measure(0, "centred"));
  EXPECT_EQ(ui.text(0, 0, 0, "", rgba(0), 0), 0);
  UI unbaked;
  EXPECT_EQ(unbaked.text(0, 0, 0, "text", rgba(0), 0), 0);
  EXPECT_EQ(unbaked.measure(0, "text"), 0);
}

TEST_F(Batcher, OutlinedTextDrawsShadowOutlineThenFill) {
  const std::size_t quadsPerCopy = 6u * 2;  // "Hi": two glyph quads
  ui.textOutlined(0, 10, 10, "Hi", rgba(0xFFFFFF), rgba(0x000000, 255), 0);
  ASSERT_EQ(ui.verts.size(), quadsPerCopy * 6);
  EXPECT_EQ(ui.verts[0].col >> 24, 114u);
  for (int copy = 1; copy <= 4; ++copy) EXPECT_EQ(ui.verts[copy * quadsPerCopy].col >> 24, 204u);
  EXPECT_EQ(ui.verts[5 * quadsPerCopy].col, rgba(0xFFFFFF));
  // The shadow sits one pixel right and two down of the fill.
  EXPECT_EQ(ui.verts[0].pos[0], ui.verts[5 * quadsPerCopy].pos[0] + 1);
  EXPECT_EQ(ui.verts[0].pos[1], ui.verts[5 * quadsPerCopy].pos[1] + 2);
}

TEST_F(Batcher, GlyphsPackOnShelvesAndAFullAtlasStartsAgain) {
  int x = 0, y = 0, packX = 0, packY = 0, shelfH = 0;
  ASSERT_TRUE(render::shelfPlace(&packX, &packY, &shelfH, 64, 64, 30, 10, &x, &y));
  EXPECT_EQ(x, 0);
  ASSERT_TRUE(render::shelfPlace(&packX, &packY, &shelfH, 64, 64, 30, 12, &x, &y));
  EXPECT_EQ(x, 31);  // one empty pixel between neighbours
  ASSERT_TRUE(render::shelfPlace(&packX, &packY, &shelfH, 64, 64, 5, 5, &x, &y));
  EXPECT_EQ(x, 0);   // 62 + 5 reaches the edge: a new shelf
  EXPECT_EQ(y, 13);  // below the tallest of the shelf, plus one
  EXPECT_FALSE(render::shelfPlace(&packX, &packY, &shelfH, 64, 64, 60, 60, &x, &y));

  // A small atlas fills within one frame: the batch is drawn before the
  // atlas is emptied, so what was already batched kept its glyphs.
  ui.atlasW = ui.atlasH = 64;
  ui.resetGlyphs();
  gl().clear();
  ui.text(4, 0, 0, "ABCDEF", rgba(0xFFFFFF), 0);  // 64 px capitals: one per shelf
  EXPECT_GE(gl().count("glDrawArrays"), 1);
  EXPECT_GE(gl().count("glTexImage2D"), 1);
  const auto& names = gl().names();
  auto draw = std::find(names.begin(), names.end(), "glDrawArrays");
  auto reset = std::find(names.begin(), names.end(), "glTexImage2D");
  EXPECT_LT(draw - names.begin(), reset - names.begin());
  EXPECT_LE(ui.packY + ui.shelfH, 64);
}

// The atlas's own copy starts as zero without being written: a line of
// Latin text leaves all but a few of its 4 MiB of pages untouched.
TEST_F(Batcher, TheGlyphAtlasCopyHoldsOnlyThePagesItsGlyphsReach) {
  ui.resetGlyphs();
  ui.text(2, 10, 10, "The harbour master waits for the herring boats.", rgba(0xFFFFFF), 0);
  const std::size_t whole = static_cast<std::size_t>(ui.atlasW) * static_cast<std::size_t>(ui.atlasH);
  ASSERT_EQ(ui.atlasPixels.size(), whole);
  int inked = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(ui.atlasW) * 64; ++i) inked += ui.atlasPixels[i] != 0;
  EXPECT_GT(inked, 100) << "the glyphs are in the first shelf";
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<std::uintptr_t>(ui.atlasPixels.data());
  const std::uintptr_t start = (first + page - 1) / page * page, end = (first + whole) / page * page;
  std::vector<unsigned char> resident((end - start) / page);
  ASSERT_EQ(mincore(reinterpret_cast<void*>(start), end - start, resident.data()), 0);
  int held = 0;
  for (unsigned char r : resident) held += r & 1;
  EXPECT_LT(held * 16, static_cast<int>(resident.size())) << held << " of " << resident.size() << " pages";
}

TEST_F(Batcher, GlyphKeysAndBadFaces) {
  EXPECT_EQ(render::glyphKey(3, 77, 2, 5), 77ull | (2ull << 32) | (5ull << 36) | (3ull << 40));
  render::ShapedGlyph bad;
  bad.face = 999;
  bad.glyph = 5;
  UI::GlyphSlot slot = ui.glyph(0, bad, 0);
  EXPECT_EQ(slot.w, 0);
  EXPECT_EQ(ui.glyphs.count(render::glyphKey(999, 5, 0, 0)), 1u);  // cached as empty
}

TEST_F(Batcher, FitTextShrinksThenCutsAtAClusterWithAnEllipsis) {
  const std::string text = "Harbour master";
  const float full = ui.measure(0, text);
  EXPECT_FLOAT_EQ(ui.fitText(0, 0, 0, text, rgba(0xFFFFFF), full, 0), full);
  EXPECT_FLOAT_EQ(ui.fitText(0, 0, 0, text, rgba(0xFFFFFF), ui.measure(2, text), 0), ui.measure(2, text));
  EXPECT_FLOAT_EQ(ui.fitText(0, 0, 0, text, rgba(0xFFFFFF), ui.measure(5, text), 0), ui.measure(5, text));
  // Room for "Harbour…" in slot 2 but not "Harbour m…": no blank before "…".
  const float room = ui.measure(2, "Harbour \xE2\x80\xA6");
  EXPECT_FLOAT_EQ(ui.fitText(0, 0, 0, text, rgba(0xFFFFFF), room, 0), ui.measure(2, "Harbour\xE2\x80\xA6"));
  EXPECT_FLOAT_EQ(ui.fitText(0, 0, 0, text, rgba(0xFFFFFF), 2, 0), ui.measure(2, "\xE2\x80\xA6"));
}

TEST_F(Batcher, LayoutCheckingJudgesTextsAndBoxes) {
  std::vector<std::string> findings;
  ztlayout::Config config;
  config.width = 400;
  config.height = 300;
  config.sink = [&](const std::string& line) { findings.push_back(line); };
  ztlayout::enable(config);
  ztlayout::setScreen("uitest");
  ztlayout::beginFrame();
  ui.screenName = "uitest";
  ui.lcBox(10, 10, 40, 30, "panel", false);
  ui.text(0, 12, 12, "A text far too wide for its frame", rgba(0xFFFFFF, 40), 0);  // faint: not judged
  EXPECT_TRUE(findings.empty());
  ui.text(0, 12, 12, "A text far too wide for its frame", rgba(0xFFFFFF), 0);
  EXPECT_EQ(findings.size(), 1u);
  testing::internal::CaptureStderr();
  ui.fitText(0, 12, 12, "Another text far too wide", rgba(0xFFFFFF), 30, 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("FITCHECK uitest ellipsis \"Another text far too wide\" (", 0), 0u) << err;
  ztlayout::enable(ztlayout::Config{});
}

}  // namespace
