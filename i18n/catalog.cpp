#include "i18n/catalog.h"

namespace i18n {

// Languages in kLanguages order. A language without a file yet falls back to
// English as a whole (the choice then says "en").
const CatalogEntry kCatalog[] = {
#include "i18n/lang/ar.inc"
#include "i18n/lang/de.inc"
#include "i18n/lang/en.inc"
#include "i18n/lang/hi.inc"
#include "i18n/lang/ja.inc"
};

const size_t kCatalogSize = sizeof(kCatalog) / sizeof(kCatalog[0]);

}  // namespace i18n
