// The event log, news and the argument strings they carry. Everything the
// player should hear of is logged here with a text key and an argument string;
// news is additionally shown once as a toast. The log bounds itself per
// category: 200 ordinary events, 200 of goods taken or paid, 60 important.
//
// An argument string is a row of fields joined by the byte 0x1F. A field's
// first characters tell its form: "L:" goods list (key=qty joined by ","),
// "i:" item key, "k:" kind key, "v:" boat type key, "t:" text key, "P:" the
// villagers of a meal, "W:" a wild animal's id, "@" a position; anything else
// is shown unchanged. Position and wild-animal fields fill no "%s".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/content.h"
#include "core/model/state.h"

namespace core {

// ---- Types ----

inline constexpr char kArgSeparator = '\x1F';         // between the fields of an argument string
inline constexpr char kMealRecordSeparator = '\x1E';  // between the villagers of a "P:" field
inline constexpr char kMealPartSeparator = '\x1D';    // name, home kind key, item key of one villager

inline constexpr int kEventCategories = 3;
inline constexpr int kEventCaps[kEventCategories] = {200, 200, 60};  // other, taking/paying, important

enum class ArgForm : uint8_t { plain, goods, item, kind, boat, text, meal, wild, position };

struct GoodsEntry {  // one entry of an "L:" list
  std::string key;
  int quantity = 0;
};

struct MealRecord {  // one villager of an "ev.meal_who" list
  std::string name;
  std::string homeKind;  // kind key of its home, empty when it has none
  std::string itemKey;   // what it ate, empty when it found nothing
};

// ---- Queries: categories ----

int eventCat(std::string_view key);         // 2 important, 1 goods taken or paid, 0 other
bool eventImportant(std::string_view key);  // category 2; any key starting "wolf" counts
bool eventTakes(std::string_view key);      // one of the 25 keys of category 1

// ---- Queries: reading argument strings ----

std::vector<std::string_view> splitArgs(std::string_view args);  // an empty text has no fields
ArgForm argForm(std::string_view field);
std::string_view argValue(std::string_view field);  // the field without its prefix
bool argPlaceholder(std::string_view field);        // false for position and wild-animal fields
std::vector<GoodsEntry> parseGoods(std::string_view field);  // entries of an "L:" field
std::vector<MealRecord> parseMeal(std::string_view field);   // records of a "P:" field
bool parsePosition(std::string_view field, float& x, float& y);  // an "@x,y" field
int argWildId(std::string_view args);  // id of the first "W:" field, 0 when there is none
bool argPosition(std::string_view args, float& x, float& y);  // the first "@" field

// ---- Queries: writing argument strings ----

std::string eventPos(float x, float y);  // "@%.1f,%.1f": x 12.5, y 30 give "@12.5,30.0"
std::string joinArgs(std::initializer_list<std::string_view> fields);
std::string goodsField(std::string_view itemKey, int quantity);  // "L:wheat=3"
std::string goodsField(Item item, int quantity);
void addGood(std::string& field, std::string_view itemKey, int quantity);  // starts "L:" when empty
void addGood(std::string& field, Item item, int quantity);
std::string itemField(std::string_view itemKey);  // "i:" key
std::string itemField(Item item);
std::string kindField(std::string_view kindKey);  // "k:" key
std::string kindField(Kind kind);
std::string boatField(std::string_view boatKey);  // "v:" key
std::string textField(std::string_view textKey);  // "t:" key
std::string wildField(int wildId);                // "W:" id
void addMealRecord(std::string& field, std::string_view name, std::string_view homeKind,
                   std::string_view itemKey);  // starts "P:" when empty

// ---- Commands ----

// Appends {lastTick, key, args} to `events`, counts it in `eventCount`, then
// drops the oldest events of every category that is over its cap.
void logEvent(Game& game, std::string_view key, std::string_view args);
void pushNews(Game& game, Game::News news);  // logs it as an event, then queues it for a toast

}  // namespace core
