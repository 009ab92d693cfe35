// The text catalogue: every text the game shows, for every language present,
// compiled into the program. One block per language, in kLanguages order, each
// the same keys sorted by byte value. The texts live in i18n/lang/<code>.tsv, one
// file per language (format in i18n/tsv/tsv.h), turned into this table at build
// time, so a translator edits one file and never touches code.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>

namespace i18n {

// ---- Types ----

struct CatalogEntry {
  const char* language;   // catalogue code, as in kLanguages
  const char* key;        // lower-case dotted key; the part before the first dot is the family
  const char* text;       // UTF-8, never empty
};

using KeyMap = std::unordered_map<std::string_view, const char*>;   // key -> text
using LanguageMap = std::unordered_map<std::string_view, KeyMap>;    // code -> its keys

extern const CatalogEntry kCatalog[];
extern const size_t kCatalogSize;

// ---- Queries ----

// The look-up maps of every row; a later row of the same language and key
// replaces an earlier one. tr builds them once, on first use.
LanguageMap buildCatalogMaps();

}  // namespace i18n
