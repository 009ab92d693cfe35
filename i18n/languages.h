// The 83 selectable languages and how an automatic choice maps the system's
// locale names onto catalogue codes. Pure functions; the process-wide choice
// itself lives in i18n/i18n.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace i18n {

// ---- Types ----

struct LanguageRow {      // one row of the constant table: two UTF-8 texts
  const char* code;       // catalogue code: two letters, or "zh_TW"
  const char* name;       // the language's own name
};

struct Locale {           // one entry of the system's preferred locales
  std::string language;   // "pt", "zh", "iw", ...
  std::string country;    // "BR", "TW", ... or empty
};

inline constexpr int kLanguageCount = 83;
extern const LanguageRow kLanguages[kLanguageCount];   // alphabetical, "zh_TW" after "zh"
// Read in this order when the system's preferred locales give no language.
inline constexpr const char* kLocaleVariables[4] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// ---- Queries ----

// Catalogue code of a preferred locale: zh with TW/HK/MO -> zh_TW, fil -> tl,
// no/nn -> nb, iw -> he, in -> id; any other language unchanged.
std::string mapPreferredLocale(std::string_view language, std::string_view country);
// Catalogue code of a locale variable's value: the first ':' entry, without
// encoding or modifier, split at '_'. "C" and "POSIX" give "". Only the zh, no,
// nn and fil mappings apply here (old codes like iw are left as they are).
std::string mapLocaleVariable(std::string_view value);

// The effective code for a request: a non-empty request as it stands; else the
// first preferred locale the catalogue has; else the first set, non-empty
// variable value (in kLocaleVariables order) that maps to a catalogue language;
// else "en". `has` says whether the catalogue holds a code.
std::string chooseLanguage(std::string_view requested, const std::vector<Locale>& preferred,
                           const std::vector<std::string>& variableValues,
                           bool (*has)(std::string_view code));

}  // namespace i18n
