// The heads-up display over the island: the level star and its experience
// bar, the status pills, the festival banner, the column of round buttons on
// the left, settings, sound and clock at the top right, the main buttons at
// the bottom right and the two camera-turn buttons at the bottom left. It
// reads the game and changes nothing but the App's fly-to points; its
// buttons open panels, switch the sound, name the season or turn the camera.
// Texts drawn every frame are put together in kept buffers, so a steady
// frame allocates nothing.
#include "game/hud/hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/economy/progress.h"
#include "core/life/mood.h"
#include "core/model/calendar.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "core/rewards/rewards.h"
#include "core/trade/festival.h"
#include "core/trade/trader.h"
#include "game/shell/app.h"
#include "game/ui/hitentry.h"
#include "game/ui/toasts.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "platform/ztlayoutcheck.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBold = 1, kSmall = 2;
constexpr render::Align kLeft = 0, kCentre = 1;
constexpr float kPi = 3.14159265358979f;
// The top row's right-hand round buttons (settings, sound) and, while a
// festival runs, its banner under them, design units down from the top
// margin: drawn by drawHud, kept clear of by hudTopBarBottom.
constexpr float kTopButtonY = 30, kTopButtonR = 26;
constexpr float kBannerY = 56, kBannerH = 34;

int stock(const core::Game& g, core::Item item) {
  return core::validItem(item) ? g.inventory[std::size_t(item)] : 0;
}

// How far a waiting button hops: twice in the first 0.6 s of every 2 s.
float bounce(double phase, float s) {
  const double p = std::fmod(phase, 2.0);
  if (p >= 0.6) return 0;
  const double u = p / 0.6;
  return float(std::fabs(std::sin(2 * kPi * u)) * 10 * s * (1 - 0.4 * u));
}

}  // namespace

HudCounts hudCounts(const core::Game& g, double now) {
  HudCounts c;
  for (const core::Villager& v : g.villagers) {
    if (v.job == core::Job::none && !(v.child & 1)) ++c.jobless;
    if (v.work == 0 && v.job != core::Job::farmer) ++c.people;
  }
  if (core::festivalActive(now))
    for (const core::FestTask& task : g.festTasks)
      if (stock(g, task.item) >= task.quantity) ++c.festival;
  for (const core::TraderBuy& want : g.traderBuys)
    if (want.quantity >= 1 && stock(g, want.item) > 0) ++c.trader;
  for (const core::Order& order : g.orders) {
    if (order.lines.empty()) continue;
    if (std::all_of(order.lines.begin(), order.lines.end(),
                    [&](const core::OrderLine& line) { return stock(g, line.item) >= line.quantity; }))
      ++c.orders;
  }
  for (const core::Wish& wish : g.wishes)
    if (stock(g, wish.item) >= wish.quantity) ++c.orders;
  c.ship = g.shipState == 1 ? 1 : 0;
  for (const core::Vessel& v : g.vessels)
    if (v.state == core::VesselState::Docked && v.home == g.isleId) ++c.sea;
  c.seaButton = g.count(core::Kind::shipyard) > 0 || !g.vessels.empty() ||
                std::any_of(g.isles.begin(), g.isles.end(),
                            [](const core::Isle& isle) { return isle.id != 0 && isle.status == core::IsleStatus::Settled; });
  return c;
}

float hudTopBarBottom(float scale, bool festival, int topInset) {
  const float top = 14 * scale + float(topInset);
  return top + (festival ? kBannerY + kBannerH : kTopButtonY + kTopButtonR) * scale;
}

float islandClearTop(float scale, bool festival, int topInset) {
  const float toasts = toastTop(scale, false, festival, topInset) + kToastHeight * scale;
  return std::max(toasts, hudTopBarBottom(scale, festival, topInset));
}

const std::string& App::hudLabel(int slot, const char* key) {
  // The copy is made again only when the language or the catalogue's text changes.
  const std::string& language = i18n::effectiveLanguage();
  if (language != hudLabelLanguage) {
    hudLabelLanguage = language;
    hudLabelSource.fill(nullptr);
  }
  const char* text = i18n::tr(key);
  if (hudLabelSource[std::size_t(slot)] != text) {
    hudLabelSource[std::size_t(slot)] = text;
    hudLabels[std::size_t(slot)] = text;
  }
  return hudLabels[std::size_t(slot)];
}

void App::toggleSound() {
  core::Settings& settings = store::settings();
  const bool wasMuted = settings.muted != 0;
  settings.muted = wasMuted ? 0 : 1;
  journalline(wasMuted ? "tap \"speaker\" sound on" : "tap \"speaker\" mute");
  sound::setVolume(wasMuted ? settings.volume : 0);
  store::saveSettings();
  if (wasMuted) sound::play(sound::Sfx::Tap, 1.0f);
}

void App::drawHud() {
  const core::Game& g = store::game();
  const float s = uiScale, sw = float(screenW), sh = float(screenH);
  const float Lx = 14 * s + float(insets[0]), Ty = 14 * s + float(insets[1]);
  const float Rm = 14 * s + float(insets[2]), Bm = 14 * s + float(insets[3]);
  const double t = now();
  const render::RGBA white = render::rgba(0xFFFFFF);

  // 1. Level and experience. The total that reaches the level is kept until the level changes.
  if (g.level != hudXpLevel) {
    hudXpLevel = g.level;
    hudXpSum = core::xpToReachLevel(g.level);
  }
  const std::int64_t need = core::xpForLevel(g.level), into = g.xp - hudXpSum;
  const double fraction = g.level > 99999 ? 1.0 : std::clamp(double(into) / double(std::max<std::int64_t>(need, 1)), 0.0, 1.0);
  const float bx = Lx + 48 * s, by = Ty + 19 * s;
  ui.shadow(bx, by + 2 * s, 170 * s, 22 * s, 11 * s, 4 * s, 0.25f);
  ui.rect(bx, by, 170 * s, 22 * s, render::rgba(0x5A4636, 0xD8), 11 * s);
  ui.rectV(bx + 2 * s, by + 2 * s, std::max(18 * s, float(166 * s * fraction)), 18 * s, render::rgba(0x8FD06A),
           render::rgba(0x4FA040), 9 * s);
  hudText.clear();
  appendNum(&hudText, into);
  hudText += " / ";
  appendNum(&hudText, need);
  ui.textOutlined(kSmall, bx + 91 * s, by + (22 * s - ui.lineHeight(kSmall)) / 2, hudText, white,
                  render::rgba(0x2A2018, 0xB2), kCentre);
  {
    const float cx = Lx + 30 * s, cy = Ty + 30 * s;
    ui.shadow(cx - 30 * s, cy - 28 * s, 60 * s, 60 * s, 30 * s, 5 * s, 0.3f);
    const double f = std::fmod(appTime, 7.0);
    const float k = f < 0.9 ? float(std::sin(kPi * f / 0.9)) : 0.0f;
    if (k > 0)
      ui.glow(cx, cy, 30 * s * (1.3f + 0.5f * k), render::rgba(0xFFE08A, std::uint32_t(0.55f * k * 255)),
              render::rgba(0xFFE08A, 0), 40);
    const float side = 69 * s * (1 + 0.12f * k);
    ui.icon(129, cx - side / 2, cy - side / 2, side, 1);
    char level[16];
    std::snprintf(level, sizeof level, "%d", g.level);
    ui.textOutlined(kBold, cx, cy - ui.lineHeight(kBold) / 2 + 1 * s, level, white, render::rgba(0x7A4A10), kCentre);
  }

  // 2. Status pills, left to right.
  float px = Lx + 270 * s;
  const float py = Ty + 12 * s, ph = 36 * s;
  auto pill = [&](int cell, const std::string& text, Handler handler, bool highlight) {
    const float w = ph + std::max(70 * s, ui.measure(kBold, text) + 24 * s);
    if (cell == 128) coinTarget = {px + 18 * s, py + 18 * s};
    if (cell == 154) goodsTarget = {px + 18 * s, py + 18 * s};
    if (px + w > sw - Rm - 80 * s) return;
    const std::uint32_t colour = hover(px, py, w, ph) ? 0x6A5444 : 0x5A4636;
    ui.shadow(px, py + 2 * s, w, ph, 18 * s, 4 * s, 0.25f);
    ui.rect(px, py, w, ph, render::rgba(colour, 0xE0), 18 * s);
    if (ztlayout::enabled()) ui.lcBox(px, py, w, ph, "pill " + text, true);
    if (cell == 130)
      moodFace(px + 18 * s, py + 18 * s, 0.56f * ph, core::joyMood(g));
    else
      ui.icon(cell, px + 2 * s, py + 1 * s, 34 * s, 1);
    ui.text(kBold, px + 42 * s, py + (ph - ui.lineHeight(kBold)) / 2, text,
            highlight ? render::rgba(0xFFB09A) : white, kLeft);
    if (handler) addHit(px, py, w, ph, std::move(handler));
    px += w + 12 * s;
  };
  hudText.clear();
  appendNum(&hudText, g.coins);
  pill(128, hudText, nullptr, false);
  const int used = g.storageUsed(), cap = g.storageCap();
  hudText.clear();
  appendNum(&hudText, used);
  hudText += '/';
  appendNum(&hudText, cap);
  pill(154, hudText, [this] { panel = 6, panelScroll = 0; }, used >= cap);
  char digits[40];
  std::snprintf(digits, sizeof digits, "%d/%d", int(g.villagers.size()), g.beds());
  hudText = digits;
  pill(134, hudText, [this] { panel = 7, panelScroll = 0, hireFor = 0; }, false);
  std::snprintf(digits, sizeof digits, "%d%%", core::needs(g).score);
  hudText = digits;
  pill(130, hudText, [this] { panel = 23; }, core::joyMood(g) == 0);

  // 3. The harvest festival's banner.
  if (core::festActive(t)) {
    const int left = int(std::ceil(core::festEnd(t) - t));
    if (left != hudFestSeconds || hudFestText.empty()) {
      hudFestSeconds = left;
      hudFestText = i18n::fmt("fest.on", {timeText(core::festEnd(t) - t)});
    }
    const float W = ui.measure(kBold, hudFestText) + 40 * s, H = kBannerH * s, x = (sw - W) / 2, y = Ty + kBannerY * s;
    ui.shadow(x, y + 2 * s, W, H, 17 * s, 4 * s, 0.25f);
    ui.rectV(x, y, W, H, render::rgba(0xF2C232), render::rgba(0xE08A1F), 17 * s);
    ui.lcBox(x, y, W, H, "fest", true);
    ui.text(kBold, sw / 2, y + (H - ui.lineHeight(kBold)) / 2, hudFestText, render::rgba(0x3A2A10), kCentre);
  }

  // 4. The left column.
  const HudCounts counts = hudCounts(g, t);
  const std::string none;
  {
    const float r = 24 * s, cx = Lx + 30 * s;
    auto slotY = [&](int k) { return Ty + 98 * s + 62 * s * float(k); };
    auto fits = [&](int k) { return slotY(k) + r < sh - Bm - 100 * s; };
    const int waiting = core::rewardsWaiting(g, t);
    rewardsTarget = {cx, slotY(0)};
    const float hop = waiting >= 1 && panel != 17 && !layoutCheck ? bounce(appTime, s) : 0;
    roundButton(cx, slotY(0) - hop, r, 138, none, [this] { panel = 17, panelScroll = 0; }, panel == 17, waiting);
    roundButton(cx, slotY(1), r, 139, none, [this] { panel = 24, panelScroll = 0; }, panel == 24);
    if (counts.jobless > 0) {
      const bool active = panel == 7 && villagersTab == 2;
      const float jump = !active && !layoutCheck ? bounce(appTime + 1, s) : 0;
      roundButton(cx, slotY(2) - jump, r, 112, none,
                  [this] { panel = 7, villagersTab = 2, panelScroll = 0, hireFor = 0; }, active, counts.jobless);
    }
    if (g.level >= 4 && fits(3))
      roundButton(cx, slotY(3), r, 155, none, [this] { panel = 27, panelScroll = 0; }, panel == 27, counts.festival);
    if (fits(4)) roundButton(cx, slotY(4), r, 222, none, [this] { panel = 29, panelScroll = 0; }, panel == 29);
    if (core::traderHere(g, t) && fits(5))
      roundButton(cx, slotY(5), r, 136, none, [this] { panel = 28, panelScroll = 0; }, panel == 28, counts.trader);
  }

  // 5. Settings and sound.
  const bool muted = store::settings().muted != 0;
  roundButton(sw - Rm - kTopButtonR * s, Ty + kTopButtonY * s, kTopButtonR * s, 132, none, [this] { panel = 9; }, panel == 9);
  {
    // A switch is the state it shows: the second click of a double click
    // meets the other state and leaves it.
    const HitEntry state(*this, entryKey({muted}));
    roundButton(sw - Rm - 88 * s, Ty + kTopButtonY * s, kTopButtonR * s, muted ? 221 : 220, none, [this] { toggleSound(); });
  }

  // 6. The clock, when there is room for it beside the pills.
  drawClockPill(px);

  // 7, 8. The main buttons, right to left.
  {
    const float r = 38 * s, cy = sh - Bm - 46 * s;
    float cx = sw - Rm - 38 * s;
    auto next = [&] { cx -= 2 * r + 16 * s; };
    roundButton(cx, cy, r, 133, hudLabel(0, "hud.build"), [this] { panel = 1, panelScroll = 0; }, panel == 1);
    next();
    roundButton(cx, cy, r, 137, hudLabel(1, "hud.orders"), [this] { panel = 4; }, panel == 4, counts.orders);
    next();
    roundButton(cx, cy, r, 136, hudLabel(2, "hud.ship"), [this] { panel = 5; }, panel == 5, counts.ship);
    next();
    roundButton(cx, cy, r, 154, hudLabel(3, "hud.storage"), [this] { panel = 6, panelScroll = 0; }, panel == 6);
    next();
    if (counts.seaButton) {
      roundButton(cx, cy, r, 188, hudLabel(4, "hud.sea"), [this] { panel = 20, panelScroll = 0; },
                  panel == 20 || panel == 21 || panel == 22, counts.sea);
      next();
    }
    roundButton(cx, cy, r, 134, hudLabel(5, "hud.people"), [this] { panel = 7, panelScroll = 0, hireFor = 0; },
                panel == 7, counts.people);
  }

  // 9. Turning the camera.
  {
    // A quarter turn at every click of a double click.
    const float r = 24 * s, cy = sh - Bm - 24 * s;
    const std::size_t before = hits.size();
    roundButton(Lx + 24 * s, cy, r, -1, none, [this] { camera.rotate(-1); });
    turnArrow(Lx + 24 * s, cy, 24 * s, -1, 0x8A5A35);
    roundButton(Lx + 82 * s, cy, r, -1, none, [this] { camera.rotate(1); });
    turnArrow(Lx + 82 * s, cy, 24 * s, 1, 0x8A5A35);
    againLast(before);
  }
}

}  // namespace game
