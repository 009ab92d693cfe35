// The save text as a whole: whatever the writer makes of a real game, new or
// played for days, must read back to a game that writes exactly the same text
// again (full save and island snapshot), and a sealed save must open to the
// very text that was sealed. Also writes the seed corpus of the fuzz targets
// when OSTREL_FUZZ_CORPUS names a directory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/building/buildcmds.h"
#include "core/island/builders.h"
#include "core/sea/colony.h"
#include "core/model/content.h"
#include "core/building/fields.h"
#include "core/economy/hiring.h"
#include "core/economy/market.h"
#include "core/island/newgame.h"
#include "core/island/seachart.h"
#include "core/building/production.h"
#include "core/save/savetext.h"
#include "core/save/settings.h"
#include "core/model/state.h"
#include "core/work/tick.h"
#include "store/sealed.h"
#include "tests/core/save/pinned_build.h"

namespace {

constexpr double kStart = 1.7e9;
constexpr double kDay = 86400;

// The first line where two texts part, for a readable failure.
std::string firstDifference(const std::string& expected, const std::string& actual) {
  std::size_t lineStart = 0;
  for (std::size_t at = 0; at < expected.size() && at < actual.size(); ++at) {
    if (expected[at] != actual[at]) {
      auto lineOf = [&](const std::string& text) {
        const std::size_t end = text.find('\n', lineStart);
        return text.substr(lineStart, end == std::string::npos ? std::string::npos : end - lineStart);
      };
      return "written: " + lineOf(expected) + "\nre-written: " + lineOf(actual);
    }
    if (expected[at] == '\n') lineStart = at + 1;
  }
  return "one text is a prefix of the other (" + std::to_string(expected.size()) + " vs " +
         std::to_string(actual.size()) + " bytes)";
}

// encode(decode(encode(game))) == encode(game), for one variant.
void expectStableText(const core::Game& game, bool full, const std::string& where) {
  const std::string text = core::encode(game, full);
  core::Game back;
  ASSERT_TRUE(core::decode(text, &back)) << where << (full ? " full" : " snapshot") << ": refused";
  const std::string again = core::encode(back, full);
  EXPECT_TRUE(again == text) << where << (full ? " full" : " snapshot") << ":\n" << firstDifference(text, again);
}

void expectStable(const core::Game& game, const std::string& where) {
  expectStableText(game, true, where);
  expectStableText(game, false, where);
}

// The first tile from which placing the kind succeeds, scanning row by row.
int placeAnywhere(core::Game& game, core::Kind kind, double now) {
  for (int y = 0; y < core::kGridSize; ++y) {
    for (int x = 0; x < core::kGridSize; ++x) {
      int id = 0;
      if (core::place(game, kind, x, y, now, &id, 0) == core::Result::ok) return id;
    }
  }
  return 0;
}

int recipeIndexFor(core::Kind kind) {
  const std::vector<const core::Recipe*> rows = core::recipesFor(kind);
  if (rows.empty()) return -1;
  return static_cast<int>(rows.front() - core::allRecipes().data());
}

// What the player keeps doing between ticks: queue work in every workshop,
// staff what is vacant, sow empty fields and buy a little wood.
int playerTurn(core::Game& game, double now) {
  int done = 0;
  for (std::size_t at = 0; at < game.buildings.size(); ++at) {
    const int id = game.buildings[at].id;
    const core::Kind kind = game.buildings[at].kind;
    const int recipe = recipeIndexFor(kind);
    if (recipe >= 0) {
      const core::Recipe& row = core::allRecipes()[recipe];
      for (int input = 0; input < row.nIn; ++input) {
        int& stock = game.inventory[static_cast<int>(row.inputs[input].item)];
        if (stock < row.inputs[input].qty) stock = row.inputs[input].qty;
      }
      done += core::enqueue(game, id, recipe, now) == core::Result::ok;
      done += core::collect(game, id, nullptr) == core::Result::ok;
    }
    const int candidate = core::hireCandidate(game, id);
    if (candidate != 0) done += core::hire(game, id, candidate) == core::Result::ok;
    if (kind == core::Kind::field) done += core::plant(game, id, core::Item::wheat, now, false) == core::Result::ok;
    if (kind == core::Kind::orchard) done += core::plant(game, id, core::Item::apple, now, false) == core::Result::ok;
  }
  done += core::buyItem(game, core::Item::wood, 3, now) == core::Result::ok;
  return done;
}

// A new island played for `days` game days: buildings placed, work queued,
// villagers hired, fields sown, goods bought, and ticks at intervals from a
// quarter second to an hour and a half. The round trip is checked on the way.
core::Game playedIsland(uint32_t islandSeed, uint64_t seed, double days, bool checkOnTheWay, int* commandsDone) {
  core::Game game;
  core::newGame(game, kStart, seed, islandSeed);
  game.coins = 200000;
  game.level = 25;
  game.warehouseLevel = 8;
  for (core::Item material : {core::Item::plank, core::Item::brick, core::Item::stone, core::Item::wood})
    game.inventory[static_cast<int>(material)] = 300;
  game.zoneOpen.fill(1);
  double now = kStart;
  core::tick(game, now);
  int done = 0;
  for (core::Kind kind : {core::Kind::cottage, core::Kind::cottage, core::Kind::cottage})
    done += placeAnywhere(game, kind, now) != 0;
  for (core::Job job : {core::Job::farmer, core::Job::farmer, core::Job::feller, core::Job::quarrier,
                        core::Job::forager, core::Job::hunter, core::Job::none, core::Job::baker, core::Job::weaver})
    core::addVillager(game, job);
  for (core::Kind kind : {core::Kind::chickencoop, core::Kind::field, core::Kind::field, core::Kind::feedmill,
                          core::Kind::windmill, core::Kind::bakery, core::Kind::cottage, core::Kind::orchard,
                          core::Kind::lumberjack, core::Kind::sawmill, core::Kind::beehive, core::Kind::dairy}) {
    done += placeAnywhere(game, kind, now) != 0;
  }
  const double intervals[] = {0.25, 1, 3, 16, 45, 300, 1800, 5400};
  const double end = kStart + days * kDay;
  int step = 0;
  while (now < end) {
    now += intervals[step % 8];
    core::tick(game, now);
    if (step % 5 == 0) done += playerTurn(game, now);
    if (step == 40) {
      done += core::setAutoWork(game, game.villagers.back().id, false, now) == core::Result::ok;
      for (const core::Building& building : game.buildings) {
        if (building.kind == core::Kind::bakery)
          done += core::setWorkshopAuto(game, building.id, recipeIndexFor(building.kind), true) == core::Result::ok;
      }
    }
    if (checkOnTheWay && step % 24 == 0) {
      expectStable(game, "seed " + std::to_string(islandSeed) + " step " + std::to_string(step));
      if (::testing::Test::HasFailure()) break;
    }
    ++step;
  }
  // A settled colony elsewhere on the chart keeps its snapshot in the full save.
  if (game.isles.size() > 1) {
    core::Game colony;
    core::newColony(colony, now, game.isles[1].seed);
    game.isles[1].snapshot = core::encode(colony, false);
    game.isles[1].status = core::IsleStatus::Settled;
  }
  if (commandsDone != nullptr) *commandsDone = done;
  return game;
}

class SaveRoundTrip : public savesample::PinnedBuild {};

constexpr uint32_t kIslandSeeds[] = {core::kHomeIslandSeed, 1, 77, 0x00C0FFEE, 0xDEADBEEF, 2024};

TEST_F(SaveRoundTrip, NewIslandsWriteTheSameTextAfterReading) {
  for (uint32_t islandSeed : kIslandSeeds) {
    core::Game game;
    core::newGame(game, kStart, 1000 + islandSeed, islandSeed);
    expectStable(game, "new island " + std::to_string(islandSeed));
    // After its first tick the market is seeded and timers are running.
    core::tick(game, kStart + 1);
    expectStable(game, "ticked island " + std::to_string(islandSeed));
  }
}

TEST_F(SaveRoundTrip, PlayedIslandsWriteTheSameTextAfterReading) {
  for (uint32_t islandSeed : {core::kHomeIslandSeed, uint32_t{77}, uint32_t{0xDEADBEEF}}) {
    int commandsDone = 0;
    const core::Game game = playedIsland(islandSeed, 31 + islandSeed, 3, true, &commandsDone);
    ASSERT_FALSE(HasFailure());
    // The play really happened: commands took effect and the island changed.
    EXPECT_GT(commandsDone, 20) << islandSeed;
    EXPECT_GT(game.buildings.size(), 10u) << islandSeed;
    EXPECT_FALSE(game.events.empty()) << islandSeed;
    expectStable(game, "played island " + std::to_string(islandSeed));
  }
}

TEST_F(SaveRoundTrip, SealedSaveOpensToTheSameText) {
  const core::Game played = playedIsland(core::kHomeIslandSeed, 5, 1, false, nullptr);
  core::Game fresh;
  core::newGame(fresh, kStart, 9, 77);
  const std::pair<std::string, bool> texts[] = {
      {core::encode(played, true), true}, {core::encode(played, false), false}, {core::encode(fresh, true), true}};
  for (const auto& [text, full] : texts) {
    const std::string sealed = platform::saveEncrypt(text);
    ASSERT_FALSE(sealed.empty());
    EXPECT_TRUE(platform::looksSealed(sealed));
    EXPECT_EQ(sealed.find("ztostrel"), std::string::npos);  // nothing readable by hand
    std::string opened;
    ASSERT_EQ(platform::saveDecrypt(sealed, &opened), platform::kSealOpened);
    EXPECT_TRUE(opened == text);
    core::Game back;
    ASSERT_TRUE(core::decode(opened, &back));
    EXPECT_TRUE(core::encode(back, full) == text);
  }
}

// ---- Seed corpus of the fuzz targets ----------------------------------------

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

// The smallest text the reader accepts: magic, ground, zones, one building, end.
std::string smallestSave() {
  return "ztostrel 3\nground " + std::string(core::kGridSize * core::kGridSize, '2') +
         "\nzones 1111000000000000\nbld 1 warehouse 4 4 0 1 0 0 wheat 0.000 0.000 0 0.000 0.000\nend\n";
}

// A save text cut down for the decode fuzzer, which runs the faster the
// shorter its inputs are: at most `keep` lines of every record kind, and a
// line that belongs to a building, villager, job or boat only with its owner.
// Owners are chosen so that every kind of owned line keeps one example.
std::string everyRecordKind(const std::string& text, int keep) {
  const std::map<std::string, std::string> ownerOf = {
      {"task", "bld"},   {"ready", "bld"},  {"wauto", "bld"}, {"wauto2", "bld"}, {"bfire", "bld"},
      {"bdmg", "bld"},   {"bguard", "bld"}, {"bchosen", "bld"}, {"bwater", "bld"}, {"vauto", "vil"},
      {"vsk", "vil"},    {"vfam", "vil"},   {"vgr", "vil"},    {"vsick", "vil"},  {"gfarm", "gjob"},
      {"ghunt", "gjob"}, {"groute", "gjob"}, {"aboard", "vessel"}, {"abfam", "vessel"}, {"abgr", "vessel"},
  };
  auto words = [](const std::string& line) {
    std::istringstream in(line);
    std::string keyword, first;
    in >> keyword >> first;
    return std::make_pair(keyword, first);
  };
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The owners to keep: the first few of each kind, and the first owner of every owned kind.
  std::map<std::string, std::set<std::string>> chosen;
  std::map<std::string, int> owners;
  for (const std::string& line : lines) {
    const auto [keyword, first] = words(line);
    if (keyword == "bld" || keyword == "vil" || keyword == "gjob" || keyword == "vessel")
      if (owners[keyword]++ < keep) chosen[keyword].insert(first);
  }
  std::set<std::string> ownedSeen;
  for (const std::string& line : lines) {
    const auto [keyword, first] = words(line);
    const auto owner = ownerOf.find(keyword);
    if (owner != ownerOf.end() && ownedSeen.insert(keyword).second) chosen[owner->second].insert(first);
  }
  std::string out;
  std::map<std::string, int> written;
  for (const std::string& line : lines) {
    const auto [keyword, first] = words(line);
    const auto owner = ownerOf.find(keyword);
    bool take = false;
    if (keyword == "bld" || keyword == "vil" || keyword == "gjob" || keyword == "vessel") take = chosen[keyword].count(first) != 0;
    else if (owner != ownerOf.end()) take = chosen[owner->second].count(first) != 0 && written[keyword] < 2 * keep;
    else take = written[keyword] < keep;
    if (!take) continue;
    ++written[keyword];
    out += line;
    out += '\n';
  }
  return out;
}

TEST_F(SaveRoundTrip, WritesFuzzSeedCorpusWhenAsked) {
  const char* directory = std::getenv("OSTREL_FUZZ_CORPUS");
  if (directory == nullptr || *directory == '\0') GTEST_SKIP() << "OSTREL_FUZZ_CORPUS is not set";
  const std::filesystem::path root(directory);
  std::error_code error;
  for (const char* target : {"decode", "settings", "sealed", "commands"}) {
    std::filesystem::create_directories(root / target, error);
    ASSERT_FALSE(error) << (root / target) << ": " << error.message();
  }

  core::Game fresh;
  core::newGame(fresh, kStart, 12345, core::kHomeIslandSeed);
  // One day of play already fills the event log; the fuzzer runs faster on shorter texts.
  const core::Game played = playedIsland(core::kHomeIslandSeed, 5, 1, false, nullptr);
  core::Game other;
  core::newGame(other, kStart, 8, 77);
  // Whole saves of developed islands are tens of kilobytes, and the decode
  // target's speed goes with the length of its inputs: the seeds keep one or
  // two lines of every record kind the writer makes, owners included.
  const std::string playedText = core::encode(played, true);
  // A settled island's snapshot, small, in the first island line.
  core::Game settled = played;
  if (settled.isles.size() > 1) {
    settled.isles[1].status = core::IsleStatus::Settled;
    settled.isles[1].snapshot = smallestSave();
    std::swap(settled.isles[0], settled.isles[1]);
  }
  const std::vector<std::pair<std::string, std::string>> saves = {
      {"smallest.txt", smallestSave()},
      {"home_new_kinds.txt", everyRecordKind(core::encode(fresh, true), 1)},
      {"played_kinds.txt", everyRecordKind(playedText, 1)},
      {"played_settled_kinds.txt", everyRecordKind(core::encode(settled, true), 1)},
      {"island77_snapshot_kinds.txt", everyRecordKind(core::encode(other, false), 1)},
  };
  std::set<std::string> kindsWritten, kindsSeeded;
  {
    std::istringstream lines(playedText);
    for (std::string line; std::getline(lines, line);) kindsWritten.insert(line.substr(0, line.find(' ')));
  }
  for (const auto& [name, text] : saves) {
    core::Game check;
    EXPECT_TRUE(core::decode(text, &check)) << name;  // every seed is a text the reader takes
    EXPECT_LT(text.size(), 8192u) << name;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) kindsSeeded.insert(line.substr(0, line.find(' ')));
    writeFile(root / "decode" / name, text);
  }
  EXPECT_EQ(kindsSeeded, kindsWritten) << "every record kind of a played save reaches the fuzzer";

  // A fleet and a chart at the most a game holds: one more boat or island
  // makes the text damaged. (An island at its most buildings, one a tile,
  // is far longer than the target's inputs.)
  std::string atTheCaps = smallestSave();
  atTheCaps.erase(atTheCaps.size() - 4);  // before "end"
  atTheCaps += "isleid 0 17 -1\n";
  for (int island = 0; island < core::kMaxIsles; ++island)
    atTheCaps += "isle " + std::to_string(island) + " " + std::to_string(2 + 2 * island) + " " +
                 std::to_string(2 + island) + " " + std::to_string(101 + island) + " " + (island == 0 ? "2" : "1") + " -\n";
  for (int boat = 1; boat <= core::kMaxBoats; ++boat) {
    const std::string id = std::to_string(boat);
    atTheCaps += "vessel " + id + " " + std::to_string(boat % core::kVesselTypeCount) +
                 " 0 0 0 -1 15 9 15 9 0.000 0.000 0 0.000 -1\naboard " + id + " fisher 1 0 0 0 0 7 10 Ann\nabfam " +
                 id + " 0.000 0.0000\n";
  }
  atTheCaps += "end\n";
  core::Game full;
  ASSERT_TRUE(core::decode(atTheCaps, &full));
  EXPECT_EQ(full.vessels.size(), static_cast<size_t>(core::kMaxBoats));
  EXPECT_EQ(full.isles.size(), static_cast<size_t>(core::kMaxIsles));
  EXPECT_LT(atTheCaps.size(), 8192u);
  writeFile(root / "decode" / "fleet_and_chart_full.txt", atTheCaps);

  // The command target reads a purse byte, then steps of a time (its first
  // byte picks the kind: below 160 the clock plus half-seconds, 160..199 plus
  // a 32-bit count of seconds, from 210 a hostile value), a command byte
  // (0..2 tick, 3 place, 10 gather, 12 hunt, 14 buy, 20 upgrade, 27 trade, ...)
  // and the command's own bytes; past the end every byte is 0.
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> commandSeeds = {
      {"ticks.bin", {5, 170, 0, 0, 14, 16, 0, 170, 0, 0, 14, 16, 1, 170, 0, 1, 81, 128, 2}},
      {"place_and_work.bin", {60, 0, 3, 0, 12, 0, 20, 0, 20, 0, 170, 0, 0, 1, 0, 0, 0, 4, 0, 1, 0, 0, 170, 0, 0, 2, 0, 1}},
      {"gather_and_hunt.bin", {1, 10, 10, 0, 0, 0, 3, 5, 5, 0, 0, 170, 0, 0, 0, 60, 0, 20, 12, 0, 1, 0, 0, 170, 0, 0, 1, 0, 1}},
      {"hostile_times.bin", {9, 210, 0, 211, 3, 0, 5, 0, 9, 0, 9, 0, 212, 10, 0, 0, 0, 0, 1, 1, 215, 1, 2, 3, 4, 5, 6, 7, 8, 0}},
      {"shop_and_people.bin", {200, 0, 14, 0, 7, 9, 0, 18, 0, 0, 0, 3, 0, 22, 0, 1, 1, 0, 1, 0, 23, 0, 0, 0, 24, 0, 0, 0, 19, 0, 0, 0}},
      // Level 11, a tick that brings the firms and orders, then shares bought, an order taken, shares sold.
      {"trade.bin", {200, 0, 0, 27, 0, 0, 0, 0, 9, 7, 170, 0, 0, 0, 100, 0, 0, 0, 27, 0, 0, 0, 0, 4, 5,
                     0, 0, 27, 0, 0, 0, 0, 7, 0, 0, 27, 0, 0, 0, 0, 5, 2}},
  };
  for (const auto& [name, bytes] : commandSeeds)
    writeFile(root / "commands" / name, std::string(bytes.begin(), bytes.end()));

  core::Settings tuned;
  tuned.language = "zh_TW";
  tuned.volume = 35;
  tuned.muted = 1;
  tuned.fullscreen = 1;
  tuned.positionValid = 1;
  tuned.windowX = -40;
  tuned.windowY = 120;
  tuned.windowW = 1600;
  tuned.windowH = 900;
  tuned.tabs = {1, 2, 0, 3, 1, 4, 2, 1};
  tuned.slot = 2;
  const std::vector<std::pair<std::string, std::string>> settingsTexts = {
      {"default.txt", core::encodeSettings(core::Settings{})},
      {"tuned.txt", core::encodeSettings(tuned)},
      {"partial.txt", "settings 1\nvolume 250\nslot -3\nunknown line\n"},
  };
  for (const auto& [name, text] : settingsTexts) {
    core::Settings check;
    EXPECT_TRUE(core::decodeSettings(text, &check)) << name;
    writeFile(root / "settings" / name, text);
  }

  const std::vector<std::pair<std::string, std::string>> sealedInputs = {
      {"settings.bin", core::encodeSettings(tuned)},
      {"smallest_save.bin", smallestSave()},
      {"island77_snapshot.bin", core::encode(other, false)},
      {"empty_text.bin", ""},
  };
  for (const auto& [name, text] : sealedInputs) {
    const std::string sealed = platform::saveEncrypt(text);
    ASSERT_FALSE(sealed.empty()) << name;
    writeFile(root / "sealed" / name, sealed);
  }
}

}  // namespace
