// How a piece of clothing is presented on every panel that shows one: its
// name (also used by the event texts of found, made and bought clothes), its
// bonus line, its card, and the stacks the clothes lists show one card for.
#include "game/panels/gearcards.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "game/shell/app.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"

namespace game {

namespace {

constexpr render::Font kBold = 1, kSmall = 2;
constexpr render::Align kLeft = 0;
constexpr std::uint32_t kRing[6] = {0xB9B1A0, 0x3A7D36, 0xB88A12, 0x2E5690, 0x6A4290, 0xB65A0C};

}  // namespace

bool samePiece(const core::Gear& a, const core::Gear& b) {
  return a.slot == b.slot && a.rarity == b.rarity && a.loot == b.loot && a.pace == b.pace && a.carry == b.carry &&
         a.metal == b.metal;
}

std::uint32_t gearRingColour(int rarity) { return kRing[std::clamp(rarity, 0, 5)]; }

void gearStacks(const core::Game& game, const std::vector<int>& indices, GearStacks* stacks) {
  stacks->members.clear();
  stacks->ends.clear();
  stacks->of.assign(indices.size(), -1);
  // First the stack of each index, found by its first piece (members holds
  // the first pieces meanwhile); then the members stack by stack.
  const int size = int(game.wardrobe.size());
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const int index = indices[i];
    if (index < 0 || index >= size) continue;
    const core::Gear& piece = game.wardrobe[std::size_t(index)];
    const auto found = std::find_if(stacks->members.begin(), stacks->members.end(),
                                    [&](int first) { return samePiece(game.wardrobe[std::size_t(first)], piece); });
    stacks->of[i] = int(found - stacks->members.begin());
    if (found == stacks->members.end()) stacks->members.push_back(index);
  }
  const int count = int(stacks->members.size());
  stacks->members.clear();
  for (int stack = 0; stack < count; ++stack) {
    for (std::size_t i = 0; i < indices.size(); ++i)
      if (stacks->of[i] == stack) stacks->members.push_back(indices[i]);
    stacks->ends.push_back(int(stacks->members.size()));
  }
}

int gearIndexOf(const core::Game& game, int index, const core::Gear& piece) {
  const std::vector<core::Gear>& wardrobe = game.wardrobe;
  if (index >= 0 && index < int(wardrobe.size()) && samePiece(wardrobe[std::size_t(index)], piece)) return index;
  const auto found =
      std::find_if(wardrobe.begin(), wardrobe.end(), [&](const core::Gear& other) { return samePiece(other, piece); });
  return found == wardrobe.end() ? -1 : int(found - wardrobe.begin());
}

std::vector<std::vector<int>> gearStacks(const core::Game& game, const std::vector<int>& indices) {
  GearStacks flat;
  gearStacks(game, indices, &flat);
  std::vector<std::vector<int>> stacks(std::size_t(flat.count()));
  for (int stack = 0; stack < flat.count(); ++stack)
    stacks[std::size_t(stack)].assign(flat.members.begin() + flat.begin(stack),
                                      flat.members.begin() + flat.ends[std::size_t(stack)]);
  return stacks;
}

// "Helmet · Rare": the piece by its slot and material, then its rarity. A
// rarity out of range keeps its number, so a damaged piece still reads as
// what it holds.
void gearNameInto(const core::Gear& piece, std::string* out) {
  char rarity[12];
  const std::string_view digits(rarity, std::size_t(std::to_chars(rarity, rarity + sizeof rarity,
                                                                  static_cast<int>(piece.rarity)).ptr - rarity));
  const std::string_view parts[2] = {gearKindName(piece.slot, piece.metal != 0), trKey({"rarity.", digits})};
  i18n::fmtInto(out, "gear.name", parts, 2);
}

std::string App::gearName(const core::Gear& piece) const {
  std::string name;
  gearNameInto(piece, &name);
  return name;
}

std::string_view App::gearNameView(const core::Gear& piece) {
  std::string& name = frameText();
  gearNameInto(piece, &name);
  return name;
}

// "+2 Loot · +1 Carrying", the skills in their own order; "No stats" for none.
void gearStatsInto(const core::Gear& piece, std::string* out) {
  const int bonus[3] = {piece.loot, piece.pace, piece.carry};
  const std::size_t start = out->size();
  for (int skill = 0; skill < 3; ++skill) {
    if (bonus[skill] == 0) continue;
    if (out->size() > start) *out += " \xC2\xB7 ";
    char number[12];
    const char digit[2] = {char('0' + skill), '\0'};
    const std::string_view parts[2] = {
        {number, std::size_t(std::to_chars(number, number + sizeof number, bonus[skill]).ptr - number)},
        trKey({"skill.", digit})};
    i18n::fmtInto(out, "gear.stat", parts, 2);
  }
  if (out->size() == start) *out += i18n::tr("gear.no_stats");
}

std::string App::gearStats(const core::Gear& piece) const {
  std::string line;
  gearStatsInto(piece, &line);
  return line;
}

void App::gearCard(float x, float y, float w, float h, const core::Gear& piece, bool highlighted, float reserved) {
  const float s = uiScale, lh1 = ui.lineHeight(kBold), lh2 = ui.lineHeight(kSmall);
  card(x, y, w, h, highlighted);
  ui.ring(x, y, w, h, render::rgba(gearRingColour(int(piece.rarity))), 12 * s, 2.5f * s);
  gearIcon(piece, x + 10 * s, y + 10 * s, std::max(h - 20 * s, 0.0f));
  const float column = x + h + 2 * s, width = std::max(w - (h + 2 * s) - 10 * s - reserved, 0.0f);
  std::string& stats = frameText();
  gearStatsInto(piece, &stats);
  const std::vector<std::string>& wrappedLines = wrapped(kSmall, stats, width);
  // Bonus lines that would not fit the card go on one line that fitting shrinks or cuts.
  const bool oneLine = wrappedLines.empty() || wrappedLines.size() > 2 ||
                       lh1 + 4 * s + float(wrappedLines.size()) * lh2 > h - 16 * s;
  const std::size_t count = oneLine ? 1 : wrappedLines.size();
  const float nameTop = y + (h - lh1 - float(count) * lh2 - 4 * s) / 2 - 3 * s;
  std::string& name = frameText();
  gearNameInto(piece, &name);
  ui.fitText(kBold, column, nameTop, name, render::rgba(0x3E2E22), width, kLeft);
  const render::RGBA colour = render::rgba(piece.rarity != core::Rarity::Plain ? 0x5FA544 : 0x7A6450);
  for (std::size_t i = 0; i < count; ++i)
    ui.fitText(kSmall, column, nameTop + lh1 + 4 * s + float(i) * lh2,
               oneLine ? std::string_view(stats) : std::string_view(wrappedLines[i]), colour, width, kLeft);
}

}  // namespace game
