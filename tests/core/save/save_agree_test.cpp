// Save and load give back the same game: recipes that once shared a key,
// retrained villagers' skill points, and job counts a save may hold at the top
// of the int range.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "core/economy/hiring.h"
#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/model/content.h"
#include "core/save/savetext.h"
#include "core/work/phases.h"
#include "core/work/tick.h"

namespace core {
namespace {

constexpr double kNow = 1.7e9;

Game island() {
  Game game;
  newGame(game, kNow, 5, 4242);
  return game;
}

Game reread(const Game& game) {
  Game back;
  EXPECT_TRUE(decode(encode(game, true), &back));
  return back;
}

// ---- Recipe keys ----

TEST(SaveRecipeKeys, EveryRecipeReadsBackAsItself) {
  for (int index = 0; index < static_cast<int>(allRecipes().size()); ++index)
    EXPECT_EQ(recipeByKey(recipeKey(index)), index) << recipeKey(index);
}

// Keys written before the later rows were told apart name the earlier row, as
// they always did; a nonsense row number names none.
TEST(SaveRecipeKeys, OldSharedKeysStillReadAsTheEarlierRow) {
  const struct {
    const char* key;
    int index;
  } cases[] = {
      {"snackbar:fries:potato", 46},
      {"snackbar:fries:potato#n1", 47},
      {"smithy:ironore:ironore#g3.1", 27},
      {"smithy:ironore:ironore#g3.1#n1", 31},
      {"smithy:ironore:ironore#g0.1", 28},
      {"smithy:ironore:ironore#g0.1#n1", 32},
      {"snackbar:fries:potato#n2", -1},
      {"snackbar:fries:potato#n0", -1},
      {"snackbar:fries:potato#n-1", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(recipeByKey(c.key), c.index) << c.key;
  EXPECT_EQ(recipeKey(46), "snackbar:fries:potato");
  EXPECT_EQ(recipeKey(47), "snackbar:fries:potato#n1");
}

TEST(SaveRecipeKeys, QueuedAndAutomaticLaterRowsComeBackAsThemselves) {
  Game game = island();
  Building* bar = addBuilding(game, Kind::snackbar, 2, 2);
  Building* smithy = addBuilding(game, Kind::smithy, 6, 2);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(smithy, nullptr);
  const int barId = bar->id, smithyId = smithy->id;
  bar->queue.push_back({47, kNow, kNow + 600});
  bar->autoRecipes = {47};
  bar->autoOn = 1;
  game.building(smithyId)->queue.push_back({31, kNow, kNow + 3000});
  game.building(smithyId)->queue.push_back({32, kNow + 3000, kNow + 7200});
  game.building(smithyId)->autoRecipes = {32, 28};

  Game back = reread(game);
  ASSERT_NE(back.building(barId), nullptr);
  ASSERT_EQ(back.building(barId)->queue.size(), 1u);
  EXPECT_EQ(back.building(barId)->queue[0].recipe, 47);
  EXPECT_EQ(back.building(barId)->autoRecipes, std::vector<int>{47});
  ASSERT_EQ(back.building(smithyId)->queue.size(), 2u);
  EXPECT_EQ(back.building(smithyId)->queue[0].recipe, 31);
  EXPECT_EQ(back.building(smithyId)->queue[1].recipe, 32);
  EXPECT_EQ(back.building(smithyId)->autoRecipes, (std::vector<int>{32, 28}));

  // An island switch keeps the snapshot text: the same holds there.
  Game snapshot;
  ASSERT_TRUE(decode(encode(game, false), &snapshot));
  EXPECT_EQ(snapshot.building(barId)->queue[0].recipe, 47);
}

// ---- Training and skill points ----

TEST(SaveSkills, ARetrainedVillagerKeepsNoPointsTheReaderWouldTakeBack) {
  Game game = island();
  Villager* villager = nullptr;
  for (Villager& candidate : game.villagers)
    if ((candidate.child & 1) == 0 && candidate.job != Job::none && candidate.job != Job::baker) villager = &candidate;
  ASSERT_NE(villager, nullptr);
  const int id = villager->id;
  villager->level = 6;
  villager->skills = {2, 2, 1};
  game.coins = 100000;
  ASSERT_EQ(train(game, id, Job::baker), Result::ok);
  const Villager* trained = game.villager(id);
  EXPECT_EQ(trained->level, 1);
  EXPECT_EQ(trained->skills[0] + trained->skills[1] + trained->skills[2], 0);
  Game back = reread(game);
  EXPECT_EQ(back.villager(id)->skills, trained->skills);
  EXPECT_EQ(encode(back, true), encode(game, true));
}

// ---- Counts at the top of the int range ----

// The save's "gjob" line with the given fields (counted from the keyword) replaced.
std::string withJobFields(std::string text, const std::vector<std::pair<int, std::string>>& fields) {
  const size_t at = text.find("\ngjob ");
  EXPECT_NE(at, std::string::npos);
  const size_t end = text.find('\n', at + 1);
  std::istringstream words(text.substr(at + 1, end - at - 1));
  std::vector<std::string> tokens;
  for (std::string word; words >> word;) tokens.push_back(word);
  for (const auto& [index, value] : fields) tokens.at(static_cast<size_t>(index)) = value;
  std::string line;
  for (const std::string& token : tokens) line += (line.empty() ? "" : " ") + token;
  text.replace(at + 1, end - at - 1, line);
  return text;
}

TEST(SaveBounds, JobCountsNearTheTopAreBoundedOnRead) {
  Game game = island();
  tick(game, kNow + 1);
  if (game.gathers.empty()) {
    Gather job;
    job.villagerId = game.villagers.front().id;
    game.gathers.push_back(job);
  }
  const std::string top = std::to_string(INT_MAX);
  // hits 15, yieldCount 18, carryCount 20, trips 22, lastTrip 23; the carried good is wood.
  std::string text = withJobFields(encode(game, true), {{15, top}, {18, top}, {19, "wood"}, {20, top}, {22, top}, {23, top}});
  const size_t hunt = text.find("\nghunt ");
  ASSERT_NE(hunt, std::string::npos);
  const size_t huntEnd = text.find('\n', hunt + 1);
  std::istringstream words(text.substr(hunt + 1, huntEnd - hunt - 1));
  std::vector<std::string> tokens;
  for (std::string word; words >> word;) tokens.push_back(word);
  tokens.at(6) = top;
  std::string line;
  for (const std::string& token : tokens) line += (line.empty() ? "" : " ") + token;
  text.replace(hunt + 1, huntEnd - hunt - 1, line);
  text.replace(text.rfind("\nend"), 1, "\ninv wood " + top + "\n");

  Game loaded;
  ASSERT_TRUE(decode(text, &loaded));
  const Gather& job = loaded.gathers.front();
  EXPECT_LE(job.hits, 10000);
  EXPECT_LE(job.yieldCount, 10000);
  EXPECT_LE(job.carryCount, 10000);
  EXPECT_LE(job.lastTrip, 10000);
  EXPECT_LT(job.trips, INT_MAX / 2);
  EXPECT_LE(job.carryCount2, 10000);
  EXPECT_LT(loaded.inventory[int(Item::wood)], INT_MAX / 64);

  // The first ticks after loading keep storage and the counters in range.
  for (double t = kNow + 2; t < kNow + 400; t += 7) tick(loaded, t);
  for (const int stock : loaded.inventory) EXPECT_GE(stock, 0);
  for (const Gather& after : loaded.gathers) {
    EXPECT_GE(after.trips, 0);
    EXPECT_GE(after.carryCount, 0);
  }
}

}  // namespace
}  // namespace core
