// The settings text: the exact lines written, the defaults and clamps of the
// reader, and refusal of texts that are not settings.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "core/save/numtext.h"
#include "core/save/settings.h"
#include "tests/core/save/numtext_locale.h"

namespace {

// Every value differs from its default except maximized and the fourth tab, so a field lost on the
// way out or back in shows up as a difference.
core::Settings sample() {
  core::Settings settings;
  settings.language = "zh_TW";
  settings.volume = 35;
  settings.music = 0;
  settings.muted = 1;
  settings.windowX = -1280;
  settings.windowY = 40;
  settings.windowW = 1600;
  settings.windowH = 900;
  settings.positionValid = 1;
  settings.maximized = 0;
  settings.fullscreen = 1;
  settings.shadows = 0;
  settings.dayNight = 0;
  settings.tabs = {1, 2, 3, 0, 4, 1, 2, 5};
  settings.slot = 2;
  return settings;
}

// Serves both the freshly constructed record and the one the reader resets, so both must agree on
// the same defaults.
void expectDefaults(const core::Settings& settings) {
  EXPECT_EQ(settings.language, "");
  EXPECT_EQ(settings.volume, 70);
  EXPECT_EQ(settings.music, 1);
  EXPECT_EQ(settings.muted, 0);
  EXPECT_EQ(settings.shadows, 1);
  EXPECT_EQ(settings.dayNight, 1);
  EXPECT_EQ(settings.windowX, 0);
  EXPECT_EQ(settings.windowY, 0);
  EXPECT_EQ(settings.windowW, 0);
  EXPECT_EQ(settings.windowH, 0);
  EXPECT_EQ(settings.positionValid, 0);
  EXPECT_EQ(settings.maximized, 0);
  EXPECT_EQ(settings.fullscreen, 0);
  for (int tab : settings.tabs) EXPECT_EQ(tab, 0);
  EXPECT_EQ(settings.slot, 0);
}

// Compares two records through their written text, which covers all ten lines at once. It relies
// on the encoder, whose exact output WritesTenLinesInOrder fixes.
void expectSame(const core::Settings& a, const core::Settings& b) {
  EXPECT_EQ(core::encodeSettings(a), core::encodeSettings(b));
}

}  // namespace

TEST(Settings, DefaultRecord) { expectDefaults(core::Settings{}); }

TEST(Settings, WritesTenLinesInOrder) {
  // The window line holds x, y, width and height, then the flags positionValid, maximized and
  // fullscreen: 1 0 1 at its end means a valid position, not maximized, fullscreen.
  EXPECT_EQ(core::encodeSettings(sample()),
            "settings 1\n"
            "lang zh_TW\n"
            "volume 35\n"
            "music 0\n"
            "shadows 0\n"
            "muted 1\n"
            "daynight 0\n"
            "slot 2\n"
            "tabs 1 2 3 0 4 1 2 5\n"
            "window -1280 40 1600 900 1 0 1\n");
  EXPECT_EQ(core::encodeSettings(core::Settings{}),
            "settings 1\nlang -\nvolume 70\nmusic 1\nshadows 1\nmuted 0\ndaynight 1\nslot 0\n"
            "tabs 0 0 0 0 0 0 0 0\nwindow 0 0 0 0 0 0 0\n");
}

TEST(Settings, RoundTrip) {
  core::Settings read;
  ASSERT_TRUE(core::decodeSettings(core::encodeSettings(sample()), &read));
  expectSame(read, sample());
  // Two fields are also read directly, because expectSame sees the records only through the
  // encoder.
  EXPECT_EQ(read.language, "zh_TW");
  EXPECT_EQ(read.windowX, -1280);

  // The empty language is written as "-" and reads back as automatic.
  core::Settings automatic = sample();
  automatic.language.clear();
  ASSERT_TRUE(core::decodeSettings(core::encodeSettings(automatic), &read));
  EXPECT_EQ(read.language, "");
}

TEST(Settings, BareMarkerGivesDefaultsNotPreviousValues) {
  // The record is filled with other values first, so a reader that merely applied the lines it
  // found would leave them behind. A successful read resets everything before the lines count. The
  // marker needs no line end.
  core::Settings settings = sample();
  ASSERT_TRUE(core::decodeSettings("settings 1", &settings));
  expectDefaults(settings);
  settings = sample();
  ASSERT_TRUE(core::decodeSettings("settings 2\n", &settings));  // later format numbers accepted alike
  expectDefaults(settings);
}

TEST(Settings, NotSettingsLeavesRecordUntouched) {
  std::string withoutMarker = core::encodeSettings(sample());
  // Cuts the text up to and including its first line end, which leaves nine valid lines without
  // the marker.
  withoutMarker.erase(0, withoutMarker.find('\n') + 1);
  for (const std::string& text : {std::string(), std::string("\n\n"), withoutMarker,
                                  std::string("ztostrel 3\nend\n"), std::string("settingsx 1\n")}) {
    // Starts from the sample, not from defaults, so that a reset before the refusal would be
    // noticed.
    core::Settings settings = sample();
    EXPECT_FALSE(core::decodeSettings(text, &settings)) << text;
    expectSame(settings, sample());
  }
  // The text itself is valid here; the call is refused only because there is no record to fill.
  EXPECT_FALSE(core::decodeSettings("settings 1\n", nullptr));
}

TEST(Settings, ClampsAndFlags) {
  // Each case is one line read into a new record. Volume and slot are both checked, so the one not
  // named in the line must keep its default of 70 or 0.
  struct Case {
    const char* line;
    int volume;
    int slot;
  };
  // Volume is held to 0..100 and slot to 0..2. A number too large for an int ends at the upper
  // limit and does not wrap around, while a missing or unreadable volume gives 70, not 0.
  const Case cases[] = {
      {"volume 150", 100, 0}, {"volume -5", 0, 0},   {"volume 99999999999999", 100, 0},
      {"volume", 70, 0},      {"volume abc", 70, 0}, {"slot 7", 70, 2},
      {"slot -1", 70, 0},     {"slot 1", 70, 1},     {"slot", 70, 0},
  };
  for (const Case& testCase : cases) {
    core::Settings settings;
    ASSERT_TRUE(core::decodeSettings(std::string("settings 1\n") + testCase.line + "\n", &settings));
    EXPECT_EQ(settings.volume, testCase.volume) << testCase.line;
    EXPECT_EQ(settings.slot, testCase.slot) << testCase.line;
  }

  core::Settings settings;
  // Any number other than 0 counts as on and is stored as 1, negative ones included.
  ASSERT_TRUE(core::decodeSettings("settings 1\nmusic 5\nshadows 0\ndaynight -3\nmuted 2\n", &settings));
  EXPECT_EQ(settings.music, 1);
  EXPECT_EQ(settings.shadows, 0);
  EXPECT_EQ(settings.dayNight, 1);
  EXPECT_EQ(settings.muted, 1);
  // Missing values: music, shadows and day-and-night default on, muted off.
  ASSERT_TRUE(core::decodeSettings("settings 1\nmusic 0\nmusic\nshadows\ndaynight\nmuted\n", &settings));
  // "music 0" comes first and the bare "music" after it, so a keyword without a value actively
  // restores the default and is not skipped.
  EXPECT_EQ(settings.music, 1);
  EXPECT_EQ(settings.shadows, 1);
  EXPECT_EQ(settings.dayNight, 1);
  EXPECT_EQ(settings.muted, 0);
}

TEST(Settings, ShortOrBrokenLists) {
  core::Settings settings;
  ASSERT_TRUE(core::decodeSettings("settings 1\ntabs 1 2 3 4 5\n", &settings));
  // Tabs missing at the end of the line are 0.
  EXPECT_EQ(settings.tabs, (std::array<int, 8>{1, 2, 3, 4, 5, 0, 0, 0}));
  // An unreadable tab zeroes itself and every tab after it.
  ASSERT_TRUE(core::decodeSettings("settings 1\ntabs 1 2 x 4 5 6 7 8\n", &settings));
  EXPECT_EQ(settings.tabs, (std::array<int, 8>{1, 2, 0, 0, 0, 0, 0, 0}));

  ASSERT_TRUE(core::decodeSettings("settings 1\nwindow 10 20 800 600 7\n", &settings));
  EXPECT_EQ(settings.windowX, 10);
  EXPECT_EQ(settings.windowH, 600);
  // The fifth number, 7, is a flag and becomes 1; the two flags left out are 0.
  EXPECT_EQ(settings.positionValid, 1);
  EXPECT_EQ(settings.maximized, 0);
  EXPECT_EQ(settings.fullscreen, 0);
}

TEST(Settings, LenientLines) {
  // Any order, unknown keywords and blank lines skipped, later lines win,
  // CRLF line ends and extra blanks tolerated.
  core::Settings settings;
  ASSERT_TRUE(core::decodeSettings(
      "volume 20\r\n\r\nfuture 1 2 3\r\n  lang   de  \r\nsettings 1\r\nvolume 40\r\nlang\r\n", &settings));
  // "volume 20" stands before the marker and "volume 40" after it, so the later one wins. The
  // language, set before the marker, survives too: the marker may stand anywhere and does not wipe
  // what came earlier.
  EXPECT_EQ(settings.volume, 40);
  EXPECT_EQ(settings.language, "de");  // a "lang" line without a code changes nothing
}

TEST(Settings, NumbersIgnoreCommaLocale) {
  testlocale::RestoreClassic restore;
  if (!testlocale::useCommaLocale()) GTEST_SKIP() << "no comma locale installed or buildable";
  core::Settings settings = sample();
  // Seven digits give a locale that groups thousands a chance to insert a separator, which the
  // search for a comma would catch.
  settings.windowX = -1234567;
  const std::string text = core::encodeSettings(settings);
  EXPECT_EQ(text.find(','), std::string::npos) << text;
  EXPECT_NE(text.find("window -1234567 40"), std::string::npos) << text;
  core::Settings read;
  // The comma locale is still active here, so reading is covered as well as writing.
  ASSERT_TRUE(core::decodeSettings(text, &read));
  expectSame(read, settings);
}
