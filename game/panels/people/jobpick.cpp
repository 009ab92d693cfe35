// The job picker: a new job for one villager, as a grid of the 23 jobs one
// can be trained for, each with its training cost and the workplaces that
// wait for it. A tap trains the villager and goes back to the villager list.
#include <algorithm>
#include <string>

#include "core/economy/hiring.h"
#include "game/panels/people/people.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBody = 0, kBold = 1, kSmall = 2;
constexpr render::Align kLeft = 0;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kRed = 0xD2533F, kGreen = 0x5FA544, kGold = 0xF2B33D;
constexpr int kFirstJob = 1, kLastJob = 23;  // no job and the harbour master are never offered

}  // namespace

float jobCardHeight(float h, float gridOffset, float uiScale) {
  return std::max(std::min((h - gridOffset - 50 * uiScale) / 6, 130 * uiScale), 0.0f);
}

Box jobCardBox(int job, float x, float gridTop, float w, float cardH, float uiScale) {
  const float cw = (w - 30 * uiScale) / 4;
  const int col = (job - 1) % 4, row = (job - 1) / 4;
  return {x + float(col) * (cw + 10 * uiScale), gridTop + float(row) * (cardH + 10 * uiScale), cw, cardH};
}

void App::drawJobPick(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();
  const core::Villager* v = game.villager(jobPickVillager);
  if (!v) {
    panel = 7;
    return;
  }
  const float lh0 = ui.lineHeight(kBody);
  ui.fitText(kBody, x, y, tf("jobpick.for", {v->name, jobText(v->job)}), render::rgba(kGrey), w, kLeft);
  const float G = y + lh0 + 10 * s, ch = jobCardHeight(h, G - y, s);
  const int id = v->id;
  for (int j = kFirstJob; j <= kLastJob; ++j) {
    const core::Job job = core::Job(j);
    const Box box = jobCardBox(j, x, G, w, ch, s);
    const bool current = job == v->job;
    card(box.x, box.y, box.w, box.h, !current && hover(box.x, box.y, box.w, box.h));
    if (current) ui.ring(box.x, box.y, box.w, box.h, render::rgba(kGold), 12 * s, 3 * s);
    const float icon = std::max(ch - 20 * s, 0.0f);
    ui.icon(portraitCell(j), box.x + 2 * s, box.y + 10 * s, icon, 1);
    const float tx = box.x + icon + 4 * s, textW = std::max(box.w - icon - 10 * s, 0.0f);
    ui.fitText(kBold, tx, box.y + 12 * s, jobText(job), render::rgba(kDark), textW, kLeft);
    float freeX = tx, freeY = box.y + ch - 30 * s;
    if (!current) {
      const core::JobDef* def = core::job(job);
      const int cost = def ? def->trainCost : 0;
      const std::string_view price = numView(cost);
      ui.icon(kCoinCell, tx, box.y + 44 * s, 22 * s, 1);
      ui.fitText(kBody, tx + 26 * s, box.y + 44 * s, price, render::rgba(game.coins < cost ? kRed : kDark),
                 std::max(textW - 26 * s, 0.0f), kLeft);
      // A short card has no line below the price: the free places follow it on its line.
      if (freeY < box.y + 44 * s + lh0) {
        freeX = tx + 26 * s + ui.measure(kBody, price) + 10 * s;
        freeY = box.y + 44 * s + (lh0 - ui.lineHeight(kSmall)) / 2;
      }
    }
    // The same places the card's job offers count, so the two never disagree.
    const int open = core::freeWorkplaces(game, job);
    if (open > 0)
      ui.fitText(kSmall, freeX, freeY, tf("jobpick.open", {numView(open)}), render::rgba(kGreen),
                 std::max(textW - (freeX - tx), 0.0f), kLeft);
    if (current) continue;
    // Every card is one handler: the job and the villager tell them apart.
    const HitEntry entry(*this, entryKey({j, id}));
    addHit(box.x, box.y, box.w, box.h, [this, id, job] {
      const core::Result r = core::train(store::game(), id, job);
      result(r, true);
      if (r != core::Result::ok) return;
      sound::play(sound::Sfx::Confirm, 1.0f);
      afterAction();
      panel = 7;  // over a level-up chest the check may have opened
    });
  }
}

}  // namespace game
