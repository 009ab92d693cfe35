// The language files and their generator: what the build refuses (naming the
// line), how a text is escaped on its way into the table, and that the table
// holds exactly the files of i18n/lang/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "i18n/catalog.h"
#include "i18n/tsv/tsv.h"

namespace {

using i18n::tsv::parseLanguageFile;

// Every case goes through parseLanguageFile under the same path and is compared with the entire
// message, so the path prefix, the line number counted from 1 and the wording are all fixed here.
// Rewording a message in the parser means changing its row below.
TEST(CatalogFile, MalformedFilesAreRefusedNamingTheLine) {
  struct Case {
    const char* content;
    const char* error;   // the whole expected message
  };
  const Case cases[] = {
      {"a.x\tOne\na.y Two\n", "lang/xx.tsv:2: no tab between key and text"},
      {"a.x\tOne\n\na.y\tTwo\n", "lang/xx.tsv:2: empty line"},
      {"a.x\tOne\n\tTwo\n", "lang/xx.tsv:2: empty key"},
      {"a.x\tOne\na.y\t\n", "lang/xx.tsv:2: empty text for key 'a.y'"},
      {"a.x\tOne\na.y\tTwo\na.y\tThree\n", "lang/xx.tsv:3: duplicate key 'a.y' (also on line 2)"},
      {"a.y\tOne\na.x\tTwo\n",
       "lang/xx.tsv:2: key 'a.x' sorts before 'a.y' on line 1 (keys are sorted by byte value)"},
      // Byte order: '_' (0x5F) sorts after '.' (0x2E) and before letters.
      {"a_b\tOne\na.b\tTwo\n",
       "lang/xx.tsv:2: key 'a.b' sorts before 'a_b' on line 1 (keys are sorted by byte value)"},
      {"a.X\tOne\n", "lang/xx.tsv:1: key 'a.X' holds a character outside a-z 0-9 . _"},
      {"a.x\tOne\r\na.y\tTwo\r\n",
       "lang/xx.tsv:1: carriage return (save the file with Unix line ends) in the text of 'a.x'"},
      {"a.x\tOne\tTwo\n", "lang/xx.tsv:1: a second tab (write \\t for a tab in a text) in the text of 'a.x'"},
      {"a.x\tOne\x01\n", "lang/xx.tsv:1: control character 1 in the text of 'a.x'"},
      {"a.x\tOne\na.y\tC:\\path\n",
       "lang/xx.tsv:2: unknown escape \\p (only \\t, \\n and \\\\ exist) in the text of 'a.y'"},
      {"a.x\tOne\\\n",
       "lang/xx.tsv:1: backslash at the end of the text (write \\\\ for a backslash) in the text of 'a.x'"},
      {"a.x\tOne\na.y\tT\xC3wo\n", "lang/xx.tsv:2: invalid UTF-8 at byte 2 of the text in the text of 'a.y'"},
      {"a.x\t\xC0\xAF\n", "lang/xx.tsv:1: invalid UTF-8 at byte 1 of the text in the text of 'a.x'"},
      {"a.x\t\xED\xA0\x80\n", "lang/xx.tsv:1: invalid UTF-8 at byte 1 of the text in the text of 'a.x'"},
      {"", "lang/xx.tsv:1: no rows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    const i18n::tsv::LanguageFile file = parseLanguageFile("lang/xx.tsv", c.content);
    EXPECT_FALSE(file.ok);
    EXPECT_EQ(file.error, c.error);
    EXPECT_TRUE(file.rows.empty());
  }
}

TEST(CatalogFile, EscapesUnfoldAndTheLastLineNeedsNoLineEnd) {
  // A doubled backslash here is a single one in the file, while a plain \t is the real separator.
  // The third text reaches the parser as Back\\slash \\n, and its end must become a backslash and
  // an 'n', not a line break, so escapes have to be read left to right in one pass.
  const i18n::tsv::LanguageFile file = parseLanguageFile(
      "xx.tsv", "a.1\tTab\\there\na.2\tTwo\\nlines\na.3\tBack\\\\slash \\\\n\na.4\t„Grüße“ · 日本 – %s");
  ASSERT_TRUE(file.ok) << file.error;
  ASSERT_EQ(file.rows.size(), 4u);
  EXPECT_EQ(file.rows[0].key, "a.1");
  EXPECT_EQ(file.rows[0].text, "Tab\there");
  EXPECT_EQ(file.rows[1].text, "Two\nlines");
  EXPECT_EQ(file.rows[2].text, "Back\\slash \\n");
  EXPECT_EQ(file.rows[3].text, "„Grüße“ · 日本 – %s");
}

TEST(CatalogFile, LiteralsEscapeWhatCxxWouldReadOtherwise) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"what?" "?!", "\"what\\?\\?!\""},
      // Octal has three digits, so a digit after a control character stays a digit.
      {std::string("\x01") + "7", "\"\\0017\""},
      {"tab\tline\n", "\"tab\\011line\\012\""},
      {"\x7F", "\"\\177\""},
      {"日本 – ü", "\"日本 – ü\""},
  };
  for (const auto& [bytes, literal] : cases) EXPECT_EQ(i18n::tsv::cppLiteral(bytes), literal);
  EXPECT_EQ(i18n::tsv::tableRows("de", {{"a.b", "x\"y"}, {"a.c", "z"}}),
            "{\"de\", \"a.b\", \"x\\\"y\"},\n{\"de\", \"a.c\", \"z\"},\n");
}

// The compiled table is exactly the language files of i18n/lang/, read again
// here: every file a block, every block a file, the same rows in the same order.
TEST(CatalogFile, TheTableHoldsExactlyTheLanguageFiles) {
  namespace fs = std::filesystem;
  std::map<std::string, std::vector<const i18n::CatalogEntry*>> blocks;
  // Pointers are added in table order, so the rows can be compared by position further down.
  for (size_t i = 0; i < i18n::kCatalogSize; ++i) blocks[i18n::kCatalog[i].language].push_back(&i18n::kCatalog[i]);
  ASSERT_TRUE(fs::is_directory("i18n/lang")) << "run from the source root";
  std::map<std::string, i18n::tsv::LanguageFile> files;
  for (const auto& entry : fs::directory_iterator("i18n/lang")) {
    if (entry.path().extension() != ".tsv") continue;
    // Binary mode hands the parser the bytes as stored, so a carriage return is not translated
    // away before it can be refused.
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    files[entry.path().stem().string()] = parseLanguageFile(entry.path().string(), content);
  }
  ASSERT_FALSE(files.empty());
  // Equal counts, together with the lookup of each file's code below, also rule out a block that
  // has no file.
  EXPECT_EQ(files.size(), blocks.size());
  for (const auto& [code, file] : files) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(file.ok) << file.error;
    ASSERT_TRUE(blocks.count(code)) << "a language file missing from the table";
    const auto& rows = blocks.at(code);
    // A fatal check, because the loop uses one index for both lists.
    ASSERT_EQ(rows.size(), file.rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i]->key, file.rows[i].key) << i;
      EXPECT_EQ(rows[i]->text, file.rows[i].text) << rows[i]->key;
    }
  }
}

}  // namespace
