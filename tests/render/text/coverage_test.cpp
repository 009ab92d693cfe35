// Every character of every text in the language catalogue has a face that
// draws it, in the fonts the build derives (the CJK faces are subsets, so a
// new text with a rare Han character would show as missing glyphs).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "i18n/catalog.h"
#include "tests/render/text/fontdir.h"

namespace {

TEST(Coverage, EveryCatalogueTextCanBeDrawn) {
  render::TextEngine& engine = fonttest::engine();
  std::set<std::uint32_t> missing;
  std::set<std::string> languages;
  for (std::size_t row = 0; row < i18n::kCatalogSize; ++row) {
    const std::string_view text = i18n::kCatalog[row].text;
    languages.insert(i18n::kCatalog[row].language);
    for (std::size_t pos = 0; pos < text.size();) {
      const std::uint32_t code = render::utf8Next(text, pos);
      if (code < 0x20 || (code >= 0x200B && code <= 0x200F) || code == 0xFE0F) continue;  // controls and joiners
      if (!engine.covers(code)) missing.insert(code);
    }
  }
  EXPECT_GT(languages.size(), 1u);
  std::string list;
  for (std::uint32_t code : missing) list += " U+" + std::to_string(code);
  EXPECT_TRUE(missing.empty()) << missing.size() << " code points without a face:" << list;
}

}  // namespace
