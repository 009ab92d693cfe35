// A damaged or made-up save is read or refused in bounded time: more records
// than an island can hold refuse the text as damaged, and every record that
// names its owner by id finds it without walking the lists read so far.
// Each case is a generated text of tens of thousands of lines; reading it
// must take well under a second (the lists' sizes squared took minutes).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/building/production.h"
#include "core/sea/isles.h"
#include "core/island/seachart.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "core/save/savetext.h"
#include "tests/core/save/pinned_build.h"

namespace {

using core::Game;

constexpr double kSecondsAllowed = 1.0;

// ---- Generated texts ----

struct Text {
  std::string body;
  Text& line(const std::string& text) {
    body += text;
    body += '\n';
    return *this;
  }
};

std::string head(const std::string& magic = "ztostrel 3\n") {
  return magic + "ground " + std::string(core::kTileCount, '2') + "\nzones 1111111111111111\n";
}

// A one-tile building with the given id, on the tile its number picks.
std::string tree(int id) {
  const int tile = id % core::kTileCount;
  return "bld " + std::to_string(id) + " tree " + std::to_string(tile % core::kGridSize) + " " +
         std::to_string(tile / core::kGridSize) + " 0 1 0 0 wheat 0 0 0 0 0";
}

std::string trees(int count) {
  Text text;
  for (int id = 1; id <= count; ++id) text.line(tree(id));
  return text.body;
}

// Buildings whose ids are those of a full island, over and over.
std::string repeatedTrees(int count) {
  Text text;
  for (int index = 0; index < count; ++index) text.line(tree(1 + index % core::kTileCount));
  return text.body;
}

// A whole island: a building on every tile, each with the lines a building owns.
std::string fullIsland() {
  Text text;
  for (int id = 1; id <= core::kTileCount; ++id) {
    const std::string owner = " " + std::to_string(id);
    text.line(tree(id))
        .line("task" + owner + " bakery:bread:flour 1700000000 1700000480")
        .line("ready" + owner + " bread")
        .line("bdmg" + owner + " 2")
        .line("bguard" + owner + " 1")
        .line("bfire" + owner + " 1700000000")
        .line("bchosen" + owner)
        .line("bwater" + owner + " 1700000500");
  }
  return text.body;
}

// Lines naming buildings spread over the whole island.
std::string ownedLines(int count) {
  Text text;
  for (int index = 0; index < count; ++index) {
    const std::string owner = std::to_string(core::kTileCount - index % core::kTileCount);
    text.line("ready " + owner + " bread");
  }
  return text.body;
}

// Villagers who live and work in the island's buildings, each with all its lines.
std::string villagers(int count, const std::string& job) {
  Text text;
  for (int id = 1; id <= count; ++id) {
    const std::string owner = " " + std::to_string(id);
    const std::string home = std::to_string(core::kTileCount - id % core::kTileCount);
    text.line("vil" + owner + " " + job + " 3 0 " + home + " " + home + " 5 Villager")
        .line("vauto" + owner + " 0")
        .line("vsk" + owner + " 1 1 0")
        .line("vfam" + owner + " 1 0 0 0")
        .line("vgr" + owner + " 1 2 0 0 0 0")
        .line("vsick" + owner + " 1700000000 0");
  }
  return text.body;
}

// Gathering jobs with their farm, hunt and route lines, for `villagers`
// different villagers in turn.
std::string gatherJobs(int count, int villagers) {
  Text text;
  for (int index = 0; index < count; ++index) {
    const std::string owner = " " + std::to_string(1 + index % villagers);
    text.line("gjob" + owner + " 0 1 10 10 0 1 1 2 2 1700000000 1700000005 1700000006 0.9 3 1700000007 "
                               "1700000009 1 wood 0 0 0 0 0")
        .line("gfarm" + owner + " 3 carrot 1 5 6 0 0 0")
        .line("ghunt" + owner + " 1 4 2 venison 2")
        .line("groute" + owner + " 2 1 1 1700000000 2 2 1700000003");
  }
  return text.body;
}

std::string boats(int count) {
  Text text;
  for (int id = 1; id <= count; ++id) {
    const std::string owner = " " + std::to_string(id);
    text.line("vessel" + owner + " 0 0 0 0 -1 0 0 0 0 0 0 0 0 -1")
        .line("aboard" + owner + " fisher 1 0 0 0 0 1 10 Cy")
        .line("abfam" + owner + " 1 0.5")
        .line("abgr" + owner + " 1 2 0 0 0 0");
  }
  return text.body;
}

// Islands on chart cells two apart, so that each one is on the chart.
std::string islands(int count, const std::string& snapshot = "-") {
  Text text;
  for (int id = 0; id < count; ++id) {
    const int cell = id % (core::kChartWidth * core::kChartHeight);
    text.line("isle " + std::to_string(id) + " " + std::to_string(cell % core::kChartWidth) + " " +
              std::to_string(cell / core::kChartWidth) + " 5 2 " + snapshot);
  }
  return text.body;
}

// Old harvests of the cells of the nature standing on every tile.
std::string harvests(int count) {
  Text text;
  for (int tile = 0; tile < core::kTileCount; ++tile)
    text.line("nat " + std::to_string(tile % core::kGridSize) + " " + std::to_string(tile / core::kGridSize) +
              " 0 1 0 0");
  for (int index = 0; index < count; ++index) {
    const int tile = index % core::kTileCount;
    text.line("gather 1 " + std::to_string(tile % core::kGridSize) + " " + std::to_string(tile / core::kGridSize) +
              " 0 0 0 0 0 0 0 0 0 0 0 0 1 0");
  }
  return text.body;
}

// Nature on the upper half of the island, many objects a tile, and old
// harvests of the lower half's cells, where there is nothing to clear.
std::string harvestsBesideNature(int nature, int count) {
  Text text;
  const int half = core::kTileCount / 2;
  for (int index = 0; index < nature; ++index) {
    const int tile = index % half;
    text.line("nat " + std::to_string(tile % core::kGridSize) + " " + std::to_string(tile / core::kGridSize) +
              " 0 1 0 0");
  }
  for (int index = 0; index < count; ++index) {
    const int tile = half + index % half;
    text.line("gather 1 " + std::to_string(tile % core::kGridSize) + " " + std::to_string(tile / core::kGridSize) +
              " 0 0 0 0 0 0 0 0 0 0 0 0 1 0");
  }
  return text.body;
}

// The escaped form of a text inside an "isle" line.
std::string escaped(const std::string& text) {
  std::string out;
  for (const char character : text) {
    if (character == '\\') out += "\\\\";
    else if (character == '\n') out += "\\n";
    else out += character;
  }
  return out;
}

struct Timed {
  bool accepted = false;
  double seconds = 0;
};

Timed timedDecode(const std::string& text, Game* game) {
  const auto start = std::chrono::steady_clock::now();
  Timed timed;
  timed.accepted = core::decode(text, game);
  timed.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return timed;
}

class SaveBounds : public savesample::PinnedBuild {};

// ---- Cases ----

TEST_F(SaveBounds, TextsOfManyRecordsAreReadOrRefusedWithinASecond) {
  constexpr int kNone = -1;  // a count the case does not check
  const struct {
    const char* what;
    std::string text;
    bool accepted;
    int buildings, villagers, jobs, boats, islands;
  } cases[] = {
      {"40,000 buildings", head() + trees(40000) + "end\n", false, kNone, kNone, kNone, kNone, kNone},
      {"80,000 buildings", head() + trees(80000) + "end\n", false, kNone, kNone, kNone, kNone, kNone},
      {"a building more than the island has tiles", head() + trees(core::kTileCount + 1) + "end\n", false, kNone,
       kNone, kNone, kNone, kNone},
      {"a building on every tile, each with its lines", head() + fullIsland() + "end\n", true, core::kTileCount, 0,
       0, 0, kNone},
      {"80,000 buildings that repeat the ids of a full island",
       head() + trees(core::kTileCount) + repeatedTrees(80000) + "end\n",
       true, core::kTileCount, 0, 0, 0, kNone},
      {"80,000 lines owned by the buildings of a full island",
       head() + trees(core::kTileCount) + ownedLines(80000) + "end\n", true, core::kTileCount, 0, 0, 0, kNone},
      {"40,000 villagers living in a full island", head() + trees(core::kTileCount) + villagers(40000, "farmer") +
       "end\n", true, core::kTileCount, 40000, 0, 0, kNone},
      {"80,000 villagers living in a full island", head() + trees(core::kTileCount) + villagers(80000, "farmer") +
       "end\n", true, core::kTileCount, 80000, 0, 0, kNone},
      {"80,000 sawyers of an old build, whose jobs are migrated",
       head("ztostrel 3\nbuild 1200\n") + trees(core::kTileCount) + villagers(80000, "woodcutter") + "end\n", true,
       core::kTileCount, 80000, 0, 0, kNone},
      {"80,000 gathering jobs of as many villagers", head() + trees(1) + gatherJobs(80000, 80000) + "end\n", true,
       1, 0, 80000, 0, kNone},
      {"80,000 gathering jobs of one villager", head() + trees(1) + gatherJobs(80000, 1) + "end\n", true, 1, 0, 1,
       0, kNone},
      {"as many boats as the fleet holds, with people aboard", head() + trees(1) + boats(core::kMaxBoats) + "end\n",
       true, 1, 0, 0, core::kMaxBoats, kNone},
      {"a boat more than the fleet holds", head() + trees(1) + boats(core::kMaxBoats + 1) + "end\n", false, kNone,
       kNone, kNone, kNone, kNone},
      {"80,000 boats", head() + trees(1) + boats(80000) + "end\n", false, kNone, kNone, kNone, kNone, kNone},
      {"as many islands as the chart holds", head() + trees(1) + islands(core::kMaxIsles) + "end\n", true, 1, 0, 0,
       0, core::kMaxIsles},
      {"an island more than the chart holds", head() + trees(1) + islands(core::kMaxIsles + 1) + "end\n", false,
       kNone, kNone, kNone, kNone, kNone},
      {"80,000 islands", head() + trees(1) + islands(80000) + "end\n", false, kNone, kNone, kNone, kNone, kNone},
      {"80,000 old harvests of the nature on every tile", head() + trees(1) + harvests(80000) + "end\n", true, 1, 0,
       0, 0, kNone},
      {"80,000 old harvests beside 80,000 nature objects", head() + trees(1) + harvestsBesideNature(80000, 80000) +
       "end\n", true, 1, 0, 0, 0, kNone},
  };
  for (const auto& entry : cases) {
    Game game;
    game.coins = 4321;
    const Timed timed = timedDecode(entry.text, &game);
    EXPECT_EQ(timed.accepted, entry.accepted) << entry.what;
    EXPECT_LT(timed.seconds, kSecondsAllowed) << entry.what;
    if (!entry.accepted) {
      EXPECT_EQ(game.coins, 4321) << entry.what << ": a refused text leaves the game alone";
      continue;
    }
    const struct {
      const char* list;
      int wanted;
      size_t read;
    } counts[] = {{"buildings", entry.buildings, game.buildings.size()},
                  {"villagers", entry.villagers, game.villagers.size()},
                  {"jobs", entry.jobs, game.gathers.size()},
                  {"boats", entry.boats, game.vessels.size()},
                  {"islands", entry.islands, game.isles.size()}};
    for (const auto& count : counts) {
      if (count.wanted == kNone) continue;
      EXPECT_EQ(count.read, static_cast<size_t>(count.wanted)) << entry.what << ": " << count.list;
    }
  }
}

// The owners' lines reach the right records, also in the big texts.
TEST_F(SaveBounds, OwnedLinesOfBigTextsReachTheirOwners) {
  Game island;
  ASSERT_TRUE(core::decode(head() + fullIsland() + villagers(40000, "farmer") + "end\n", &island));
  for (const int id : {1, 1000, core::kTileCount}) {
    const core::Building* building = island.building(id);
    ASSERT_NE(building, nullptr) << id;
    EXPECT_EQ(building->queue.size(), 1u) << id;
    EXPECT_EQ(building->ready.size(), 1u) << id;
    EXPECT_EQ(building->damage, 2) << id;
    EXPECT_EQ(building->fireGuard, 1) << id;
    EXPECT_EQ(building->fireStart, 1700000000.0) << id;
    EXPECT_EQ(building->seedPaid, 1) << id;
    EXPECT_EQ(building->wateredAt, 1700000500.0) << id;
  }
  const core::Villager& last = island.villagers.back();
  EXPECT_EQ(last.id, 40000);
  EXPECT_EQ(last.home, core::kTileCount - 40000 % core::kTileCount);  // a building that exists
  EXPECT_EQ(last.work, last.home);
  EXPECT_EQ(last.autoWork, 0);
  EXPECT_EQ(last.skills[0], 1);
  EXPECT_EQ(last.sex, 1);
  EXPECT_EQ(last.gear[1].rarity, core::Rarity::Fine);
  EXPECT_EQ(last.sickUntil, 1700000000.0);

  Game old;
  ASSERT_TRUE(core::decode(head("ztostrel 3\nbuild 1200\n") + trees(core::kTileCount) +
                               "vil 1 woodcutter 1 0 0 2400 5 Ed\nvil 2 woodcutter 1 0 0 5 5 Al\n" + "end\n",
                           &old));
  EXPECT_EQ(old.villager(1)->job, core::Job::feller);      // no such workplace: a feller now
  EXPECT_EQ(old.villager(1)->work, 0);
  EXPECT_EQ(old.villager(2)->job, core::Job::woodcutter);  // works in a building that stands

  Game jobs;
  ASSERT_TRUE(core::decode(head() + trees(1) + gatherJobs(2, 2) + "gjob 2 0 2 20 20 0 1 1 2 2 1 2 3 0.9 3 4 5 1 wood 0 "
                                                                "0 0 0 0\ngfarm 2 7 wheat 0 5 6 0 0 0\nend\n",
                           &jobs));
  ASSERT_EQ(jobs.gathers.size(), 2u);
  // A villager has one job: a second job line of his is dropped, and his
  // later lines change the one he has.
  EXPECT_EQ(jobs.gathers[1].targetX, 10);
  EXPECT_EQ(jobs.gathers[1].fieldId, 7);
  EXPECT_EQ(jobs.gathers[1].crop, core::Item::wheat);
  EXPECT_EQ(jobs.gathers[0].fieldId, 3);
  EXPECT_EQ(jobs.gathers[0].route.size(), 2u);
  EXPECT_EQ(jobs.gathers[0].wildId, 4);

  Game fleet;
  ASSERT_TRUE(core::decode(head() + trees(1) + boats(core::kMaxBoats) + "end\n", &fleet));
  for (const core::Vessel& boat : fleet.vessels) {
    ASSERT_EQ(boat.aboard.size(), 1u) << boat.id;
    EXPECT_EQ(boat.aboard[0].education, 0.5f) << boat.id;
    EXPECT_EQ(boat.aboard[0].gear[1].rarity, core::Rarity::Fine) << boat.id;
  }

  Game harvested;
  ASSERT_TRUE(core::decode(head() + trees(1) + harvests(80000) + "end\n", &harvested));
  EXPECT_TRUE(harvested.nature.empty());  // every harvested cell is cleared
  const core::GatherDef* row = core::gatherDef(static_cast<core::NatureKind>(0));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(harvested.inventory[static_cast<int>(row->item)], 80000);
  Game beside;
  ASSERT_TRUE(core::decode(head() + trees(1) + harvestsBesideNature(80000, 80000) + "end\n", &beside));
  EXPECT_EQ(beside.nature.size(), 80000u);  // nothing stood on the harvested cells
  EXPECT_EQ(beside.inventory[static_cast<int>(row->item)], 80000);
}

// A settled island's saved text is read whenever the game acts on that
// island (people landing, goods arriving) and, for every island at once, when
// the player queues a boat; a damaged one is refused as fast.
TEST_F(SaveBounds, SettledIslandsOfDamagedTextsAreRefusedWithinASecond) {
  Game game;
  ASSERT_TRUE(core::decode(head() + trees(1) + islands(core::kMaxIsles, escaped(head() + trees(40000) + "end\n")) +
                               "isleid 0 1 -1\nend\n",
                           &game));
  ASSERT_EQ(game.isles.size(), static_cast<size_t>(core::kMaxIsles));
  const auto start = std::chrono::steady_clock::now();
  for (int island = 1; island < core::kMaxIsles; ++island) {
    bool worked = false;
    EXPECT_FALSE(core::withIsle(game, island, [&worked](Game&) { worked = true; })) << island;
    EXPECT_FALSE(worked) << island;
  }
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), kSecondsAllowed);
}

}  // namespace
