// Event log and news.
//   Categories       which keys are important, which take or pay goods
//   Reading fields   splitting argument strings and decoding their fields
//   Writing fields   the prefixes, goods lists, meal lists, positions
//   Log and news     appending and trimming per category
#include "core/model/events.h"

#include <charconv>
#include <cstddef>
#include <cstdio>

namespace core {

// ==== Categories ====

namespace {

// These keys must match in full; eventImportant tests the "wolf" family separately by prefix, so
// no wolf key needs a row here.
constexpr std::string_view kImportantKeys[] = {
    "ev.storage_full", "sea.storm_warning", "sea.sunk",     "sea.settled",
    "sea.found",       "needs.hungry",      "needs.strike", "needs.strike_end",
};

constexpr std::string_view kTakingKeys[] = {
    "ev.used",     "ev.used_by",      "ev.meal",    "ev.meal_who",      "ev.drink",
    "ev.pay_build", "ev.pay_up",      "ev.pay_zone", "ev.order",        "ev.order_goods",
    "ev.wish",     "ev.fest_task",    "ev.crate",   "ev.settle",        "ev.cargo",
    "ev.discard",  "ev.sold",         "ev.seed",    "ev.gear_bought",   "ev.lock",
    "ev.unlock",   "ev.field_cleared", "ev.swap",   "ev.con_goods",     "ev.auto_paid",
};
// The array's length is deduced from its rows, so adding or removing a taking key stops the build
// until this count is changed too.
static_assert(std::size(kTakingKeys) == 25);

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

bool eventImportant(std::string_view key) {
  if (startsWith(key, "wolf")) return true;
  for (std::string_view important : kImportantKeys)
    if (key == important) return true;
  return false;
}

bool eventTakes(std::string_view key) {
  // Every taking key starts "ev."; most other keys are rejected by that alone.
  if (!startsWith(key, "ev.")) return false;
  for (std::string_view taking : kTakingKeys)
    if (key == taking) return true;
  return false;
}

// The important test comes first, so a key that met both tests would count as important. The
// result indexes kEventCaps and the counters in trimEvents, so it must stay within 0 to
// kEventCategories - 1.
int eventCat(std::string_view key) {
  if (eventImportant(key)) return 2;
  if (eventTakes(key)) return 1;
  return 0;
}

// ==== Reading fields ====

std::vector<std::string_view> splitArgs(std::string_view args) {
  // The fields are views into the caller's text, which must outlive them. Empty fields are kept so
  // that positions do not shift: two separators in a row give an empty field between them.
  std::vector<std::string_view> fields;
  if (args.empty()) return fields;
  size_t start = 0;
  while (true) {
    const size_t end = args.find(kArgSeparator, start);
    if (end == std::string_view::npos) {
      // After a trailing separator, start equals the text's size; substr still accepts that and
      // yields a last, empty field.
      fields.push_back(args.substr(start));
      return fields;
    }
    fields.push_back(args.substr(start, end - start));
    start = end + 1;
  }
}

ArgForm argForm(std::string_view field) {
  if (!field.empty() && field[0] == '@') return ArgForm::position;
  // The size test guards the read of field[1]. A letter without a colon stays plain, and so does a
  // text like "9:30", whose first character matches no case below.
  if (field.size() < 2 || field[1] != ':') return ArgForm::plain;
  switch (field[0]) {
    case 'L': return ArgForm::goods;
    case 'i': return ArgForm::item;
    case 'k': return ArgForm::kind;
    case 'v': return ArgForm::boat;
    case 't': return ArgForm::text;
    case 'P': return ArgForm::meal;
    case 'W': return ArgForm::wild;
    default: return ArgForm::plain;
  }
}

// Every prefixed form has passed argForm's test for two characters, so substr(2) cannot throw; a
// bare "i:" gives an empty value.
std::string_view argValue(std::string_view field) {
  switch (argForm(field)) {
    case ArgForm::plain: return field;
    case ArgForm::position: return field.substr(1);
    default: return field.substr(2);
  }
}

bool argPlaceholder(std::string_view field) {
  const ArgForm form = argForm(field);
  return form != ArgForm::position && form != ArgForm::wild;
}

namespace {

// Whole text as a decimal int; false for anything else.
bool readInt(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  // from_chars skips no blanks and takes no leading plus sign. Empty text and numbers too large
  // for int report an error, while "12x" parses but stops short of the end, so it fails as well.
  auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end;
}

bool readFloat(std::string_view text, float& value) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end;
}

}  // namespace

// For "L:wheat=3,egg=1" the loop yields {wheat, 3} and then {egg, 1}. Keys are copied into
// strings, so the result does not depend on the field's text afterwards.
std::vector<GoodsEntry> parseGoods(std::string_view field) {
  std::vector<GoodsEntry> goods;
  if (argForm(field) != ArgForm::goods) return goods;
  std::string_view rest = field.substr(2);
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view entry = rest.substr(0, comma);
    // A trailing comma leaves rest empty and ends the loop without another entry, while two commas
    // in a row give an entry with an empty key and quantity 0.
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    const size_t equals = entry.find('=');
    GoodsEntry good;
    good.key = std::string(entry.substr(0, equals));
    // A quantity that is not a number reads as 0 rather than dropping the good.
    if (equals != std::string_view::npos && !readInt(entry.substr(equals + 1), good.quantity))
      good.quantity = 0;
    goods.push_back(std::move(good));
  }
  return goods;
}

std::vector<MealRecord> parseMeal(std::string_view field) {
  std::vector<MealRecord> meal;
  if (argForm(field) != ArgForm::meal) return meal;
  std::string_view rest = field.substr(2);
  while (!rest.empty()) {
    const size_t split = rest.find(kMealRecordSeparator);
    std::string_view record = rest.substr(0, split);
    rest = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);
    MealRecord villager;
    const size_t first = record.find(kMealPartSeparator);
    villager.name = std::string(record.substr(0, first));
    // A record with fewer separators is still accepted: the parts it lacks stay empty.
    if (first != std::string_view::npos) {
      record = record.substr(first + 1);
      const size_t second = record.find(kMealPartSeparator);
      villager.homeKind = std::string(record.substr(0, second));
      if (second != std::string_view::npos) villager.itemKey = std::string(record.substr(second + 1));
    }
    meal.push_back(std::move(villager));
  }
  return meal;
}

bool parsePosition(std::string_view field, float& x, float& y) {
  if (argForm(field) != ArgForm::position) return false;
  const std::string_view rest = field.substr(1);
  const size_t comma = rest.find(',');
  if (comma == std::string_view::npos) return false;
  // Both numbers go into locals first, so a field with one bad half leaves the caller's x and y
  // untouched.
  float readX = 0, readY = 0;
  if (!readFloat(rest.substr(0, comma), readX) || !readFloat(rest.substr(comma + 1), readY))
    return false;
  x = readX;
  y = readY;
  return true;
}

int argWildId(std::string_view args) {
  for (std::string_view field : splitArgs(args)) {
    if (argForm(field) != ArgForm::wild) continue;
    int id = 0;
    // The first wild field settles the answer: if its number is unreadable the result is 0, and
    // later fields are not tried.
    return readInt(field.substr(2), id) ? id : 0;
  }
  return 0;
}

bool argPosition(std::string_view args, float& x, float& y) {
  // As with argWildId, only the first position field counts; if it is malformed the result is
  // false even when a good one follows.
  for (std::string_view field : splitArgs(args))
    if (argForm(field) == ArgForm::position) return parsePosition(field, x, y);
  return false;
}

// ==== Writing fields ====

std::string eventPos(float x, float y) {
  // Large enough for two of the longest "%.1f" floats (about 40 characters each).
  char text[128];
  const int length = std::snprintf(text, sizeof text, "@%.1f,%.1f", static_cast<double>(x),
                                   static_cast<double>(y));
  // The lone "@" keeps the position form but has no comma, so parsePosition rejects it.
  if (length < 0) return "@";
  // snprintf returns the length the full text would need, which can exceed the buffer, so the copy
  // is limited to what was really written.
  return std::string(text, static_cast<size_t>(length) < sizeof text ? length : sizeof text - 1);
}

// Empty fields still get their separators, so splitArgs finds them in the same places. The
// exception is a single empty field: it joins to an empty text, which splits into no fields.
std::string joinArgs(std::initializer_list<std::string_view> fields) {
  std::string args;
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) args += kArgSeparator;
    args += field;
    first = false;
  }
  return args;
}

namespace {

std::string prefixed(std::string_view prefix, std::string_view value) {
  std::string field;
  field.reserve(prefix.size() + value.size());
  field += prefix;
  field += value;
  return field;
}

}  // namespace

// Repeated calls on one string build the list: "" becomes "L:wheat=3", then "L:wheat=3,egg=2".
// Keys must contain neither ',' nor '=', because parseGoods splits on them.
void addGood(std::string& field, std::string_view itemKey, int quantity) {
  field += field.empty() ? "L:" : ",";
  field += itemKey;
  field += '=';
  field += std::to_string(quantity);
}

void addGood(std::string& field, Item item, int quantity) { addGood(field, itemKey(item), quantity); }

std::string goodsField(std::string_view itemKey, int quantity) {
  std::string field;
  addGood(field, itemKey, quantity);
  return field;
}

std::string goodsField(Item item, int quantity) { return goodsField(itemKey(item), quantity); }

std::string itemField(std::string_view itemKey) { return prefixed("i:", itemKey); }
// The inner itemKey call returns a string_view, which selects the overload above rather than
// calling this one again.
std::string itemField(Item item) { return itemField(itemKey(item)); }
std::string kindField(std::string_view kindKey) { return prefixed("k:", kindKey); }
std::string kindField(Kind kind) { return kindField(kindKey(kind)); }
std::string boatField(std::string_view boatKey) { return prefixed("v:", boatKey); }
std::string textField(std::string_view textKey) { return prefixed("t:", textKey); }
std::string wildField(int wildId) { return prefixed("W:", std::to_string(wildId)); }

void addMealRecord(std::string& field, std::string_view name, std::string_view homeKind,
                   std::string_view itemKey) {
  if (field.empty())
    field = "P:";
  else
    field += kMealRecordSeparator;
  field += name;
  // Both part separators are written even around empty values, so a villager without a home still
  // has its item read back as the third part.
  field += kMealPartSeparator;
  field += homeKind;
  field += kMealPartSeparator;
  field += itemKey;
}

// ==== Log and news ====

namespace {

// Drops, for every category over its cap, that many of its oldest events, in
// one stable pass. Removing the oldest overflowing events one at a time while
// walking from the oldest gives exactly this; the single pass spares moving
// the whole log once per removed event.
namespace {

// Trimming runs on every event logged, over the whole log, so each event's
// category is looked up once and kept with it.
int categoryOf(Game::Event& event) {
  // A negative category means not looked up yet. The stored value is not refreshed, so an event's
  // key must not change once it has been counted.
  if (event.category < 0) event.category = static_cast<int8_t>(eventCat(event.key));
  return event.category;
}

}  // namespace

// The vector must run from oldest to newest, since the excess is taken from the front. With 203
// ordinary and 10 important events, excess is {3, 0, 0}: the first three ordinary events go and
// the rest keep their order.
void trimEvents(std::vector<Game::Event>& events) {
  int count[kEventCategories] = {0, 0, 0};
  for (Game::Event& event : events) ++count[categoryOf(event)];
  int excess[kEventCategories];
  bool over = false;
  for (int category = 0; category < kEventCategories; ++category) {
    excess[category] = count[category] > kEventCaps[category] ? count[category] - kEventCaps[category] : 0;
    over = over || excess[category] > 0;
  }
  if (!over) return;
  size_t kept = 0;
  for (size_t index = 0; index < events.size(); ++index) {
    const int category = categoryOf(events[index]);
    if (excess[category] > 0) {
      --excess[category];
      continue;
    }
    // kept never passes index, so the target slot has already been moved from or dropped. The test
    // avoids moving an event onto itself, which could lose its strings.
    if (kept != index) events[kept] = std::move(events[index]);
    ++kept;
  }
  events.erase(events.begin() + static_cast<std::ptrdiff_t>(kept), events.end());
}

}  // namespace

void logEvent(Game& game, std::string_view key, std::string_view args) {
  Game::Event event;
  event.time = game.lastTick;
  event.key = std::string(key);
  event.args = std::string(args);
  game.events.push_back(std::move(event));
  // Trimming does not lower this count, so it goes on rising after the log has reached its caps
  // and is not the log's size.
  game.eventCount += 1;
  // Trimming after the append counts the new event too. It is the newest of its category and every
  // cap is above zero, so it is never the one dropped.
  trimEvents(game.events);
}

void pushNews(Game& game, Game::News news) {
  // Logging must come before the move below, which may leave news.key and news.args empty.
  logEvent(game, news.key, news.args);
  game.news.push_back(std::move(news));
}

}  // namespace core
