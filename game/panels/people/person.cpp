// The villager page: one villager's portrait, name (renamed in place), job
// and level or a child's growing up, experience, the three skills with the
// spending of free points, the four worn clothes and the wardrobe of one
// slot, from which pieces are put on or sold. Two arrows step through the
// villagers in the order the villager list showed them.
//   rules     stepTarget, skillEffect, wardrobeOfSlot
//   drawing   header, skills column, clothes column or wardrobe view
//   stepping  App::stepPerson
#include <algorithm>
#include <cmath>
#include <string>

#include "core/economy/clothes.h"
#include "core/economy/villagers.h"
#include "core/island/queries.h"
#include "game/panels/gearcards.h"
#include "game/panels/people/people.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/disc.h"
#include "game/ui/hitentry.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBody = 0, kBold = 1, kSmall = 2, kHeading = 3;
constexpr render::Align kLeft = 0;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kBrown = 0x8A5A35, kRed = 0xD2533F, kBlue = 0x3F7FBF,
                        kGreen = 0x5FA544, kGold = 0xF2B33D;
constexpr double kGrowUpSeconds = 2400;

// A white triangle 18 high centred on a step button, pointing left (-1) or right.
void stepMark(render::UI& ui, float cx, float cy, int direction, float s) {
  const render::RGBA white = render::rgba(0xFFFFFF);
  const float d = float(direction);
  ui.tri(cx + d * 6.3f * s, cy, white, cx - d * 4.5f * s, cy - 9 * s, white, cx - d * 4.5f * s, cy + 9 * s, white);
}

}  // namespace

// ---- Rules -------------------------------------------------------------------------

int stepTarget(const core::Game& game, const std::vector<int>& order, int current, int direction) {
  std::vector<int> list;
  for (int id : order)
    if (game.villager(id)) list.push_back(id);
  if (list.empty() || std::find(list.begin(), list.end(), current) == list.end()) {
    list.clear();
    for (const core::Villager& v : game.villagers) list.push_back(v.id);
  }
  if (list.empty()) return 0;
  const int n = int(list.size());
  const auto at = std::find(list.begin(), list.end(), current);
  const int i = at == list.end() ? 0 : int(at - list.begin());
  return list[((i + direction) % n + n) % n];
}

std::string skillEffect(const core::Villager& v, int skill) {
  std::string line;
  skillEffectInto(v, skill, &line);
  return line;
}

void skillEffectInto(const core::Villager& v, int skill, std::string* line) {
  long value = 0;
  if (skill == 0) value = core::villagerLootChance(v) / 10;  // per mille to whole percent, cut
  else if (skill == 1) value = std::lround((core::villagerWalkFactor(v) - 1) * 100);
  else value = core::villagerCarryBonus(v);
  // Numbers and the key are a few letters, held in place.
  const std::string number = std::to_string(value), key = "skill." + std::to_string(skill) + ".eff";
  const std::string_view arg = number;
  i18n::fmtInto(line, key.c_str(), &arg, 1);
  const int fromGear = core::villagerGearSkill(v, core::Skill(skill));
  if (fromGear <= 0) return;
  const std::string gear = std::to_string(fromGear);
  const std::string_view gearArg = gear;
  line->append(" · ");
  i18n::fmtInto(line, "skill.from_gear", &gearArg, 1);
}

void wardrobeOfSlot(const core::Game& game, int slot, std::vector<int>* indices) {
  indices->clear();
  for (int i = 0; i < int(game.wardrobe.size()); ++i)
    if (game.wardrobe[i].slot == slot) indices->push_back(i);
}

// ---- Stepping ----------------------------------------------------------------------

void App::stepPerson(int direction) {
  const int next = stepTarget(store::game(), villagerOrder, personVillager, direction);
  if (next == 0) return;
  personVillager = next;
  wearSlot = -1;
  panelScroll = 0;
  journalline(std::string("tap person ") + (direction < 0 ? "prev" : "next") + " -> #" + std::to_string(next));
}

// ---- Drawing -----------------------------------------------------------------------

void App::drawPerson(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();
  const core::Villager* v = game.villager(personVillager);
  if (!v) {
    stopRenaming();
    panel = 7;
    return;
  }
  const int id = v->id;
  const bool child = core::isChild(*v);
  const float lh0 = ui.lineHeight(kBody), lh1 = ui.lineHeight(kBold), lh3 = ui.lineHeight(kHeading);

  // Header. The arrows first: each is its direction alone, so that a double
  // click steps twice; in an entry of the villager its second click would
  // meet the arrow of the villager the first click stepped to, another
  // control, and do nothing.
  ui.icon(portraitCell(int(v->job)), x, y, 84 * s, 1);
  const float ax = x + w - 190 * s;
  const float stepX = ax - 2 * 48 * s - 20 * s;
  for (int b = 0; b < 2; ++b) {
    const float bx = stepX + float(b) * 56 * s;
    const int direction = b == 0 ? -1 : 1;
    const HitEntry way(*this, entryKey({direction}));
    const std::size_t before = hits.size();
    button(bx, y, 48 * s, 44 * s, "", [this, direction] { stepPerson(direction); }, !renaming, kBlue);
    againLast(before);
    stepMark(ui, bx + 24 * s, y + 22 * s, direction, s);
  }
  // Everything else acts on this villager: a press read on one villager's
  // page does nothing once the page shows another.
  const HitEntry villager(*this, entryKey({id}));
  if (!renaming) {
    button(ax, y, 190 * s, 44 * s, i18n::tr("person.rename"), [this] { startRename(); }, true, kBlue);
    button(ax, y + 52 * s, 190 * s, 44 * s, i18n::tr("person.show"), [this, id] { focusVillager(id); }, true, kBlue);
  } else {
    button(ax, y, 190 * s, 44 * s, i18n::tr("person.ok"), [this] { endRename(true); },
           !core::cleanVillagerName(renameText).empty());
    button(ax, y + 52 * s, 190 * s, 44 * s, i18n::tr("person.cancel"), [this] { stopRenaming(); }, true, kRed);
  }
  const float nameX = x + 100 * s, nameW = std::max(stepX - 16 * s - nameX, 0.0f), nameH = lh3 + 12 * s;
  if (renaming) {
    ui.rect(nameX, y, nameW, nameH, render::rgba(0xFFFFFF), 10 * s);
    ui.ring(nameX, y, nameW, nameH, render::rgba(kGold), 10 * s, 2 * s);
    ui.lcBox(nameX, y, nameW, nameH, "field", true);
    const bool caret = appTime - std::floor(appTime) < 0.55;
    std::string& shown = frameText();
    shown.append(renameText).append(caret ? "|" : " ");
    ui.fitText(kHeading, nameX + 10 * s, y + 6 * s, shown, render::rgba(kDark),
               std::max(nameW - 20 * s, 0.0f), kLeft);
  } else {
    ui.fitText(kHeading, nameX, y + 6 * s, v->name, render::rgba(kDark), nameW, kLeft);
  }
  const float subY = y + lh3 + 18 * s;
  const std::string_view subtitle =
      child ? tf("fam.child_info", {timeView(std::max(0.0, v->bornAt + kGrowUpSeconds - now())),
                                    std::to_string(std::lround(v->education * 100))})
            : tf("person.level", {jobText(v->job), std::to_string(v->level)});
  ui.fitText(kBody, nameX, subY, subtitle, render::rgba(kGrey), nameW, kLeft);
  const float barY = subY + lh0 + 6 * s, barW = std::min(nameW, 260 * s);
  const float fraction = v->level >= core::kVillagerMaxLevel
                             ? 1.0f
                             : std::clamp(float(v->xp) / float(std::max(core::villagerXpNeeded(v->level), 1)), 0.0f, 1.0f);
  ui.rect(nameX, barY, barW, 8 * s, render::rgba(0x5A4636, 0x66), 4 * s);
  ui.rect(nameX, barY, std::max(barW * fraction, 8 * s), 8 * s, render::rgba(kGreen), 4 * s);

  // Columns.
  const float top = std::max({barY + 8 * s, y + 96 * s, y + 84 * s}) + 16 * s;
  const float colW = (w - 20 * s) / 2, rx = x + colW + 20 * s, head = lh1 + 10 * s;
  const float rowH = std::max(std::min(78 * s, (y + h - top - head - 24 * s) / 4), 0.0f);
  auto rowTop = [&](int i) { return top + head + float(i) * (rowH + 8 * s); };

  // Skills.
  const int free = core::villagerPointsFree(*v);
  ui.fitText(kBold, x, top, tf("person.points", {std::to_string(free)}), render::rgba(free > 0 ? kBrown : kGrey),
             colW, kLeft);
  for (int i = 0; i < core::kSkillCount; ++i) {
    const float cy = rowTop(i), b = std::min(rowH - 16 * s, 48 * s), right = x + colW;
    card(x, cy, colW, rowH, false);
    const float textW = std::max(colW - 24 * s - b - 90 * s - 16 * s, 0.0f);
    const float nameTop = cy + (rowH - (lh1 + 4 * s + ui.lineHeight(kSmall))) / 2;
    const std::string skillKey = "skill." + std::to_string(i);
    ui.fitText(kBold, x + 12 * s, nameTop, i18n::tr(skillKey.c_str()), render::rgba(kDark), textW, kLeft);
    std::string& effect = frameText();
    skillEffectInto(*v, i, &effect);
    ui.fitText(kSmall, x + 12 * s, nameTop + lh1 + 4 * s, effect,
               render::rgba(core::villagerSkill(*v, core::Skill(i)) > 0 ? kGreen : kGrey), textW, kLeft);
    const int own = v->skills[i];
    const float pipsX = right - 12 * s - b - 12 * s - 90 * s, mid = cy + rowH / 2;
    const float pipsH = std::max(14 * s, lh1);  // tall enough for the count beside a single dot
    ui.lcBox(pipsX, mid - pipsH / 2, 90 * s, pipsH, "pips", true);
    for (int k = 0; k < (own >= 6 ? 1 : 5); ++k)
      disc(ui, pipsX + 9 * s + float(k) * 18 * s, mid, 7 * s, render::rgba(own >= 6 || own > k ? kGold : 0xE6D3AE));
    if (own >= 6)
      ui.fitText(kBold, pipsX + 24 * s, mid - lh1 / 2, std::to_string(own), render::rgba(kDark), 68 * s, kLeft);
    // A point a click: each skill's "+" is its own stepper.
    const HitEntry skill(*this, entryKey({i}));
    const std::size_t before = hits.size();
    button(right - 12 * s - b, cy + (rowH - b) / 2, b, b, "+", [this, id, i] {
      const core::Result r = core::spendSkill(store::game(), id, core::Skill(i));
      result(r, true);
      if (r != core::Result::ok) return;
      sound::play(sound::Sfx::Confirm, 1.0f);
      afterAction();
    }, free > 0 && own < core::kSkillMaxPoints);
    againLast(before);
  }

  const float headBtnH = lh1 + 6 * s;
  if (wearSlot < 0 || wearSlot > 3) {
    // Clothes.
    const float bestW = std::min(220 * s, colW * 0.55f);
    ui.fitText(kBold, rx, top, i18n::tr("person.clothes"), render::rgba(kBrown), std::max(colW - bestW - 8 * s, 0.0f),
               kLeft);
    button(rx + colW - bestW, top - 4 * s, bestW, headBtnH, i18n::tr("person.best"), [this, id] {
      journalline("tap \"best clothes\" in person");
      const int n = core::equipBest(store::game(), id);
      if (n < 1) return keyToast("gear.dressed_none", false);
      sound::play(sound::Sfx::Bustle, 1.0f);
      toast(i18n::fmt("gear.dressed_n", {std::to_string(n)}), false);
      afterAction();
    }, !child, kGreen);
    for (int slot = 0; slot < core::kGearSlots; ++slot) {
      const core::Gear& piece = v->gear[slot];
      const float cy = rowTop(slot), tw = piece.rarity != core::Rarity::Plain ? 130 * s : 0;
      gearCard(rx, cy, colW, rowH, piece, hover(rx, cy, colW - tw, rowH), tw);
      const HitEntry wornEntry(*this, entryKey({slot, std::int64_t(gearKey(piece))}));
      addHit(rx, cy, colW - tw, rowH, [this, slot] {
        wearSlot = slot;
        panelScroll = 0;
      });
      if (tw > 0) {
        const float bh = std::min(rowH - 16 * s, 40 * s);
        const core::Gear worn = piece;
        button(rx + colW - tw - 4 * s, cy + (rowH - bh) / 2, tw - 6 * s, bh, i18n::tr("gear.take_off"),
               [this, id, slot, worn] {
          // Only the piece shown: one put on in its place since (a tap earlier in the frame) stays on.
          const core::Villager* wearer = store::game().villager(id);
          if (wearer && !samePiece(wearer->gear[std::size_t(slot)], worn)) return;
          const core::Result r = core::unequipGear(store::game(), id, slot);
          result(r, true);
          if (r == core::Result::ok) afterAction();
        }, true, kBlue);
      }
    }
    return;
  }

  // The wardrobe of one slot.
  const std::string slotKey = "slot." + std::to_string(wearSlot);
  ui.fitText(kBold, rx, top,
             tf("person.wardrobe", {i18n::tr(slotKey.c_str()), std::to_string(game.wardrobe.size())}),
             render::rgba(kBrown), std::max(colW - 138 * s, 0.0f), kLeft);
  button(rx + colW - 130 * s, top - 4 * s, 130 * s, headBtnH, i18n::tr("btn.back"), [this] {
    wearSlot = -1;
    panelScroll = 0;
  }, true, kBlue);
  std::vector<int>& candidates = lists.pieces;
  wardrobeOfSlot(game, wearSlot, &candidates);
  const float listTop = rowTop(0), listH = std::max(y + h - listTop, 0.0f);
  if (candidates.empty()) {
    float ly = listTop + 6 * s;
    for (const std::string& line : wrapped(kBody, i18n::tr("person.wardrobe_empty"), colW)) {
      ui.text(kBody, rx, ly, line, render::rgba(kGrey), kLeft);
      ly += lh0;
    }
    panelScroll = panelScrollMax = 0;
    return;
  }
  GearStacks& stacks = lists.stacks;
  gearStacks(game, candidates, &stacks);
  const float cardH = std::max(84 * s, rowH), pitch = cardH + 8 * s;
  panelScrollMax = std::max(0.0f, float(stacks.count()) * pitch - 8 * s - listH);
  panelScroll = std::clamp(panelScroll, 0.0f, panelScrollMax);
  block(rx, listTop, colW, listH);
  clipPush(rx - 4 * s, listTop, colW + 8 * s, listH);
  for (int j = 0; j < stacks.count(); ++j) {
    const float cy = listTop + float(j) * pitch - panelScroll;
    if (cy + cardH < listTop || cy > listTop + listH) continue;
    const int index = stacks.first(j);
    const core::Gear piece = game.wardrobe[std::size_t(index)];
    // The stack is its piece: the pieces beside it come and go, and its count
    // falls with every sale, while the player still looks at the same stack.
    const HitEntry entry(*this, entryKey({std::int64_t(gearKey(piece))}));
    gearCard(rx, cy, colW - 156 * s, cardH, piece, false, 0);
    if (cy >= listTop && cy + cardH <= listTop + listH)
      stackBadge(rx + cardH - 13 * s, cy + cardH - 13 * s, stacks.size(j));
    const float bw = 150 * s, bh = (cardH - 18 * s) / 2, bx = rx + colW - bw;
    // Each captures the piece shown beside its index: a tap earlier in the
    // frame may have moved or taken it, and the index then names another piece.
    button(bx, cy + 6 * s, bw, bh, i18n::tr("gear.put_on"), [this, id, index, piece] {
      core::Game& g = store::game();
      const int at = gearIndexOf(g, index, piece);
      if (at < 0) return;
      const core::Result r = core::equipGear(g, id, at);
      result(r, true);
      if (r != core::Result::ok) return;
      sound::play(sound::Sfx::Bustle, 1.0f);
      wearSlot = -1;
      afterAction();
    });
    // Sell goes on selling the stack at each click; Put on dresses once.
    const std::size_t before = hits.size();
    button(bx, cy + 12 * s + bh, bw, bh, tf("gear.sell", {std::to_string(core::gearPrice(piece))}),
           [this, index, piece] {
             core::Game& g = store::game();
             const int at = gearIndexOf(g, index, piece);
             if (at < 0) return;
             const core::Result r = core::sellGear(g, at);
             result(r, true);
             if (r != core::Result::ok) return;
             sound::play(sound::Sfx::Confirm, 1.0f);
             afterAction();
           },
           true, kRed);
    againLast(before);
  }
  clipPop();
}

}  // namespace game
