// The application menu: its table of texts per language, the choice of a row,
// the name in the titles, and the one pending command for the main loop.
#include "platform/menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

using platform::kMenuTexts;

// The game's 83 interface languages, in the order of its language list.
const char* const kLanguageCodes[] = {
    "af", "am", "ar", "az", "be", "bg", "bn", "bs", "ca", "cs", "da", "de", "el", "en",
    "es", "et", "eu", "fa", "fi", "fr", "gl", "gu", "ha", "he", "hi", "hr", "hu", "hy",
    "id", "ig", "is", "it", "ja", "ka", "kk", "km", "kn", "ko", "ku", "ky", "lo", "lt",
    "lv", "mg", "mk", "ml", "mn", "mr", "ms", "my", "nb", "ne", "nl", "pa", "pl", "ps",
    "pt", "ro", "ru", "rw", "si", "sk", "sl", "so", "sq", "sr", "sv", "sw", "ta", "te",
    "tg", "th", "tk", "tl", "tr", "uk", "ur", "uz", "vi", "yo", "zh", "zh_TW", "zu"};

// Accepts text whose lead bytes each have the right number of continuation bytes. The lead byte
// sets that number: for "é", C3 A9, C3 asks for one follower and A9 matches the 10xxxxxx pattern.
// C0 and C1 are refused because they could only start overlong forms of ASCII, and leads above F4
// because they lie beyond U+10FFFF. An empty string passes.
bool validUtf8(const char* text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  while (*bytes) {
    int follow = 0;
    if (*bytes < 0x80) {
      follow = 0;
    } else if ((*bytes & 0xE0) == 0xC0 && *bytes >= 0xC2) {
      follow = 1;
    } else if ((*bytes & 0xF0) == 0xE0) {
      follow = 2;
    } else if ((*bytes & 0xF8) == 0xF0 && *bytes <= 0xF4) {
      follow = 3;
    } else {
      return false;
    }
    ++bytes;
    // A sequence cut short ends here without reading past the string: the terminating zero does
    // not match 10xxxxxx, so the check fails on it.
    for (int index = 0; index < follow; ++index, ++bytes)
      if ((*bytes & 0xC0) != 0x80) return false;
  }
  return true;
}

// Counts overlapping matches, since the search resumes one byte after the last hit: "...." holds
// "..." twice. The comparison is by bytes, so a multi-byte character counts as one match.
int countOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Looks a row up without the English fallback of menuRowFor, so a missing language shows as
// nullptr instead of passing as the "en" row. The result points into the table itself.
const char* const* rowOf(const char* code) {
  for (const auto& row : kMenuTexts)
    if (std::strcmp(row[platform::kMenuColCode], code) == 0) return row;
  return nullptr;
}

TEST(MenuTexts, OneRowPerLanguageInTheLanguageListOrder) {
  // Ties the list above to the table's size, so one index can safely walk both in the loop below.
  static_assert(sizeof kLanguageCodes / sizeof kLanguageCodes[0] == platform::kMenuLanguages);
  std::set<std::string> codes;
  for (int index = 0; index < platform::kMenuLanguages; ++index) {
    const char* code = kMenuTexts[index][platform::kMenuColCode];
    EXPECT_STREQ(code, kLanguageCodes[index]) << "row " << index;
    EXPECT_TRUE(codes.insert(code).second) << "duplicate code " << code;
    if (index > 0) {
      // Strictly ascending byte order, where a prefix comes before its longer form: "zh", then
      // "zh_TW", then "zu".
      EXPECT_LT(std::strcmp(kMenuTexts[index - 1][0], code), 0) << "not sorted at " << code;
    }
  }
}

TEST(MenuTexts, EveryRowIsCompleteAndWellFormed) {
  for (const auto& row : kMenuTexts) {
    const std::string code = row[platform::kMenuColCode];
    for (int column = 0; column < platform::kMenuColumns; ++column) {
      // Must stop the test on a null entry, because strlen and the std::string built below need a
      // real string.
      ASSERT_NE(row[column], nullptr) << code << " column " << column;
      EXPECT_GT(std::strlen(row[column]), 0u) << code << " column " << column;
      EXPECT_TRUE(validUtf8(row[column])) << code << " column " << column;
      const std::string text = row[column];
      const bool takesName = column == platform::kMenuColAbout || column == platform::kMenuColHide ||
                             column == platform::kMenuColQuit;
      // The name goes in exactly once where the title names the application, nowhere else.
      EXPECT_EQ(countOf(text, "%s"), takesName ? 1 : 0) << code << " column " << column;
      // The "%s" already counted holds one "%", so an equal count here proves there is no other
      // percent sign, such as a stray "%d" or "%%".
      EXPECT_EQ(countOf(text, "%"), takesName ? 1 : 0) << code << " column " << column;
    }
    const std::string settings = row[platform::kMenuColSettings];
    // The ellipsis is one character but three bytes in UTF-8; countOf looks for the whole
    // sequence, so it counts once.
    EXPECT_EQ(countOf(settings, "\u2026"), 1) << code << ": Settings ends in one ellipsis character";
    EXPECT_EQ(countOf(settings, "..."), 0) << code;
  }
}

TEST(MenuTexts, TellingRowsAsGiven) {
  const char* const given[][platform::kMenuColumns] = {
      {"en", "About %s", "Settings…", "Hide %s", "Hide Others", "Show All", "Quit %s", "Window",
       "Minimize", "Zoom", "Full Screen"},
      {"de", "Über %s", "Einstellungen …", "%s ausblenden", "Andere ausblenden", "Alle einblenden",
       "%s beenden", "Fenster", "Im Dock ablegen", "Zoomen", "Vollbild"},
      {"fr", "À propos de %s", "Réglages…", "Masquer %s", "Masquer les autres", "Tout afficher",
       "Quitter %s", "Fenêtre", "Placer dans le Dock", "Zoom", "Plein écran"},
      {"ja", "%sについて", "設定…", "%sを非表示", "ほかを非表示", "すべてを表示", "%sを終了",
       "ウインドウ", "しまう", "拡大/縮小", "フルスクリーン"},
      {"zh_TW", "關於%s", "設定…", "隱藏%s", "隱藏其他", "顯示全部", "結束%s", "視窗",
       "縮到最小", "縮放", "全螢幕"},
  };
  for (const auto& expected : given) {
    const char* const* row = rowOf(expected[0]);
    ASSERT_NE(row, nullptr) << expected[0];
    // Starts at 1 because column 0 is the code the row was just found by.
    for (int column = 1; column < platform::kMenuColumns; ++column)
      EXPECT_STREQ(row[column], expected[column]) << expected[0] << " column " << column;
  }
  // The German row keeps its blank before the ellipsis.
  EXPECT_STREQ(rowOf("de")[platform::kMenuColSettings], "Einstellungen \u2026");
}

// A row copied from English would pass the completeness check; translated rows
// differ from English in most columns (a few words such as "Zoom" are shared).
TEST(MenuTexts, OtherRowsAreTranslated) {
  const char* const* english = rowOf("en");
  ASSERT_NE(english, nullptr);
  for (const auto& row : kMenuTexts) {
    // English compared with itself would give 0 differing columns and fail the limit below.
    if (std::strcmp(row[0], "en") == 0) continue;
    int differing = 0;
    for (int column = 1; column < platform::kMenuColumns; ++column)
      if (std::strcmp(row[column], english[column]) != 0) ++differing;
    // Leaves room for a few shared words. The French row given above shares only "Zoom" with
    // English, so nine of its ten texts differ and it passes.
    EXPECT_GE(differing, 7) << row[0];
  }
}

// Languages not written in Latin letters show no Latin letter in their menu.
TEST(MenuTexts, NonLatinLanguagesUseTheirOwnScript) {
  // Kept by hand: a new language in a non-Latin script is checked only once its code is added
  // here.
  const char* const nonLatin[] = {"am", "ar", "be", "bg", "bn", "el", "fa", "gu", "he", "hi",
                                  "hy", "ja", "ka", "kk", "km", "kn", "ko", "ky", "lo", "mk",
                                  "ml", "mn", "mr", "my", "ne", "pa", "ps", "ru", "si", "sr",
                                  "ta", "te", "tg", "th", "uk", "ur", "zh", "zh_TW"};
  for (const char* code : nonLatin) {
    const char* const* row = rowOf(code);
    ASSERT_NE(row, nullptr) << code;
    for (int column = 1; column < platform::kMenuColumns; ++column) {
      std::string text = row[column];
      // The placeholder's own "s" is a Latin letter and would fail the check. Removing the first
      // one is enough, as the completeness test allows at most one per text.
      if (auto at = text.find("%s"); at != std::string::npos) text.erase(at, 2);
      // Going byte by byte is sound here: every byte of a multi-byte UTF-8 character has its high
      // bit set, so none can be mistaken for an ASCII letter.
      for (char letter : text)
        EXPECT_FALSE((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z'))
            << code << " column " << column << ": " << row[column];
    }
  }
}

// Only a whole-code match counts: "zh_CN" does not fall back to "zh" but goes straight to English,
// as does a null language.
TEST(MenuRow, ExactCodeElseEnglish) {
  struct Case {
    const char* language;
    const char* expectedCode;
  };
  const Case cases[] = {
      {"de", "de"},       {"zh_TW", "zh_TW"}, {"zh", "zh"},  // traditional and simplified apart
      {"zh_CN", "en"},    {"zh_HK", "en"},    {"pt_BR", "en"},  // a country other than zh_TW
      {"DE", "en"},       {"xx", "en"},       {"", "en"},       // byte comparison, unknown, empty
      {"en", "en"},       {"zu", "zu"},       {"af", "af"},     // both ends of the table
  };
  for (const Case& entry : cases) {
    const char* const* row = platform::menuRowFor(entry.language);
    ASSERT_NE(row, nullptr) << entry.language;
    EXPECT_STREQ(row[platform::kMenuColCode], entry.expectedCode) << entry.language;
  }
  EXPECT_STREQ(platform::menuRowFor(nullptr)[platform::kMenuColCode], "en");
}

TEST(MenuTitle, NameReplacesEveryPlaceholderAsPlainText) {
  const char* name = "Varnolle's Ostrel";
  EXPECT_EQ(platform::menuTitle(platform::menuRowFor("ja")[platform::kMenuColAbout], name),
            "Varnolle's Ostrelについて");
  EXPECT_EQ(platform::menuTitle(platform::menuRowFor("de")[platform::kMenuColHide], name),
            "Varnolle's Ostrel ausblenden");
  EXPECT_EQ(platform::menuTitle(platform::menuRowFor("en")[platform::kMenuColQuit], name),
            "Quit Varnolle's Ostrel");
  // A "%" in the name is harmless: it is copied, never read as a format.
  EXPECT_EQ(platform::menuTitle("About %s", "100%s %d"), "About 100%s %d");
  EXPECT_EQ(platform::menuTitle("%s and %s", "A"), "A and A");
  // A "%" not followed by "s" stays as it is, including one at the very end of the text.
  EXPECT_EQ(platform::menuTitle("50% off %", "A"), "50% off %");
  // A null name is inserted as empty text, while a null title gives an empty result.
  EXPECT_EQ(platform::menuTitle("About %s", nullptr), "About ");
  EXPECT_EQ(platform::menuTitle(nullptr, "A"), "");
}

TEST(MenuCommand, TakeReturnsTheLatestChoiceOnce) {
  // The pending command outlives a single test, so it is drained first; otherwise the next check
  // would depend on test order.
  platform::macMenuTake();  // whatever an earlier test left
  EXPECT_EQ(platform::macMenuTake(), platform::kMenuNone);
  // Settings then About before the loop takes: only About is left.
  platform::menuChoose(platform::kMenuSettings);
  // There is one slot, not a queue, so the second choice overwrites the first.
  platform::menuChoose(platform::kMenuAbout);
  EXPECT_EQ(platform::macMenuTake(), platform::kMenuAbout);
  EXPECT_EQ(platform::macMenuTake(), platform::kMenuNone);
  for (std::int32_t command : {platform::kMenuAbout, platform::kMenuSettings,
                               platform::kMenuFullScreen, platform::kMenuQuit}) {
    platform::menuChoose(command);
    EXPECT_EQ(platform::macMenuTake(), command);
    // Taking also clears the slot, which leaves nothing pending for the next round or the next
    // test.
    EXPECT_EQ(platform::macMenuTake(), platform::kMenuNone);
  }
}

TEST(MenuPlatform, NullWindowIsNotZoomed) { EXPECT_FALSE(platform::macWindowZoomed(nullptr)); }

#ifndef __APPLE__
TEST(MenuPlatform, WithoutAppKitNothingIsInstalledOrPosted) {
  // Empties the slot first, so that a command found at the end could only have come from the two
  // calls between.
  platform::macMenuTake();
  platform::macDisableStateRestoration();
  platform::macInstallMenu("de", "Varnolle's Ostrel");
  EXPECT_EQ(platform::macMenuTake(), platform::kMenuNone);
}
#endif

}  // namespace
