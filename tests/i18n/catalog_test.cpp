// The catalogue's shape, checked over every language block present: the same
// keys as English, sorted and unique, no empty text, the same placeholders,
// clean UTF-8, and the families of the English block with their sizes. Also
// that every key the game's tables and sources ask for is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/content.h"
#include "core/model/result.h"
#include "core/island/seachart.h"
#include "core/nature/wildkinds.h"
#include "i18n/catalog.h"
#include "i18n/i18n.h"
#include "i18n/languages.h"

namespace {

// Checks the compiled text table from two sides: its rows against one another, and its keys
// against what the game asks for. The rows are first grouped into one Block per run of the same
// language, and the English block serves as the model for the rest. Later tests go through
// i18n::tr and setLanguage, whose chosen language is shared by the whole process. The last test
// reads the source files from disk, so the program must be started in the source root.
struct Block {
  std::string language;
  std::vector<const i18n::CatalogEntry*> rows;
};

// A new block starts wherever the language differs from the row before. A language whose rows
// stand in two places therefore yields two blocks, which the table order check then reports. The
// rows are pointers into kCatalog, not copies.
std::vector<Block> blocks() {
  std::vector<Block> list;
  for (size_t i = 0; i < i18n::kCatalogSize; ++i) {
    const i18n::CatalogEntry& row = i18n::kCatalog[i];
    if (list.empty() || list.back().language != row.language) list.push_back({row.language, {}});
    list.back().rows.push_back(&row);
  }
  return list;
}

// The result points into the given list, so the caller must keep that list in a variable. Calling
// this on a temporary blocks() inside a range-for would leave the loop reading freed rows.
const Block* blockOf(const std::vector<Block>& list, std::string_view language) {
  for (const Block& block : list)
    if (block.language == language) return &block;
  return nullptr;
}

int tableIndex(std::string_view code) {
  for (int i = 0; i < i18n::kLanguageCount; ++i)
    if (code == i18n::kLanguages[i].code) return i;
  return -1;
}

// "%s" and "%d" counted the way fmt reads them: "%%" is a literal percent.
std::pair<int, int> placeholders(std::string_view text) {
  int s = 0, d = 0;
  // Each percent sign is taken together with the character after it, and both are passed over. In
  // "%%s" the two signs form the pair and the s is plain text, so nothing is counted; "%s %%"
  // gives one s. Only the numbers are compared, not the order of the placeholders.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (text[i + 1] == 's') ++s;
    if (text[i + 1] == 'd') ++d;
    ++i;
  }
  return {s, d};
}

// Well-formed UTF-8 (shortest forms, no surrogates, at most U+10FFFF) and no
// control characters, which a text line never needs.
std::string textFault(std::string_view text) {
  // The answer is the first fault found, in words for the failure message, or an empty string when
  // there is none.
  if (text.empty()) return "empty";
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = text[i];
    if (c < 0x20 || c == 0x7F) return "control character";
    // The high bits of the lead byte give the length of the sequence. 0 marks a byte that can't
    // lead, such as a stray continuation byte.
    int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return "bad UTF-8 lead byte";
    // The mask keeps the payload bits of the lead byte. For C3 A9 the length is 2 and the mask
    // 0x1F, which leaves 3; the loop then adds six bits: 3 * 64 + 0x29 = 0xE9.
    uint32_t point = length == 1 ? c : c & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
      const unsigned char next = text[i + k];
      if ((next & 0xC0) != 0x80) return "bad UTF-8 continuation";
      point = (point << 6) | (next & 0x3F);
    }
    // Indexed by length, this is the smallest code point that needs so many bytes. C0 80 decodes
    // to 0, below the 0x80 for two bytes, and is refused as an overlong form.
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
      return "bad UTF-8 code point";
    // The second range of control characters takes two bytes in UTF-8, so the test on the lead
    // byte above can't see it.
    if (point >= 0x80 && point < 0xA0) return "control character";
    i += length;
  }
  return {};
}

std::string family(std::string_view key) { return std::string(key.substr(0, key.find('.'))); }

TEST(Catalog, BlocksFollowTheLanguageTableAndHoldTheSameKeys) {
  const auto list = blocks();
  const Block* english = blockOf(list, "en");
  ASSERT_NE(english, nullptr);
  // An exact count: adding or removing an English key changes this number and also its family's
  // entry in EnglishFamiliesAndTheirSizes.
  ASSERT_EQ(english->rows.size(), 951u);
  std::set<std::string> seen;
  int lastIndex = -1;
  for (const Block& block : list) {
    SCOPED_TRACE(block.language);
    const int index = tableIndex(block.language);
    EXPECT_GE(index, 0) << "not a language of the table";
    // The index must rise strictly, so a repeated language fails as well as a misplaced one. Gaps
    // are fine: a language of the table may have no block yet.
    EXPECT_GT(index, lastIndex) << "blocks out of table order, or one language split";
    lastIndex = index;
    EXPECT_TRUE(seen.insert(block.language).second);
    // This has to stop the test, because the loop below reads the English rows by the same index.
    ASSERT_EQ(block.rows.size(), english->rows.size());
    for (size_t i = 0; i < block.rows.size(); ++i) {
      const i18n::CatalogEntry& row = *block.rows[i];
      const i18n::CatalogEntry& base = *english->rows[i];
      ASSERT_STREQ(row.key, base.key) << "keys differ from English at row " << i;
      if (i > 0) {
        // Strictly less in byte order gives sorting and uniqueness in one check.
        EXPECT_LT(std::string_view(block.rows[i - 1]->key), std::string_view(row.key)) << row.key;
      }
      const std::string fault = textFault(row.text);
      EXPECT_TRUE(fault.empty()) << row.key << ": " << fault;
      EXPECT_EQ(placeholders(row.text), placeholders(base.text)) << row.key << ": " << row.text;
    }
  }
  EXPECT_EQ(i18n::kCatalogSize, english->rows.size() * list.size());
}

// The maps tr reads hold exactly the rows of the table, and sampleText is every
// text of the effective language once.
TEST(Catalog, MapsAndSampleMatchAPlainScanOfTheRows) {
  const i18n::LanguageMap maps = i18n::buildCatalogMaps();
  // A key that occurred twice in a language would take one place in its map, and the sum would
  // fall short of the row count.
  size_t entries = 0;
  for (const auto& language : maps) entries += language.second.size();
  EXPECT_EQ(entries, i18n::kCatalogSize);
  std::map<std::string, size_t> textBytes;
  for (size_t i = 0; i < i18n::kCatalogSize; ++i) {
    const i18n::CatalogEntry& row = i18n::kCatalog[i];
    ASSERT_TRUE(maps.count(row.language)) << row.language;
    EXPECT_EQ(maps.at(row.language).at(row.key), row.text) << row.language << " " << row.key;
    textBytes[row.language] += std::string_view(row.text).size();
  }
  for (const char* code : {"en", "ar", "hi"}) {
    i18n::setLanguage(code);
    // Equal byte counts mean that sampleText joins the texts with nothing in between. This
    // compares the size, not the order or the content.
    EXPECT_EQ(i18n::sampleText().size(), textBytes[code]) << code;
    EXPECT_STREQ(i18n::tr("msg.ok"), maps.at(code).at("msg.ok")) << code;
  }
  // The language outlives the test, and EveryKeyTheSourcesAskForIsPresent calls tr without
  // choosing one, so English is put back.
  i18n::setLanguage("en");
}

// At least one dot is required: "msg.ok" and "blevel.3" pass, a bare "ok" does not. English alone
// is enough here, since the other blocks are held to the same keys.
TEST(Catalog, KeysAreLowerCaseDottedNames) {
  const std::regex shape("[a-z0-9_]+(\\.[a-z0-9_]+)+");
  const auto list = blocks();
  for (const i18n::CatalogEntry* row : blockOf(list, "en")->rows)
    EXPECT_TRUE(std::regex_match(row->key, shape)) << row->key;
}

// The other tests accept a language without a block; these five must be there, and hasLanguage
// must agree.
TEST(Catalog, FirstTranslationsAreComplete) {
  const auto list = blocks();
  for (const char* code : {"en", "de", "ar", "ja", "hi"}) {
    EXPECT_NE(blockOf(list, code), nullptr) << code;
    EXPECT_TRUE(i18n::hasLanguage(code)) << code;
  }
}

TEST(Catalog, EnglishFamiliesAndTheirSizes) {
  const std::map<std::string, int> expected = {
      {"about", 7}, {"ach", 13}, {"app", 1}, {"arrived", 1}, {"auto", 3}, {"bld", 63},
      {"blevel", 11}, {"btn", 4}, {"build", 16}, {"building", 3}, {"col", 15}, {"con", 11},
      {"crash", 3}, {"crew", 7}, {"deco", 1}, {"depot", 4}, {"drift", 1}, {"eco", 42},
      {"ev", 44}, {"fam", 5}, {"farm", 4}, {"fest", 18}, {"field", 10}, {"fire", 11},
      {"fireguard", 11}, {"firm", 15}, {"fleet", 6}, {"fp", 1}, {"gather", 8}, {"gear", 18},
      {"goal", 6}, {"gt", 4}, {"gull", 1}, {"hint", 11}, {"hire", 7}, {"hospital", 4},
      {"house", 6}, {"hud", 6}, {"hunt", 2}, {"inv", 21}, {"isle", 1}, {"item", 86},
      {"job", 25}, {"jobpick", 2}, {"joy", 5}, {"levelup", 5}, {"lic", 6}, {"lodge", 1},
      {"log", 12}, {"luck", 5}, {"market", 3}, {"master", 1}, {"menu", 7}, {"miss", 2},
      {"mkt", 2}, {"msg", 25}, {"nature", 21}, {"needs", 20}, {"night", 1}, {"orchard", 1},
      {"orders", 2}, {"outfitter", 5}, {"panel", 26}, {"people", 31}, {"person", 10},
      {"queue", 1}, {"rarity", 6}, {"recipe", 2}, {"repair", 4}, {"rew", 15}, {"ruin", 1},
      {"sea", 44}, {"season", 4}, {"set", 3}, {"settings", 10}, {"ship", 6}, {"sick", 3},
      {"site", 3}, {"skill", 7}, {"slot", 4}, {"slots", 14}, {"storage", 4}, {"store", 1},
      {"swap", 17}, {"task", 8}, {"tip", 4}, {"trader", 11}, {"vessel", 5}, {"wauto", 6},
      {"wheel", 11}, {"why", 7}, {"wild", 4}, {"wish", 9}, {"wolf", 1}, {"worker", 3},
      {"zone", 3},
  };
  // Guards the list above: a map silently drops a second entry with the same name, and the size
  // would then be too small.
  ASSERT_EQ(expected.size(), 96u);
  std::map<std::string, int> counted;
  const auto list = blocks();
  for (const i18n::CatalogEntry* row : blockOf(list, "en")->rows) ++counted[family(row->key)];
  // Comparing whole maps also catches a family that is new or has vanished, not just a wrong
  // count.
  EXPECT_EQ(counted, expected);
}

TEST(Catalog, QuotedEnglishTextsStandAsGiven) {
  i18n::setLanguage("en");
  // tr returns the stored text unformatted, so the doubled percent sign is still there. A text
  // shown without formatting, like the one for "blevel.3", carries a single one.
  EXPECT_STREQ(i18n::tr("needs.effect"), "Work speed %s %%");
  EXPECT_STREQ(i18n::tr("fam.child_info"), "Child · grown up in %s · education %s %%");
  EXPECT_STREQ(i18n::tr("blevel.3"), "20 % faster");
  EXPECT_STREQ(i18n::tr("msg.ok"), "Done");
  EXPECT_STREQ(i18n::tr("app.slogan"), "Your island. Your village.");
  EXPECT_STREQ(i18n::tr("swap.done"), "Tauschtatze rubs his paws: %s received.");
  // Labels and toasts shown through tr alone: a placeholder here would print as "%s".
  EXPECT_STREQ(i18n::tr("sea.sent"), "Cast off!");
  EXPECT_STREQ(i18n::tr("sea.settlers_off"), "The settlers row off – first they build the harbour.");
  EXPECT_STREQ(i18n::tr("person.ok"), "Apply");
  EXPECT_STREQ(i18n::tr("person.show"), "Show");
  // A firm's sector names its lead good's trade: planks, bricks, fish, cloth, bread, rings.
  const char* const sectors[] = {"Timber trade", "Brickworks", "Fishery", "Weaving mill", "Bakery", "Jewellers"};
  for (int sector = 0; sector < 6; ++sector)
    EXPECT_STREQ(i18n::tr(("firm.sec" + std::to_string(sector)).c_str()), sectors[sector]) << sector;
  EXPECT_STREQ(i18n::tr("needs.care"), "Children");
  EXPECT_STREQ(i18n::tr("needs.deco"), "Pretty village");
}

// Families named after the game's tables take each row's key.
TEST(Catalog, EveryTableRowHasItsText) {
  i18n::setLanguage("en");
  // tr hands back the key pointer itself for a key it does not know.
  auto present = [](const std::string& key) { return i18n::tr(key.c_str()) != key.c_str(); };
  for (const core::ItemDef& row : core::allItems()) EXPECT_TRUE(present("item." + std::string(row.key))) << row.key;
  for (const core::KindDef& row : core::allKinds()) EXPECT_TRUE(present("bld." + std::string(row.key))) << row.key;
  for (const core::JobDef& row : core::allJobs()) EXPECT_TRUE(present("job." + std::string(row.key))) << row.key;
  for (const core::WildDef& row : core::kWild) EXPECT_TRUE(present("wild." + std::string(row.key))) << row.key;
  // Vessel types, results and nature kinds are walked by number, which needs their values to run
  // from 0 without gaps. resultKey already returns a full key, so no family name is put before it.
  for (int type = 0; type < core::kVesselTypeCount; ++type)
    EXPECT_TRUE(present("vessel." + std::string(core::vesselDef(core::VesselType(type)).key))) << type;
  for (int result = 0; result < core::kResultCount; ++result)
    EXPECT_TRUE(present(core::resultKey(core::Result(result)))) << result;
  for (int kind = 0; kind < core::kNatureKindCount; ++kind)
    EXPECT_TRUE(present("nature." + std::to_string(kind))) << kind;
}

// Every literal key that the sources hand to tr or fmt must be in English.
TEST(Catalog, EveryKeyTheSourcesAskForIsPresent) {
  namespace fs = std::filesystem;
  // Only a literal that directly follows the bracket is found, as in tr("msg.ok"). Keys put
  // together at run time escape it, which is why the table rows are checked separately above. The
  // word boundary keeps out names that merely end in tr, such as str.
  const std::regex call("\\b(?:tr|fmt)\\(\\s*\"([a-z0-9_]+(?:\\.[a-z0-9_]+)+)\"");
  const std::set<std::string> extensions = {".cpp", ".h", ".mm"};
  int files = 0;
  std::set<std::string> missing;
  for (const char* folder : {"core", "platform", "store", "render", "i18n", "sound", "game"}) {
    // A missing folder is skipped without a word, so a start in the wrong directory would find
    // nothing and pass; the check on files below prevents that.
    if (!fs::exists(folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file() || !extensions.count(entry.path().extension().string())) continue;
      std::ifstream in(entry.path());
      std::stringstream content;
      content << in.rdbuf();
      // The text needs a name of its own: the regex iterators point into it and would dangle over
      // a temporary.
      const std::string source = content.str();
      ++files;
      for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it) {
        const std::string key = (*it)[1];
        // Here the characters are compared, so a text identical to its key is reported too.
        // Without an English block every key found counts as missing.
        if (!i18n::hasLanguage("en") || std::string_view(i18n::tr(key.c_str())) == key)
          missing.insert(entry.path().string() + ": " + key);
      }
    }
  }
  EXPECT_GT(files, 0) << "run from the source root";
  // The set holds each pair of file and key once, and every one is reported, so a single run shows
  // the full list.
  for (const std::string& entry : missing) ADD_FAILURE() << "key not in the catalogue: " << entry;
}

}  // namespace
