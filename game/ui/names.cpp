// Names, shortages, cost lines and game-clock durations: the small text
// helpers every screen shares, so that a thing is always named, priced and
// timed the same way.
//   Names       kinds, goods, jobs and a villager's title line
//   Shortages   what the player lacks for a price or a recipe
//   Cost line   a price drawn as icon-and-count parts
//   Durations   real seconds read as game minutes
#include "game/ui/names.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "core/island/seachart.h"
#include "core/model/state.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "i18n/i18n.h"
#include "store/store.h"

namespace game {

// ==== Names ====

namespace {

int stockOf(const core::Game& game, core::Item item) {
  return core::validItem(item) ? game.inventory[static_cast<int>(item)] : 0;
}

}  // namespace

const char* trKey(std::initializer_list<std::string_view> parts) {
  char key[96];
  std::size_t n = 0;
  for (std::string_view part : parts) {
    if (n + part.size() >= sizeof key) return "?";
    std::memcpy(key + n, part.data(), part.size());
    n += part.size();
  }
  key[n] = '\0';
  const char* text = i18n::tr(key);
  if (text != key) return text;
  static std::set<std::string, std::less<>> missing;  // a lacking key, kept once to be shown as it stands
  return missing.emplace(key).first->c_str();
}

const char* kindText(core::Kind kind) { return trKey({"bld.", core::kindKey(kind)}); }
const char* itemText(core::Item item) { return trKey({"item.", core::itemKey(item)}); }
const char* boatText(core::VesselType type) { return trKey({"vessel.", core::vesselDef(type).key}); }

const char* gearKindName(int slot, bool metal) {
  const char digit[2] = {char('0' + std::clamp(slot, 0, 9)), '\0'};
  return trKey({"gear.", digit, metal ? ".1" : ".0"});
}

const char* jobText(core::Job job) {
  const core::JobDef* row = core::job(job);
  return trKey({"job.", row ? row->key : std::string_view("?")});
}

std::string kindName(core::Kind kind) { return kindText(kind); }
std::string itemName(core::Item item) { return itemText(item); }
std::string boatName(core::VesselType type) { return boatText(type); }
std::string jobName(core::Job job) { return jobText(job); }

std::string App::villagerTitle(const core::Villager& villager) const {
  std::string title;
  villagerTitleInto(villager, &title);
  return title;
}

void App::villagerTitleInto(const core::Villager& villager, std::string* title) const {
  title->append(villager.name).append("  \u00B7  ");
  title->append((villager.child & 1) ? i18n::tr("fam.child") : jobText(villager.job));
}

// ==== Shortages ====

namespace {

// One part per short good into the list, ", " between parts.
void addShortage(const App& app, std::string* list, const core::Game& game, core::Item item, int quantity) {
  const int stock = stockOf(game, item);
  if (quantity < 1 || stock >= quantity) return;
  if (!list->empty()) list->append(", ");
  app.appendNum(list, std::int64_t(quantity) - stock);
  list->push_back(' ');
  list->append(itemText(item));
}

void listShortages(const App& app, const core::Cost& cost, std::string* list) {
  const core::Game& game = store::game();
  if (game.coins < cost.coins) {
    std::string coins;  // a few digits: held in place, no allocation
    app.appendNum(&coins, std::int64_t(cost.coins) - game.coins);
    const std::string_view arg = coins;
    i18n::fmtInto(list, "miss.coins", &arg, 1);
  }
  addShortage(app, list, game, cost.item1, cost.qty1);
  addShortage(app, list, game, cost.item2, cost.qty2);
}

void listShortages(const App& app, const core::Recipe& recipe, std::string* list) {
  const core::Game& game = store::game();
  const int inputs = std::clamp(recipe.nIn, 0, 3);
  for (int i = 0; i < inputs; ++i) addShortage(app, list, game, recipe.inputs[i].item, recipe.inputs[i].qty);
}

}  // namespace

std::string App::missingText(const core::Cost& cost) const {
  std::string list;
  listShortages(*this, cost, &list);
  return list.empty() ? std::string() : i18n::fmt("miss.list", {list});
}

std::string App::missingText(const core::Recipe& recipe) const {
  std::string list;
  listShortages(*this, recipe, &list);
  return list.empty() ? std::string() : i18n::fmt("miss.list", {list});
}

std::string_view App::missingView(const core::Cost& cost) {
  std::string& list = frameText();
  listShortages(*this, cost, &list);
  return list.empty() ? std::string_view() : tf("miss.list", {list});
}

std::string App::joinMissing(const std::vector<std::string>& parts) const {
  if (parts.empty()) return std::string();
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += ", ";
    joined += part;
  }
  return i18n::fmt("miss.list", {joined});
}

// ==== Cost line ====

namespace {

inline constexpr std::uint32_t kCostMet = 0x3E2E22, kCostShort = 0xD2533F;

void setText(CostPart& part, std::string_view value) {
  const std::size_t size = std::min(value.size(), sizeof part.text - 1);
  std::memcpy(part.text, value.data(), size);
  part.text[size] = '\0';
}

// Keeps only what follows the first "/": the quantity needed.
void dropStock(CostPart& part) {
  if (const char* slash = std::strchr(part.text, '/')) std::memmove(part.text, slash + 1, std::strlen(slash + 1) + 1);
}

float lineWidth(App& app, const CostLine& line) {
  const float s = app.uiScale;
  float width = 0;
  for (int i = 0; i < line.count; ++i) width += 22 * s + 4 * s + app.ui.measure(1, line.parts[i].text) + 8 * s;
  return width;
}

}  // namespace

CostLine costLineParts(App& app, const core::Cost& cost, float maxWidth) {
  const core::Game& game = store::game();
  CostLine line;
  if (cost.coins > 0) {
    CostPart& coins = line.parts[line.count++];
    coins.icon = kCoinCell;
    setText(coins, app.num(cost.coins));
    coins.satisfied = game.coins >= cost.coins;
  }
  const core::Item items[2] = {cost.item1, cost.item2};
  const int quantities[2] = {cost.qty1, cost.qty2};
  for (int i = 0; i < 2; ++i) {
    if (quantities[i] < 1) continue;
    const int stock = stockOf(game, items[i]);
    CostPart& part = line.parts[line.count++];
    part.icon = itemCell(static_cast<int>(items[i]));
    std::snprintf(part.text, sizeof part.text, "%s/%s", stock < 1000 ? app.num(stock).c_str() : "999+",
                  app.num(quantities[i]).c_str());
    part.satisfied = stock >= quantities[i];
  }
  if (line.count == 0) {
    CostPart& free = line.parts[line.count++];
    free.icon = kCoinCell;
    setText(free, i18n::tr("build.free"));
  }
  line.width = lineWidth(app, line);
  if (maxWidth > 0 && line.width > maxWidth) {
    // Too wide: a part that is met shows only what it needs; a short one keeps
    // its stock, since that is what the player has to act on.
    for (int i = 0; i < line.count; ++i)
      if (line.parts[i].satisfied) dropStock(line.parts[i]);
    line.width = lineWidth(app, line);
  }
  return line;
}

void App::costLine(float x, float y, const core::Cost& cost, bool centred, float maxWidth) {
  const CostLine line = costLineParts(*this, cost, maxWidth);
  const float s = uiScale;
  float left = x;
  if (centred && maxWidth > 0 && line.width > maxWidth)
    left = x - maxWidth / 2;  // centred on the room it has, running over on the right
  else if (centred)
    left = x - line.width / 2;
  const float side = 22 * s;
  const float textTop = y + (side - ui.lineHeight(1)) / 2;
  for (int i = 0; i < line.count; ++i) {
    const CostPart& part = line.parts[i];
    ui.icon(part.icon, left, y, side, 1.0f);
    const float drawn =
        ui.text(1, left + 26 * s, textTop, part.text, render::rgba(part.satisfied ? kCostMet : kCostShort), 0);
    left += 26 * s + drawn + 8 * s;
  }
}

// ==== Durations ====

void App::gameTimeInto(double seconds, std::string* text) const {
  // Beyond a few thousand years of game time the count is no real duration;
  // keep it inside 64 bits (and a span that is no number at all reads as none).
  const double whole = std::isnan(seconds) ? 0.0 : std::ceil(std::clamp(seconds, -9.0e15, 9.0e15));
  const std::int64_t a = static_cast<std::int64_t>(whole);
  const std::int64_t m = std::max<std::int64_t>(a, 0);
  text->clear();
  auto append = [text](const char* key, std::int64_t value) {
    if (!text->empty()) text->push_back(' ');
    char digits[24];
    const std::string_view arg(digits, std::size_t(std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
    i18n::fmtInto(text, key, &arg, 1);
  };
  if (m >= 1440) {
    const std::int64_t days = m / 1440;
    append(days == 1 ? "gt.d1" : "gt.dn", days);
  }
  if (m % 1440 >= 60) append("gt.h", (m % 1440) / 60);
  if (a < 1440) {
    const std::int64_t minutes = m % 60;
    if (minutes > 0 || text->empty()) append("gt.m", std::max<std::int64_t>(minutes, 1));
  }
}

std::string App::gameTimeText(double seconds) const {
  std::string text;
  gameTimeInto(seconds, &text);
  return text;
}

}  // namespace game
