// The language choice: locale mappings, the order of the sources, and what
// setLanguage, tr and fmt do with the process-wide state.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "i18n/i18n.h"
#include "i18n/languages.h"

namespace {

// Every one of the 83 codes counts as present, so the mappings are tested on
// their own, apart from which catalogue files exist today.
bool allCodes(std::string_view code) {
  for (const i18n::LanguageRow& row : i18n::kLanguages)
    if (code == row.code) return true;
  return false;
}

std::vector<std::string> noVariables() { return {"", "", "", ""}; }

TEST(LanguageTable, EightyThreeCodesSortedWithTraditionalChineseAfterChinese) {
  ASSERT_EQ(i18n::kLanguageCount, 83);
  EXPECT_STREQ(i18n::kLanguages[0].code, "af");
  EXPECT_STREQ(i18n::kLanguages[13].code, "en");
  EXPECT_STREQ(i18n::kLanguages[13].name, "English");
  EXPECT_STREQ(i18n::kLanguages[80].code, "zh");
  EXPECT_STREQ(i18n::kLanguages[81].code, "zh_TW");
  EXPECT_STREQ(i18n::kLanguages[81].name, "正體中文");
  EXPECT_STREQ(i18n::kLanguages[82].code, "zu");
  for (int i = 1; i < i18n::kLanguageCount; ++i)
    EXPECT_LT(std::string(i18n::kLanguages[i - 1].code), std::string(i18n::kLanguages[i].code));
  EXPECT_STREQ(i18n::kLocaleVariables[0], "LANGUAGE");
  EXPECT_STREQ(i18n::kLocaleVariables[3], "LANG");
}

TEST(LanguageTable, ListStartsWithAutomaticThenTheTableInOrder) {
  const auto& list = i18n::languages();
  ASSERT_EQ(list.size(), 84u);
  EXPECT_TRUE(list[0].code.empty());
  EXPECT_TRUE(list[0].name.empty());
  EXPECT_EQ(list[12].code, "de");
  EXPECT_EQ(list[12].name, "Deutsch");
  EXPECT_EQ(list[83].code, "zu");
  EXPECT_EQ(&list, &i18n::languages());
}

TEST(LocaleMapping, PreferredLocales) {
  struct Case { const char* language; const char* country; const char* code; };
  const Case cases[] = {
      {"zh", "TW", "zh_TW"}, {"zh", "HK", "zh_TW"}, {"zh", "MO", "zh_TW"}, {"zh", "CN", "zh"},
      {"zh", "", "zh"},      {"fil", "PH", "tl"},   {"no", "", "nb"},       {"nn", "NO", "nb"},
      {"iw", "IL", "he"},    {"in", "ID", "id"},    {"pt", "BR", "pt"},     {"de", "AT", "de"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(i18n::mapPreferredLocale(c.language, c.country), c.code) << c.language << "-" << c.country;
}

TEST(LocaleMapping, EnvironmentValues) {
  struct Case { const char* value; const char* code; };
  const Case cases[] = {
      {"de_DE.UTF-8", "de"},   {"sr@latin", "sr"},      {"C.UTF-8", ""},        {"C", ""},
      {"POSIX", ""},           {":de", ""},             {"fr:de", "fr"},        {"zh_TW.UTF-8", "zh_TW"},
      {"zh_HK", "zh_TW"},      {"zh_CN.GB2312", "zh"},  {"nn_NO.UTF-8", "nb"},  {"fil_PH", "tl"},
      {"iw_IL.UTF-8", "iw"},   {"in_ID", "in"},         {"ja_JP.eucJP@x", "ja"}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(i18n::mapLocaleVariable(c.value), c.code) << c.value;
}

TEST(LanguageChoice, RequestedCodeWinsWithoutMapping) {
  EXPECT_EQ(i18n::chooseLanguage("iw", {{"de", ""}}, {"fr", "", "", ""}, allCodes), "iw");
}

TEST(LanguageChoice, FirstPreferredLocaleTheCatalogueHas) {
  EXPECT_EQ(i18n::chooseLanguage("", {{"pt", "BR"}, {"en", ""}}, noVariables(), allCodes), "pt");
  EXPECT_EQ(i18n::chooseLanguage("", {{"xx", ""}, {"zh", "HK"}}, noVariables(), allCodes), "zh_TW");
  EXPECT_EQ(i18n::chooseLanguage("", {{"zh", "CN"}}, noVariables(), allCodes), "zh");
  EXPECT_EQ(i18n::chooseLanguage("", {{"iw", ""}}, noVariables(), allCodes), "he");
}

TEST(LanguageChoice, VariablesAfterThePreferredLocales) {
  // LANG=iw_IL.UTF-8 alone: iw is not a catalogue code and is not mapped here.
  EXPECT_EQ(i18n::chooseLanguage("", {}, {"", "", "", "iw_IL.UTF-8"}, allCodes), "en");
  // LANGUAGE=":de" has an empty first entry, so LC_ALL is read next.
  EXPECT_EQ(i18n::chooseLanguage("", {}, {":de", "fr_FR.UTF-8", "", ""}, allCodes), "fr");
  EXPECT_EQ(i18n::chooseLanguage("", {}, {"", "sr@latin", "", "de_DE"}, allCodes), "sr");
  EXPECT_EQ(i18n::chooseLanguage("", {}, {"", "", "", "C.UTF-8"}, allCodes), "en");
  EXPECT_EQ(i18n::chooseLanguage("", {}, {"", "C", "ja_JP.UTF-8", ""}, allCodes), "ja");
  EXPECT_EQ(i18n::chooseLanguage("", {{"xx", ""}}, {"", "", "", "nn_NO"}, allCodes), "nb");
  EXPECT_EQ(i18n::chooseLanguage("", {}, noVariables(), allCodes), "en");
}

// The real sources: SDL's preferred locales (steered through its hint) and the
// environment. Each case restores what it changed.
class SystemChoice : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : i18n::kLocaleVariables) unsetenv(name);
  }
  void TearDown() override {
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "");
    for (const char* name : i18n::kLocaleVariables) unsetenv(name);
    i18n::setLanguage("en");
  }
};

TEST_F(SystemChoice, AutomaticFollowsThePreferredLocales) {
  SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "ja_JP,en");
  i18n::setLanguage("");
  EXPECT_EQ(i18n::current(), "");
  EXPECT_EQ(i18n::effectiveLanguage(), "ja");
}

TEST_F(SystemChoice, AutomaticFallsToTheVariablesThenEnglish) {
  SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "xx_XX");
  setenv("LANGUAGE", ":ja", 1);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  i18n::setLanguage("");
  EXPECT_EQ(i18n::effectiveLanguage(), "de");
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("LANG", "iw_IL.UTF-8", 1);
  i18n::setLanguage("");
  EXPECT_EQ(i18n::effectiveLanguage(), "en");
}

TEST_F(SystemChoice, UnknownRequestKeepsTheRequestButSpeaksEnglish) {
  i18n::setLanguage("xx");
  EXPECT_EQ(i18n::current(), "xx");
  EXPECT_EQ(i18n::effectiveLanguage(), "en");
  EXPECT_STREQ(i18n::tr("msg.ok"), "Done");
}

TEST_F(SystemChoice, ChosenLanguageTextsAndEnglishFallback) {
  i18n::setLanguage("de");
  EXPECT_EQ(i18n::effectiveLanguage(), "de");
  EXPECT_STRNE(i18n::tr("msg.no_coins"), "Not enough coins");
  const char* missing = "no.such.key";
  EXPECT_EQ(i18n::tr(missing), missing);  // the very same pointer
  const std::string sample = i18n::sampleText();
  EXPECT_NE(sample.find(i18n::tr("msg.no_coins")), std::string::npos);
  EXPECT_EQ(sample.find("Not enough coins"), std::string::npos);
}

TEST(Fmt, FillsPlaceholdersInOrder) {
  i18n::setLanguage("en");
  EXPECT_EQ(i18n::fmt("needs.effect", {"80"}), "Work speed 80 %");
  EXPECT_EQ(i18n::fmt("fam.child_info", {"2 h", "40"}), "Child · grown up in 2 h · education 40 %");
  // Too few arguments: the missing place stays empty; too many are ignored.
  EXPECT_EQ(i18n::fmt("people.summary", {"7"}), "Villagers: 7 · Beds: ");
  EXPECT_EQ(i18n::fmt("people.summary", {"7", "9", "11"}), "Villagers: 7 · Beds: 9");
  // A text without placeholders comes back as tr gives it, single percent included.
  EXPECT_EQ(i18n::fmt("blevel.3", {}), "20 % faster");
  EXPECT_STREQ(i18n::tr("blevel.3"), "20 % faster");
  // An unknown key is its own text, and its '%' sequences are still read.
  EXPECT_EQ(i18n::fmt("x.%d%%%q%", {"5"}), "x.5%%q%");
}

}  // namespace
