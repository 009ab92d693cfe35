// Loading the fonts, the fallback chains per weight and language, faceFor,
// covers and the UTF-8 decoder.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "render/text/engine_impl.h"
#include "tests/render/text/fontdir.h"

namespace {

using render::TextEngine;

// Face indices when every file is present: the two Noto Sans faces, then the
// table's rows from index 2 on.
constexpr int kArabicRegular = 2, kThaiRegular = 30, kThaiBold = 31;
constexpr int kJpRegular = 38, kKrRegular = 40, kScRegular = 42, kTcRegular = 44;

std::string scratchFonts(const std::vector<std::string>& names) {
  std::string dir = std::string(std::getenv("TMPDIR")) + "/fonts-" + std::to_string(names.size());
  std::filesystem::create_directories(dir);
  for (const std::string& name : names)
    std::filesystem::copy_file(fonttest::fontDir() + "/" + name, dir + "/" + name,
                               std::filesystem::copy_options::overwrite_existing);
  return dir;
}

TEST(Fonts, LoadsEveryFaceOnceWithoutWarnings) {
  TextEngine engine;
  std::string msg;
  ASSERT_TRUE(engine.load(fonttest::fontDir(), &msg)) << msg;
  EXPECT_EQ(msg, "");
  EXPECT_EQ(engine.faceCount(), 46);
  EXPECT_TRUE(engine.load("/nowhere", &msg));  // already loaded: returns at once
  EXPECT_EQ(engine.faceCount(), 46);
  for (int row = 0; row < render::kFontFileCount; ++row) {
    const auto& face = engine.impl->faces[2 + row];
    EXPECT_EQ(face.bold, render::kFontFiles[row].bold) << row;
    EXPECT_EQ(face.lang, render::kFontFiles[row].language) << row;
    EXPECT_GT(face.upem, 0);
  }
}

// KiB of the mapping that starts at `at` held by this process (not merely in
// the system's cache, which is all mincore tells of a file), or -1.
long residentKiB(const void* at) {
  std::ifstream maps("/proc/self/smaps");
  char start[32];
  std::snprintf(start, sizeof start, "%lx-", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(at)));
  bool inside = false;
  for (std::string line; std::getline(maps, line);) {
    if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' '))
      inside = line.rfind(start, 0) == 0;
    else if (inside && line.rfind("Rss:", 0) == 0)
      return std::atol(line.c_str() + 4);
  }
  return -1;
}

// Every face is checked whole as it loads; afterwards a face holds only what
// its texts read again. English text reaches none of the CJK faces (tens of
// MiB on disk), and a Japanese line reads back what it draws.
TEST(Fonts, AFaceHoldsOnlyWhatItsTextsRead) {
  TextEngine engine;
  std::string msg;
  ASSERT_TRUE(engine.load(fonttest::fontDir(), &msg)) << msg;
  engine.setLanguage("en");
  ASSERT_NE(engine.shape(false, 19, "The harbour master waits for the herring boats."), nullptr);
  const auto& japanese = engine.impl->faces[kJpRegular];
  ASSERT_NE(japanese.mapped.data, nullptr) << "the faces are mapped from the assets";
  for (int face : {kJpRegular, kKrRegular, kScRegular, kTcRegular}) {
    const auto& mapped = engine.impl->faces[face].mapped;
    const long held = residentKiB(mapped.data);
    ASSERT_GE(held, 0) << face;
    EXPECT_LT(held * 1024 * 16, static_cast<long>(mapped.size)) << face << ": " << held << " KiB of " << mapped.size / 1024;
  }
  engine.setLanguage("ja");
  const render::Shaped* line = engine.shape(false, 19, "港の市場");
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->glyphs.size(), 4u);
  render::GlyphBitmap bitmap;
  for (const render::ShapedGlyph& glyph : line->glyphs) {
    EXPECT_EQ(glyph.face, kJpRegular);
    EXPECT_NE(glyph.glyph, 0);
    ASSERT_TRUE(engine.raster(glyph.face, glyph.glyph, 19, 0, &bitmap));
    EXPECT_GT(bitmap.w * bitmap.h, 40) << "an outline read back from the file";
  }
  EXPECT_GT(residentKiB(japanese.mapped.data), 0);
}

TEST(Fonts, OnlyTheNotoSansPairGivesTheMissingCount) {
  std::string dir = scratchFonts({"NotoSans-Regular.ttf", "NotoSans-Bold.ttf"});
  TextEngine engine;
  std::string msg;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(engine.load(dir, &msg));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(msg, "44 script fonts missing");
  int lines = 0;
  for (std::size_t at = 0; (at = err.find("font missing: ", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 44);
  EXPECT_NE(err.find("font missing: VarnolleOstrelTC-Bold.otf\n"), std::string::npos);
  EXPECT_EQ(engine.faceCount(), 2);
  EXPECT_EQ(engine.impl->chains[0], std::vector<int>{0});
  EXPECT_EQ(engine.impl->chains[1], std::vector<int>{1});
}

TEST(Fonts, MissingRegularFailsAndMissingBoldIsTheRegularMarkedBold) {
  TextEngine none;
  std::string msg;
  EXPECT_FALSE(none.load("/no/such/dir", &msg));
  EXPECT_EQ(msg, "font not found: /no/such/dir/NotoSans-Regular.ttf");

  std::string dir = scratchFonts({"NotoSans-Regular.ttf"});
  TextEngine engine;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(engine.load(dir, &msg));
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(engine.faceCount(), 2);
  EXPECT_TRUE(engine.impl->faces[1].bold);
  EXPECT_EQ(engine.impl->faces[1].path, dir + "/NotoSans-Regular.ttf");
  // Bold metrics then come from the same file as the regular ones.
  float a0, l0, a1, l1;
  engine.metrics(false, 19, &a0, &l0);
  engine.metrics(true, 19, &a1, &l1);
  EXPECT_FLOAT_EQ(a0, a1);
  EXPECT_FLOAT_EQ(l0, l1);
}

// A font folder of links to the font files, as a package installs it when it
// links the system's fonts, loads every face.
TEST(Fonts, FontFilesReachedThroughLinksLoad) {
  const std::string dir = std::string(std::getenv("TMPDIR")) + "/fonts-linked";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (const auto& entry : std::filesystem::directory_iterator(fonttest::fontDir()))
    std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), dir + "/" + entry.path().filename().string());
  TextEngine engine;
  std::string msg;
  ASSERT_TRUE(engine.load(dir, &msg)) << msg;
  EXPECT_EQ(msg, "");
  EXPECT_EQ(engine.faceCount(), 46);
}

TEST(Fonts, ChainsFollowTheTableAndTheLanguage) {
  TextEngine engine;
  ASSERT_TRUE(engine.load(fonttest::fontDir(), nullptr));
  std::vector<int> regular = {0};
  for (int face = 2; face <= 36; face += 2) regular.push_back(face);
  for (int face : {kScRegular, kTcRegular, kJpRegular, kKrRegular}) regular.push_back(face);
  for (int face = 3; face <= 45; face += 2) regular.push_back(face);
  EXPECT_EQ(engine.impl->chains[0], regular);
  std::vector<int> bold = {1};
  for (int face = 3; face <= 37; face += 2) bold.push_back(face);
  for (int face : {kScRegular + 1, kTcRegular + 1, kJpRegular + 1, kKrRegular + 1}) bold.push_back(face);
  for (int face = 2; face <= 44; face += 2) bold.push_back(face);
  EXPECT_EQ(engine.impl->chains[1], bold);

  const std::uint32_t middle = 0x4E2D;  // 中, in all four families
  EXPECT_EQ(engine.impl->faceFor(false, middle), kScRegular);
  // The Korean face keeps Hangul and only the Han of the catalogue's texts,
  // so which face draws a Han character in a Korean UI depends on the texts.
  struct Case { const char* lang; int first, han; } cases[] = {
      {"ja", kJpRegular, kJpRegular}, {"ko", kKrRegular, -1}, {"zh", kScRegular, kScRegular},
      {"zh_TW", kTcRegular, kTcRegular}, {"de", kScRegular, kScRegular}};
  for (const Case& c : cases) {
    engine.setLanguage(c.lang);
    EXPECT_EQ(engine.impl->chains[0][19], c.first) << c.lang;
    if (c.han >= 0) {
      EXPECT_EQ(engine.impl->faceFor(false, middle), c.han) << c.lang;
    }
  }
  EXPECT_EQ(engine.impl->faceFor(false, 0xD55C), kKrRegular);  // 한
}

TEST(Fonts, SetLanguageKeepsTheCacheOnlyForTheSameLanguage) {
  TextEngine engine;
  ASSERT_TRUE(engine.load(fonttest::fontDir(), nullptr));
  engine.shape(false, 19, "Hello");
  engine.setLanguage("en");
  EXPECT_EQ(engine.cacheSize(), 1u);
  engine.setLanguage("fr");
  EXPECT_EQ(engine.cacheSize(), 0u);
}

TEST(Fonts, FaceForFindsScriptsAndRemembersMisses) {
  TextEngine& engine = fonttest::engine();
  EXPECT_EQ(engine.impl->faceFor(false, 'A'), 0);
  EXPECT_EQ(engine.impl->faceFor(true, 'A'), 1);
  EXPECT_EQ(engine.impl->faceFor(false, 0x0627), kArabicRegular);  // alef
  EXPECT_EQ(engine.impl->faceFor(false, 0x0E01), kThaiRegular);
  EXPECT_EQ(engine.impl->faceFor(true, 0x0E01), kThaiBold);
  EXPECT_EQ(engine.impl->faceFor(false, 0xAC00), kKrRegular);      // Hangul lives in KR only
  EXPECT_EQ(engine.impl->faceFor(false, 0x1F600), -1);             // no emoji face
  EXPECT_EQ(engine.impl->faceCache[0].at(0x1F600), -1);
  EXPECT_TRUE(engine.covers('a'));
  EXPECT_TRUE(engine.covers(0x3042));
  EXPECT_FALSE(engine.covers(0x1F600));
}

TEST(Fonts, ACodePointOnlyInABoldFaceIsFoundForRegularText) {
  std::string dir = fonttest::fontDir();
  TextEngine engine;
  std::string bytes, error;
  ASSERT_TRUE(platform::fs::readFile(dir + "/NotoSans-Regular.ttf", &bytes));
  ASSERT_TRUE(engine.addFontData(bytes, false, "", &error)) << error;
  ASSERT_TRUE(engine.addFontData(bytes, true, "", &error)) << error;
  ASSERT_TRUE(platform::fs::readFile(dir + "/VarnolleOstrelThai-Bold.ttf", &bytes));
  ASSERT_TRUE(engine.addFontData(bytes, true, "", &error)) << error;
  EXPECT_EQ(engine.impl->chains[0], (std::vector<int>{0, 2}));
  EXPECT_EQ(engine.impl->faceFor(false, 0x0E01), 2);
}

TEST(Utf8Next, DecodesLenientlyAndStopsAtTheEnd) {
  struct Case { std::string text; std::uint32_t code; std::size_t next; } cases[] = {
      {"A", 'A', 1},
      {"\xC3\xA9", 0xE9, 2},
      {"\xE2\x80\xA6", 0x2026, 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xE2", 2, 1},                 // cut at the end: the lead's own bits
      {"\xE2\x80", 0x80, 2},          // (2 << 6) | 0
      {"\x80x", 0x80, 1},             // stray continuation byte as itself
      {"\xC3\x41", (3u << 6) | 1, 2}, // follow bytes count whatever their top bits
  };
  for (const Case& c : cases) {
    std::size_t pos = 0;
    EXPECT_EQ(render::utf8Next(c.text, pos), c.code) << c.text;
    EXPECT_EQ(pos, c.next) << c.text;
  }
}

}  // namespace
