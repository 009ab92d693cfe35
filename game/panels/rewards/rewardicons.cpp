// Rewards as pictures: the icon and tier of a reward, the glowing icon the
// rewards panel and the wheel show them with, and the little icons that fly
// from a claim to the part of the HUD where the gain lands.
#include <algorithm>
#include <cmath>

#include "game/panels/rewards/rewards.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/disc.h"

namespace game {

namespace {

// Maps a reward to its atlas cell and a tier from 0 to 2, then draws it or sends it flying.
// fancyIcon keeps no animation state: every call works out glow, bob and twinkles from appTime and
// the icon's position, so an icon whose position changes also jumps in phase. flyReward leaves the
// reward and the game as they are; it only appends to flies, with staggered start times and the
// HUD targets as they stand at that moment.
constexpr int kGoldOre = 48;
constexpr float kPi = 3.14159265f;

float frac(float v) { return v - std::floor(v); }
// Adding a half before the cast rounds to the nearest step: alpha 0.5 gives 128, not 127.
render::RGBA faded(std::uint32_t rgb, float alpha) {
  return render::rgba(rgb, std::uint32_t(std::clamp(alpha, 0.0f, 1.0f) * 255 + 0.5f));
}

}  // namespace

int rewardCell(const core::Reward& reward) {
  if (reward.card >= 0) return albumCell(reward.card);
  if (reward.count >= 1) return itemCell(int(reward.item));
  if (reward.coins >= 1) return kCoinCell;
  return kStarCell;
}

int floatCell(const core::Reward& reward) { return reward.count >= 1 ? itemCell(int(reward.item)) : kCoinCell; }

int App::rewardTier(const core::Reward& reward) const {
  // The last card of every set of five is its rare one.
  if (reward.card >= 0) return reward.card % 5 == 4 ? 2 : 1;
  // The higher tier is tested first: 300 coins or any gold ore give 2, 120 coins or three goods
  // give 1, 119 coins with two other goods 0.
  if (reward.coins > 299 || (reward.count >= 1 && int(reward.item) == kGoldOre)) return 2;
  if (reward.coins > 119 || reward.count > 2) return 1;
  return 0;
}

void App::rewardIcon(const core::Reward& reward, float x, float y, float size) {
  ui.icon(rewardCell(reward), x, y, size, 1);
}

void App::fancyIcon(int cell, float x, float y, float size, int tier, bool shiny, float alpha) {
  static constexpr std::uint32_t glowCol[3] = {0xFFD86A, 0x7FB2E5, 0xF07A8A};
  const float s = uiScale, t = float(appTime), S = size, a = alpha;
  const std::uint32_t c = glowCol[std::clamp(tier, 0, 2)];
  // Neighbours start out of step, so a row of icons does not pulse as one.
  const float phase = 0.013f * x + 0.007f * y;
  const float pulse = 0.5f + 0.5f * std::sin(2.2f * t + phase);
  const float cx = x + S / 2, cy = y + S / 2, u = 0.12f * S;
  const bool suppress = ui.lcSuppress;
  // Held through all the drawing below and put back at the end; an early return in between would
  // leave it set.
  ui.lcSuppress = true;
  if (shiny) {
    static constexpr float kRadius[5] = {1.7f, 1.45f, 1.2f, 0.95f, 0.7f};
    static constexpr float kAlpha[5] = {0.38f, 0.32f, 0.26f, 0.20f, 0.14f};
    for (int i = 0; i < 10; ++i) {
      const float angle = phase + 0.6f * t + float(i) * kPi / 5;
      const float dx = std::cos(angle), dy = std::sin(angle);
      for (int d = 0; d < 5; ++d) {
        // The dots run from 2u to 6u, 0.24 to 0.72 of the size, so the outer ones show past the
        // icon drawn over them.
        const float far = float(d + 2) * u;
        disc(ui, cx + dx * far, cy + dy * far, kRadius[d] * s, faded(c, a * kAlpha[d]));
      }
    }
  }
  const float g = shiny ? 0.16f : 0.08f, bob = shiny ? 0.05f : 0.025f, q = shiny ? 0.05f * pulse : 0;
  // The discs overlap, so their alphas build up towards the centre.
  disc(ui, cx, cy, S * (0.62f + q), faded(c, a * g / 3));
  disc(ui, cx, cy, S * (0.52f + q), faded(c, a * 2 * g / 3));
  disc(ui, cx, cy, S * (0.42f + q), faded(c, a * g));
  ui.icon(cell, x, y + S * bob * std::sin(2.6f * t + phase), S, a);
  static constexpr float kTwinkleY[3] = {0.1f, 0.4f, 0.7f};
  const float thick = std::max(1.6f * s, 1.0f);
  for (int k = 0; k < 3; ++k) {
    // Each twinkle is lit for the first 35 % of its cycle; w climbs to 1 at f = 0.175 and falls
    // back to 0.
    const float f = frac(phase + 0.7f * t + 0.33f * float(k));
    if (f > 0.35f) continue;
    const float w = 1 - std::abs(f - 0.175f) / 0.175f;
    const float tx = x + S * (0.15f + 0.7f * frac(phase + 0.618f * float(k))), ty = y + S * kTwinkleY[k];
    const float arm = 2 * u * w;
    const render::RGBA white = faded(0xFFFFFF, a * w);
    ui.rect(tx - arm / 2, ty - thick / 2, arm, thick, white, thick / 2);
    ui.rect(tx - thick / 2, ty - arm / 2, thick, arm, white, thick / 2);
  }
  ui.lcSuppress = suppress;
}

void App::flyReward(const core::Reward& reward, float x, float y) {
  const float s = uiScale;
  const double t = appTime;
  if (reward.coins >= 1) {
    static constexpr float kPlace[6][2] = {{-14, 0}, {0, 0}, {14, 0}, {-14, 10}, {0, 10}, {14, 10}};
    // 59 coins send one icon, 150 three, and 300 or more six, the number of places in kPlace.
    const int n = std::min(6, 1 + reward.coins / 60);
    for (int i = 0; i < n; ++i)
      flies.push_back({kCoinCell, x + kPlace[i][0] * s, y + kPlace[i][1] * s, coinTarget[0], coinTarget[1],
                       t + 0.07 * i});
  }
  if (reward.count >= 1) {
    const int cell = itemCell(int(reward.item)), n = std::min(reward.count, 4);
    for (int j = 0; j < n; ++j)
      flies.push_back({cell, x + 10 * s * float(j), y, goodsTarget[0], goodsTarget[1], t + 0.10 + 0.08 * j});
  }
  if (reward.card >= 0)
    flies.push_back({albumCell(reward.card), x, y, rewardsTarget[0], rewardsTarget[1], t + 0.15});
}

}  // namespace game
