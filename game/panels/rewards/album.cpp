// The rewards panel's last two tabs: the twelve achievements as medals with
// their stage stars, and the album's three sets of five cards that are
// traded in once complete.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/rewards/achievements.h"
#include "core/rewards/album.h"
#include "game/panels/rewards/rewards.h"
#include "game/shell/app.h"
#include "game/ui/names.h"
#include "game/shell/iconatlas.h"
#include "game/ui/disc.h"
#include "game/ui/hitentry.h"
#include "i18n/i18n.h"
#include "render/scene/gl.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBold = 1, kSmall = 2, kHeading = 3;
constexpr render::Align kLeft = 0, kCentre = 1;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kGreen = 0x5FA544, kGold = 0xF2B33D;
// Medal colour by stages claimed: none, bronze, silver, gold.
constexpr std::uint32_t kTier[4] = {0xB8B0A4, 0xC8813E, 0xC2CAD2, 0xF2B33D};
// Both tables are indexed by the set number, so another album set needs an entry in each.
constexpr std::uint32_t kTheme[3] = {0x4FA0D8, 0x5E9A3A, 0xB07A44};
constexpr std::uint32_t kThemeLight[3] = {0xE4F2FC, 0xE6F2D8, 0xF4E8D4};
// The picture on each medal, in achievement order.
constexpr int kAchIcon[core::kAchievementCount] = {0, 13, 131, 136, 133, 21, 175, 240, 128, 129, 134, 226};

render::RGBA shaded(std::uint32_t rgb, float factor) { return render::rgba(render::shade(rgb, factor)); }

}  // namespace

void drawAchievements(App& app, float x, float y, float w, float h) {
  render::UI& ui = app.ui;
  const float s = app.uiScale, g = 8 * s, line = ui.lineHeight(kBold), t = float(app.appTime);
  const core::Game& game = store::game();
  // Three columns up to 760 units of width, four above. Rows are rounded up, so twelve medals make
  // (12 + 2) / 3 = 4 rows or (12 + 3) / 4 = 3, and the cells stretch to fill w and h with nothing
  // to scroll.
  const int columns = w <= 760 * s ? 3 : 4, rows = (core::kAchievementCount + columns - 1) / columns;
  const float cw = (w - float(columns - 1) * g) / float(columns), ch = (h - float(rows - 1) * g) / float(rows);
  for (int i = 0; i < core::kAchievementCount; ++i) {
    const float cx = x + float(i % columns) * (cw + g), cy = y + float(i / columns) * (ch + g);
    const int reached = core::achReached(game, i), claimed = game.ach[std::size_t(i)];
    const bool claimable = claimed < reached;
    app.card(cx, cy, cw, ch, claimable);
    const float ms = std::min(ch - 18 * s, 0.36f * cw), mx = cx + 9 * s, my = cy + (ch - ms) / 2;
    // The number of stages can pass the end of the table, so it is held to 0 to 3: five claimed
    // stages still give the last colour.
    const std::uint32_t c = kTier[std::min(std::max(claimed, 0), 3)];
    // The sine is brought to 0 to 1, so the radius swings between 0.62 and 0.70 of the medal.
    // Adding i shifts the phase, so neighbouring medals do not pulse in step.
    if (claimable)
      ui.glow(mx + ms / 2, my + ms / 2, ms * (0.62f + 0.08f * (0.5f + 0.5f * std::sin(float(i) + 3 * t))),
              render::rgba(0xFFD86A, 0x8C), render::rgba(0xFFD86A, 0), 40);
    // Painted from back to front: shadow, rim, inner disc, picture, then gloss and outline over
    // the picture. The inset of 0.09 on both sides leaves 0.82 for the inner disc.
    ui.shadow(mx, my + 3 * s, ms, ms, ms / 2, 5 * s, 0.3f);
    ui.rectV(mx, my, ms, ms, shaded(c, 1.25f), shaded(c, 0.75f), ms / 2);
    const float inset = 0.09f * ms, inner = 0.82f * ms;
    ui.rectV(mx + inset, my + inset, inner, inner, render::rgba(0xFFFDF4), render::rgba(0xF2E4C6), inner / 2);
    ui.ring(mx + inset, my + inset, inner, inner, shaded(c, 0.6f), inner / 2, 1.5f * s);
    ui.icon(kAchIcon[i], mx + 0.17f * ms, my + 0.17f * ms, 0.66f * ms, reached == 0 && claimed == 0 ? 0.55f : 1);
    ui.rectV(mx + 0.2f * ms, my + 0.06f * ms, 0.6f * ms, 0.3f * ms, render::rgba(0xFFFFFF, 0x72),
             render::rgba(0xFFFFFF, 0), 0.15f * ms);
    ui.ring(mx, my, ms, ms, shaded(c, 0.55f), ms / 2, 1.5f * s);

    const float tx = mx + ms + 10 * s, tw = cx + cw - 8 * s - tx;
    // A name too long even for the small font takes two small lines, the stars moving down.
    const char* name = trKey({"ach.", core::achDef(i).key});
    float starsAt = cy + 8 * s + line + 2 * s;
    if (ui.measure(kSmall, name) <= tw) {
      ui.fitText(kBold, tx, cy + 6 * s, name, render::rgba(kDark), tw, kLeft);
    } else {
      const std::vector<std::string>& lines = app.wrapped(kSmall, name, tw);
      const float small = ui.lineHeight(kSmall);
      // Lines past the second are dropped, as the stars are placed for two.
      for (std::size_t n = 0; n < lines.size() && n < 2; ++n)
        ui.fitText(kSmall, tx, cy + 6 * s + float(n) * small, lines[n], render::rgba(kDark), tw, kLeft);
      // At scale 1 with a bold line of 22 and a small one of 18, the first position is 8 + 22 + 2
      // = 32 and two small lines need 6 + 36 + 2 = 44; the lower place on the screen wins.
      starsAt = std::max(starsAt, cy + 6 * s + 2 * small + 2 * s);
    }
    const float ss = std::min(20 * s, 0.2f * ch), sy = starsAt;
    for (int k = 0; k < 3; ++k) {
      // With one stage claimed and two reached, the stars are drawn at 1, 0.85 and 0.2: claimed,
      // waiting and not reached.
      const bool stageReached = reached > k, stageClaimed = claimed > k;
      app.fancyIcon(kStarCell, tx + float(k) * (ss + 3 * s), sy, ss, k, stageReached && !stageClaimed,
                    stageClaimed ? 1 : stageReached ? 0.85f : 0.2f);
    }
    // Past the third stage its number follows the stars, or goes under them
    // where a long word would not fit beside them.
    float below = sy + ss;
    if (claimed >= 3) {
      const std::string_view stage = app.tf("ach.stage", {app.numView(claimed + 1)});
      const float after = 3 * (ss + 3 * s) + 4 * s;
      if (ui.measure(kSmall, stage) <= tw - after) {
        ui.text(kSmall, tx + after, sy + (ss - ui.lineHeight(kSmall)) / 2, stage, render::rgba(0x8A5A35), kLeft);
      } else {
        ui.fitText(kSmall, tx, below + 2 * s, stage, render::rgba(0x8A5A35), tw, kLeft);
        // below is the lower edge of what stands under the name so far; the figures over the bar
        // are tested against it, so it has to move down with the stage text.
        below += 2 * s + ui.lineHeight(kSmall);
      }
    }
    if (claimable) {
      // The stage it claims is what it stands for: claimed, the next stage's
      // Claim at the same place is another button to a double click.
      const HitEntry entry(app, entryKey({i, claimed}));
      app.button(tx, cy + ch - 40 * s, tw, 32 * s, i18n::tr("rew.claim"),
                 [ap = &app, i] {
                   // The game is fetched again at the tap instead of keeping this frame's const
                   // reference, and the result goes to reportClaim whatever it is.
                   core::Reward reward;
                   const core::Result r = core::claimAch(store::game(), i, &reward);
                   reportClaim(*ap, r, reward, int(sound::Sfx::Reward), 3);
                 },
                 true, kGreen);
    } else {
      const std::int64_t value = core::achValue(game, i), target = core::achTarget(i, claimed);
      const float barY = cy + ch - 19 * s;
      // The division is done in double because the counts are 64 bit integers. A target of 0 is
      // taken as 1 and the share is clamped, so 45 of 60 gives 0.75 and 80 of 60 a full bar.
      const float share = float(std::clamp(double(value) / double(std::max<std::int64_t>(target, 1)), 0.0, 1.0));
      ui.rect(tx, barY, tw, 9 * s, render::rgba(0x5A4636, 0x4C), 4.5f * s);
      ui.rectV(tx, barY, std::max(tw * share, 9 * s), 9 * s, render::rgba(0x8FD06A), render::rgba(kGreen), 4.5f * s);
      const float textY = barY - 2 * s - ui.lineHeight(kSmall);
      // The figures give way when the cell is too low for them: without the test they would be
      // written over the stars or the stage text.
      if (textY >= below) {
        std::string& figures = app.frameText();
        app.appendNum(&figures, value);
        figures += " / ";
        app.appendNum(&figures, target);
        ui.fitText(kSmall, tx, textY, figures, render::rgba(kGrey), tw, kLeft);
      }
    }
  }
}

void drawAlbum(App& app, float x, float y, float w, float h) {
  render::UI& ui = app.ui;
  const float s = app.uiScale, g = 8 * s, line = ui.lineHeight(kBold);
  const core::Game& game = store::game();
  const float ch = (h - 2 * g) / 3;
  for (int j = 0; j < core::kAlbumSets; ++j) {
    const float top = y + float(j) * (ch + g);
    const bool complete = core::setComplete(game, j);
    app.card(x, top, w, ch, complete);
    ui.rectV(x + 4 * s, top + 4 * s, w - 8 * s, ch - 8 * s, render::rgba(kThemeLight[j], 0xE5),
             render::rgba(kThemeLight[j], 0x59), 9 * s);
    ui.rect(x + 4 * s, top + 4 * s, 7 * s, ch - 8 * s, render::rgba(kTheme[j]), 3.5f * s);
    int held = 0;
    // Counts different cards, not copies: 3, 0, 1, 0 and 2 copies give 3. The album is one flat
    // array in which set j starts at kCardsPerSet * j.
    for (int k = 0; k < core::kCardsPerSet; ++k) held += game.album[std::size_t(core::kCardsPerSet * j + k)] > 0;
    const float titleW = ui.fitText(kBold, x + 18 * s, top + 6 * s, i18n::tr(("set." + std::to_string(j)).c_str()),
                                    render::rgba(kDark), 0.4f * w, kLeft);
    const float dotsX = x + 18 * s + titleW + 14 * s, dotsY = top + 6 * s + line / 2;
    // The dots fill from the left by number; they do not show which of the cards are held.
    for (int k = 0; k < core::kCardsPerSet; ++k)
      disc(ui, dotsX + 5 * s + float(k) * 13 * s, dotsY, 5 * s, render::rgba(k < held ? kTheme[j] : 0xD8CDB8));
    ui.text(kSmall, dotsX + 5 * 13 * s + 4 * s, dotsY - ui.lineHeight(kSmall) / 2, std::to_string(held) + "/5",
            render::rgba(kGrey), kLeft);

    // The smaller of two limits: the height left under the title, and a fifth of the width without
    // the 196 units kept for the margin and the button, less the gap of 12. At scale 1, a w of 896
    // gives 140 - 12 = 128.
    const float cs = std::min(ch - line - 26 * s, (w - 196 * s) / 5 - 12 * s);
    for (int k = 0; k < core::kCardsPerSet; ++k) {
      const int card = core::kCardsPerSet * j + k, count = game.album[std::size_t(card)];
      const float sx = x + 18 * s + float(k) * (cs + 12 * s), sy = top + line + 12 * s;
      // A missing card ends here with a faint picture and a question mark; the continue keeps it
      // from the coloured frame and the badge.
      if (count <= 0) {
        ui.rect(sx, sy, cs, cs, render::rgba(0xFFFFFF, 0x66), 10 * s);
        ui.ring(sx, sy, cs, cs, render::rgba(0xC8BBA4, 0xCC), 10 * s, 1.5f * s);
        ui.icon(albumCell(card), sx + 0.14f * cs, sy + 0.14f * cs, 0.72f * cs, 0.16f);
        ui.text(kHeading, sx + cs / 2, sy + (cs - ui.lineHeight(kHeading)) / 2, "?", render::rgba(0x9A8E7A, 0xBF),
                kCentre);
        continue;
      }
      const bool rare = k == 4;
      ui.shadow(sx, sy, cs, cs, 10 * s, 4 * s, 0.25f);
      ui.rectV(sx, sy, cs, cs, render::rgba(0xFFFFFF), render::rgba(kThemeLight[j]), 10 * s);
      ui.ring(sx, sy, cs, cs, render::rgba(rare ? kGold : kTheme[j]), 10 * s, rare ? 3 * s : 2 * s);
      app.fancyIcon(albumCell(card), sx + 3 * s, sy + 3 * s, cs - 6 * s, rare ? 2 : 1, complete, 1);
      // A single copy has no badge. The badge is centred on the card's top right corner, and the
      // larger white disc leaves a rim of 2 units around the coloured one.
      if (count >= 2) {
        const float bx = sx + cs, by = sy;
        disc(ui, bx, by, 11 * s, render::rgba(0xFFFFFF));
        disc(ui, bx, by, 9 * s, render::rgba(kTheme[j]));
        ui.text(kSmall, bx, by - ui.lineHeight(kSmall) / 2, std::to_string(count), render::rgba(0xFFFFFF), kCentre);
      }
    }
    // The set and how much of it is held: the three sets' buttons are told
    // apart, and one of a set no longer complete is another button.
    const HitEntry entry(app, entryKey({j, held}));
    // Drawn for unfinished sets too, with complete passed along, so the row keeps its shape. It is
    // 150 wide and ends 10 before the edge, inside the width the cards leave free.
    app.button(x + w - 160 * s, top + (ch - 44 * s) / 2, 150 * s, 44 * s, i18n::tr("rew.exchange"),
               [ap = &app, j] {
                 core::Reward reward;
                 const core::Result r = core::claimSet(store::game(), j, &reward);
                 reportClaim(*ap, r, reward, int(sound::Sfx::Reward), 2);
               },
               complete, kGreen);
  }
}

}  // namespace game
