// The sentences of events and news: one event of every key the rules write,
// with arguments as the rules write them, against the English catalogue; the
// field rules on their own; the right texts in Arabic and Japanese; and the
// sound of every kind of news.
#include <gtest/gtest.h>

#include <string>

#include "core/island/seachart.h"
#include "core/model/events.h"
#include "core/model/state.h"
#include "game/shell/app.h"
#include "game/ui/eventtext.h"
#include "i18n/i18n.h"
#include "store/store.h"

namespace {

using core::Item;
using core::Kind;
using core::joinArgs;

// Glues fields by hand where a case needs an empty field or a malformed list in an exact place,
// and is the byte the random test searches for in finished sentences.
constexpr char kSep = core::kArgSeparator;

// Each test gets its own App but shares the process-wide game and language, so SetUp has to put
// both into a known state first. The sentences depend on both: the language picks the wording, and
// the isles in the game turn an island number into a name.
class EventText : public testing::Test {
 protected:
  // English is set here as well as in TearDown, so a test does not depend on what language an
  // earlier suite left behind.
  void SetUp() override {
    i18n::setLanguage("en");
    core::Game& game = store::game();
    // store::game() refers to the one shared game, so assigning a fresh value drops everything an
    // earlier test put in it. This has to come before the isles are set, or it would wipe them out
    // again.
    game = core::Game{};
    core::Isle home;
    home.id = 0;
    home.seed = 11;
    // The id 2 deliberately differs from the isle's place in the list, which is 1. The argument
    // "2" therefore finds this isle only when the lookup goes by id; taken as an index it would
    // run past the two entries.
    core::Isle far;
    far.id = 2;
    far.seed = 77;
    game.isles = {home, far};
    // Worked out from the same seed as the far isle, so the expected sentences follow the name
    // generator instead of fixing one name. Change one seed and the other must change with it.
    farName = core::isleName(77);
  }
  // The language outlives the fixture, and some tests end in German or leave early through a
  // failed ASSERT. Resetting it here covers both, because TearDown still runs after such a
  // failure.
  void TearDown() override { i18n::setLanguage("en"); }
  // Built with the fixture, before SetUp has chosen the language or filled the game. One App then
  // serves several languages within a test, so eventText has to look both up on each call and must
  // not keep texts from an earlier one.
  game::App app;
  std::string farName;
};

// Builds a goods list through the rules' own writer, so a change of the stored format reaches
// these cases too. Entries keep the order given: flour 2 and egg 1 read as "2 Flour, 1 Egg". With
// no entries the result is an empty string, without the "L:" prefix, which is why the empty list
// in the land purchase is written out by hand.
std::string goods(std::initializer_list<std::pair<Item, int>> entries) {
  std::string field;
  // addGood extends the same string on each pass, so the field has to start empty and be handed on
  // from entry to entry.
  for (const auto& [item, quantity] : entries) core::addGood(field, item, quantity);
  return field;
}

// Arguments are made with the core helpers where those exist, so the table checks the writing side
// and the reading side against each other. A new key in the rules needs a row here with its fields
// in the order the rules write them.
TEST_F(EventText, EveryKeyTheRulesWrite) {
  const std::string ada = "Ada";
  const std::string bakery = core::kindField(Kind::bakery);
  const std::string wheat = core::itemField(Item::wheat);
  // The fire events carry the building first and the place second. The expected sentences name
  // only the building, so the position has to be dropped without leaving a gap or a stray number.
  const std::string fire = joinArgs({bakery, core::eventPos(3, 4.5f)});
  // Two meal records in one string, the second with nothing but a name. The string goes in as the
  // third field of the meal event, whose sentence must show the count and the goods and none of
  // the records.
  std::string meal;
  core::addMealRecord(meal, "Ada", "cottage", "bread");
  core::addMealRecord(meal, "Bo", "", "");
  // The arguments and the expected text are std::string because many rows are put together at run
  // time, some with the far isle's name.
  struct Case {
    const char* key;
    std::string args;
    std::string text;
  };
  // Clothes are stored as numbers in the order rarity, slot, piece: "3", "0", "1" reads rarity.3
  // and gear.0.1, which gives "Helmet · Rare". A purchase adds the price as a fourth field. The
  // fire protection and repair rows are split at "|" instead of the usual separator.
  const Case cases[] = {
      {"luck.coins", "25", "Lucky find! 25 coins."},
      {"luck.gold", "", "Lucky find! A piece of gold ore."},
      {"luck.collect", "3", "Found a collectible: Message in a bottle"},
      {"gear.found", joinArgs({"3", "0", "1"}), "Clothes found: Helmet · Rare"},
      {"gear.made", joinArgs({"5", "3", "0"}), "Clothes made: Tool · Legendary"},
      {"ev.dressed", joinArgs({ada, "2"}), "Ada put on 2 pieces"},
      {"ev.gear_bought", joinArgs({"2", "1", "0", "340"}), "Bought at the clothes shop: Shirt · Fine for 340 coins"},
      {"mkt.scarce", wheat, "Shortage at the market: Wheat is expensive right now!"},
      {"mkt.glut", core::itemField(Item::fish), "Glut at the market: Fish is cheap right now!"},
      {"ev.bought", joinArgs({goods({{Item::wheat, 12}}), "48"}), "Bought at the market: 12 Wheat for 48 coins"},
      {"ev.level", joinArgs({ada, "4"}), "Ada is now level 4"},
      {"luck.villager_extra", ada, "Ada found a little extra at work."},
      {"luck.villager_coins", joinArgs({ada, "15"}), "Ada found 15 coins at work."},
      {"ev.used_by", joinArgs({ada, bakery, goods({{Item::flour, 2}, {Item::egg, 1}}), core::itemField(Item::bread)}),
       "Ada at the Bakery used 2 Flour, 1 Egg for Bread"},
      {"ev.pay_up", joinArgs({core::kindField(Kind::warehouse), "400", goods({{Item::plank, 10}})}),
       "Upgrade of the Warehouse: 400 coins, from storage: 10 Planks"},
      {"ev.pay_zone", joinArgs({"300", "L:"}), "New land: 300 coins, from storage: –"},
      {"ev.field_cleared", joinArgs({wheat, core::kindField(Kind::field)}), "Seed of Wheat thrown away at the Field"},
      {"auto.no_coins", bakery, "Auto mode at the Bakery stopped – not enough coins"},
      {"ev.auto_paid", joinArgs({core::kindField(Kind::outfitter), "12", core::textField("gear.1.0")}),
       "Auto mode at the Outfitter: 12 coins for Shirt"},
      {"master.made", joinArgs({core::itemField(Item::bread), bakery}), "Masterpiece! Double Bread from the Bakery"},
      {"ev.made", joinArgs({ada, "2", core::itemField(Item::bread), bakery}), "Ada made 2 × Bread at the Bakery"},
      {"sea.built", "cutter", "New boat ready: Fishing cutter"},
      {"ev.built", bakery, "Built: Bakery"},
      {"ev.pay_build", joinArgs({bakery, "120", goods({{Item::wood, 3}})}),
       "Building Bakery: 120 coins, from storage: 3 Pine wood"},
      {"ev.ruin_cleared", bakery, "Ruin cleared: Bakery"},
      {"ev.seed_free", joinArgs({ada, wheat}), "Ada sowed Wheat"},
      {"ev.seed", joinArgs({ada, wheat, "2"}), "Ada bought seed for Wheat: 2 coins"},
      {"ev.watered", ada, "Ada watered a field"},
      {"ev.stored", joinArgs({ada, "3", core::itemField(Item::wood)}), "Ada brought 3 × Pine wood to the store"},
      {"con.new", "Brindle", "New big order from trading house Brindle"},
      {"con.failed", joinArgs({"Brindle", "200"}), "Big order for Brindle missed – the deposit (200 coins) is lost"},
      {"ev.con_taken", joinArgs({"Brindle", "200"}), "Big order from Brindle accepted, deposit 200 coins"},
      {"ev.con_goods", joinArgs({"Brindle", goods({{Item::brick, 1200}})}), "Delivered to Brindle: 1,200 Bricks"},
      {"con.done", joinArgs({"Brindle", "900"}), "Big order for Brindle fulfilled: 900 coins"},
      {"ev.fest_task", goods({{Item::wheat, 30}}), "Festival task handed in: 30 Wheat"},
      {"fest.done", "5", "Festival task done: 5 tokens"},
      {"fest.start", core::textField("fest.2"), "Festival of lights begins!"},
      {"trader.arrived", "", "The travelling trader has arrived at the harbour!"},
      {"ev.sold", joinArgs({goods({{Item::wheat, 5}}), "20"}), "Sold: 5 Wheat for 20 coins"},
      {"ev.crate", goods({{Item::cheese, 4}}), "Packed into the ship's crate: 4 Cheese"},
      {"ev.ship", "310", "The ship has sailed: 310 coins"},
      {"ev.discard", goods({{Item::stone, 7}}), "Thrown away: 7 Stone"},
      {"ev.lock", core::itemField(Item::honey), "Locked in storage: Honey"},
      {"ev.unlock", core::itemField(Item::honey), "Unlocked: Honey"},
      {"firm.bust", joinArgs({"Brindle", "3"}), "Brindle went bust – your 3 shares are worthless"},
      {"ev.firm_bust", joinArgs({"Brindle", "3"}), "Brindle went bust (3 own shares)"},
      {"firm.dividend", "45", "Payout from your shares: 45 coins"},
      {"ev.shares_bought", joinArgs({"Brindle", "2", "90"}), "Brindle: bought 2 shares for 90 coins"},
      {"ev.shares_sold", joinArgs({"Brindle", "2", "96"}), "Brindle: sold 2 shares for 96 coins"},
      {"ev.swap", joinArgs({goods({{Item::wood, 10}}), goods({{Item::stone, 4}})}), "Swapped 10 Pine wood for 4 Stone"},
      {"swap.level", joinArgs({"3", "12"}), "Tauschtatze trusts you more: level 3, his share now 12 %"},
      {"wolf.killed", joinArgs({ada, core::eventPos(12.5f, 30), core::wildField(7)}), "A wolf has killed Ada!"},
      {"sea.settled", "Brindle", "Brindle is now your settlement!"},
      {"ev.settle", joinArgs({goods({{Item::plank, 20}, {Item::brick, 10}}), "500"}),
       "New settlement: 20 Planks, 10 Bricks and 500 coins"},
      {"ev.cargo", joinArgs({goods({{Item::wheat, 40}}), "2"}), "Cargo shipped: 40 Wheat to " + farName},
      {"sea.delivered", "2", "Cargo delivered to " + farName},
      {"sea.landed", "0", "The passengers went ashore on Home island"},
      {"sea.storm_warning", "", "A storm is coming – bring your ships into the harbour!"},
      {"sea.sunk", "cutter", "Your Fishing cutter sank in the storm!"},
      {"sea.found", "Brindle", "New island discovered: Brindle"},
      {"sea.loot_coins", "80", "The expedition found 80 coins"},
      {"sea.back", "rowboat", "Your Rowing boat is back in the harbour"},
      {"sea.catch", "14", "The boats brought in 14 fish"},
      {"ev.order_goods", joinArgs({goods({{Item::egg, 6}}), "70"}), "Goods for the order: 6 Egg · reward 70 coins"},
      {"season.1", "", "Summer"},
      {"ev.storage_full", "120", "The warehouse is full (120 spaces)"},
      {"field.dried", core::itemField(Item::corn), "A field of Corn dried out in the heat"},
      {"field.frozen", core::itemField(Item::corn), "A field of Corn froze"},
      {"ev.arrived", ada, "Ada moved to the village"},
      {"arrived.nojob", ada, "Ada has arrived and is looking for a job"},
      {"fire.ruin", fire, "The Bakery burned down – rebuild it or clear the ruin"},
      {"fire.sprinkler", fire, "The sprinklers saved the Bakery – only light damage"},
      {"fire.start", fire, "Fire at the Bakery!"},
      {"fire.dispatch", fire, "The fire brigade is on its way to the Bakery"},
      {"fire.no_road", fire, "No road to the Bakery – the fire brigade cannot get through!"},
      {"fire.damaged", fire, "The fire at the Bakery is out – the building is damaged"},
      {"ev.fireguard", "k:cottage|t:fireguard.2|300", "Fire protection bought: Cottage"},
      {"ev.repaired", "k:bakery|120", "Repaired: Bakery"},
      {"wish.new", ada, "Ada has a wish"},
      {"ev.wish", joinArgs({ada, goods({{Item::honey, 2}}), "30"}), "Wish of Ada fulfilled: 2 Honey for 30 coins"},
      {"wish.done", joinArgs({ada, "30"}), "Wish fulfilled for Ada: 30 coins"},
      {"wish.bonus", "60", "Every fifth wish pays double: 60 coins bonus!"},
      {"sick.start", ada, "Ada has fallen sick"},
      {"sick.healed", ada, "Ada is well again"},
      {"sick.hospital", ada, "Ada is being cared for in the hospital"},
      {"ev.meal_who", joinArgs({"2", goods({{Item::bread, 1}}), meal}),
       "Meal for 2 residents, one portion each: 1 Bread"},
      {"needs.hungry", "",
       "There is nothing to eat! Put bread, fish, fruit, vegetables or cheese in the storage."},
      {"needs.strike", "", "Hunger! The villagers stop working until there is food again."},
      {"needs.strike_end", "", "There is food again – the villagers get back to work."},
      {"fam.grown", joinArgs({ada, "2"}), "Ada has grown up (level 2) and can work."},
      {"fam.born", ada, "A child is born: Ada"},
      {"ev.drink", goods({{Item::beer, 3}, {Item::candle, 2}}), "Drinks and candles – used: 3 Beer, 2 Candle"},
  };
  // EXPECT lets the loop go on after a mismatch, so one run reports every wrong sentence, each
  // with its key.
  for (const Case& c : cases) EXPECT_EQ(app.eventText(c.key, c.args), c.text) << c.key;
}

// Covers what the rules would not normally write: unknown names, lists with broken entries, too
// few or too many fields. The results are exact, down to the double space in "Sold:  for 20 coins"
// where an empty list leaves its placeholder blank.
TEST_F(EventText, FieldsByTheirPrefixes) {
  struct Case {
    const char* key;
    std::string args;
    std::string text;
  };
  // Fields that are never read out are removed before the placeholders are filled, so with
  // "@1.0,2.0", "Ada", "W:3", "7" the name becomes the first argument and 7 the second. A clothes
  // purchase with five fields instead of four is not rewritten, and its raw 2 and 7 land in the
  // sentence.
  const Case cases[] = {
      // A goods list names its entries by count and name, with the language's separators.
      {"ev.crate", "L:clay=3,brick=12", "Packed into the ship's crate: 3 Clay, 12 Bricks"},
      {"ev.crate", "L:brick=2500", "Packed into the ship's crate: 2,500 Bricks"},
      // Entries without "=" or of unknown goods are left out; an empty first list stays empty.
      {"ev.crate", "L:clay,gold=3,brick=2", "Packed into the ship's crate: 2 Bricks"},
      {"ev.crate", "L:nosuch=3", "Packed into the ship's crate: "},
      {"ev.sold", std::string("L:nosuch=3") + kSep + "20", "Sold:  for 20 coins"},
      // The same list after the first field reads as a dash, and so does every empty field then.
      {"ev.swap", joinArgs({"L:wood=10", "L:nosuch=3"}), "Swapped 10 Pine wood for –"},
      {"ev.sold", std::string("") + kSep + "L:nosuch=1", "Sold: – for – coins"},
      // Unknown item and kind keys show as they stand, prefix included.
      {"ev.lock", "i:nosuch", "Locked in storage: i:nosuch"},
      {"ev.built", "k:nosuch", "Built: k:nosuch"},
      // A prefix counts only at the start of a field.
      {"ev.built", "xk:bakery", "Built: xk:bakery"},
      {"ev.built", "t:bld.bakery", "Built: Bakery"},
      {"ev.built", "v:cargo", "Built: Cargo ship"},
      // A text key the catalogue lacks comes back as the key.
      {"ev.built", "t:no.such.key", "Built: no.such.key"},
      // Positions and wild animals are never read out, wherever they stand.
      {"ev.level", joinArgs({"@1.0,2.0", "Ada", "W:3", "7"}), "Ada is now level 7"},
      {"ev.meal_who", joinArgs({"4", "L:bread=1", "Ada", "Bo"}), "Meal for 4 residents, one portion each: 1 Bread"},
      // A missing placeholder argument is filled with nothing.
      {"ev.sold", "L:wheat=1", "Sold: 1 Wheat for  coins"},
      // Clothes: rarity clamped to 5, slot to 3; only the exact field counts are rewritten.
      {"ev.gear_bought", joinArgs({"9", "0", "0", "80"}), "Bought at the clothes shop: Hat · Legendary for 80 coins"},
      {"ev.gear_bought", joinArgs({"2", "7", "1", "80", "x"}), "Bought at the clothes shop: 2 for 7 coins"},
      {"gear.made", joinArgs({"1", "2", "1"}), "Clothes made: Iron boots · Good"},
      {"gear.made", joinArgs({"1", "2"}), "Clothes made: 1"},
      // Islands by their number: off the chart "?".
      {"sea.delivered", "5", "Cargo delivered to ?"},
      {"ev.cargo", joinArgs({"L:wheat=1", "0"}), "Cargo shipped: 1 Wheat to Home island"},
      {"luck.collect", "99", "Found a collectible: col.99"},
  };
  // Several rows share a key, so the arguments are printed too; the key alone would not tell which
  // row failed.
  for (const Case& c : cases) EXPECT_EQ(app.eventText(c.key, c.args), c.text) << c.key << " " << c.args;
}

// The sentence, the names and the rewritten fields all come from the language
// in effect. The expected texts are assembled from that language's own
// catalogue, so the test holds while translators polish the wording.
TEST_F(EventText, OtherLanguagesChooseTheirOwnTexts) {
  // Both argument strings hold keys and numbers, no words, so the same strings can be built once
  // and read in each language.
  const std::string sold = joinArgs({goods({{Item::wood, 5}}), "20"});
  const std::string clothes = joinArgs({"3", "0", "1"});
  // The std::string makes a copy of its own, so the English texts taken below stay valid for
  // comparison after the language has changed.
  auto tr = [](const char* key) { return std::string(i18n::tr(key)); };
  for (const char* language : {"ar", "ja"}) {
    // Needed on every pass: in the second round Arabic is still in effect, and the texts kept as
    // English would otherwise be Arabic.
    i18n::setLanguage("en");
    const std::string englishWood = tr("item.wood"), englishSold = tr("ev.sold");
    i18n::setLanguage(language);
    // The expectations below are assembled through the same catalogue calls that eventText relies
    // on, so they would also match if the switch had left everything in English. These two checks
    // rule that out first, and as ASSERTs they end the test if it happens.
    ASSERT_NE(tr("item.wood"), englishWood) << language;
    ASSERT_NE(tr("ev.sold"), englishSold) << language;
    EXPECT_EQ(app.eventText("ev.sold", sold), i18n::fmt("ev.sold", {"5 " + tr("item.wood"), "20"})) << language;
    // Two steps: piece and rarity are first joined by the language's own gear.name pattern, and
    // that whole name is then the single argument of the sentence. Word order and separator may
    // therefore differ between languages.
    EXPECT_EQ(app.eventText("gear.found", clothes),
              i18n::fmt("gear.found", {i18n::fmt("gear.name", {tr("gear.0.1"), tr("rarity.3")})}))
        << language;
    // The boat arrives as a bare key without the "v:" prefix; this event looks its whole argument
    // up under "vessel.".
    EXPECT_EQ(app.eventText("sea.sunk", "cutter"), i18n::fmt("sea.sunk", {tr("vessel.cutter")})) << language;
    EXPECT_EQ(app.eventText("sea.landed", "0"), i18n::fmt("sea.landed", {tr("isle.home")})) << language;
    EXPECT_EQ(app.eventText("ev.built", "k:bakery"), i18n::fmt("ev.built", {tr("bld.bakery")})) << language;
  }
  // Two samples as they read today, to show what the assembled texts look like.
  i18n::setLanguage("ja");
  // Only the word for the goods is searched for, so the rest of the sentence may be reworded
  // freely. Renaming the item itself in the catalogue means changing this sample.
  EXPECT_NE(app.eventText("ev.sold", sold).find("マツ材"), std::string::npos);
  i18n::setLanguage("ar");
  EXPECT_NE(app.eventText("ev.built", "k:bakery").find("مخبز"), std::string::npos);
  i18n::setLanguage("de");
  // German groups thousands with a point, so 2500 has to come out as "2.500". The space after it
  // shows that the number ends there and the name follows.
  EXPECT_NE(app.eventText("ev.crate", "L:brick=2500").find("2.500 "), std::string::npos);
}

// Argument strings come back from saves written by other builds: whatever
// they hold, a sentence comes out, and a separator between fields never shows.
TEST_F(EventText, AnyArgumentsGiveASentence) {
  // Prefixes, separators and names that can join into valid fields as well as nonsense, such as
  // "k:" followed by "bakery". Added to them are a negative number, one too large for 32 bits, a
  // three-byte UTF-8 character cut after two bytes, a byte that never occurs in UTF-8, and
  // printf-style marks.
  const char* pieces[] = {"@", "W:", "i:", "k:", "v:", "t:", "L:", "=", ",", "\x1F", "|", "7", "-3", "99999999999",
                          "wheat", "bakery", "cutter", "gear.0.1", "\xE2\x80", "\xFF", "", "%s", "%%"};
  // Chosen for their different ways of reading arguments: island lookup, clothes numbers,
  // whole-argument names, goods lists, fields split at "|", and a key the catalogue does not have.
  const char* keys[] = {"ev.cargo", "ev.gear_bought", "luck.collect", "sea.sunk", "sea.landed", "gear.made",
                        "ev.meal_who", "ev.sold", "ev.repaired", "ev.fireguard", "no.such.key"};
  // A fixed start makes every run produce the same strings, so a failure can be repeated. Adding a
  // piece or a key, or drawing in another order, changes all the cases that follow.
  std::uint32_t state = 12345;
  // A linear congruential generator; the unsigned arithmetic wraps at 32 bits by definition. Its
  // lowest bits repeat after very few steps, the last one simply alternating, and the remainders
  // taken below depend on low bits, so the bottom eight are shifted away.
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string args;
    // Zero to eleven pieces; zero gives an empty argument string, which has to be survived as
    // well.
    const int count = int(next() % 12);
    // The pieces are run together without joinArgs, so fields begin and end only where a separator
    // happens to be drawn.
    for (int i = 0; i < count; ++i) args += pieces[next() % std::size(pieces)];
    const std::string key = keys[next() % std::size(keys)];
    // Called for every key, also those left out of the check below; for them the test is that the
    // call returns at all.
    const std::string text = app.eventText(key, args);
    // Keys split at "|" keep the byte inside a field, and the keys that look
    // their whole argument up as one name show an unknown one as it stands.
    const bool whole = key == "luck.collect" || key == "sea.sunk" || key == "sea.landed";
    if (key != "ev.repaired" && key != "ev.fireguard" && !whole) {
      EXPECT_EQ(text.find(kSep), std::string::npos) << key << " " << args;
    }
  }
}

// A plain TEST, since newsSfx is given nothing but the key and needs neither the game nor a
// language.
TEST(NewsSound, EveryKindOfNews) {
  struct Case {
    const char* key;
    int effect;
  };
  // Keys with the same beginning may sound different, so matching on the beginning alone is not
  // enough: "needs.strike" is 31 but "needs.strike_end" 29, and the "sea." keys spread over 23,
  // 25, 26, 31 and 33. A bare "sea" and an empty key give 1, the same as plain news such as
  // "mkt.glut".
  const Case cases[] = {
      {"wolf.killed", 31},     {"wolfpack", 31},        {"sea.sunk", 31},          {"fire.burned", 31},
      {"needs.hungry", 31},    {"needs.hungry2", 31},   {"needs.strike", 31},      {"fam.grown", 29},
      {"fire.start", 32},      {"fire.dispatch", 34},   {"fire.out", 26},          {"fam.born", 30},
      {"season.0", 29},        {"season.3", 29},        {"sick.healed", 29},       {"needs.strike_end", 29},
      {"sick.start", 5},       {"sick.hospital", 5},    {"fest.start", 24},        {"trader.arrived", 25},
      {"sea.back", 25},        {"sea.landed", 25},      {"sea.settled", 25},       {"sea.delivered", 25},
      {"sea.built", 25},       {"sea.catch", 26},       {"sea.storm_warning", 33}, {"gear.found", 23},
      {"gear.made", 23},       {"master.made", 23},     {"wish.bonus", 23},        {"sea.found", 23},
      {"luck.gold", 23},       {"wish.new", 28},        {"ev.storage_full", 5},    {"luck.coins", 1},
      {"fire.ruin", 1},        {"sea", 1},              {"", 1},                   {"mkt.glut", 1},
  };
  // The effect numbers are compared as they are, so renumbering the sounds means updating the
  // table along with newsSfx.
  for (const Case& c : cases) EXPECT_EQ(game::newsSfx(c.key), c.effect) << c.key;
}

}  // namespace
