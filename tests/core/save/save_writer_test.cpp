// The save text as the writer lays it out: the frame lines, every record's
// fields and formats, what is left out, the event selection, snapshot
// escaping, recipe keys and locale independence.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "core/model/content.h"
#include "core/save/savetext.h"
#include "core/model/state.h"
#include "tests/core/save/numtext_locale.h"
#include "tests/core/save/pinned_build.h"
#include "tests/core/save/save_sample.h"

namespace {

using savesample::hasLine;
using savesample::kNow;
using savesample::linesOf;
using savesample::populatedGame;
using savesample::splitLines;

// This build writes its number into every full save.
class SaveWriter : public savesample::PinnedBuild {};

// A default Game stands for the smallest possible save. Records with fixed slots or player-wide
// values must still appear, while records that list things the player owns must be missing when
// there are none.
TEST_F(SaveWriter, FreshGameWritesFrameAndEveryAlwaysRecord) {
  const core::Game game;
  const std::string text = core::encode(game, true);
  const std::vector<std::string> lines = splitLines(text);
  // Stops the test here if the text is too short, since lines[1] is read below without another
  // check.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), "ztostrel 3");
  EXPECT_EQ(lines[1], "build 1325");
  EXPECT_EQ(lines.back(), "end");
  EXPECT_EQ(text.back(), '\n');
  // Exactly one line is expected for each keyword, so both a record dropped for an empty game and
  // one written twice show up, with the keyword named in the failure.
  for (const char* keyword : {"time", "rng", "purse", "connext", "firmnext", "chest", "ground", "zones", "wildspawn",
                              "island", "needs", "spawn", "shop", "ids", "master", "wishes", "fest", "trader", "ship",
                              "stats", "daily", "driftnext", "tasks", "wheel", "ach", "album", "earned", "clock",
                              "gull", "isleid", "fog", "health"}) {
    EXPECT_EQ(linesOf(text, keyword).size(), 1u) << keyword;
  }
  // Orders and goals are fixed slots: all six and all three are written even when empty, each
  // under its slot number, so a position is never lost.
  EXPECT_EQ(linesOf(text, "order").size(), 6u);
  EXPECT_EQ(linesOf(text, "goal").size(), 3u);
  // These keywords come from lists or optional values, which leave no trace in the text of a fresh
  // game.
  for (const char* keyword : {"mktnext", "mkt", "swap", "con", "firm", "bfire", "bld", "vil", "ev", "eco", "inv"}) {
    EXPECT_TRUE(linesOf(text, keyword).empty()) << keyword;
  }
  // The defaults as written: fresh generator, level 1, warehouse 1, empty goals.
  EXPECT_TRUE(hasLine(text, "rng 11400714819323198485"));
  // The generator state just above is larger than a signed 64-bit number can hold, so it has to be
  // written as unsigned; a signed format would print it as negative.
  EXPECT_TRUE(hasLine(text, "purse 0 0 1 1"));
  EXPECT_TRUE(hasLine(text, "goal 1 -1 0 0 0 0"));
  EXPECT_TRUE(hasLine(text, "island 99242462"));
}

// The populated game is used here because it brings in optional fields and lists, the places where
// a separator could be left over at the end of a line.
TEST_F(SaveWriter, TextHasNoCarriageReturnsEmptyLinesOrTrailingBlanks) {
  const std::string text = core::encode(populatedGame(), true);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  for (const std::string& line : splitLines(text)) {
    ASSERT_FALSE(line.empty());
    EXPECT_NE(line.back(), ' ') << line;
    // Two blanks in a row would mean an empty field between separators. Single blanks inside a
    // name, as in "Anna Maria", are allowed.
    EXPECT_EQ(line.find("  "), std::string::npos) << line;
  }
}

// Golden lines of the populated sample, one per record kind, in the formats
// of the save text ("%.3f" times, "%.4f" factors, keys instead of numbers).
TEST_F(SaveWriter, RecordsCarryTheirFieldsInOrder) {
  // Some values are chosen for their size: the rng value needs all 64 unsigned bits, and
  // 5000000000 in "earned" does not fit in 32. Names such as "Anna Maria" and "Bo Sun" close their
  // lines, because they may hold blanks. The second "isle" line carries a whole nested save text,
  // its line ends turned into a backslash and an n; the doubled backslashes are only C++ spelling.
  const std::string text = core::encode(populatedGame(), true);
  const char* golden[] = {
      "time 1699913600.000 1700000123.500",
      "rng 12345678901234567890",
      "purse 250 1200 7 2",
      "swap 99",
      "mktnext 1700000060.000",
      "mkt wheat 1.0000 0.0625",
      "mkt corn 1.0625 -0.0625",
      "connext 1700003600.000 4",
      "con 3 77 500 100 40 1700090000.000 1 2 wheat 10 4 egg 5 0",
      "firmnext 1700000600.000 1700021600.000 3",
      "firm 2 991 4 12.5000 0.01250 10.0000 30 375",
      "eco 472222 0 150 20",
      "eco 472222 6 0 75",
      "ecoi 472222 wheat 5 1 2 0",
      "ecoi 472222 plank 0 0 0 3",
      "chest 7",
      "lchest 280 wheat 0 -1 0",
      "lchest 0 plank 4 -1 0",
      "lchest -1 wheat 0 -1 0",
      "inv wheat 12",
      "lock egg",
      "nat 30 12 1 4242 1700000100.000 600.5",
      "wild 3 0 10.500 12.500 777",
      "wildspawn 1700000400.000 1700007200.000",
      "island 48879",
      "needs 1700000480.000 1700000600.000 0.750 3 1.000 1 1 1700000300.000 0.500",
      "spawn 1700000090.000",
      "bld 5 bakery 22 18 1 2 1 0 wheat 0.000 0.000 33 0.000 0.000",
      "task 5 bakery:bread:flour 1699999990.000 1700000470.000",
      "ready 5 bread",
      "bld 6 cottage 26 18 0 1 0 0 wheat 0.000 0.000 0 1699999940.000 1700000240.000",
      "vil 1 baker 4 40 6 5 123456 Anna Maria",
      "vsk 1 1 2 0",
      "vfam 1 1 0 0.000 0.0000",
      "vgr 1 1 2 1 0 3 0",
      "vgr 1 3 4 2 2 2 1",
      "vil 2 farmer 2 0 6 0 99 Jo",
      "vauto 2 0",
      "vfam 3 0 1 1699996000.000 0.2500",
      "shop 1700014400.000 0 1 1 0 0 0 2 3 0 3 1 0 3 5 4 4 4 1",
      "bag 0 1 0 1 0 0",
      "ids 9 4 1700000150.000",
      "order 0 1700000000.000 120 30 4 wheat:3 egg:2",
      "order 3 1700000300.000 0 0 0",
      "master 2",
      "wishes 1700001500.000 6",
      "fest 14 5 9 2",
      "ftask bread 4 3 60",
      "trader 3",
      "tbuy honey 5 18",
      "tsell 0 1 900 0 1 4 3 1 0 0",
      "tsell 1 15 200 1 0 0 0 0 0 0",
      "wish 1 cake 1 1700003600.000 80 12",
      "ship 1 1700007200.000 1700014400.000 300 50 wheat:10:1 plank:5:0",
      ("gjob 2 2 1 12 14 2 20.500 20.500 13.000 15.250 1699999980.000 1699999995.000 1699999996.000 0.750 4 "
       "1699999998.250 1700000002.500 2 corn 3 0 2 4 0.000"),
      "gfarm 2 1 corn 1 13.000 15.000 0 1 0",
      "ghunt 2 0 0 0 hide 0 0 0",
      "groute 2 3 20.500 20.500 1699999980.000 16.500 18.500 1699999988.000 13.000 15.250 1699999995.000",
      "ghunt 1 1 3 0 hide 1 0 0",
      "stats 1 2 3 4 5 6 7",
      "daily 19674 3",
      "drift 4 3 20 4000000000",
      "goal 0 0 12 3 100 20",
      "goal 1 -1 0 0 0 0",
      "tasks 19675 40 0 5 0 20 0 1 6 1 20 0 2 7 2 20 0 3 8 3 20 0 4 9 4 20 0 1 0 0 1",
      "wheel 19673 1",
      "ach 1 2 3 0 0 1 0 0 0 0 2 0",
      "album 1 1 0 2 0 0 0 0 0 0 0 0 0 0 0 3",
      "earned 8 5000000000",
      "clock 1700000000.000",
      "gull 1699999990.000 1700000700.000 612",
      "ev 1699999960.000 wolf.attack W:4",
      "isleid 0 3 4722",
      "isle 0 15 9 48879 2 -",
      "isle 1 20 4 31 2 ztostrel 3\\nrng 5\\nend\\n",
      "vessel 1 0 1 0 0 -1 15 9 15 9 1699999900.000 0.000 4 1700000080.000 -1 b:40.50:22.25:3 crew:2",
      "vessel 2 3 2 3 0 1 15 9 20 4 1699999940.000 1700000540.000 0 0.000 4722 c:plank:20 c:bread:6",
      "aboard 2 fisher 2 10 1 0 0 4444 10 Bo Sun",
      "abfam 2 1699910000.000 1.0000",
      "abgr 2 0 1 0 1 0 0",
      "health 1700000300.000 1700000600.000",
      "bfire 5 1699999970.000",
      "bdmg 5 1",
      "bguard 5 2",
      "wauto2 5 1 bakery:bread:flour bakery:applepie:flour",
      "frun 7 5 1699999980.000 1700000010.000 1700000040.000 1700000070.000 1 23.50 19.00",
      "vsick 2 1700000900.000 8",
      "bchosen 2",
      "bwater 1 1699999950.000",
  };
  // Each line is looked up on its own, so this loop says nothing about order, which the next two
  // tests check. EXPECT rather than ASSERT lets one run report every line that differs.
  for (const char* line : golden) EXPECT_TRUE(hasLine(text, line)) << line;
  // The fog token: one digit per chart cell.
  const std::vector<std::string> fog = linesOf(text, "fog");
  ASSERT_EQ(fog.size(), 1u);
  // The 4 counts the characters of "fog " and 540 is the number of cells, so the line is 544
  // characters long.
  EXPECT_EQ(fog[0].size(), 4u + 540u);
  // Cells 200 to 259 must all be '1'. The offset of 4 skips the keyword again, so the slice starts
  // at cell 200 and not at character 200.
  EXPECT_EQ(fog[0].substr(4 + 200, 60), std::string(60, '1'));
}

// Only the first line of each keyword is located, so the test fixes where each group starts. It
// does not show that the lines of a group stand together; OwnedLinesFollowTheirOwner looks at
// neighbouring lines.
TEST_F(SaveWriter, RecordGroupsFollowTheirFixedOrder) {
  const std::string text = core::encode(populatedGame(), true);
  const char* order[] = {"ztostrel", "build", "time", "rng", "purse", "swap", "mktnext", "connext", "con",
                         "firmnext", "firm", "eco", "chest", "lchest", "inv", "lock", "ground", "zones", "nat",
                         "wild", "wildspawn", "island", "needs", "spawn", "bld", "vil", "shop", "bag", "ids",
                         "order", "master", "wishes", "fest", "ftask", "trader", "tbuy", "tsell", "wish", "ship",
                         "gjob", "stats", "daily", "drift", "driftnext", "goal", "tasks", "wheel", "ach", "album",
                         "earned", "clock", "gull", "ev", "isleid", "fog", "isle", "vessel", "health", "bfire",
                         "bdmg", "bguard", "wauto2", "frun", "vsick", "bchosen", "bwater", "end"};
  size_t last = 0;
  for (const char* keyword : order) {
    // The newline before and the blank after make this a search for the whole keyword: "con" does
    // not match "connext", nor "mkt" "mktnext".
    const size_t at = text.find(std::string("\n") + keyword + " ");
    // Covers a keyword that stands alone on its line, as "end" does.
    const size_t bare = text.find(std::string("\n") + keyword + "\n");
    // npos is the largest size_t, so the minimum picks whichever search succeeded and stays npos
    // only when both failed. The format line opens the text with no newline before it, so neither
    // search could find it and its position is set to 0.
    const size_t position = std::string(keyword) == "ztostrel" ? 0 : std::min(at, bare);
    ASSERT_NE(position, std::string::npos) << keyword;
    EXPECT_GE(position, last) << keyword;
    // Each position becomes the lower bound for the next keyword, so a group written too early
    // fails at its own name.
    last = position;
  }
}

// Lines such as "task" or "vsk" belong to the building or villager written just above them. The
// test finds an owner by its full line and then checks the neighbours by offset, so a new owned
// record placed in between shifts these numbers.
TEST_F(SaveWriter, OwnedLinesFollowTheirOwner) {
  const std::vector<std::string> lines = splitLines(core::encode(populatedGame(), true));
  // Returns lines.size() when the line is missing. Each caller asserts that the result is smaller
  // before using it as an index.
  const auto indexOf = [&](const std::string& line) {
    for (size_t index = 0; index < lines.size(); ++index) {
      if (lines[index] == line) return index;
    }
    return lines.size();
  };
  const size_t bakery = indexOf("bld 5 bakery 22 18 1 2 1 0 wheat 0.000 0.000 33 0.000 0.000");
  ASSERT_LT(bakery, lines.size());
  // rfind with start position 0 can match only at the very beginning, so a result of 0 means
  // "starts with".
  EXPECT_EQ(lines[bakery + 1].rfind("task 5 ", 0), 0u);
  EXPECT_EQ(lines[bakery + 2].rfind("task 5 ", 0), 0u);
  // Two equal "ready" lines follow each other: repeated entries are written one by one and not
  // merged into a count.
  EXPECT_EQ(lines[bakery + 3], "ready 5 bread");
  EXPECT_EQ(lines[bakery + 4], "ready 5 bread");
  const size_t farmer = indexOf("vil 2 farmer 2 0 6 0 99 Jo");
  ASSERT_LT(farmer, lines.size());
  // "vauto" comes between the villager and its "vsk" lines, so it moves them down by one compared
  // with the baker below.
  EXPECT_EQ(lines[farmer + 1], "vauto 2 0");
  EXPECT_EQ(lines[farmer + 2], "vsk 2 1 0 0");
  EXPECT_EQ(lines[farmer + 3].rfind("vfam 2 ", 0), 0u);
  // A villager with automatic work on has no "vauto" line.
  const size_t baker = indexOf("vil 1 baker 4 40 6 5 123456 Anna Maria");
  ASSERT_LT(baker, lines.size());
  EXPECT_EQ(lines[baker + 1].rfind("vsk 1 ", 0), 0u);
  // The search starts from the "ghunt" line because it can be given in full; the "gjob" and
  // "gfarm" lines of the same job are then one and two lines further up.
  const size_t job = indexOf("ghunt 1 1 3 0 hide 1 0 0");
  ASSERT_LT(job, lines.size());
  EXPECT_EQ(lines[job - 1].rfind("gfarm 1 ", 0), 0u);
  EXPECT_EQ(lines[job - 2].rfind("gjob 1 2 5 ", 0), 0u);  // the sleeping phase is 5
  EXPECT_NE(lines[job + 1].rfind("groute 1 ", 0), 0u);    // no route: no "groute"
}

// With false, encode writes the snapshot form. It still starts with the format line and has its
// "end", so it is a complete text of its own, like the one nested in the "isle" line of the golden
// list.
TEST_F(SaveWriter, SnapshotLeavesOutBuildAndArchipelago) {
  const std::string text = core::encode(populatedGame(), false);
  EXPECT_EQ(splitLines(text).front(), "ztostrel 3");
  for (const char* keyword : {"build", "isleid", "fog", "isle", "vessel", "aboard", "abfam", "abgr"}) {
    EXPECT_TRUE(linesOf(text, keyword).empty()) << keyword;
  }
  // The player-wide records belong to both variants.
  for (const char* keyword : {"purse", "mkt", "con", "firm", "eco", "stats", "tasks", "ev", "health", "end"}) {
    EXPECT_FALSE(linesOf(text, keyword).empty()) << keyword;
  }
}

// A line end inside an event argument would split the record in two, so it is written as a blank.
TEST_F(SaveWriter, EventArgumentKeepsItsLineAndSelectionKeepsNewestPerCategory) {
  core::Game game;
  game.events.push_back({kNow, "ev.note", "first line\nsecond line"});
  EXPECT_TRUE(hasLine(core::encode(game, true), "ev 1700000000.000 ev.note first line second line"));

  // 150 routine, 150 other and 70 important events, interleaved.
  game.events.clear();
  // The offsets 0, 1 and 2 within steps of three seconds give every event its own time. All times
  // have ten digits before the point, so the last loop of this test can compare whole lines as
  // text and still check time order.
  for (int index = 0; index < 150; ++index) {
    game.events.push_back({kNow + index * 3, "ev.used_by", "r" + std::to_string(index)});
    game.events.push_back({kNow + index * 3 + 1, "ev.built", "o" + std::to_string(index)});
    if (index < 70) game.events.push_back({kNow + index * 3 + 2, "wolf.attack", "i" + std::to_string(index)});
  }
  const std::vector<std::string> written = linesOf(core::encode(game, true), "ev");
  // 100 routine, 100 other and all 70 important events remain of the 370 put in, which makes 270.
  ASSERT_EQ(written.size(), 270u);
  int routine = 0, other = 0, important = 0;
  for (const std::string& line : written) {
    if (line.find(" ev.used_by r") != std::string::npos) {
      ++routine;
      // Of the numbers 0 to 149 the newest hundred are 50 to 149. The + 2 steps over the blank and
      // the letter, so stoi starts at the first digit.
      EXPECT_GE(std::stoi(line.substr(line.rfind(" r") + 2)), 50) << "only the newest 100 routine events";
    } else if (line.find(" ev.built o") != std::string::npos) {
      ++other;
      EXPECT_GE(std::stoi(line.substr(line.rfind(" o") + 2)), 50);
    } else {
      // Everything that is neither routine nor other lands here, so an unexpected line would push
      // this count above 70.
      ++important;
    }
  }
  EXPECT_EQ(routine, 100);
  EXPECT_EQ(other, 100);
  EXPECT_EQ(important, 70);
  // Log order, oldest first.
  for (size_t index = 1; index < written.size(); ++index) EXPECT_LT(written[index - 1], written[index]);
}

// The empty text becomes "-", so the field is still there on its line. Backslash and newline each
// turn into two characters: the five characters a, backslash, b, newline, c become seven.
TEST_F(SaveWriter, SnapshotEscaping) {
  EXPECT_EQ(core::escapeSnapshot(""), "-");
  EXPECT_EQ(core::escapeSnapshot("a\\b\nc"), "a\\\\b\\nc");
  EXPECT_EQ(core::unescapeSnapshot("a\\\\b\\nc"), "a\\b\nc");
  EXPECT_EQ(core::unescapeSnapshot("-"), "");
  // An unknown escape loses its backslash and keeps the character after it.
  EXPECT_EQ(core::unescapeSnapshot("x\\q"), "xq");
  // A backslash at the very end has nothing to escape and is kept as it is.
  EXPECT_EQ(core::unescapeSnapshot("end\\"), "end\\");
  const std::string nested = core::encode(populatedGame(), false);
  // A snapshot has to fit on one line of the outer save, so no newline may be left after escaping.
  EXPECT_EQ(core::escapeSnapshot(nested).find('\n'), std::string::npos);
  EXPECT_EQ(core::unescapeSnapshot(core::escapeSnapshot(nested)), nested);
}

// The fixed fields of a vessel are written even when zero, while the tagged ones at the end appear
// only when they hold something. Here cargo and the stowed mark are set, so "c:" and "st:" follow,
// but no "b:" or "crew:".
TEST_F(SaveWriter, VesselTagsOnlyWhenSet) {
  core::Game game;
  core::Vessel boat;
  boat.id = 4;
  boat.cargo = {{core::Item::fish, 3}};
  boat.stowed = 1;
  // A negative berthX means that no berth is fixed, which is why the expected line has no "b:"
  // tag.
  boat.berthX = -1;
  game.vessels.push_back(boat);
  const std::vector<std::string> lines = linesOf(core::encode(game, true), "vessel");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "vessel 4 0 0 0 0 -1 0 0 0 0 0.000 0.000 0 0.000 0 c:fish:3 st:1");
}

TEST_F(SaveWriter, RecipeKeysNameKindOutputFirstInputAndProduct) {
  // Examples from the catalogue: no inputs, one input, a boat, a clothing piece.
  EXPECT_EQ(core::recipeKey(3), "beehive:honey");
  EXPECT_EQ(core::recipeKey(0), "chickencoop:egg:chickenfeed");
  // Output and first input are the same item here and in the two clothing keys below, so only the
  // part after '#' names the product.
  EXPECT_EQ(core::recipeKey(22), "shipyard:plank:plank#v0");
  EXPECT_EQ(core::recipeKey(18), "weaver:cloth:cloth#g0.0");
  EXPECT_EQ(core::recipeKey(28), "smithy:ironore:ironore#g0.1");
  // Every key reads back to its recipe, or to the earlier one of a shared key.
  for (int index = 0; index < core::kRecipeCount; ++index) {
    // Two recipes may share a key, and the lookup then returns the lower index. The test therefore
    // compares the keys and asks only that back is not above index.
    const int back = core::recipeByKey(core::recipeKey(index));
    ASSERT_GE(back, 0) << index;
    EXPECT_LE(back, index);
    EXPECT_EQ(core::recipeKey(back), core::recipeKey(index));
  }
}

TEST_F(SaveWriter, NumbersIgnoreTheProcessLocale) {
  // Declared before the locale is touched, so its scope covers every way out of the test,
  // including the return inside GTEST_SKIP.
  testlocale::RestoreClassic restore;
  const core::Game game = populatedGame();
  // The reference text is written before the switch; the later ones must match it byte for byte.
  const std::string classic = core::encode(game, true);
  if (!testlocale::useCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  const std::string local = core::encode(game, true);
  EXPECT_EQ(local, classic);
  // A fixed line with decimals is checked as well, so that two texts with the same wrong separator
  // could not pass as equal.
  EXPECT_TRUE(hasLine(local, "wild 3 0 10.500 12.500 777"));
  // An empty name selects the locale set in the environment, which may differ from the one tried
  // above.
  std::setlocale(LC_ALL, "");
  EXPECT_EQ(core::encode(game, true), classic);
}

}  // namespace
