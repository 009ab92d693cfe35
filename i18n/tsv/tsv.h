// The language files: i18n/lang/<code>.tsv, one `key<TAB>text` row per line,
// keys sorted by byte value, UTF-8 with Unix line ends. A text may hold "\t",
// "\n" and "\\" for a tab, a line break and a backslash; every other backslash
// is refused. The build turns the files into the rows of i18n::kCatalog with
// the catalogue generator (i18n/tsv/main.cpp), which refuses a malformed file
// naming its line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace i18n::tsv {

// ---- Types ----

struct Row {
  std::string key;
  std::string text;   // unescaped
};

struct LanguageFile {
  bool ok = false;
  std::string error;  // "<file>:<line>: <what is wrong>" when not ok
  std::vector<Row> rows;
};

// ---- Queries ----

// The rows of one language file's content; `fileName` only names it in errors.
// Refuses a line without a tab, an empty key or text, a key outside [a-z0-9._],
// a key not after the one before it (unsorted or duplicate), a raw control
// character (a carriage return included), an unknown escape and bad UTF-8.
LanguageFile parseLanguageFile(std::string_view fileName, std::string_view content);

// `bytes` as a C++ string literal, quotes included: quote, backslash and '?'
// escaped, control characters as three-digit octal, UTF-8 kept as it is.
std::string cppLiteral(std::string_view bytes);

// The table rows of one language, `{"code", "key", "text"},` a line.
std::string tableRows(std::string_view code, const std::vector<Row>& rows);

}  // namespace i18n::tsv
