// Which language is in effect and the texts of the catalogue in it. Screens
// never hold display texts of their own: they ask tr for a dotted key, or fmt
// for a text with values filled in. Main thread only; languages() and the
// first build of the catalogue maps are safe from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace i18n {

// ---- Types ----

struct Language {
  std::string code;   // catalogue code such as "de" or "zh_TW"; empty = automatic
  std::string name;   // the language's own name; empty for automatic
};

// ---- Queries ----

// The automatic entry first, then the 83 languages in table order; built once.
const std::vector<Language>& languages();
const std::string& current();            // the requested code as last given; empty = automatic
const std::string& effectiveLanguage();  // the code in effect: "en" until a choice is made
bool hasLanguage(const char* code);      // the catalogue holds texts for the code

// Text of a NUL-terminated key in the effective language, else in English,
// else the key pointer itself. The text lives as long as the program.
const char* tr(const char* key);
// tr's text with "%s" and "%d" replaced by the next argument in order (an
// empty string once they run out), "%%" as "%"; any other '%' stays.
std::string fmt(const char* key, const std::vector<std::string>& args);
// fmt appended to `out`: a text redrawn every frame into a kept string allocates nothing.
void fmtInto(std::string* out, const char* key, const std::string_view* args, std::size_t count);
// Every text of the effective language run together, for measuring its glyphs.
std::string sampleText();

// ---- Commands ----

// Stores the request and chooses the language: the code itself when not empty,
// else the system's preferred locales, then LANGUAGE, LC_ALL, LC_MESSAGES and
// LANG, then English. A code the catalogue lacks falls back to English quietly.
void setLanguage(const std::string& code);

}  // namespace i18n
