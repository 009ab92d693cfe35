// The happiness panel: the village's mood with its face and what it does to
// the work, a warning while hunger stops the work, one card per need with its
// bar and figures, a paragraph on what the mood brings, and a way to the
// build menu's services.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/island/queries.h"
#include "core/life/mood.h"
#include "game/panels/people/people.h"
#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "store/store.h"

namespace game {

namespace {

// Turns the simulation's needs into display cards and stacks them under the mood line. needCards
// refills a list with a title key, a clamped bar value and a finished figure text; drawJoy hands
// it lists.needs, so the same cards and strings serve one frame after another. Drawing then moves
// a running y downwards, so the strike banner and the number of cards decide where the text and
// the button end up. barColour sees the clamped bar value, not the raw need.
constexpr render::Font kBody = 0, kBold = 1, kSmall = 2, kHeading = 3;
constexpr render::Align kLeft = 0;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kRed = 0xD2533F;
constexpr int kFoodGroups = 5;

// Takes a share as a fraction and rounds to the nearest whole number: 0.346 gives "35". There is
// no clamping, so a share above 1 reads above 100, and no percent sign is added.
std::string percent(float share) { return std::to_string(std::lround(share * 100)); }

}  // namespace

std::uint32_t barColour(float value) {
  if (value < 0.35f) return kRed;
  return value < 0.7f ? 0xE0A030 : 0x5FA544;
}

void needCards(const App& app, const core::Game& game, std::vector<NeedCard>* cards) {
  std::size_t used = 0;
  // Each card's figure is written into the string the card had: a list refilled every frame keeps its texts.
  auto add = [&](const char* key, float value, const char* figureKey, std::initializer_list<std::string_view> args) {
    // The list grows before the reference is taken, since emplace_back may move the cards.
    if (used == cards->size()) cards->emplace_back();
    NeedCard& card = (*cards)[used++];
    card.key = key;
    card.value = std::clamp(value, 0.0f, 1.0f);
    // fmtInto appends, so without this the last frame's figure would stay in front of the new one.
    card.figure.clear();
    i18n::fmtInto(&card.figure, figureKey, args.begin(), args.size());
  };
  const core::Needs n = core::needs(game);
  // Variety scales the bar between half and full: food 0.8 with variety 0.5 fills 0.8 * 0.75 =
  // 0.6, while the figure still says 80 for the food alone.
  add("needs.food", n.food * (0.5f + 0.5f * n.variety), "needs.food_text",
      {percent(n.food), app.num(game.mealGroups), app.num(kFoodGroups)});
  if (n.waterOn) {
    int wells = 0;
    // A building with a positive buildEnd is left out of the count.
    for (const core::Building& b : game.buildings)
      wells += (b.kind == core::Kind::well || b.kind == core::Kind::watertower) && b.buildEnd <= 0;
    // An island without villagers is shown as having one.
    add("needs.water", n.water, "needs.water_text",
        {app.num(wells), app.num(core::waterCapacity(game)),
         app.num(std::max<std::int64_t>(game.villagers.size(), 1))});
  }
  if (n.drinksOn) add("needs.drink", n.drinks, "needs.drink_text", {percent(n.drinks)});
  add("needs.deco", n.decoration, "needs.deco_text", {app.num(game.joy()), app.num(core::joyOrderBonus(game))});
  if (n.careOn) {
    int young = 0, youngCovered = 0, older = 0, olderCovered = 0;
    core::careCoverage(game, &young, &youngCovered, &older, &olderCovered);
    add("needs.care", n.care, "needs.care_text",
        {app.num(youngCovered), app.num(young), app.num(olderCovered), app.num(older)});
  }
  if (n.lightOn) add("needs.light", n.light, "needs.light_text", {percent(n.light)});
  // Cuts off cards left from a frame in which more needs were on.
  cards->resize(used);
}

void App::drawJoy(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();
  const float lh1 = ui.lineHeight(kBold), lh2 = ui.lineHeight(kSmall), lh3 = ui.lineHeight(kHeading);

  // The mood picks one of four colours and one of the keys joy.mood0 to joy.mood3, so it must stay
  // within 0..3.
  const int mood = std::clamp(core::joyMood(game), 0, 3);
  moodFace(x + 30 * s, y + 30 * s, 28 * s, mood);
  static const std::uint32_t kMoodColours[] = {kRed, 0xC98A1E, 0x5FA544, 0x3A9A4A};
  const std::string moodKey = "joy.mood" + std::to_string(mood);
  ui.fitText(kHeading, x + 72 * s, y, tf("joy.mood", {i18n::tr(moodKey.c_str())}),
             render::rgba(kMoodColours[mood]), w - 76 * s, kLeft);
  const std::string_view effect =
      game.level < core::kMoodFromLevel
          ? tf("needs.effect_later", {std::to_string(core::kMoodFromLevel)})
          : tf("needs.effect", {std::to_string(std::lround(core::moodWorkFactor(game) * 100))});
  ui.fitText(kBody, x + 72 * s, y + lh3 + 2 * s, effect, render::rgba(kGrey), w - 76 * s, kLeft);

  float D = y + 66 * s;
  if (game.strike) {
    ui.rect(x, D, w, lh1 + 12 * s, render::rgba(kRed, 0x2D), 8 * s);
    ui.fitText(kBold, x + 10 * s, D + 6 * s, i18n::tr("needs.strike_now"), render::rgba(kRed), w - 20 * s, kLeft);
    D += lh1 + 20 * s;
  }

  // With w = 1000 and s = 1 the title column is 150 and the bar 170, which leaves 656 for the
  // figure.
  const float tc = std::min(0.22f * w, 150 * s), bw = std::min(0.25f * w, 170 * s);
  needCards(*this, game, &lists.needs);
  for (const NeedCard& need : lists.needs) {
    card(x, D, w, 50 * s, false);
    ui.fitText(kBold, x + 12 * s, D + (50 * s - lh1) / 2, i18n::tr(need.key), render::rgba(kDark), tc - 16 * s, kLeft);
    ui.rect(x + tc, D + 18 * s, bw, 14 * s, render::rgba(0x5A4636, 0x4C), 7 * s);
    // The fill is never narrower than its own height, so an empty need still shows a round dot.
    ui.rect(x + tc, D + 18 * s, std::max(14 * s, bw * need.value), 14 * s, render::rgba(barColour(need.value)), 7 * s);
    ui.fitText(kSmall, x + tc + bw + 12 * s, D + (50 * s - lh2) / 2, need.figure, render::rgba(kGrey),
               std::max(w - tc - bw - 24 * s, 0.0f), kLeft);
    D += 56 * s;
  }

  // bottom starts at D so that the button has a valid limit even if the text wraps to no rows.
  float line = D + 4 * s, bottom = D;
  const std::string_view more =
      tf("needs.more", {std::to_string(core::joyArrivalSeconds(game)), std::to_string(core::joyOrderBonus(game))});
  for (const std::string& row : wrapped(kSmall, more, w)) {
    ui.text(kSmall, x, line, row, render::rgba(kGrey), kLeft);
    bottom = line + lh2;
    line += lh2 + 4 * s;
  }
  const float bw2 = std::min(240 * s, w);
  // The button sits at the panel's foot unless the text reaches that far: with y = 0, h = 600 and
  // s = 1 it stands at 554, but text ending at 560 pushes it to 566.
  button(x + w - bw2, std::max(bottom + 6 * s, y + h - 46 * s), bw2, 46 * s, i18n::tr("needs.build"), [this] {
    buildTab = 4;
    // The scroll offset is one value used by more than one panel, so it is reset before switching.
    panelScroll = 0;
    panel = 1;
  });
}

}  // namespace game
