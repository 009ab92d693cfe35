// Line wrapping: paragraphs, blanks, tight scripts, the no-break-before list,
// over-long words, and the shaped-string cache emptied while a wrap walks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/text/ui.h"
#include "tests/render/text/fontdir.h"

namespace {

using Lines = std::vector<std::string>;

// A UI with its fonts baked at scale 1 but no GL: measuring and wrapping
// need only the text engine.
class Wrap : public testing::Test {
 protected:
  static render::UI& ui() {
    static render::UI* shared = [] {
      auto* u = new render::UI;
      u->engine.load(fonttest::fontDir(), nullptr);
      u->bakeFonts();
      return u;
    }();
    return *shared;
  }
  float w(const std::string& s) { return ui().measure(0, s); }
};

TEST_F(Wrap, ParagraphsAndEmptyLines) {
  struct Case { const char* text; Lines lines; } cases[] = {
      {"", {""}},
      {"a\n\nb", {"a", "", "b"}},
      {"abc\n", {"abc"}},
      {"\n", {""}},
      {"  fits", {"  fits"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ui().wrap(0, c.text, 500), c.lines) << c.text;
}

TEST_F(Wrap, BreaksAtBlanksAndDropsTheBlankAtTheBreak) {
  EXPECT_EQ(ui().wrap(0, "one two three", w("one two") + 1), (Lines{"one two", "three"}));
  EXPECT_EQ(ui().wrap(0, "one two   three", w("one two") + 1), (Lines{"one two", "three"}));
  // The no-break-before list is for breaks between clusters only.
  EXPECT_EQ(ui().wrap(0, "Hi !", w("Hi") + 1), (Lines{"Hi", "!"}));
  // Unbaked, everything fits.
  render::UI bare;
  EXPECT_EQ(bare.wrap(0, "one two three", 1), (Lines{"one two three"}));
}

TEST_F(Wrap, TightScriptsBreakBetweenClustersButNotBeforeClosingMarks) {
  // Room for five full-width characters: a break after "文" would start the
  // next line with "、", so each line breaks one cluster earlier.
  const std::string text = "日本語の文、次の文。";
  const float four = w("日本語の");
  EXPECT_EQ(ui().wrap(0, text, w("日本語の文") + 1), (Lines{"日本語の", "文、次の", "文。"}));
  for (const std::string& line : ui().wrap(0, text, four + 1)) {
    EXPECT_NE(line.rfind("、", 0), 0u) << line;
    EXPECT_NE(line.rfind("。", 0), 0u) << line;
  }
  // Thai mixed with Latin: inside the Thai run at clusters, between Latin
  // words only at blanks.
  Lines mixed = ui().wrap(0, "hello world สวัสดีครับ", w("hello world สวัส") + 1);
  ASSERT_EQ(mixed.size(), 2u);
  EXPECT_EQ(mixed[0], "hello world สวัส");
  EXPECT_EQ(mixed[1], "ดีครับ");
  Lines latin = ui().wrap(0, "hello world สวัสดีครับ", w("hello wor") + 1);
  EXPECT_EQ(latin[0], "hello");
}

TEST_F(Wrap, LongWordsSplitBetweenClustersOrOverflow) {
  const std::string word = "Donaudampfschifffahrtsgesellschaft";
  Lines lines = ui().wrap(0, word, w("Donaudampf") + 0.5f);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Donaudampf");
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(w(line), w("Donaudampf") + 0.5f) << line;
    joined += line;
  }
  EXPECT_EQ(joined, word);
  // Not even one cluster fits: up to the first blank, or the whole rest.
  EXPECT_EQ(ui().wrap(0, "Wide word", 1), (Lines{"Wide", "word"}));
  EXPECT_EQ(ui().wrap(0, "Wide", 1), (Lines{"Wide"}));
  // A cluster is never split: the ffi ligature and a Devanagari conjunct.
  for (const std::string& line : ui().wrap(0, "officeoffice", w("of") + 0.5f)) EXPECT_NE(line, "of");
}

TEST_F(Wrap, SurvivesTheCacheBeingEmptiedWhileItWalks) {
  // Fill the cache to its limit: shaping the paragraph makes entry 8001, so
  // the first prefix measured empties the cache while the wrap still walks
  // the paragraph's clusters (under AddressSanitizer a pointer into the
  // cache would be caught reading freed memory).
  render::UI ui;
  ui.engine.load(fonttest::fontDir(), nullptr);
  ui.bakeFonts();
  // One long word: it is split by walking its clusters while measuring.
  const std::string text = "Donaudampfschifffahrtsgesellschaftskapitaensmuetze";
  Lines expected = ui.wrap(0, text, 60);
  ui.engine.clear();
  for (int i = 0; ui.engine.cacheSize() < 8000; ++i) ui.engine.shape(false, 3, std::to_string(i));
  Lines lines = ui.wrap(0, text, 60);
  EXPECT_LT(ui.engine.cacheSize(), 100u);  // it was emptied on the way
  EXPECT_EQ(lines, expected);
  EXPECT_GT(lines.size(), 3u);
}

TEST_F(Wrap, FitTextSurvivesTheCacheBeingEmptiedWhileItCuts) {
  render::UI ui;
  ui.engine.load(fonttest::fontDir(), nullptr);
  ui.bakeFonts();
  const std::string text = "Fishermen and farmers of the western shore";
  const float expected = ui.fitText(0, 0, 0, text, render::rgba(0xFFFFFF), 80, 0);
  ui.engine.clear();
  ui.measure(0, text);  // the first two tries hit the cache, the slot-2 shaping
  ui.measure(5, text);  // of the cut makes the entry that fills it
  for (int i = 0; ui.engine.cacheSize() < 8000; ++i) ui.engine.shape(false, 3, std::to_string(i));
  EXPECT_FLOAT_EQ(ui.fitText(0, 0, 0, text, render::rgba(0xFFFFFF), 80, 0), expected);
  EXPECT_LT(ui.engine.cacheSize(), 100u);
}

}  // namespace
