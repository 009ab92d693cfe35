// The clothes bag (the storage panel's eighth tab) and the wear picker: the
// wardrobe as stacks of equal pieces, best first, with dressing everyone,
// selling, throwing away and "Put on…", which lists who could wear the piece.
// A handler holds the piece it was drawn with beside its index and acts on
// that piece (or one equal to it) wherever it stands at the tap, and not at
// all once none is left: the wardrobe changes under the panel (work, chests,
// the outfitter, a tap earlier in the same frame), and an index alone would
// then name another piece.
//   Orders and keys   bagOrder, wearPickOrder, gearDiscardKey
//   Handlers          dressAllTap, pieceDone, sellGearTap, discardGearTap, putOnTap
//   Drawing           drawGearBag, drawWearPick
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/economy/clothes.h"
#include "game/panels/gearcards.h"
#include "game/panels/storage/storage.h"
#include "game/shell/app.h"
#include "game/ui/hitentry.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBody = 0, kBold = 1, kSmall = 2;
constexpr render::Align kLeft = 0;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kRed = 0xD2533F, kGreen = 0x5FA544, kGold = 0xF2B33D,
                        kBlue = 0x3F7FBF;

void dressAllTap(App& app) {
  journalline("tap \"dress all\" in storage");
  const int n = core::equipBestAll(store::game());
  if (n < 1) return app.keyToast("gear.dressed_none", false);
  sound::play(sound::Sfx::Bustle);
  app.toast(i18n::fmt("gear.dressed_n", {std::to_string(n)}), false);
  app.afterAction();
}

// The selected piece left the wardrobe through the player's tap: nothing is
// selected, and no other piece is preselected into its buttons under the finger.
void pieceDone(App& app) {
  app.bagPiece = -1;
  app.storagePreselect = false;
}

void sellGearTap(App& app, int drawnAt, core::Gear piece) {
  core::Game& game = store::game();
  const int index = gearIndexOf(game, drawnAt, piece);
  if (index < 0) return;  // the piece drawn is gone: the tap has nothing to act on
  const int before = game.coins;
  const core::Result r = core::sellGear(game, index);
  app.result(r, true);
  if (r != core::Result::ok) return;
  sound::play(sound::Sfx::Coins);
  app.toast("+" + app.num(std::int64_t(game.coins) - before), false);  // what arrived, a full purse included
  pieceDone(app);
  app.afterAction();
}

void discardGearTap(App& app, int drawnAt, core::Gear piece) {
  if (!app.confirmTap(gearDiscardKey(drawnAt, piece))) return;  // the first tap only arms it
  core::Game& game = store::game();
  const int index = gearIndexOf(game, drawnAt, piece);
  if (index < 0) return;
  const core::Result r = core::discardGear(game, index);
  app.result(r, true);
  if (r != core::Result::ok) return;
  app.keyToast("inv.discarded", false);
  pieceDone(app);
  app.afterAction();
}

void putOnTap(App& app, int villagerId, int drawnAt, core::Gear piece) {
  core::Game& game = store::game();
  const int index = gearIndexOf(game, drawnAt, piece);
  if (index < 0) return;
  const core::Result r = core::equipGear(game, villagerId, index);
  app.result(r, true);
  if (r != core::Result::ok) return;  // the picker stays for another try
  sound::play(sound::Sfx::Bustle);
  if (const core::Villager* v = game.villager(villagerId)) app.toast(i18n::fmt("inv.worn", {v->name}), false);
  app.wearPicker = false;
  pieceDone(app);
  app.panelScroll = 0;
  app.afterAction();
}

}  // namespace

// ---- Orders and keys ----

void bagOrder(const core::Game& game, std::vector<int>* order) {
  order->resize(game.wardrobe.size());
  for (std::size_t i = 0; i < order->size(); ++i) (*order)[i] = int(i);
  // The wardrobe order breaks ties: a stable sort would take a heap buffer every frame.
  std::sort(order->begin(), order->end(), [&](int a, int b) {
    const core::Gear& pa = game.wardrobe[std::size_t(a)];
    const core::Gear& pb = game.wardrobe[std::size_t(b)];
    if (pa.rarity != pb.rarity) return pa.rarity > pb.rarity;
    if (pa.slot != pb.slot) return pa.slot < pb.slot;
    return a < b;
  });
}

void wearPickOrder(const core::Game& game, std::vector<int>* order) {
  order->clear();
  for (const bool children : {false, true})
    for (std::size_t i = 0; i < game.villagers.size(); ++i)
      if (((game.villagers[i].child & 1) != 0) == children) order->push_back(int(i));
}

std::string gearDiscardKey(int index, const core::Gear& piece) {
  std::string key;
  gearDiscardKeyInto(index, piece, &key);
  return key;
}

void gearDiscardKeyInto(int index, const core::Gear& piece, std::string* key) {
  auto number = [key](int value, char after) { key->append(std::to_string(value)).push_back(after); };
  key->push_back('g');
  number(index, ':');
  for (const int byte : {int(piece.slot), int(piece.rarity), int(piece.loot), int(piece.pace), int(piece.carry),
                         int(piece.metal)})
    number(byte, '.');
}

// ---- Drawing ----

void App::drawGearBag(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();
  const int pieces = int(game.wardrobe.size());
  std::vector<int>& order = lists.order;
  bagOrder(game, &order);
  if (bagPiece >= pieces) bagPiece = -1;
  if (bagPiece < 0 && storagePreselect && !order.empty()) bagPiece = order.front();

  const float lh0 = ui.lineHeight(kBody), lh1 = ui.lineHeight(kBold), lh2 = ui.lineHeight(kSmall);
  const float buttonW = std::min(260 * s, 0.4f * w);
  ui.fitText(kSmall, x, y + (40 * s - lh2) / 2, tf("inv.gear_count", {numView(pieces)}), render::rgba(kGrey),
             std::max(w - buttonW - 12 * s, 0.0f), kLeft);
  button(x + w - buttonW, y, buttonW, 40 * s, i18n::tr("inv.dress_all"), [this] { dressAllTap(*this); }, pieces > 0,
         kGreen);

  const float ly = y + 48 * s;
  if (pieces == 0) {
    panelScrollMax = 0;
    panelScroll = 0;
    float top = ly;
    for (const std::string& line : wrapped(kBody, i18n::tr("person.wardrobe_empty"), w)) {
      ui.text(kBody, x, top, line, render::rgba(kGrey), kLeft);
      top += lh0;
    }
    return;
  }

  GearStacks& stacks = lists.stacks;
  gearStacks(game, order, &stacks);
  const int columns = std::max(1, int(std::floor((w + 10 * s) / (310 * s))));
  const float cw = (w - 10 * s * float(columns - 1)) / float(columns), cardH = 100 * s, pitch = 110 * s;
  const float gh = std::max(cardH, y + h - ly - (bagPiece >= 0 ? 70 * s : 0));
  const int rows = (stacks.count() + columns - 1) / columns;
  const float content = float(rows) * pitch - 10 * s;
  panelScrollMax = std::max(0.0f, content - gh);
  panelScroll = std::clamp(panelScroll, 0.0f, panelScrollMax);
  block(x, ly, w, gh);
  clipPush(x - 4 * s, ly, w + 8 * s, gh);
  for (int j = 0; j < stacks.count(); ++j) {
    const float sx = x + float(j % columns) * (cw + 10 * s);
    const float sy = ly + float(j / columns) * pitch - panelScroll;
    if (sy + cardH < ly || sy > ly + gh) continue;
    const auto stackEnd = stacks.members.begin() + stacks.ends[std::size_t(j)];
    const bool selected = std::find(stacks.members.begin() + stacks.begin(j), stackEnd, bagPiece) != stackEnd;
    const int first = stacks.first(j);
    const core::Gear shown = game.wardrobe[std::size_t(first)];
    // The stack is its piece: its count and the stacks beside it change while
    // the player looks at the same stack.
    const HitEntry entry(*this, entryKey({std::int64_t(gearKey(shown))}));
    gearCard(sx, sy, cw, cardH, shown, selected || hover(sx, sy, cw, cardH), 0);
    if (sy >= ly && sy + cardH <= ly + gh) stackBadge(sx + 87 * s, sy + 87 * s, stacks.size(j));
    if (selected) ui.ring(sx, sy, cw, cardH, render::rgba(kGold), 12 * s, 3 * s);
    addHit(sx, sy, cw, cardH, [this, first, shown] {
      // A sale earlier in the frame moves the pieces behind it up: select the piece drawn here.
      const int at = gearIndexOf(store::game(), first, shown);
      if (at < 0) return;
      bagPiece = at;
      confirmKey.clear();
    });
  }
  clipPop();
  scrollbar(x + w + 6 * s, ly, gh, content);

  if (bagPiece < 0) return;
  const int index = bagPiece;
  const core::Gear piece = game.wardrobe[std::size_t(index)];
  const float y0 = y + h - 54 * s, bx = x + w - 556 * s, textW = std::max(bx - x - 12 * s, 0.0f);
  std::string& stats = frameText();
  gearStatsInto(piece, &stats);
  ui.fitText(kBold, x, y0 + 2 * s, gearNameView(piece), render::rgba(kDark), textW, kLeft);
  ui.fitText(kSmall, x, y0 + 6 * s + lh1, stats, render::rgba(kGreen), textW, kLeft);
  button(bx, y0, 170 * s, 50 * s, i18n::tr("inv.wear"), [this] {
    wearPicker = true;
    panelScroll = 0;
    confirmKey.clear();
  }, !game.villagers.empty());
  button(bx + 178 * s, y0, 200 * s, 50 * s, tf("gear.sell", {numView(core::gearPrice(piece))}),
         [this, index, piece] { sellGearTap(*this, index, piece); }, true, kGold);
  std::string& key = frameText();
  gearDiscardKeyInto(index, piece, &key);
  const bool armed = confirmArmed(key);
  button(bx + 386 * s, y0, 170 * s, 50 * s, i18n::tr(armed ? "inv.sure" : "inv.discard"),
         [this, index, piece] { discardGearTap(*this, index, piece); }, true, kRed);
}

void App::drawWearPick(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();
  if (bagPiece < 0 || bagPiece >= int(game.wardrobe.size())) {
    wearPicker = false;  // the piece went elsewhere: the bag from the next frame on
    return;
  }
  const int index = bagPiece;
  const core::Gear piece = game.wardrobe[std::size_t(index)];
  ui.fitText(kBold, x, y + 4 * s, tf("inv.wear_who", {gearNameView(piece)}), render::rgba(0x8A5A35),
             std::max(w - 142 * s, 0.0f), kLeft);
  button(x + w - 130 * s, y, 130 * s, 38 * s, i18n::tr("btn.back"), [this] {
    wearPicker = false;
    panelScroll = 0;
  }, true, kBlue);

  const float ly = y + 50 * s, gh = y + h - ly, rowH = 84 * s, pitch = 94 * s;
  std::vector<int>& order = lists.order;
  wearPickOrder(game, &order);
  const float content = float(order.size()) * pitch - 10 * s;
  panelScrollMax = std::max(0.0f, content - gh);
  panelScroll = std::clamp(panelScroll, 0.0f, panelScrollMax);
  block(x, ly, w, gh);
  clipPush(x - 4 * s, ly, w + 8 * s, gh);
  const float nw = std::min(0.28f * w, 260 * s), lh1 = ui.lineHeight(kBold), lh2 = ui.lineHeight(kSmall);
  const int slot = std::clamp(int(piece.slot), 0, core::kGearSlots - 1);
  for (std::size_t k = 0; k < order.size(); ++k) {
    const core::Villager& v = game.villagers[std::size_t(order[k])];
    const HitEntry entry(*this, entryKey({v.id}));
    const float ry = ly + float(k) * pitch - panelScroll;
    if (ry + rowH < ly || ry > ly + gh) continue;
    const float nameTop = ry + (rowH - lh1 - lh2 - 4 * s) / 2;
    ui.fitText(kBold, x, nameTop, v.name, render::rgba(kDark), nw, kLeft);
    ui.fitText(kSmall, x, nameTop + lh1 + 4 * s, (v.child & 1) ? i18n::tr("fam.child") : jobText(v.job),
               render::rgba(kGrey), nw, kLeft);
    core::Gear worn = v.gear[std::size_t(slot)];
    worn.slot = std::uint8_t(slot);  // an empty slot still shows as its kind, plain
    gearCard(x + nw + 12 * s, ry, std::max(w - 182 * s - nw - 12 * s, 0.0f), rowH, worn, false, 0);
    const int id = v.id;
    button(x + w - 170 * s, ry + 17 * s, 170 * s, 50 * s, i18n::tr("gear.put_on"),
           [this, id, index, piece] { putOnTap(*this, id, index, piece); });
  }
  clipPop();
  scrollbar(x + w + 6 * s, ly, gh, content);
}

}  // namespace game
