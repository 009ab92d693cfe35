// The layout checker: texts touching each other, items sticking out of their
// frame, texts under opaque boxes, and when a finding is (not) repeated.
// The checker is process-wide and its seen keys last for the whole run, so
// every test works under a screen name of its own.
#include "platform/ztlayoutcheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The start-up code's settings (slack 2 and 3, shadow tolerance 6), with the
// findings captured instead of printed.
class LayoutCheck : public testing::Test {
 protected:
  void start(const std::string& screen, int width = 320, int height = 240, int scale = 1) {
    ztlayout::Config config;
    config.width = width;
    config.height = height;
    config.scale = scale;
    config.slackX = 2;
    config.slackY = 3;
    config.tolerance = 6;
    config.sink = [this](const std::string& line) { lines.push_back(line); };
    ztlayout::enable(config);
    ztlayout::setScreen(screen);
    ztlayout::beginFrame();
  }
  // One text whose glyphs fill the given rectangle, fed pixel by pixel as the batcher does.
  static void text(const std::string& label, int x, int y, int w, int h) {
    ztlayout::textBegin(label);
    for (int row = y; row < y + h; ++row)
      for (int column = x; column < x + w; ++column) ztlayout::ink(column, row, 1, 1);
    ztlayout::textEnd();
  }
  std::vector<std::string> lines;
};

TEST_F(LayoutCheck, ZeroSizeLeavesTheCheckerOff) {
  for (auto size : {std::pair{0, 240}, std::pair{320, 0}, std::pair{-5, -5}}) {
    start("aus", size.first, size.second);
    EXPECT_FALSE(ztlayout::enabled());
    const int before = ztlayout::findings();
    ztlayout::frame(0, 0, 10, 10);
    ztlayout::item(0, 0, 50, 50, "text", "Zu breit");
    text("Holz", 5, 5, 2, 2);
    text("Stein", 6, 5, 2, 2);
    ztlayout::solid(0, 0, 20, 20, "panel");
    EXPECT_EQ(ztlayout::detail::gCollect, 0);
    EXPECT_EQ(ztlayout::findings(), before);
    EXPECT_TRUE(lines.empty());
  }
}

// The start-up switch: an unset or empty ZTOSTREL_LAYOUTCHECK leaves the
// checker as it was; any other value turns it on for the drawable.
TEST_F(LayoutCheck, EnvironmentSwitchNeedsANonEmptyValue) {
  start("env", 0, 0);
  unsetenv("ZTOSTREL_LAYOUTCHECK");
  EXPECT_FALSE(ztlayout::enableFromEnvironment(320, 240));
  EXPECT_FALSE(ztlayout::enabled());
  setenv("ZTOSTREL_LAYOUTCHECK", "", 1);
  EXPECT_FALSE(ztlayout::enableFromEnvironment(320, 240));
  EXPECT_FALSE(ztlayout::enabled());
  setenv("ZTOSTREL_LAYOUTCHECK", "1", 1);
  EXPECT_TRUE(ztlayout::enableFromEnvironment(320, 240));
  EXPECT_TRUE(ztlayout::enabled());
  unsetenv("ZTOSTREL_LAYOUTCHECK");
  start("env-off", 0, 0);
  EXPECT_FALSE(ztlayout::enabled());
}

TEST_F(LayoutCheck, TouchingTextsAreReportedByTheLaterOne) {
  start("paar");
  text("Holz", 5, 5, 2, 2);
  text("Stein", 7, 5, 2, 2);  // its left column borders both pixels of the right column of "Holz"
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "FITCHECK paar text \"Stein\" ueberlappt \"Holz\" (4 Pixel beruehrt): "
            "tinte 7,5 2x2 gegen 5,5 2x2");
  // A gap of one pixel is no contact.
  text("Lehm", 10, 5, 2, 2);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(LayoutCheck, ContactsAreReportedInFirstTouchOrder) {
  start("reihe");
  text("Wolle", 20, 5, 1, 1);
  text("Garn", 10, 5, 1, 1);
  ztlayout::textBegin("Tuch");  // touches "Garn" first, then "Wolle"
  ztlayout::ink(11, 5, 1, 1);
  ztlayout::ink(19, 5, 1, 1);
  ztlayout::textEnd();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "FITCHECK reihe text \"Tuch\" ueberlappt \"Garn\" (1 Pixel beruehrt): "
                      "tinte 11,5 9x1 gegen 10,5 1x1");
  EXPECT_EQ(lines[1], "FITCHECK reihe text \"Tuch\" ueberlappt \"Wolle\" (1 Pixel beruehrt): "
                      "tinte 11,5 9x1 gegen 20,5 1x1");
}

TEST_F(LayoutCheck, ShadowCopiesAreNotOverlaps) {
  start("schatten");
  text("Hafen", 10, 10, 12, 1);
  text("Hafen", 11, 11, 12, 1);  // shadow one pixel down and right
  EXPECT_TRUE(lines.empty());
  text("Fisch", 30, 30, 3, 1);
  text("Fisch", 36, 31, 3, 1);  // a copy 6 away still counts as one text, but does not touch
  EXPECT_TRUE(lines.empty());

  start("doppelt");
  text("Hafen", 10, 10, 12, 1);
  text("Hafen", 20, 10, 12, 1);  // the same string 10 to the right, touching: a real overlap
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "FITCHECK doppelt text \"Hafen\" ueberlappt \"Hafen\" (4 Pixel beruehrt): "
                      "tinte 20,10 12x1 gegen 10,10 12x1");
}

TEST_F(LayoutCheck, InkBoxIsKeptAsPassedButOnlyScreenPixelsCount) {
  start("rand");
  ztlayout::textBegin("Kante");
  ztlayout::ink(-1, -1, 2, 2);  // only pixel (0, 0) lies on the screen
  ztlayout::ink(500, 500, 4, 4);  // wholly off the screen: grows the box only
  ztlayout::ink(3, 3, 0, 6);  // empty: nothing at all
  ztlayout::textEnd();
  text("Ecke", 1, 0, 1, 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "FITCHECK rand text \"Ecke\" ueberlappt \"Kante\" (1 Pixel beruehrt): "
                      "tinte 1,0 1x1 gegen -1,-1 505x505");
}

TEST_F(LayoutCheck, EmptyInkRectangleDoesNotStretchTheInkBox) {
  start("leer");
  ztlayout::textBegin("Mehl");
  ztlayout::ink(5, 5, 1, 1);
  ztlayout::ink(100, 100, 0, 5);
  ztlayout::ink(100, 100, 5, -1);
  ztlayout::textEnd();
  text("Korn", 6, 5, 1, 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "FITCHECK leer text \"Korn\" ueberlappt \"Mehl\" (1 Pixel beruehrt): "
                      "tinte 6,5 1x1 gegen 5,5 1x1");
}

TEST_F(LayoutCheck, ItemsStickingOutOfTheirFrame) {
  struct Case {
    int x, y, w, h;
    const char* label;
    const char* expected;  // empty: the item fits or no frame holds its probe point
  };
  // The frame 100,50 200x40 inside a full-screen panel frame.
  const Case cases[] = {
      {100, 50, 203, 40, "rechts", "ragt 3 hinaus: stueck 100,50 203x40 rahmen 100,50 200x40"},
      {98, 50, 100, 40, "links", "ragt 2 hinaus: stueck 98,50 100x40 rahmen 100,50 200x40"},
      {100, 47, 100, 20, "oben", "ragt 3 hinaus: stueck 100,47 100x20 rahmen 100,50 200x40"},
      {100, 50, 100, 45, "unten", "ragt 5 hinaus: stueck 100,50 100x45 rahmen 100,50 200x40"},
      {100, 50, 200, 40, "passt", ""},
      // Probe (97, 53) lies outside the inner frame: the outer panel holds it and the item fits.
      {95, 50, 100, 40, "weit links", ""},
      // Sticking out of the outer frame too: the outer frame judges it.
      {150, 200, 200, 20, "aussen", "ragt 30 hinaus: stueck 150,200 200x20 rahmen 0,0 320x240"},
  };
  start("stuecke");
  for (const Case& entry : cases) {
    lines.clear();
    ztlayout::beginFrame();
    ztlayout::frame(0, 0, 320, 240);
    ztlayout::frame(100, 50, 200, 40);
    ztlayout::item(entry.x, entry.y, entry.w, entry.h, "text", entry.label);
    if (entry.expected[0] == 0) {
      EXPECT_TRUE(lines.empty()) << entry.label;
    } else {
      ASSERT_EQ(lines.size(), 1u) << entry.label;
      EXPECT_EQ(lines[0], std::string("FITCHECK stuecke text \"") + entry.label + "\" " +
                              entry.expected);
    }
  }
}

TEST_F(LayoutCheck, ItemWithoutHoldingFrameGivesNoFinding) {
  start("frei");
  ztlayout::item(10, 10, 900, 900, "text", "ohne Rahmen");  // no frame pushed at all
  ztlayout::frame(100, 50, 200, 40);
  ztlayout::item(400, 10, 5000, 5000, "text", "weit weg");  // probe in no frame
  ztlayout::item(100, 50, 0, 40, "text", "leer");
  // A frame seen through a clip holds only its visible part.
  ztlayout::frameClipped(0, 100, 300, 40, 0, 0, 150, 240);
  ztlayout::item(200, 100, 500, 40, "text", "abgeschnitten");  // probe (202, 103) not visible
  ztlayout::frameClipped(0, 100, 300, 40, 400, 0, 10, 10);    // no overlap with its clip: ignored
  ztlayout::item(20, 100, 500, 40, "text", "sichtbar");       // judged by the clipped frame
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "FITCHECK frei text \"sichtbar\" ragt 220 hinaus: stueck 20,100 500x40 rahmen 0,100 300x40");
}

TEST_F(LayoutCheck, ScaleDividesPositionsAndRoundsSizesUp) {
  start("halb", 320, 240, 2);
  ztlayout::frame(100, 50, 200, 40);
  ztlayout::item(100, 50, 203, 40, "text", "rechts");
  text("Brot", 41, 40, 3, 1);
  ztlayout::solid(31, 30, 21, 20, "panel");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "FITCHECK halb text \"rechts\" ragt 2 hinaus: stueck 50,25 101x20 rahmen 50,25 100x20");
  EXPECT_EQ(lines[1], "FITCHECK halb text \"Brot\" verdeckt von \"panel\" (3 Pixel): "
                      "tinte 20,20 2x1 flaeche 15,15 10x10");
}

TEST_F(LayoutCheck, OpaqueBoxOverText) {
  start("deckel");
  text("Salz", 10, 10, 1, 1);
  text("Brot", 40, 40, 2, 1);
  ztlayout::solid(5, 5, 10, 10, "knopf");  // one pixel of "Salz": antialiasing, no finding
  EXPECT_TRUE(lines.empty());
  ztlayout::solid(-5, 35, 100, 20, "leiste");  // the box prints as passed, not clipped
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "FITCHECK deckel text \"Brot\" verdeckt von \"leiste\" (2 Pixel): "
                      "tinte 40,40 2x1 flaeche -5,35 100x20");
  // The box took the pixels: a second box over the same place finds nothing.
  ztlayout::solid(0, 0, 320, 240, "alles");
  EXPECT_EQ(lines.size(), 1u);
  ztlayout::solid(-50, -50, 10, 10, "draussen");
  ztlayout::solid(10, 10, 0, 0, "nichts");
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(LayoutCheck, CoveredTextCountsNoMore) {
  start("schicht");
  text("Karte", 20, 20, 4, 4);
  ztlayout::cover(0, 0, 320, 240);
  ztlayout::solid(20, 20, 4, 4, "panel");
  text("Titel", 20, 20, 4, 4);
  EXPECT_TRUE(lines.empty());
  ztlayout::cover(-100, -100, 50, 50);  // off the screen: harmless
}

TEST_F(LayoutCheck, LayerIsJudgedOnItsOwnButBoxesStillHideIt) {
  start("welt");
  text("Brot", 20, 20, 4, 4);
  ztlayout::layer();
  text("zZz", 21, 21, 4, 4);  // over the earlier layer: no overlap
  EXPECT_TRUE(lines.empty());
  text("Holz", 22, 22, 4, 4);  // within the layer: judged
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("FITCHECK welt text \"Holz\" ueberlappt \"zZz\"", 0), 0u) << lines[0];
  ztlayout::solid(20, 20, 2, 2, "pille");  // the first layer's ink still counts under a box
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].rfind("FITCHECK welt text \"Brot\" verdeckt von \"pille\"", 0), 0u) << lines[1];
  // A new frame starts with one layer again.
  ztlayout::beginFrame();
  text("Salz", 50, 50, 4, 4);
  text("Mehl", 51, 51, 4, 4);
  EXPECT_EQ(lines.size(), 3u);
}

TEST_F(LayoutCheck, SameFaultIsPrintedOncePerScreen) {
  start("wieder");
  const int before = ztlayout::findings();
  for (int pass = 0; pass < 3; ++pass) {
    ztlayout::beginFrame();
    text("Holz", 5, 5, 2, 2);
    text("Stein", 7, 5, 2, 2);
  }
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_EQ(ztlayout::findings(), before + 1);
  ztlayout::setScreen("wieder2");
  ztlayout::beginFrame();
  text("Holz", 5, 5, 2, 2);
  text("Stein", 7, 5, 2, 2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].rfind("FITCHECK wieder2 text \"Stein\"", 0), 0u);
  EXPECT_EQ(ztlayout::findings(), before + 2);
}

TEST_F(LayoutCheck, TextsPastTheLimitCollectNoInk) {
  start("viele", 400, 200);
  for (int index = 1; index < 65000; ++index) {
    ztlayout::textBegin("leer");
    ztlayout::textEnd();
  }
  text("letzter", 10, 190, 2, 2);  // the 65,000th still counts
  ztlayout::textBegin("zuviel");   // the 65,001st does not
  EXPECT_EQ(ztlayout::detail::gCollect, 0);
  ztlayout::ink(300, 190, 2, 2);
  ztlayout::textEnd();
  text("danach", 302, 190, 2, 2);  // touches where the 65,001st would have inked
  ztlayout::solid(0, 180, 400, 20, "boden");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "FITCHECK viele text \"letzter\" verdeckt von \"boden\" (4 Pixel): "
                      "tinte 10,190 2x2 flaeche 0,180 400x20");
  // A new frame starts counting again.
  ztlayout::beginFrame();
  text("Holz", 5, 5, 2, 2);
  text("Stein", 7, 5, 2, 2);
  EXPECT_EQ(lines.size(), 2u);
}

TEST_F(LayoutCheck, SwitchingOffWhileCollectingTouchesNothing) {
  start("wechsel");
  ztlayout::textBegin("halb");
  ztlayout::ink(5, 5, 1, 1);
  ztlayout::enable(ztlayout::Config{});  // size 0: off, the owner map is gone
  EXPECT_EQ(ztlayout::detail::gCollect, 0);
  ztlayout::ink(5, 5, 1, 1);
  ztlayout::textEnd();
  EXPECT_FALSE(ztlayout::enabled());
  start("wechsel");
  EXPECT_TRUE(ztlayout::enabled());
}

TEST_F(LayoutCheck, LongMessagesAreCutAtAWholeCharacter) {
  start("lang");
  std::string label;
  for (int index = 0; index < 700; ++index) label += "\u00e9";  // two bytes each
  ztlayout::frame(0, 0, 10, 10);
  ztlayout::item(0, 0, 20, 10, "text", label);
  text(label, 50, 50, 1, 1);
  text("Nachbar", 51, 50, 1, 1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_LE(lines[0].size(), 639u);
  EXPECT_LE(lines[1].size(), 899u);
  EXPECT_GE(lines[0].size(), 638u);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.rfind("FITCHECK lang ", 0), 0u);
    // Every é is whole: the line ends on a complete two-byte character.
    const auto last = static_cast<unsigned char>(line.back());
    EXPECT_TRUE(last == 0xA9 || last < 0x80) << static_cast<int>(last);
  }
}

TEST_F(LayoutCheck, WithoutSinkFindingsGoToStandardError) {
  ztlayout::Config config;
  config.width = 64;
  config.height = 64;
  config.tolerance = 6;
  ztlayout::enable(config);
  ztlayout::setScreen("fehler");
  ztlayout::beginFrame();
  testing::internal::CaptureStderr();
  text("Holz", 5, 5, 2, 2);
  text("Stein", 7, 5, 2, 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "FITCHECK fehler text \"Stein\" ueberlappt \"Holz\" (4 Pixel beruehrt): "
            "tinte 7,5 2x2 gegen 5,5 2x2\n");
}

}  // namespace
