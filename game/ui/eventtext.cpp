// The sentences of events and news, and the sound of a news toast.
//   Fields        splitting the argument string, converting a field by its prefix
//   Sentences     App::eventText: the fields, the keys that rewrite them, the text
//   News sounds   newsSfx
// The rules write an event as a text key and an argument string whose fields
// are joined by the byte 0x1F; the first characters of a field say what it
// holds (goods list, item, kind, boat, text key, wild animal, map position).
// Neither the game nor the App changes here.
#include "game/ui/eventtext.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/model/events.h"
#include "game/shell/app.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "sound/sound.h"

namespace game {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

std::string tr(std::string_view prefix, std::string_view key) {
  std::string full(prefix);
  full.append(key);
  return i18n::tr(full.c_str());
}

// atoi of a piece that is not NUL-terminated.
int toInt(std::string_view text) { return std::atoi(std::string(text).c_str()); }

// ==== Fields ====

// "L:clay=3,brick=12" as "3 Clay, 12 Brick". Entries without "=" or with a key
// the catalogue does not know are left out, so the text may come out empty.
std::string goodsText(const App& app, std::string_view field) {
  std::string out;
  std::string_view rest = field.substr(2);
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view entry = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) continue;
    bool known = false;
    const core::Item item = core::itemByKey(entry.substr(0, equals), &known);
    if (!known) continue;
    if (!out.empty()) out += ", ";
    out += app.num(toInt(entry.substr(equals + 1)));
    out += ' ';
    out += itemName(item);
  }
  return out;
}

std::string convertField(const App& app, std::string_view field) {
  const std::string_view value = field.size() >= 2 ? field.substr(2) : std::string_view();
  bool known = false;
  if (startsWith(field, "i:")) {
    const core::Item item = core::itemByKey(value, &known);
    return known ? itemName(item) : std::string(field);
  }
  if (startsWith(field, "k:")) {
    const core::Kind kind = core::kindByKey(value, &known);
    return known ? kindName(kind) : std::string(field);
  }
  if (startsWith(field, "v:")) return tr("vessel.", value);
  if (startsWith(field, "t:")) return tr("", value);
  if (startsWith(field, "L:")) return goodsText(app, field);
  return std::string(field);
}

// Rarity, slot and material as written by the rules, read leniently.
core::Gear gearOf(const std::string& rarity, const std::string& slot, const std::string& material) {
  core::Gear piece;
  piece.rarity = static_cast<core::Rarity>(std::clamp(std::atoi(rarity.c_str()), 0, 5));
  piece.slot = static_cast<std::uint8_t>(std::clamp(std::atoi(slot.c_str()), 0, 3));
  piece.metal = static_cast<std::uint8_t>(std::atoi(material.c_str()));  // any value but 0 is metal
  return piece;
}

// The first field, put in front when every field was dropped.
std::string& firstField(std::vector<std::string>& fields) {
  if (fields.empty()) fields.emplace_back();
  return fields.front();
}

}  // namespace

// ==== Sentences ====

std::string App::eventText(const std::string& key, const std::string& args) const {
  // A repair and a bought fire protection are logged with "|" between their
  // fields; read as one field they would show "k:bakery|120" to the player.
  const char separator = key == "ev.repaired" || key == "ev.fireguard" ? '|' : core::kArgSeparator;
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = args.find(separator, start);
    const std::size_t length = end == std::string::npos ? std::string::npos : end - start;
    const std::string_view field = std::string_view(args).substr(start, length);
    // Positions and animal ids steer the camera and the log's markers; they are never read out.
    if (!startsWith(field, "@") && !startsWith(field, "W:")) fields.push_back(convertField(*this, field));
    if (end == std::string::npos) break;
    start = end + 1;
  }

  // A meal's list of who ate what follows its count and goods; the sentence has no place for it.
  if (key == "ev.meal_who" && fields.size() >= 3) fields.resize(2);

  // A goods list after the first field sits mid-sentence ("Sold: – for 5 coins"):
  // an empty place there reads better as a dash.
  if (args.find(std::string{core::kArgSeparator} + "L:") != std::string::npos)
    for (std::string& field : fields)
      if (field.empty()) field = "\u2013";

  if (key == "ev.cargo" && fields.size() >= 2) {
    fields[1] = isleTitle(std::atoi(fields[1].c_str()));
  } else if (key == "ev.gear_bought" && fields.size() == 4) {
    fields = {gearName(gearOf(fields[0], fields[1], fields[2])), fields[3]};
  } else if (key == "luck.collect") {
    firstField(fields) = tr("col.", args);
  } else if (key == "sea.back" || key == "sea.sunk" || key == "sea.built") {
    firstField(fields) = tr("vessel.", args);
  } else if (key == "sea.delivered" || key == "sea.landed") {
    firstField(fields) = isleTitle(std::atoi(args.c_str()));
  } else if ((key == "gear.found" || key == "gear.made") && fields.size() == 3) {
    fields = {gearName(gearOf(fields[0], fields[1], fields[2]))};
  }
  return i18n::fmt(key.c_str(), fields);
}

// ==== News sounds ====

int newsSfx(std::string_view key) {
  using sound::Sfx;
  auto is = [key](std::initializer_list<std::string_view> keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
  };
  Sfx effect = Sfx::Confirm;
  if (startsWith(key, "wolf") || is({"sea.sunk", "fire.burned"}) || startsWith(key, "needs.hungry") ||
      is({"needs.strike"}))
    effect = Sfx::BadNews;
  else if (is({"fam.grown"}))
    effect = Sfx::GoodNews;
  else if (is({"fire.start"}))
    effect = Sfx::FireAlarm;
  else if (is({"fire.dispatch"}))
    effect = Sfx::Siren;
  else if (is({"fire.out"}))
    effect = Sfx::Splash;
  else if (is({"fam.born"}))
    effect = Sfx::Birth;
  else if (startsWith(key, "season.") || is({"sick.healed", "needs.strike_end"}))
    effect = Sfx::GoodNews;
  else if (startsWith(key, "sick."))  // after the healing, which is good news
    effect = Sfx::Fail;
  else if (is({"fest.start"}))
    effect = Sfx::Trumpet;
  else if (is({"trader.arrived", "sea.back", "sea.landed", "sea.settled", "sea.delivered", "sea.built"}))
    effect = Sfx::Arrival;
  else if (is({"sea.catch"}))
    effect = Sfx::Splash;
  else if (is({"sea.storm_warning"}))
    effect = Sfx::Thunder;
  else if (startsWith(key, "gear.") || is({"master.made", "wish.bonus", "sea.found", "luck.gold"}))
    effect = Sfx::Sparkle;
  else if (is({"wish.new"}))
    effect = Sfx::Notice;
  else if (is({"ev.storage_full"}))
    effect = Sfx::Fail;
  return static_cast<int>(effect);
}

}  // namespace game
