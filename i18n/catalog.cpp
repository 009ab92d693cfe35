#include "i18n/catalog.h"

namespace i18n {

// Languages in kLanguages order, built from i18n/lang/<code>.tsv by the
// catalogue generator (i18n/tsv/main.cpp). A language without a file yet falls
// back to English as a whole (the choice then says "en").
const CatalogEntry kCatalog[] = {
#include "catalog_rows.inc"
};

const size_t kCatalogSize = sizeof(kCatalog) / sizeof(kCatalog[0]);

LanguageMap buildCatalogMaps() {
  LanguageMap built;
  size_t row = 0;
  // Rows come in blocks per language: one outer look-up and one reserve per block.
  while (row < kCatalogSize) {
    const std::string_view language = kCatalog[row].language;
    size_t end = row;
    while (end < kCatalogSize && language == kCatalog[end].language) ++end;
    KeyMap& keys = built[language];
    keys.reserve(keys.size() + (end - row));
    for (; row < end; ++row) keys[kCatalog[row].key] = kCatalog[row].text;
  }
  return built;
}

}  // namespace i18n
