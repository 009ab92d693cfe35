// Reading the save text back: round trips, lenient reading, the failures that
// leave the caller's game alone, the migrations and repairs, and the hardening
// against texts that were damaged or made up.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "core/island/newgame.h"
#include "core/island/seachart.h"
#include "core/model/content.h"
#include "core/save/save_reading.h"
#include "core/save/savetext.h"
#include "core/model/state.h"
#include "tests/core/save/numtext_locale.h"
#include "tests/core/save/pinned_build.h"
#include "tests/core/save/save_sample.h"

namespace {

using core::Game;
using core::Item;
using core::Job;
using core::Kind;
using savesample::hasLine;
using savesample::kNow;
using savesample::linesOf;
using savesample::minimalText;
using savesample::populatedGame;

// Tests of core::decode, run from hand-written lines or from core::encode output. Most tests go
// through read(), which decodes into a default Game and hands it back; a refused text only records
// a failure there, so the test goes on with whatever game it got. Tests about refusal call
// core::decode themselves, since they need its result and their own target game.
class SaveReader : public savesample::PinnedBuild {
 protected:
  // Decodes into a fresh game; fails the test when the text is refused.
  Game read(const std::string& text) {
    // Starts from a default game, so a value the text does not mention shows its default in the
    // checks. Only the first 200 characters of a refused text are printed, because the ground line
    // alone holds 2304.
    Game game;
    EXPECT_TRUE(core::decode(text, &game)) << text.substr(0, 200);
    return game;
  }
};

// ---- Round trip ----

TEST_F(SaveReader, PopulatedGameReadsBackToTheSameText) {
  // Comparing the texts covers whatever the writer emits without an equality operator on Game. It
  // cannot notice a field the writer leaves out, or two fields swapped in writer and reader alike;
  // the field-by-field test below is there for those.
  const Game original = populatedGame();
  for (const bool full : {true, false}) {
    const std::string text = core::encode(original, full);
    // A new game for each pass, so nothing read from the full save can fill a gap in the island
    // snapshot. The second encode must use the same flag as the first, or the texts would differ
    // by design.
    Game again;
    ASSERT_TRUE(core::decode(text, &again));
    EXPECT_EQ(core::encode(again, full), text) << (full ? "full save" : "island snapshot");
  }
}

// The expected values repeat what populatedGame() sets, so a change there has to be made here too.
// The float literals are exact binary fractions, such as 1.0625 = 17/16, which is why plain
// equality works.
TEST_F(SaveReader, PopulatedGameReadsBackFieldByField) {
  const Game game = read(core::encode(populatedGame(), true));
  // Economy and player.
  EXPECT_EQ(game.createdAt, kNow - 86400);
  EXPECT_EQ(game.savedAt, kNow + 123.5);
  // Larger than the biggest signed 64-bit value and beyond what a double holds exactly, so it
  // survives only if it is read as an unsigned 64-bit integer.
  EXPECT_EQ(game.rng, 12345678901234567890ull);
  EXPECT_EQ(game.coins, 250);
  EXPECT_EQ(game.level, 7);
  EXPECT_EQ(game.warehouseLevel, 2);
  EXPECT_EQ(game.swapVolume, 99);
  EXPECT_EQ(game.mktFactor[1], 1.0625f);
  EXPECT_EQ(game.mktTrend[1], -0.0625f);
  ASSERT_EQ(game.contracts.size(), 1u);
  EXPECT_EQ(game.contracts[0].lines[1].item, Item::egg);
  EXPECT_EQ(game.contracts[0].delivered[0], 4);
  EXPECT_TRUE(game.contracts[0].taken);
  ASSERT_EQ(game.firms.size(), 1u);
  EXPECT_EQ(game.firms[0].price, 12.5f);
  EXPECT_EQ(game.firms[0].invested, 375);
  // Hour buckets are filed by hour modulo 24: 472222 = 24 * 19675 + 22, so this one lies in slot
  // 22. The hour stored in the bucket tells which day's hour 22 it is.
  const core::EcoBucket& bucket = game.eco[472222 % 24];
  EXPECT_EQ(bucket.hour, 472222);
  EXPECT_EQ(bucket.spending[6], 75);
  EXPECT_EQ(bucket.bought[static_cast<int>(Item::plank)], 3);
  ASSERT_EQ(game.levelChest.size(), 3u);
  EXPECT_EQ(game.levelChest[1].item, Item::plank);
  EXPECT_EQ(game.levelChest[2].coins, -1);
  EXPECT_EQ(game.inventory[static_cast<int>(Item::plank)], 30);
  EXPECT_EQ(game.locked[static_cast<int>(Item::egg)], 1);
  // Island.
  EXPECT_EQ(game.ground[21 * 48 + 21], 5);
  EXPECT_EQ(game.ground[0], 0);
  EXPECT_EQ(game.zoneOpen[10], 1);
  ASSERT_EQ(game.nature.size(), 2u);
  EXPECT_EQ(game.nature[0].kind, core::NatureKind::oak);
  EXPECT_EQ(game.nature[0].growSeconds, 600.5f);
  ASSERT_EQ(game.wilds.size(), 1u);
  EXPECT_EQ(game.wilds[0].x, 10.5f);
  EXPECT_EQ(game.nextWildId, 4);
  EXPECT_EQ(game.islandSeed, 0xBEEFu);
  EXPECT_EQ(game.strike, 1);
  EXPECT_EQ(game.lightShare, 0.5f);
  // Buildings and villagers.
  ASSERT_EQ(game.buildings.size(), 6u);
  // Looked up by id, not by position in the list. The null check must be an ASSERT because the
  // pointer is used right after it.
  const core::Building* bakery = game.building(5);
  ASSERT_NE(bakery, nullptr);
  EXPECT_EQ(bakery->rot, 1);
  EXPECT_EQ(bakery->queue.size(), 2u);
  EXPECT_EQ(bakery->queue[1].recipe, 10);
  EXPECT_EQ(bakery->ready.size(), 2u);
  EXPECT_EQ(bakery->fireStart, kNow - 30);
  EXPECT_EQ(bakery->fireGuard, 2);
  EXPECT_EQ(bakery->autoRecipes, (std::vector<int>{9, 55}));
  EXPECT_EQ(bakery->autoOn, 1);
  EXPECT_EQ(game.building(1)->wateredAt, kNow - 50);
  EXPECT_EQ(game.building(2)->seedPaid, 1);
  EXPECT_EQ(game.building(6)->buildEnd, kNow + 240);
  const core::Villager* baker = game.villager(1);
  ASSERT_NE(baker, nullptr);
  EXPECT_EQ(baker->name, "Anna Maria");
  EXPECT_EQ(baker->job, Job::baker);
  EXPECT_EQ(baker->gear[3].rarity, core::Rarity::Epic);
  EXPECT_EQ(baker->gear[3].metal, 1);
  // A slot with nothing worn reads back as Plain gear that still carries its own slot number.
  EXPECT_EQ(baker->gear[0].rarity, core::Rarity::Plain);
  EXPECT_EQ(baker->gear[0].slot, 0);
  EXPECT_EQ(game.villager(2)->autoWork, 0);
  EXPECT_EQ(game.villager(2)->sickUntil, kNow + 900);
  EXPECT_EQ(game.villager(2)->hospital, 8);
  EXPECT_EQ(game.villager(3)->education, 0.25f);
  // Shops and visitors.
  EXPECT_EQ(game.shopOffers[2].rarity, core::Rarity::Legendary);
  ASSERT_EQ(game.wardrobe.size(), 1u);
  EXPECT_EQ(game.nextBuildingId, 9);
  EXPECT_EQ(game.orders[0].lines.size(), 2u);
  EXPECT_EQ(game.orders[0].look, 4);
  EXPECT_TRUE(game.orders[3].lines.empty());
  EXPECT_EQ(game.festRound, 9);
  ASSERT_EQ(game.traderSells.size(), 2u);
  EXPECT_EQ(game.traderSells[0].gear.loot, 3);
  EXPECT_EQ(game.traderSells[1].bought, 1);
  ASSERT_EQ(game.wishes.size(), 1u);
  EXPECT_EQ(game.shipCrates.size(), 2u);
  EXPECT_EQ(game.shipCrates[0].filled, 1);
  // Gathering jobs.
  ASSERT_EQ(game.gathers.size(), 2u);
  EXPECT_EQ(game.gathers[0].route.size(), 3u);
  EXPECT_EQ(game.gathers[0].route[2].z, 15.25f);
  EXPECT_EQ(game.gathers[0].yieldAt, kNow - 1.75);
  EXPECT_EQ(game.gathers[0].fieldId, 1);
  EXPECT_EQ(game.gathers[0].crop, Item::corn);
  EXPECT_EQ(game.gathers[1].phase, core::GatherPhase::Sleeping);
  EXPECT_EQ(game.gathers[1].hunt, 1);
  EXPECT_EQ(game.gathers[1].carryCount2, 1);
  // Progression and events.
  EXPECT_EQ(game.stats[6], 7);
  EXPECT_EQ(game.drifts.size(), 1u);
  EXPECT_EQ(game.nextDriftId, 5);
  EXPECT_EQ(game.goals[1].type, -1);
  EXPECT_EQ(game.goals[2].type, 3);
  EXPECT_EQ(game.tasks[4].target, 9);
  EXPECT_EQ(game.chestRound, 1);
  // Above the 32-bit range, so reading it into an int would lose the sum.
  EXPECT_EQ(game.earned, 5000000000ll);
  EXPECT_EQ(game.gullSeed, 612);
  ASSERT_EQ(game.events.size(), 3u);
  // The arguments hold the control character 0x1F as a separator; cleaning control characters out
  // of this field, as happens to names, would join the two parts.
  EXPECT_EQ(game.events[2].args, "L:flour=2,egg=1\x1Fk:bakery");
  // Archipelago.
  EXPECT_EQ(game.seaRound, 4722);
  ASSERT_EQ(game.isles.size(), 3u);
  // The snapshot is itself a save text of several lines, yet it has to fit on one isle line, so
  // its line breaks travel as escapes and are turned back here.
  EXPECT_EQ(game.isles[1].snapshot, "ztostrel 3\nrng 5\nend\n");
  ASSERT_EQ(game.vessels.size(), 2u);
  EXPECT_EQ(game.vessels[0].berthZ, 22.25f);
  EXPECT_EQ(game.vessels[0].berthHeading, 3);
  EXPECT_EQ(game.vessels[0].crew, 2);
  EXPECT_EQ(game.vessels[1].cargo.size(), 2u);
  ASSERT_EQ(game.vessels[1].aboard.size(), 1u);
  EXPECT_EQ(game.vessels[1].aboard[0].name, "Bo Sun");
  EXPECT_EQ(game.vessels[1].aboard[0].sex, 1);
  EXPECT_EQ(game.vessels[1].aboard[0].gear[0].rarity, core::Rarity::Good);
  // Fire and health.
  ASSERT_EQ(game.fireRuns.size(), 1u);
  EXPECT_EQ(game.fireRuns[0].x, 23.5f);
  EXPECT_EQ(game.sickNext, kNow + 600);
}

// ---- Acceptance and failures ----

TEST_F(SaveReader, MinimalTextIsAccepted) {
  const Game game = read(minimalText());
  ASSERT_EQ(game.buildings.size(), 1u);
  EXPECT_EQ(game.ground[100], 2);
  EXPECT_EQ(game.zoneOpen[0], 1);
  // The sea chart is made for a text that has none.
  EXPECT_EQ(game.fog.size(), 540u);
  EXPECT_FALSE(game.isles.empty());
}

// Each entry has a single defect in an otherwise acceptable text, so a wrong acceptance points at
// one check. The ground must have exactly 48 * 48 = 2304 characters and the zones exactly 16,
// hence the cases one below and one above.
TEST_F(SaveReader, RefusedTextsLeaveTheGameUntouched) {
  const std::string ground = "ground " + std::string(core::kTileCount, '2') + "\n";
  const std::string building = "bld 1 field 10 10 0 1 0 0 wheat 0 0 0 0 0\n";
  const struct {
    const char* why;
    std::string text;
  } cases[] = {
      {"no magic line", ground + building + "end\n"},
      {"no end line", "ztostrel 3\n" + ground + building},
      {"no building", "ztostrel 3\n" + ground + "end\n"},
      {"only an unknown kind", "ztostrel 3\n" + ground + "bld 1 castle 1 1 0 1 0 0 wheat 0 0 0 0 0\nend\n"},
      {"ground of 2303", "ztostrel 3\nground " + std::string(2303, '2') + "\n" + building + "end\n"},
      {"ground of 2305", "ztostrel 3\nground " + std::string(2305, '2') + "\n" + building + "end\n"},
      {"empty ground", "ztostrel 3\nground\n" + building + "end\n"},
      {"zones of 15", minimalText("zones 100000000000000\n")},
      {"zones of 17", minimalText("zones 10000000000000000\n")},
      {"empty text", ""},
  };
  for (const auto& entry : cases) {
    // Filled anew for each case, and far from a default game: a decoder that wrote into the target
    // before finding the defect would change the text encoded afterwards.
    Game game = populatedGame();
    const std::string before = core::encode(game, true);
    EXPECT_FALSE(core::decode(entry.text, &game)) << entry.why;
    EXPECT_EQ(core::encode(game, true), before) << entry.why;
  }
  // The text itself is acceptable, so the refusal comes from the null target alone.
  EXPECT_FALSE(core::decode(minimalText(), nullptr));
}

TEST_F(SaveReader, LenientReading) {
  // Unknown keywords, empty lines, lines after "end", missing and bad values.
  std::string text = minimalText("mystery 1 2 3\n\n   \npurse 500\nwildspawn 1700000400\n");
  // Appended behind the "end" line. The later purse line replaces the earlier one, so coins goes
  // from 500 to 1, and its fifth number is left over.
  text += "coins 9\npurse 1 2 3 4 5\nclock 1700000000.5\n";
  const Game game = read(text);
  EXPECT_EQ(game.coins, 1);  // the line after "end" still counts
  EXPECT_EQ(game.xp, 2);
  EXPECT_EQ(game.level, 3);
  EXPECT_EQ(game.wildNext, 1700000400.0);
  // The wildspawn line carries one time only; it sets wildNext and leaves the second value at its
  // default.
  EXPECT_EQ(game.wolfNext, 0);
  EXPECT_EQ(game.lastTick, 1700000000.5);

  // Missing values keep their defaults; unreadable ones end the line.
  const Game partial = read(minimalText("purse 70\nneeds 1700000480 1700000600\nids 5 x 1700000100\n"));
  // In "ids 5 x 1700000100" the x stops the reading of that line. The readable time after it must
  // not slip into the villager counter or be used at all, so both nextVillagerId and nextArrival
  // keep their defaults.
  EXPECT_EQ(partial.coins, 70);
  EXPECT_EQ(partial.level, 1);
  EXPECT_EQ(partial.mealShare, 1.0f);
  EXPECT_EQ(partial.mealGroups, 3);
  EXPECT_EQ(partial.nextArrival, 0);
  EXPECT_EQ(partial.nextVillagerId, 1);
  // Signs and exponents read as numbers do.
  EXPECT_EQ(read(minimalText("purse +12 -3\nclock 1.7e9\n")).xp, -3);
  EXPECT_EQ(read(minimalText("clock 1.7e9\n")).lastTick, 1.7e9);
}

// A ground character is worth its distance from '0', clamped to 0..5: '9' gives 9 and 'x' gives
// 72, both cut to 5, while 0x01 gives -47 and becomes 0. Odd characters are repaired one by one;
// only a wrong length refuses the text.
TEST_F(SaveReader, GroundAndFogCharacters) {
  std::string ground(core::kTileCount, '2');
  ground[0] = '9';
  ground[1] = 'x';
  ground[2] = '\x01';
  ground[3] = '4';
  // A byte above 127 has to count as negative and end at 0. Taken as unsigned it would be 195 - 48
  // = 147 and end at 5.
  ground[4] = static_cast<char>(0xC3);
  // Only '1' opens a zone, so the x in second place reads as closed, and the line still has its 16
  // characters.
  std::string text = "ztostrel 3\nground " + ground + "\nzones 1x00000000000001\n";
  text += "bld 1 field 10 10 0 1 0 0 wheat 0 0 0 0 0\nfog 111\nend\n";
  const Game game = read(text);
  EXPECT_EQ(game.ground[0], 5);
  EXPECT_EQ(game.ground[1], 5);
  EXPECT_EQ(game.ground[2], 0);
  EXPECT_EQ(game.ground[3], 4);
  EXPECT_EQ(game.ground[4], 0);
  EXPECT_EQ(game.zoneOpen[0], 1);
  EXPECT_EQ(game.zoneOpen[1], 0);
  EXPECT_EQ(game.zoneOpen[15], 1);
  // A fog of the wrong length is ignored: the chart makes its own.
  EXPECT_EQ(game.fog.size(), 540u);
}

// Out-of-range values are mostly pulled to the nearest limit, while unknown keys and ids drop
// their record. Lines that only make sense whole, such as shop and tasks, are not taken in part.
TEST_F(SaveReader, ValuesAreClampedToTheirRanges) {
  const Game game = read(minimalText(
      "mkt wheat 9 -4\nmkt corn 0.01 0.5\nmkt unobtainium 2 0\nfirm 3 1 17 0 0 -5 1 1\nfirm 0 1 1 5 0 5 1 1\n"
      "ach 200000 -4 7\ninv egg -40\nbdmg 1 9\nbguard 1 -2\npurse 1 2 99999999999999 0\n"
      "vil 4 farmer 3 0 0 0 1 Ed\nvfam 4 7 3 1699990000 2.5\nvgr 4 2 5 12 -3 4 7\nvgr 4 4 1 0 0 0 0\n"
      "bag 0 6 1 1 1 0\nbag 1 3 1 1 1\nshop 1700000000 0 1 1 1 1 1 0 1 1 1 1 1 0 1 1 1 1\n"
      "tsell 0 1 10 5 7 9 300 1 2 3\ntsell 3 1 10 0 0 1 0 0 0 0\ntasks 19675 20 9 1 0 20 0\n"));
  // The factor is held within 0.3..3 and the trend within -0.1..0.1, so wheat's 9 and -4 end at
  // the upper and lower limit and corn's 0.01 and 0.5 at the opposite ones.
  EXPECT_EQ(game.mktFactor[0], 3.0f);
  EXPECT_EQ(game.mktTrend[0], -0.1f);
  EXPECT_EQ(game.mktFactor[1], 0.3f);
  EXPECT_EQ(game.mktTrend[1], 0.1f);
  ASSERT_EQ(game.firms.size(), 1u);  // id 0 is no firm
  // Sector 17 is cut to 5 and the price of -5 is raised to 0.5.
  EXPECT_EQ(game.firms[0].sector, 5);
  EXPECT_EQ(game.firms[0].price, 0.5f);
  // Four outcomes on one line: 200000 is cut to 100000, -4 is raised to 0, 7 is kept, and the
  // fourth value, which the line lacks, stays 0.
  EXPECT_EQ(game.ach[0], 100000);
  EXPECT_EQ(game.ach[1], 0);
  EXPECT_EQ(game.ach[2], 7);
  EXPECT_EQ(game.ach[3], 0);
  EXPECT_EQ(game.inventory[static_cast<int>(Item::egg)], 0);
  EXPECT_EQ(game.buildings[0].damage, 3);
  EXPECT_EQ(game.buildings[0].fireGuard, 0);
  // 99999999999999 does not fit 32 bits. Were it to wrap instead of saturating, the clamp would
  // see an arbitrary number and could let it through as a plausible level.
  EXPECT_EQ(game.level, 100000);  // a saturated number, then the level's range
  const core::Villager* villager = game.villager(4);
  ASSERT_NE(villager, nullptr);
  // From "vfam 4 7 3 1699990000 2.5": sex 7 and child 3 both become 1, and education 2.5 is cut to
  // 1.
  EXPECT_EQ(villager->sex, 1);
  EXPECT_EQ(villager->child, 1);
  EXPECT_EQ(villager->education, 1.0f);
  EXPECT_EQ(villager->gear[2].rarity, core::Rarity::Legendary);
  EXPECT_EQ(villager->gear[2].loot, 9);
  EXPECT_EQ(villager->gear[2].pace, 0);
  EXPECT_EQ(villager->gear[2].metal, 0);  // only exactly 1 is metal
  EXPECT_EQ(game.wardrobe.size(), 1u);    // rarity 6 refused, the other kept
  // The first value of the shop line is a readable time, but the offers behind it are cut short.
  // Taking the time alone would leave it standing beside offers that were not read.
  EXPECT_EQ(game.shopNext, 0);            // an incomplete shop line changes nothing
  // The line whose first value is 3 is dropped; the one starting with 0 is kept with its values
  // clamped.
  ASSERT_EQ(game.traderSells.size(), 1u);
  EXPECT_EQ(game.traderSells[0].bought, 1);
  EXPECT_EQ(game.traderSells[0].gear.slot, 3);
  EXPECT_EQ(game.traderSells[0].gear.rarity, core::Rarity::Legendary);
  // 300 - 256 = 44: the number is narrowed to a byte, unlike the loot of worn gear above, where 12
  // is clamped to 9.
  EXPECT_EQ(game.traderSells[0].gear.loot, 44);  // stored as a byte
  EXPECT_EQ(game.traderSells[0].gear.metal, 1);
  // Type 9 is unknown and leaves the slot empty, which is written as -1.
  EXPECT_EQ(game.tasks[0].type, -1);  // task types stop at 7
  EXPECT_EQ(game.taskDay, -1);        // an incomplete tasks line forgets its day
}

// The allowance is the level minus one. Villager 4 has 15 points and may keep 5, so 10 are taken
// back, which empties the last two skills and spares the first. Villager 5 is at level 1 and keeps
// none, however large the number in the text.
TEST_F(SaveReader, SkillPointsAboveTheLevelAreTakenBack) {
  // A level-6 villager keeps at most 5 points: Carrying goes first, then Pace.
  const Game game = read(minimalText("vil 4 farmer 6 0 0 0 1 Ed\nvsk 4 5 5 5\nvil 5 farmer 1 0 0 0 1 Al\n"
                                     "vsk 5 300 0 0\n"));
  const core::Villager* villager = game.villager(4);
  ASSERT_NE(villager, nullptr);
  EXPECT_EQ(villager->skills[0], 5);
  EXPECT_EQ(villager->skills[1], 0);
  EXPECT_EQ(villager->skills[2], 0);
  EXPECT_EQ(game.villager(5)->skills[0], 0);
}

// Lines are applied in the order they stand, so a record finds its owner only if the owner was
// read before it. The text is spelled out in full here because a task line has to come ahead of
// the first building.
TEST_F(SaveReader, RecordsNeedTheirOwnerAndKnownKeys) {
  const Game game = read(
      "ztostrel 3\nground " + std::string(core::kTileCount, '2') +
      "\ntask 7 bakery:bread:flour 1 2\n"
      "bld 7 bakery 20 20 0 1 0 0 wheat 0 0 0 0 0\n"
      "task 7 bakery:bread:flour 1700000000 1700000480\ntask 7 castle:bread:flour 1 2\n"
      "task 7 snackbar:fries:potato 1 2\nready 7 bread\nready 7 unobtainium\nready 8 bread\n"
      "wish 1 cake 0 1700003600 10 1\nwish 1 cake 1 1700003600 10 1\n"
      "con 1 5 100 10 5 1700090000 0 2 gizmo 3 0 gadget 2 0\ncon 2 5 100 10 5 1700090000 5 1 egg 3 1\n"
      "vil 1 dragonrider 0 0 7 99 5    Eve   \t Lyn  \nvil 2 farmer 1 0 0 0 5 \x01\n"
      "end\n");
  const core::Building* bakery = game.building(7);
  ASSERT_NE(bakery, nullptr);
  // The task before its building is dropped, and so are unknown recipes.
  ASSERT_EQ(bakery->queue.size(), 2u);
  // The task placed before the building starts at 1, so this start time shows that the kept entry
  // is the later line.
  EXPECT_EQ(bakery->queue[0].start, 1700000000.0);
  EXPECT_EQ(bakery->queue[1].recipe, 46);  // a shared key reads as the earlier recipe
  // Of three ready lines one counts: unobtainium is no known good, and building 8 does not exist.
  EXPECT_EQ(bakery->ready.size(), 1u);
  EXPECT_EQ(game.wishes.size(), 1u);       // quantity 0 is no wish
  ASSERT_EQ(game.contracts.size(), 1u);    // one with only unknown goods is dropped
  EXPECT_EQ(game.contracts[0].id, 2);
  EXPECT_TRUE(game.contracts[0].taken);
  const core::Villager* eve = game.villager(1);
  ASSERT_NE(eve, nullptr);
  EXPECT_EQ(eve->job, Job::none);
  EXPECT_EQ(eve->level, 1);
  // Runs of blanks and tabs inside a name shrink to one space and those at the ends go. The rest
  // of the line belongs to the name, which is how a name of two words is read.
  EXPECT_EQ(eve->name, "Eve Lyn");
  EXPECT_EQ(eve->work, 0);  // building 99 does not exist
  EXPECT_EQ(eve->home, 7);
  EXPECT_EQ(eve->autoWork, 1);
  // The name consists of a control character only; nothing is left of it, so a placeholder stands
  // in.
  EXPECT_EQ(game.villager(2)->name, "?");
  // An unknown building and a key without a product both give -1, the value that makes the reader
  // drop a record.
  EXPECT_EQ(core::recipeByKey("castle:bread"), -1);
  EXPECT_EQ(core::recipeByKey("bakery"), -1);
  EXPECT_EQ(core::recipeByKey("weaver:cloth:cloth"), 18);  // no suffix also finds clothing
  EXPECT_EQ(core::recipeByKey("weaver:cloth:cloth#g1.0"), 19);
  EXPECT_EQ(core::recipeByKey("shipyard:plank:plank#v3"), 25);
  // A suffix that is given has to match: v9 is refused and does not fall back to the recipe
  // without it.
  EXPECT_EQ(core::recipeByKey("shipyard:plank:plank#v9"), -1);
}

// A gathering job is refused when its phase, nature kind, hit time or target tile makes no sense
// or its line is short. What remains is repaired value by value, and the groute, gfarm and ghunt
// lines then add to the job of the villager they name.
TEST_F(SaveReader, GatheringJobs) {
  // Head and tail surround the phase digit, so the first three lines differ only in villager,
  // nature kind and phase.
  const std::string head = "gjob 4 0 ";
  const std::string tail = " 10 10 0 1 1 2 2 1700000000 1700000005 1700000006 0.9 3 1700000007.8 1700000009.4 1 wood 0 1 0 0 0";
  const Game game = read(minimalText(
      head + "5" + tail + "\n" +          // sleeping: kept
      "gjob 5 0 6" + tail + "\n" +        // no such phase
      "gjob 6 14 1" + tail + "\n" +       // no such nature kind
      "gjob 7 0 1 10 10 0 1 1 2 2 1700000000 1700000005 1700000006 0 3 1 1 1 wood 0 0 0 0 0\n"  // no hit time
      "gjob 8 0 1 60 10 0 1 1 2 2 1700000000 1700000005 1700000006 0.9 3 1 1 1 wood 0 0 0 0 0\n"  // off the grid
      "gjob 9 0 1 -1 99 0 -5 1 80 2 1700000000 1700000005 1700000006 0.9 3 1 1 1 gizmo 4 7 0 0\n"  // short line
      "gjob 10 0 1 -1 99 0 -5 1 80 2 1700000000 1700000005 1700000006 0.9 3 1 1 1 gizmo 4 7 0 0 0\n"
      "groute 4 5000 1 1 1\ngroute 10 2 1 1 1700000000 2 2\ngroute 10 2 1 1 1700000000 2 2 1700000003\n"
      "gfarm 10 3 carrot 1 5 6\nghunt 10 1 4 9 venison 2\nghunt 4 1 4 2\n"));
  // Villagers 4 and 10 remain. Job 9 has the same values as job 10 except for its last one, so
  // only the short line can explain why it is gone.
  ASSERT_EQ(game.gathers.size(), 2u);
  const core::Gather& sleeper = game.gathers[0];
  EXPECT_EQ(sleeper.villagerId, 4);
  EXPECT_EQ(sleeper.phase, core::GatherPhase::Sleeping);
  EXPECT_EQ(sleeper.stopping, 1);
  EXPECT_TRUE(sleeper.route.empty());  // 5000 points are never a route
  EXPECT_EQ(sleeper.hunt, 0);          // an incomplete hunt line changes nothing
  const core::Gather& job = game.gathers[1];
  // A coordinate of -1 means no target, so the other one is set to -1 as well and its 99 does not
  // refuse the job. The 60 of job 8 is a real tile outside the grid and does.
  EXPECT_EQ(job.targetX, -1);
  EXPECT_EQ(job.targetZ, -1);
  EXPECT_EQ(job.legFromX, 0.0f);   // positions stay on the grid
  EXPECT_EQ(job.legToX, 48.0f);
  // The unknown good falls back to wood, so the count has to drop to 0; keeping the 4 would turn
  // an unreadable good into four pieces of wood.
  EXPECT_EQ(job.carryItem, Item::wood);
  EXPECT_EQ(job.carryCount, 0);    // an unknown carried good carries nothing
  EXPECT_EQ(job.stopping, 1);
  // A route point takes three values: x, z and time. The first groute line for villager 10
  // promises two points but holds five values, so it is passed over whole.
  ASSERT_EQ(job.route.size(), 2u);  // only the complete route line is taken
  EXPECT_EQ(job.route[1].t, 1700000003.0);
  EXPECT_EQ(job.fieldId, 3);
  EXPECT_EQ(job.crop, Item::carrot);
  EXPECT_EQ(job.lookZ, 6.0f);
  EXPECT_EQ(job.seedPaid, 0);  // missing seed flags are both cleared
  EXPECT_EQ(job.hunt, 1);
  EXPECT_EQ(job.wildId, 4);
  EXPECT_EQ(job.wildKind, core::WildKind::Wolf);  // clamped to the kinds
  EXPECT_EQ(job.carryItem2, Item::venison);
  EXPECT_EQ(job.carryCount2, 2);
}

TEST_F(SaveReader, ShipOrdersAndBoats) {
  const Game game = read(minimalText(
      "order 2 1700000000 50 5 40 wheat:3 nonsense egg:x:1 gizmo:2\norder 9 1 1 1 1 wheat:1\n"
      "ship 2 1700007200 1700014400 10 1 wheat:4:1 egg:2 plank:6:0:1 gizmo:1:1\n"
      "vessel 3 1 2 9 0 2 40 -3 5 5 1700000000 1700000600 0 0 -1 c:fish:4 c:gizmo:1 c:bad st:1 "
      "b:12.5:60:-1 crew:3 zz\nvessel 4 7 0 0 0 -1 0 0 0 0 0 0 0 0 -1\nvessel 5 0 0 0 0 -1 0 0 0 0 0 0 0 0\n"
      "vessel 6 0 0 0 0 -1 0 0 0 0 0 0 0 0 -1 b:-1:3:1\n"
      "aboard 3 cook 2 0 300 0 0 9 01 Ann\nabfam 3 1699990000 1.5\nabgr 3 1 2 0 0 0 0\nabfam 6 1 0.5\n"
      "isle 1 29 17 5 7 a\\\\b\\nc\nisle 2 30 0 5 1 -\nisle 3 0 0 5 1 -\n"));
  // Wheat and egg remain. "nonsense" has no colon and gizmo is unknown, while "egg:x:1" keeps its
  // good with the unreadable quantity read as 0.
  EXPECT_EQ(game.orders[2].lines.size(), 2u);
  EXPECT_EQ(game.orders[2].lines[1].item, Item::egg);
  EXPECT_EQ(game.orders[2].lines[1].quantity, 0);
  EXPECT_EQ(game.orders[2].look, 15);
  EXPECT_EQ(game.shipState, 0);  // only 1 is docked
  // "egg:2" has no filled flag and gizmo is no known good, which leaves wheat and plank.
  ASSERT_EQ(game.shipCrates.size(), 2u);
  EXPECT_EQ(game.shipCrates[0].filled, 1);
  EXPECT_EQ(game.shipCrates[1].item, Item::plank);
  EXPECT_EQ(game.shipCrates[1].filled, 1);  // the character after the last colon
  // Boats 3 and 6 remain: type 7 of boat 4 is unknown, and the line of boat 5 is one value short.
  ASSERT_EQ(game.vessels.size(), 2u);
  const core::Vessel& boat = game.vessels[0];
  EXPECT_EQ(boat.voyage, core::Voyage::Passengers);  // 9 clamped to 5
  // The start cell was given as 40, -3. Column 40 is cut to 29, the last of the chart's 30
  // columns, and row -3 is raised to 0.
  EXPECT_EQ(boat.fromX, 29);                        // chart cells stay on the chart
  EXPECT_EQ(boat.fromY, 0);
  // The tagged parts at the end of a vessel line are judged one at a time: the unknown good, the
  // crate without a quantity and the stray "zz" are skipped, and the crew and berth after them are
  // still read.
  ASSERT_EQ(boat.cargo.size(), 1u);
  EXPECT_EQ(boat.cargo[0].quantity, 4);
  EXPECT_EQ(boat.stowed, 1);
  EXPECT_EQ(boat.crew, 3);
  // The berth "12.5:60:-1" keeps its x, has z cut to the grid edge at 48 and its heading wrapped
  // into 0..3.
  EXPECT_EQ(boat.berthX, 12.5f);
  EXPECT_EQ(boat.berthZ, 48.0f);
  EXPECT_EQ(boat.berthHeading, 3);  // -1 modulo 4
  ASSERT_EQ(boat.aboard.size(), 1u);
  // The text says 300; a skill is cut to 250 here.
  EXPECT_EQ(boat.aboard[0].skills[0], 250);
  EXPECT_EQ(boat.aboard[0].sex, 0);
  EXPECT_EQ(boat.aboard[0].child, 1);
  EXPECT_EQ(boat.aboard[0].education, 1.0f);
  EXPECT_EQ(boat.aboard[0].gear[1].rarity, core::Rarity::Fine);
  EXPECT_EQ(game.vessels[1].berthX, -1.0f);  // a berth must not be negative
  ASSERT_GE(game.isles.size(), 2u);
  EXPECT_EQ(game.isles[0].id, 1);
  EXPECT_EQ(game.isles[0].status, core::IsleStatus::Settled);
  // In the text the snapshot is a, two backslashes, b, backslash n, c. The doubled backslash
  // becomes one and the \n a line break; undoing them in two separate passes could mistake one for
  // the other.
  EXPECT_EQ(game.isles[0].snapshot, "a\\b\nc");
  // Island 2 lies in column 30, just off the chart, and is dropped, so island 3 takes the second
  // place.
  EXPECT_EQ(game.isles[1].id, 3);
}

TEST_F(SaveReader, FireRunsAndBuildingExtras) {
  const Game game = read(minimalText(
      "bld 2 orchard 20 20 0 1 0 1 apple 1700000000 1700003000 0 0 0\nbld 3 bakery 30 30 5 -4 0 0 wheat 0 0 0 1 2\n"
      "frun 9 3 1 2 3 4 1\nfrun 9 3 1 2 3 4 0 0 0\nfrun 9 77 1 2 3 4 1 7.25 99\n"
      "wauto 3 bakery:bread:flour 1\nwauto 3 weaver:cloth:cotton 1\n"
      "wauto2 1 1 bakery:bread:flour\nwauto2 3 1 bakery:bread:flour bakery:cake:flour bakery:bread:flour weaver:yarn:wool\n"
      "bwater 3 1700000500\nbchosen 3\nbld 900 castle 0 0 0 1 0 0 wheat 0 0 0 0 0\n"));
  // A run towards building 77, which does not exist, is kept because it brings its own target. The
  // other two fall back on the tile of building 3, whose middle is 30 + 0.5.
  ASSERT_EQ(game.fireRuns.size(), 3u);
  EXPECT_EQ(game.fireRuns[0].x, 30.5f);  // no target: the burning building's tile
  EXPECT_EQ(game.fireRuns[1].z, 30.5f);
  EXPECT_EQ(game.fireRuns[2].x, 7.25f);
  EXPECT_EQ(game.fireRuns[2].z, 48.0f);
  EXPECT_TRUE(game.fireRuns[0].route.empty());
  const core::Building* orchard = game.building(2);
  ASSERT_NE(orchard, nullptr);
  EXPECT_EQ(orchard->seedPaid, 1);  // a planted orchard's crop counts as chosen
  EXPECT_EQ(orchard->crop, Item::apple);
  const core::Building* bakery = game.building(3);
  ASSERT_NE(bakery, nullptr);
  // Turns wrap round, so 5 reads as 1, while the level of -4 is raised to 1.
  EXPECT_EQ(bakery->rot, 1);
  EXPECT_EQ(bakery->level, 1);
  EXPECT_EQ(bakery->buildEnd, 2.0);
  // The four keys shrink to two: the second bakery:bread:flour is a repeat, and weaver:yarn:wool
  // is nothing a bakery makes.
  EXPECT_EQ(bakery->autoRecipes, (std::vector<int>{9, 11}));
  EXPECT_EQ(bakery->autoOn, 1);
  EXPECT_EQ(bakery->wateredAt, 1700000500.0);
  EXPECT_EQ(bakery->seedPaid, 1);
  EXPECT_TRUE(game.building(1)->autoRecipes.empty());  // a field makes no bread
  EXPECT_EQ(game.buildings.size(), 3u);
}

// ---- Hardening ----

TEST_F(SaveReader, PositionsStayOnTheGridAndCountersAboveTheIds) {
  const Game game = read(minimalText(
      "bld 40 townhall 47 -9 0 1 0 0 wheat 0 0 0 0 0\nbld 41 field -5 46 3 1 0 0 wheat 0 0 0 0 0\n"
      "nat 48 3 0 1 0 0\nnat -1 3 0 1 0 0\nnat 3 3 0 1 0 0\nnat 4 4 14 1 0 0\n"
      "wild 9 3 -20 70 5\nwild 12 4 1 1 5\nwild 2147483647 0 1 1 5\n"
      "drift 5 50 1 9\ndrift 6 2 2 9\n"
      "ids 1 1 0\nvil 30 farmer 1 0 0 0 1 Ed\nconnext 0 1\ncon 20 5 1 1 1 1 0 1 egg 1 0\n"
      "firmnext 0 0 1\nfirm 8 1 1 1 1 1 1 1\nisleid 0 1 -1\nvessel 14 0 0 0 0 -1 0 0 0 0 0 0 0 0 -1\n"));
  const core::Building* hall = game.building(40);
  ASSERT_NE(hall, nullptr);
  const core::KindDef* row = core::kind(Kind::townhall);
  // The whole footprint must fit, so the limit for x depends on the building's width. It is taken
  // from the kind table, which keeps the test right if the town hall changes size.
  EXPECT_EQ(hall->x, 48 - row->w);
  EXPECT_EQ(hall->y, 0);
  EXPECT_EQ(game.building(41)->x, 0);
  EXPECT_EQ(game.building(41)->rot, 3);
  // Only the plant at 3, 3 stays: 48 and -1 are off the grid, and nature kind 14 does not exist.
  ASSERT_EQ(game.nature.size(), 1u);
  EXPECT_EQ(game.nature[0].x, 3);
  ASSERT_EQ(game.wilds.size(), 2u);
  EXPECT_EQ(game.wilds[0].x, 0.0f);
  EXPECT_EQ(game.wilds[0].z, 48.0f);
  // The highest id is already the largest int; adding one would overflow, so the counter stops
  // there.
  EXPECT_EQ(game.nextWildId, 2147483647);
  ASSERT_EQ(game.drifts.size(), 1u);
  // One above the kept drift 6; the drift in column 50 is dropped.
  EXPECT_EQ(game.nextDriftId, 7);
  EXPECT_EQ(game.nextBuildingId, 42);
  EXPECT_EQ(game.nextVillagerId, 31);
  EXPECT_EQ(game.nextContractId, 21);
  EXPECT_EQ(game.nextFirmId, 9);
  EXPECT_EQ(game.nextVesselId, 15);
}

TEST_F(SaveReader, LaterRecordsOfATakenIdAreDropped) {
  const Game game = read(minimalText(
      "bld 1 bakery 20 20 0 1 0 0 wheat 0 0 0 0 0\nvil 3 farmer 1 0 0 0 1 Al\nvil 3 baker 1 0 0 0 1 Bo\n"
      "vessel 2 0 0 0 0 -1 0 0 0 0 0 0 0 0 -1\nvessel 2 1 0 0 0 -1 0 0 0 0 0 0 0 0 -1\n"
      "aboard 2 fisher 1 0 0 0 0 1 10 Cy\n"));
  // minimalText() already has a field with id 1, so the bakery comes second and loses.
  ASSERT_EQ(game.buildings.size(), 1u);
  EXPECT_EQ(game.buildings[0].kind, Kind::field);
  ASSERT_EQ(game.villagers.size(), 1u);
  EXPECT_EQ(game.villagers[0].name, "Al");
  ASSERT_EQ(game.vessels.size(), 1u);
  EXPECT_EQ(game.vessels[0].type, core::VesselType::Rowboat);
  // Cy was written behind the second boat line but names boat 2, so he boards the boat that was
  // kept.
  EXPECT_EQ(game.vessels[0].aboard.size(), 1u);

  // A boat id the game never hands out is taken once too: people aboard two
  // boats of id 0 would board both, one more each time the text is written
  // and read again.
  const std::string twoOfIdZero = minimalText(
      "vessel 0 0 0 0 0 -1 0 0 0 0 0 0 0 0 -1\naboard 0 fisher 1 0 0 0 0 1 10 Cy\n"
      "vessel 0 1 0 0 0 -1 0 0 0 0 0 0 0 0 -1\naboard 0 fisher 1 0 0 0 0 1 10 Di\n");
  const Game zero = read(twoOfIdZero);
  // Both aboard lines name id 0 and find the same single boat, so nobody is lost with the dropped
  // one. Writing and reading again must then give the same text, or the crew would grow with every
  // save.
  ASSERT_EQ(zero.vessels.size(), 1u);
  EXPECT_EQ(zero.vessels[0].aboard.size(), 2u);
  const std::string written = core::encode(zero, true);
  EXPECT_EQ(core::encode(read(written), true), written);

  // Islands too: the first one read of an id stays, wherever the later one lies.
  const Game isles = read(minimalText("isle 0 3 4 5 2 -\nisle 0 7 8 9 1 -\nisle 1 6 6 7 0 -\n"));
  ASSERT_EQ(isles.isles.size(), 2u);
  EXPECT_EQ(isles.isles[0].x, 3);
  EXPECT_EQ(isles.isles[0].seed, 5u);
  EXPECT_EQ(isles.isles[1].id, 1);

  // A chart already holds as many islands as it can: a repeated line is
  // dropped, not counted as one island too many that refuses the whole text.
  Game charted;
  // A generated game with a full chart is needed here, since a few hand-written isle lines would
  // not reach kMaxIsles.
  core::newGame(charted, 1.7e9, 1, 77);
  core::ensureChart(charted);
  ASSERT_EQ(charted.isles.size(), static_cast<size_t>(core::kMaxIsles));
  const std::string chart = core::encode(charted, true);
  // The leading line break ties the match to the start of a line, and the blank keeps it from
  // stopping at "isleid". Adding 1 steps over that break, and the cut below includes the closing
  // one, so firstIsle is a complete line.
  const size_t isleLine = chart.find("\nisle ") + 1;
  const std::string firstIsle = chart.substr(isleLine, chart.find('\n', isleLine) + 1 - isleLine);
  // The last 4 characters are "end\n"; they are cut off and put back so that the repeated island
  // stands before the end line. The next check confirms that the text really ends that way.
  const std::string repeated = chart.substr(0, chart.size() - 4) + firstIsle + "end\n";
  ASSERT_EQ(chart.substr(chart.size() - 4), "end\n");
  EXPECT_EQ(core::encode(read(repeated), true), chart);
}

TEST_F(SaveReader, SeededMarketPricesEveryGood) {
  // A mktnext time marks the market as seeded. Goods without a line then get the floor of 0.3 in
  // place of the 0 they start with; the text without mktnext below keeps its 0.
  const Game game = read(minimalText("mktnext 1700000060\nmkt wheat 1.5 0\n"));
  EXPECT_EQ(game.mktFactor[0], 1.5f);
  EXPECT_EQ(game.mktFactor[1], 0.3f);  // no line: the lowest factor, never free goods
  EXPECT_EQ(read(minimalText()).mktFactor[1], 0.0f);  // an unseeded market stays unset
}

// ---- Migrations and repairs ----

TEST_F(SaveReader, OldVersionsGetPalmsAndOreAndBecomeVersionThree) {
  // Builds a square island on tiles 6 to 41 in both directions, surrounded by '0': a rim three
  // tiles wide of '1' and '2' inside, giving the migration both kinds of ground to plant on.
  std::string ground(core::kTileCount, '0');
  for (int y = 6; y < 42; ++y) {
    for (int x = 6; x < 42; ++x) ground[y * 48 + x] = (x < 9 || x > 38 || y < 9 || y > 38) ? '1' : '2';
  }
  const std::string body = "ground " + ground + "\nzones 0000011001100000\nisland 12345\n" +
                           "bld 1 field 20 20 0 1 0 0 wheat 0 0 0 0 0\nend\n";
  // Both texts share the same body and differ in the version alone, so anything growing in the old
  // one was added by the migration.
  const Game old = read("ztostrel 1\n" + body);
  const Game current = read("ztostrel 3\n" + body);
  EXPECT_EQ(old.version, 3);
  EXPECT_EQ(read("ztostrel 2\n" + body).version, 3);
  // A version above 3 is accepted and kept as it is, not lowered.
  EXPECT_EQ(read("ztostrel 4\n" + body).version, 4);
  EXPECT_TRUE(current.nature.empty());
  EXPECT_FALSE(old.nature.empty());
  EXPECT_EQ(savesample::splitLines(core::encode(old, true)).front(), "ztostrel 3");
}

TEST_F(SaveReader, LevelChestIsRepaired) {
  // The text claims chest 9 at level 5. The number seen is cut to the level, and as that chest
  // counts as seen there is nothing to rebuild.
  const Game lowered = read(minimalText("purse 0 0 5 1\nchest 9\n"));
  EXPECT_EQ(lowered.chestSeen, 5);
  EXPECT_TRUE(lowered.levelChest.empty());
  // No chest line: the chest of the level before is seen, the level's chest rebuilt.
  const Game rebuilt = read(minimalText("purse 0 0 5 0\n"));
  // The level is 5, so the last chest seen is 5 - 1 = 4 and the chest of level 5 is still owed.
  // The rebuilt contents below depend on the level, so they change with the chest table.
  EXPECT_EQ(rebuilt.chestSeen, 4);
  EXPECT_EQ(rebuilt.warehouseLevel, 1);
  ASSERT_EQ(rebuilt.levelChest.size(), 4u);  // 200 coins, 3 planks, 2 bricks, the spin marker
  EXPECT_EQ(rebuilt.levelChest[0].coins, 200);
  EXPECT_EQ(rebuilt.levelChest[1].item, Item::plank);
  EXPECT_EQ(rebuilt.levelChest[1].count, 3);
  EXPECT_EQ(rebuilt.levelChest[2].item, Item::brick);
  EXPECT_EQ(rebuilt.levelChest[2].count, 2);
  EXPECT_EQ(rebuilt.levelChest[3].coins, -1);
  EXPECT_EQ(rebuilt.levelChest[3].card, -1);
  // One stored item is enough to count as the level's chest; it is not topped up with the rebuilt
  // contents.
  const Game kept = read(minimalText("purse 0 0 5 0\nlchest 7 egg 1 -1 0\n"));
  EXPECT_EQ(kept.levelChest.size(), 1u);
  EXPECT_EQ(read(minimalText("purse 0 0 -3 0\n")).level, 1);
}

// After the day and one more number come five tasks of five values: type, target, progress,
// points, claimed. Only the first is claimed, so only that slot is drawn again and loses its flag,
// while the second keeps type 4.
TEST_F(SaveReader, ClaimedTasksAreDrawnAnew) {
  const Game game = read(minimalText("purse 0 0 5 1\ntasks 19675 20 3 5 0 20 1 4 6 0 20 0 1 2 0 20 0 2 3 0 20 0 "
                                     "5 3 0 20 0 0 0 0 2\n"));
  EXPECT_EQ(game.taskDay, 19675);
  EXPECT_EQ(game.taskClaimed[0], 0);
  EXPECT_NE(game.tasks[0].type, 3);  // a new draw avoids the slot's old type
  EXPECT_EQ(game.tasks[0].points, 20);
  EXPECT_EQ(game.tasks[1].type, 4);
  EXPECT_EQ(game.chestRound, 2);
}

TEST_F(SaveReader, LegacyHarvestsGoIntoStorage) {
  // Old "gather": villager, x, z, kind, 4 reals, 3 times, int, 3 times, count, final 0.
  const Game game = read(minimalText(
      "nat 12 13 0 1 0 0\nnat 12 14 0 1 0 0\ninv wood 5\n"
      "gather 1 12 13 0 1 1 1 1 1700000000 1700000001 1700000002 0 1700000003 1700000004 1700000005 3 0\n"
      "gather 1 12 14 0 1 1 1 1 1700000000 1700000001 1700000002 0 1700000003 1700000004 1700000005 3 1\n"));
  // Only the line ending in 0 pays out its 3 wood. The one ending in 1 adds nothing, otherwise
  // this would be 11.
  EXPECT_EQ(game.inventory[static_cast<int>(Item::wood)], 5 + 3);
  ASSERT_EQ(game.nature.size(), 1u);
  // The paid harvest takes its tree at 12, 13 away; the tree at 12, 14 stays. The old lines do not
  // become running jobs, hence the empty list.
  EXPECT_EQ(game.nature[0].y, 14);
  EXPECT_TRUE(game.gathers.empty());
}

// Woodcutters and masons of old builds gathered outdoors; the feller and
// quarrier jobs took that over. Old fire state predates the fire service.
TEST_F(SaveReader, BuildMigrationsFollowTheWritersBuild) {
  // One text with three workers and one burning building: Al works at the lumberjack, Bo nowhere
  // and Cy at the sawmill. Only Cy's workplace still belongs to his old job, so he is the one no
  // case changes.
  const std::string body =
      "bld 2 lumberjack 30 30 0 1 1 0 wheat 0 0 0 0 0\nbld 3 sawmill 34 30 0 1 0 0 wheat 0 0 0 0 0\n"
      "vil 1 woodcutter 1 0 0 2 1 Al\nvil 2 mason 1 0 0 0 1 Bo\nvil 3 woodcutter 1 0 0 3 1 Cy\n"
      "bfire 3 1700000000\nbdmg 3 2\nfrun 9 3 1 2 3 4 1 1 1\n";
  // The builds bracket the two limits: the job change applies at 1241 but not at 1250, the fire
  // reset at 1290 but not at 1300. Without a build line the version decides, and then only the job
  // change can apply.
  const struct {
    const char* head;
    bool jobs;
    bool fire;
  } cases[] = {
      {"ztostrel 3\nbuild 1200\n", true, true},
      {"ztostrel 3\nbuild 1241\n", true, true},
      {"ztostrel 3\nbuild 1250\n", false, true},
      {"ztostrel 3\nbuild 1290\n", false, true},
      {"ztostrel 3\nbuild 1300\n", false, false},
      {"ztostrel 3\n", false, false},  // an island snapshot of this build
      {"ztostrel 2\n", true, false},   // an old version without a build line
  };
  for (const auto& entry : cases) {
    const Game game = read(minimalText(body, entry.head));
    EXPECT_EQ(game.villager(1)->job, entry.jobs ? Job::feller : Job::woodcutter) << entry.head;
    EXPECT_EQ(game.villager(2)->job, entry.jobs ? Job::quarrier : Job::mason) << entry.head;
    EXPECT_EQ(game.villager(3)->job, Job::woodcutter) << entry.head;  // works at the sawmill
    // The reset clears the burning time, the damage and the runs together; clearing only some
    // would leave helpers running to a fire that is out.
    EXPECT_EQ(game.building(3)->fireStart, entry.fire ? 0.0 : 1700000000.0) << entry.head;
    EXPECT_EQ(game.building(3)->damage, entry.fire ? 0 : 2) << entry.head;
    EXPECT_EQ(game.fireRuns.size(), entry.fire ? 0u : 1u) << entry.head;
  }
}

TEST_F(SaveReader, OwnBuildIsNeverMigratedWhateverItsNumber) {
  // Set before encoding, because the writer puts this number on the build line. Equal numbers mean
  // the text comes from this very build, which overrides the limits of the migrations.
  core::kSaveBuild = 1;  // a development build numbered below the migration builds
  Game original = populatedGame();
  // This is villager 2, who has no sawmill to work at and would become a feller if the migration
  // ran.
  original.villagers[1].job = Job::woodcutter;
  const std::string text = core::encode(original, true);
  // Guards the premise: without "build 1" in the text, the checks below would pass for another
  // reason.
  ASSERT_TRUE(hasLine(text, "build 1"));
  const Game game = read(text);
  EXPECT_EQ(game.building(5)->fireStart, kNow - 30);
  EXPECT_EQ(game.fireRuns.size(), 1u);
  EXPECT_EQ(game.villager(2)->job, Job::woodcutter);
  EXPECT_EQ(core::encode(game, true), text);
  // A text of an older build than this one is still migrated.
  core::kSaveBuild = 1325;
  // Same number in the text, but the running build is now 1325, so the fire is put out as for any
  // older text.
  const Game older = read(minimalText("bfire 1 1700000000\n", "ztostrel 3\nbuild 1\n"));
  EXPECT_EQ(older.buildings[0].fireStart, 0.0);
}

TEST_F(SaveReader, SnapshotOfAPopulatedGameKeepsItsJobs) {
  Game original = populatedGame();
  original.villagers[1].job = Job::woodcutter;  // works nowhere: an old build would make a feller
  Game snapshot;
  ASSERT_TRUE(core::decode(core::encode(original, false), &snapshot));
  EXPECT_EQ(snapshot.villager(2)->job, Job::woodcutter);
  // A snapshot has no chart of its own: it gets one from its island seed.
  EXPECT_EQ(snapshot.fog.size(), 540u);
  EXPECT_FALSE(snapshot.isles.empty());
  // The home island comes first on the new chart and carries the seed of the snapshot itself.
  EXPECT_EQ(snapshot.isles[0].seed, 0xBEEFu);
}

// The process locale may use a decimal comma, while the text has a point in both directions. The
// last check is the reverse: "1700000000,5" is unreadable as a whole and gives 0, not the part
// before the comma.
TEST_F(SaveReader, NumbersIgnoreTheProcessLocale) {
  // Declared first, so its destructor also runs when the test is skipped or an ASSERT returns
  // early; a locale left behind would reach the tests that follow.
  testlocale::RestoreClassic restore;
  // Written before the switch, so it can serve as the reference for what the comma locale must not
  // change.
  const std::string text = core::encode(populatedGame(), true);
  if (!testlocale::useCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  std::setlocale(LC_ALL, "");
  Game game;
  ASSERT_TRUE(core::decode(text, &game));
  EXPECT_EQ(game.mealShare, 0.75f);
  EXPECT_EQ(game.gathers[0].hitSeconds, 0.75);
  // Writing happens under the comma locale this time, so the encoder is tested as well as the
  // decoder.
  EXPECT_EQ(core::encode(game, true), text);
  // A decimal comma is never a number of the text.
  EXPECT_EQ(read(minimalText("clock 1700000000,5\n")).lastTick, 0.0);
}

}  // namespace
