// The UI on a real context, both kinds: the program builds, shapes and text
// come out where they are drawn, clips cut, the icon atlas is a complete
// render target, a lost context is rebuilt, a glyph atlas that fills in the
// middle of a frame changes nothing on screen, and the picture of every
// script the game writes in ("<build>/pictures/text_samples_*.png").
#include <gtest/gtest.h>

#include <string>

#include "render/text/ui.h"
#include "tests/render/gl_context.h"
#include "tests/render/picture.h"
#include "tests/render/text/fontdir.h"

namespace {

using render::rgba;

class UiGl : public testgl::ContextTest {
 protected:
  UiGl() {
    width = 760;
    height = 600;
  }
  void SetUp() override {
    testgl::ContextTest::SetUp();
    if (HasFatalFailure()) return;
    std::string err;
    ASSERT_TRUE(ui.init(fonttest::fontDir(), &err)) << err;
  }
  void clear(float r, float g, float b) {
    ztogl::glViewport(0, 0, context.width, context.height);
    ztogl::glClearColor(r, g, b, 1);
    ztogl::glClear(GL_COLOR_BUFFER_BIT);
  }
  testgl::Picture read(const std::string& name) {
    testgl::Picture picture;
    std::string error;
    EXPECT_TRUE(testgl::readScreen(context, &picture, &error)) << error;
    EXPECT_TRUE(testgl::writePng(picture, testgl::picturePath(name + "_" + testgl::kindName(GetParam()))));
    return picture;
  }
  // Pixels of a band whose brightness stands out from the dark background.
  static int ink(const testgl::Picture& p, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, p.height); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, p.width); ++x) count += p.at(x, y)[0] + p.at(x, y)[1] > 300;
    return count;
  }
  render::UI ui;
};

TEST_P(UiGl, ShapesTextAndClipsLandWhereTheyAreDrawn) {
  EXPECT_GE(ui.locScreen, 0);
  EXPECT_GE(ui.locFont, 0);
  EXPECT_GE(ui.locIcons, 0);
  clear(0.05f, 0.06f, 0.08f);
  ui.begin(context.width, context.height);
  ui.rect(20, 20, 100, 60, rgba(0xE04030), 12);
  ui.ring(140, 20, 100, 60, rgba(0x30C060), 10, 4);
  ui.text(3, 20, 100, "Harbour", rgba(0xFFFFFF), 0);
  ui.pushClip(300, 20, 50, 50);
  ui.rect(280, 0, 120, 120, rgba(0x3060E0), 0);  // only the clip's square shows
  ui.popClip();
  ui.tri(400, 100, rgba(0xFFFF00), 480, 100, rgba(0xFFFF00), 440, 20, rgba(0xFFFF00));
  ui.rect(500, 10, 160, 120, rgba(0xFFFFFF), 0);
  ui.shadow(540, 40, 80, 60, 8, 10, 1.0f);
  ui.glow(700, 60, 30, rgba(0xFFFFFF), rgba(0xFFFFFF, 0), 24);
  ui.end();
  testgl::Picture p = read("ui_shapes");
  const std::uint8_t* centre = p.at(70, 50);
  EXPECT_GT(centre[0], 200);
  EXPECT_LT(centre[1], 90);
  EXPECT_LT(p.at(20, 20)[0], 60);  // the rounded corner stays background
  const std::uint8_t* hole = p.at(190, 50);
  EXPECT_LT(hole[1], 60);  // the ring's inside is empty
  EXPECT_GT(p.at(142, 50)[1], 150);
  EXPECT_GT(ink(p, 20, 100, 20 + static_cast<int>(ui.measure(3, "Harbour")), 145), 150);
  EXPECT_GT(p.at(325, 45)[2], 200);
  EXPECT_LT(p.at(290, 45)[2], 60);  // outside the clip
  EXPECT_LT(p.at(325, 80)[2], 60);
  EXPECT_GT(p.at(440, 80)[0], 200);
  EXPECT_LT(p.at(580, 70)[0], 40);   // the shadow's middle is dark over white
  EXPECT_GT(p.at(505, 15)[0], 240);  // and gone beyond its blur
  EXPECT_GT(p.at(700, 60)[0], 200);  // a glow is bright in the middle
  EXPECT_LT(p.at(700, 95)[0], 60);   // and nothing past its radius
  EXPECT_EQ(ui.drawCalls, 3);  // one per clip region
}

TEST_P(UiGl, TheIconAtlasRendersAndALostContextIsRebuilt) {
  ASSERT_TRUE(ui.beginAtlas());
  ui.begin(2048, 2048);
  ui.rect(0, 0, 128, 128, rgba(0xFF8000), 0);
  ui.rect(128, 0, 128, 64, rgba(0xFFFFFF), 0);  // the mask of icon 0: tint its top half
  ui.flush();
  ui.endAtlas();
  ztogl::glViewport(0, 0, context.width, context.height);
  clear(0, 0, 0);
  ui.begin(context.width, context.height);
  ui.icon(0, 10, 10, 64, 1.0f);
  ui.iconTint(0, 100, 10, 64, rgba(0x80FF80));
  ui.end();
  testgl::Picture p = read("ui_icon");
  EXPECT_GT(p.at(40, 40)[0], 200);
  EXPECT_GT(p.at(40, 40)[1], 100);
  const std::uint8_t* tinted = p.at(130, 20);  // orange times the tint
  EXPECT_NEAR(tinted[0], 128, 12);
  EXPECT_NEAR(tinted[1], 128, 12);
  const std::uint8_t* kept = p.at(130, 60);  // no mask: the icon's own colour
  EXPECT_GT(kept[0], 240);
  EXPECT_NEAR(kept[1], 128, 12);
  ui.lost();
  EXPECT_EQ(ui.prog, 0u);
  std::string err;
  ASSERT_TRUE(ui.init(fonttest::fontDir(), &err)) << err;
  EXPECT_NE(ui.prog, 0u);
  EXPECT_GT(ui.bakedScale, 0);
}

// The same frame drawn with the full atlas and with one so small that it
// fills (and is emptied) several times within the frame.
TEST_P(UiGl, AnAtlasFillingMidFrameChangesNothingOnScreen) {
  auto frame = [&] {
    clear(0, 0, 0);
    ui.begin(context.width, context.height);
    ui.text(4, 10, 10, "Fish & Ships", rgba(0xFFFFFF), 0);
    ui.text(3, 10, 100, "Warehouse · Market · Harbour", rgba(0xFFD080), 0);
    ui.text(0, 10, 150, "The villagers carry their nets up to the warehouse.", rgba(0xA0E0FF), 0);
    ui.end();
  };
  frame();
  testgl::Picture whole = read("ui_atlas_whole");
  ui.atlasW = ui.atlasH = 96;
  ui.resetGlyphs();
  const int before = ui.drawCalls;
  frame();
  testgl::Picture small = read("ui_atlas_small");
  EXPECT_GT(ui.drawCalls - before, 2);  // the batch was flushed at each reset
  int differing = 0;
  for (std::size_t i = 0; i < whole.rgba.size(); ++i) differing += std::abs(whole.rgba[i] - small.rgba[i]) > 2;
  EXPECT_EQ(differing, 0);
}

struct Line {
  const char* lang;
  const char* text;
};

TEST_P(UiGl, EveryScriptSampleIsDrawn) {
  const Line lines[] = {
      {"en", "Latin: The office offers fine coffee"},
      {"ar", "العربية: مرحبا بكم في الجزيرة (12)"},
      {"he", "עברית: שלום 123 abc"},
      {"hi", "हिन्दी: क्षत्रिय द्वीप पर स्वागत"},
      {"th", "ไทย: สวัสดี ยินดีต้อนรับ"},
      {"km", "ខ្មែរ: សូមស្វាគមន៍"},
      {"my", "မြန်မာ: ကျွန်းသို့ ကြိုဆိုပါသည်"},
      {"ja", "日本語: 島へようこそ、村人たち"},
      {"ko", "한국어: 섬에 오신 것을 환영합니다"},
      {"zh", "简体中文: 欢迎来到岛上的村庄"},
      {"zh_TW", "正體中文: 歡迎來到島上的村莊"},
  };
  clear(0.07f, 0.09f, 0.12f);
  ui.begin(context.width, context.height);
  float y = 12;
  std::vector<std::pair<int, int>> bands;
  for (const Line& line : lines) {
    ui.setLanguage(line.lang, line.text);  // fonts baked for the language, as on its screen
    ui.begin(context.width, context.height);
    ui.textOutlined(3, 16, y, line.text, rgba(0xFFFFFF), rgba(0x000000, 255), 0);
    bands.push_back({static_cast<int>(y), static_cast<int>(y + ui.lineHeight(3))});
    y += ui.lineHeight(3) + 4;
    ui.flush();
  }
  ui.end();
  testgl::Picture p = read("text_samples");
  for (std::size_t i = 0; i < bands.size(); ++i)
    EXPECT_GT(ink(p, 0, bands[i].first, p.width, bands[i].second), 200) << lines[i].lang;
}

INSTANTIATE_TEST_SUITE_P(Kinds, UiGl, testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);

}  // namespace
