/*
 * Turns the text of a language file into sorted key and text rows, and turns such rows into C++
 * source lines. parseLanguageFile takes one line at a time, splits it at the first tab, checks the
 * key, and has unescape decode the text, which in turn asks utf8Length about each character. The
 * first fault ends the parse with no rows and a message holding file and line. tableRows goes the
 * other way, quoting each field through cppLiteral.
 */
#include "i18n/tsv/tsv.h"

#include <cstdint>

namespace i18n::tsv {

namespace {

// Length of the UTF-8 sequence at `at`, or 0 when it is not a valid one
// (overlong forms, surrogates and points past U+10FFFF included).
size_t utf8Length(std::string_view text, size_t at) {
  const unsigned char c = text[at];
  // A continuation byte (0x80 to 0xBF) or a lead byte from 0xF8 up matches no pattern and gives 0.
  const size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four.
  uint32_t point = length == 1 ? c : c & (0xFF >> (length + 1));
  for (size_t k = 1; k < length; ++k) {
    const unsigned char next = text[at + k];
    if ((next & 0xC0) != 0x80) return 0;
    point = (point << 6) | (next & 0x3F);
  }
  // Smallest code point allowed for each length, indexed by length. The bytes C0 AF decode to
  // 0x2F, below 0x80, so that overlong form is refused.
  const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return length;
}

bool keyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
}

// The fault of one line's text, or empty; the unescaped text goes to `out`.
std::string unescape(std::string_view raw, std::string& out) {
  for (size_t i = 0; i < raw.size();) {
    const unsigned char c = raw[i];
    // Carriage return and tab come before the general control check, which would otherwise catch
    // them with a less helpful message.
    if (c == '\r') return "carriage return (save the file with Unix line ends)";
    if (c == '\t') return "a second tab (write \\t for a tab in a text)";
    if (c < 0x20 || c == 0x7F) return "control character " + std::to_string(c);
    if (c == '\\') {
      if (i + 1 >= raw.size()) return "backslash at the end of the text (write \\\\ for a backslash)";
      const char next = raw[i + 1];
      if (next == 't') out += '\t';
      else if (next == 'n') out += '\n';
      else if (next == '\\') out += '\\';
      else return std::string("unknown escape \\") + next + " (only \\t, \\n and \\\\ exist)";
      i += 2;
      continue;
    }
    const size_t length = utf8Length(raw, i);
    if (length == 0) return "invalid UTF-8 at byte " + std::to_string(i + 1) + " of the text";
    out.append(raw.substr(i, length));
    i += length;
  }
  return {};
}

}  // namespace

LanguageFile parseLanguageFile(std::string_view fileName, std::string_view content) {
  LanguageFile file;
  size_t lineNumber = 0;
  // Captures by reference, so the message carries the line number current at the time of the call.
  const auto refuse = [&](const std::string& what) {
    file.ok = false;
    file.error = std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + what;
    file.rows.clear();
    return file;
  };
  size_t start = 0;
  while (start < content.size()) {
    ++lineNumber;
    const size_t end = content.find('\n', start);
    const std::string_view line =
        content.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Content ending in a line break leaves start at the size, so that final break adds no empty
    // line; a second one does and is refused.
    start = end == std::string_view::npos ? content.size() : end + 1;

    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos)
      return refuse(line.empty() ? "empty line" : "no tab between key and text");
    const std::string_view key = line.substr(0, tab);
    if (key.empty()) return refuse("empty key");
    for (const char c : key)
      if (!keyCharacter(c)) return refuse("key '" + std::string(key) + "' holds a character outside a-z 0-9 . _");
    Row row{std::string(key), {}};
    const std::string_view raw = line.substr(tab + 1);
    if (raw.empty()) return refuse("empty text for key '" + row.key + "'");
    const std::string fault = unescape(raw, row.text);
    if (!fault.empty()) return refuse(fault + " in the text of '" + row.key + "'");
    if (!file.rows.empty()) {
      const std::string& before = file.rows.back().key;
      if (row.key == before) return refuse("duplicate key '" + row.key + "' (also on line " +
                                           std::to_string(lineNumber - 1) + ")");
      // Comparing neighbours is enough: if each key is greater than the one before, the whole list
      // is sorted and free of duplicates.
      if (row.key < before) return refuse("key '" + row.key + "' sorts before '" + before +
                                          "' on line " + std::to_string(lineNumber - 1) +
                                          " (keys are sorted by byte value)");
    }
    file.rows.push_back(std::move(row));
  }
  if (file.rows.empty()) {
    // Empty content never enters the loop, so the number would still be 0.
    lineNumber = 1;
    return refuse("no rows");
  }
  file.ok = true;
  return file;
}

std::string cppLiteral(std::string_view bytes) {
  std::string out = "\"";
  for (const char ch : bytes) {
    const unsigned char c = ch;
    if (c == '"' || c == '\\' || c == '?') {
      // '?' too, so no two of them ever read as a trigraph.
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == 0x7F) {
      // Octal takes at most three digits: a digit after it stays a digit.
      out += '\\';
      // Three octal digits, high to low: 0x7F becomes 177 and a line break 012.
      out += char('0' + (c >> 6));
      out += char('0' + ((c >> 3) & 7));
      out += char('0' + (c & 7));
    } else {
      out += ch;
    }
  }
  out += '"';
  return out;
}

std::string tableRows(std::string_view code, const std::vector<Row>& rows) {
  std::string out;
  const std::string language = cppLiteral(code);
  for (const Row& row : rows)
    out += "{" + language + ", " + cppLiteral(row.key) + ", " + cppLiteral(row.text) + "},\n";
  return out;
}

}  // namespace i18n::tsv
