// The text catalogue: every text the game shows, for every language present,
// compiled into the program. One block per language, in kLanguages order, each
// the same keys sorted by byte value. The rows live in i18n/lang/<code>.inc, one
// file per language, so a translator edits one file and never touches code.
#pragma once

#include <cstddef>

namespace i18n {

struct CatalogEntry {
  const char* language;   // catalogue code, as in kLanguages
  const char* key;        // lower-case dotted key; the part before the first dot is the family
  const char* text;       // UTF-8, never empty
};

extern const CatalogEntry kCatalog[];
extern const size_t kCatalogSize;

}  // namespace i18n
