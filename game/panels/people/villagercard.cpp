// The right part of a villager card in the villagers panel: a status icon for
// what the villager is handling, the workshop's auto badge, a line saying what
// it does, the auto-work switch, and the "Job" button, the hire button of
// hire mode, or for a jobless adult a carousel of its job offers.
//   rules     autoWorkOn, showsAutoSwitch, showsOffers, statusItem, activityText, shownOffer
//   drawing   drawCardRight, the carousel, App::autoSwitch
#include <algorithm>
#include <string>
#include <string_view>

#include "core/building/production.h"
#include "core/economy/hiring.h"
#include "core/island/queries.h"
#include "core/island/seachart.h"
#include "core/nature/wildkinds.h"
#include "game/panels/building/production.h"
#include "game/panels/people/people.h"
#include "game/shell/app.h"
#include "game/ui/hitentry.h"
#include "game/shell/iconatlas.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBody = 0, kBold = 1, kSmall = 2;
constexpr render::Align kLeft = 0, kCentre = 1;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kRed = 0xD2533F, kBlue = 0x3F7FBF, kGreen = 0x5FA544,
                        kGold = 0xF2B33D;
constexpr int kFish = 12, kGameMeat = 79;

const core::Gather* runningGather(const core::Game& game, int villagerId) {
  const core::Gather* job = core::gatherOf(game, villagerId);
  return job && !job->stopping ? job : nullptr;
}

// The first task of the villager's workplace when it has begun by now.
const core::Task* startedTask(const core::Game& game, const core::Villager& v, double now) {
  const core::Building* work = game.building(v.work);
  if (!work || work->queue.empty()) return nullptr;
  const core::Task& task = work->queue.front();
  if (task.start <= 0 || task.start > now) return nullptr;
  if (task.recipe < 0 || task.recipe >= int(core::allRecipes().size())) return nullptr;
  return &task;
}

}  // namespace

// ---- Rules -------------------------------------------------------------------------

bool autoWorkOn(const core::Game& game, const core::Villager& v) {
  if (core::autoJob(v.job)) return (v.autoWork & 1) != 0;
  return runningGather(game, v.id) != nullptr;
}

bool showsAutoSwitch(const core::Game& game, const core::Villager& v) {
  if (core::isChild(v)) return false;
  if (runningGather(game, v.id)) return true;
  return core::autoJob(v.job) && v.work == 0;
}

bool showsOffers(const core::Game& game, const core::Villager& v) {
  return !core::isChild(v) && v.job == core::Job::none && !runningGather(game, v.id);
}

int statusItem(const core::Game& game, const core::Villager& v, double now) {
  const core::Gather* job = core::gatherOf(game, v.id);
  if (!job || job->stopping) {
    if (core::villagerAtSea(game, v.id)) return kFish;
    if (const core::Task* task = startedTask(game, v, now)) {
      const core::Recipe& recipe = core::allRecipes()[task->recipe];
      if (recipe.boat < 0 && recipe.gearSlot < 0) return int(recipe.out);
    }
    return -1;
  }
  if (job->phase == core::GatherPhase::ToStore) return int(job->carryItem);
  if (job->hunt) return kGameMeat;
  if (job->fieldId != 0) return int(job->crop);
  const core::GatherDef* def = core::gatherDef(job->targetKind);
  return def ? int(def->item) : -1;
}

std::string activityText(const core::Game& game, const core::Villager& v, double now) {
  std::string text;
  activityTextInto(game, v, now, &text);
  return text;
}

void activityTextInto(const core::Game& game, const core::Villager& v, double now, std::string* text) {
  auto say = [text](const char* key, std::string_view what) { i18n::fmtInto(text, key, &what, 1); };
  auto plain = [text](const char* key) { text->append(i18n::tr(key)); };
  if (v.sickUntil > 0)
    return say(v.hospital != 0 ? "people.sick_hospital" : "people.sick_home", durationText(v.sickUntil - now));
  if (const core::Gather* job = core::gatherOf(game, v.id)) {
    if (job->stopping) return plain("people.going_home");
    if (job->phase == core::GatherPhase::ToStore) return say("people.delivering", itemText(job->carryItem));
    if (job->hunt) return say("people.hunting", trKey({"wild.", core::wildDef(job->wildKind).key}));
    if (job->fieldId == 0) return say("people.gathering", trKey({"nature.", std::to_string(int(job->targetKind))}));
    if (job->buyingSeed) return say("people.buying_seed", itemText(job->crop));
    return say(job->watering == 0 ? "people.farming" : "people.watering", itemText(job->crop));
  }
  if (core::villagerAtSea(game, v.id)) return plain("people.fishing_boat");
  const bool autoOn = (v.autoWork & 1) != 0;
  if (v.job == core::Job::farmer && autoOn) return plain("people.at_fields");
  if (core::autoJob(v.job) && v.work == 0) return plain(autoOn ? "people.auto_wait" : "hint.auto_off");
  if (const core::Building* work = game.building(v.work)) {
    if (const core::Task* task = startedTask(game, v, now)) {
      const core::Recipe& recipe = core::allRecipes()[task->recipe];
      const std::string_view making[2] = {
          kindText(work->kind), recipe.boat >= 0 ? boatText(core::VesselType(recipe.boat)) : itemText(recipe.out)};
      return i18n::fmtInto(text, "people.making", making, 2);
    }
    text->append(kindText(work->kind));
    return;
  }
  plain("people.idle");
}

bool activityBusy(const core::Game& game, const core::Villager& v) {
  if (game.building(v.work) || core::gatherOf(game, v.id) || core::villagerAtSea(game, v.id)) return true;
  return core::autoJob(v.job) && (v.autoWork & 1);
}

int wrapIndex(int k, int n) { return n > 0 ? ((k % n) + n) % n : 0; }

bool isChosenOffer(const core::JobOffer& offer, const OfferChoice& choice) {
  return offer.job == choice.job && (choice.building == 0 || offer.building == choice.building);
}

int shownOffer(const std::vector<core::JobOffer>& offers, const OfferChoice& choice) {
  if (offers.empty()) return -1;
  for (int i = 0; i < int(offers.size()); ++i)
    if (isChosenOffer(offers[std::size_t(i)], choice)) return i;
  // The chosen workplace taken: the job the player turned to, at another
  // workplace of it that waits, rather than whatever stands first.
  if (choice.building != 0)
    for (int i = 0; i < int(offers.size()); ++i)
      if (offers[std::size_t(i)].job == choice.job && offers[std::size_t(i)].building != 0) return i;
  return 0;
}

// ---- Drawing -----------------------------------------------------------------------

namespace {

// A white triangle on a carousel arrow: pointing left (direction -1) or right.
void arrowMark(App& app, float bx, float m, int direction) {
  const float s = app.uiScale, d = float(direction);
  const render::RGBA white = render::rgba(0xFFFFFF);
  app.ui.tri(bx + d * 9 * s, m - 2 * s, white, bx - d * 6.3f * s, m - 11 * s, white, bx - d * 6.3f * s, m + 7 * s,
             white);
}

// An arrow's turn, from where the chosen offer stands in the list as it is now.
void turnOffers(App& app, int villagerId, int direction) {
  std::vector<core::JobOffer>& offers = app.lists.offers;
  core::jobOffers(store::game(), villagerId, 32, true, &offers);
  if (offers.empty()) return;
  OfferChoice& choice = app.jobOffer[villagerId];
  const int place = wrapIndex(shownOffer(offers, choice) + direction, int(offers.size()));
  const core::JobOffer& next = offers[std::size_t(place)];
  choice = {next.job, next.building};
}

// Whether the villager's list still holds this offer as it was drawn, at that price.
bool offerStands(App& app, int villagerId, const core::JobOffer& shown) {
  std::vector<core::JobOffer>& offers = app.lists.offers;
  core::jobOffers(store::game(), villagerId, 32, true, &offers);
  return std::any_of(offers.begin(), offers.end(), [&shown](const core::JobOffer& offer) {
    return offer.job == shown.job && offer.building == shown.building && offer.cost == shown.cost;
  });
}

void drawOffers(App& app, const core::Villager& v, const CardPlace& place, float R, float m) {
  const float s = app.uiScale;
  render::UI& ui = app.ui;
  const core::Game& game = store::game();
  std::vector<core::JobOffer>& offers = app.lists.offers;
  core::jobOffers(game, v.id, 32, true, &offers);
  if (offers.empty()) return;
  const int id = v.id;
  // A card seen for the first time remembers the offer it shows, as does one
  // whose chosen offer has gone: it stays on it until the player turns it.
  OfferChoice& choice = app.jobOffer[id];
  const core::JobOffer offer = offers[std::size_t(shownOffer(offers, choice))];
  if (!isChosenOffer(offer, choice)) choice = {offer.job, offer.building};

  // The arrows turn at every click of a double click; the card's entry (its
  // villager) tells them from another card's, the direction from each other.
  // Nothing between them takes taps: one mark after the second covers both.
  const std::size_t before = app.hits.size();
  app.button(R, m - 22 * s, 44 * s, 44 * s, "", [&app, id] { turnOffers(app, id, -1); }, true, kBlue);
  arrowMark(app, R + 22 * s, m, -1);

  const float B = place.x + place.w - R - 252 * s, bx = R + 52 * s, by = m - 26 * s;
  const float lh1 = ui.lineHeight(kBold), lh2 = ui.lineHeight(kSmall);
  ui.rect(bx, by, B, 52 * s, render::rgba(offer.building != 0 ? 0xE3F1D8 : 0xF6EBD3), 10 * s);
  ui.lcBox(bx, by, B, 52 * s, "card", true);
  const float top = by + (52 * s - lh1 - lh2 - 2 * s) / 2;
  ui.fitText(kBold, bx + B / 2, top, jobText(offer.job), render::rgba(kDark), B - 12 * s, kCentre);
  std::string& line = app.frameText();
  const std::string_view holders = app.numView(core::jobHolders(game, offer.job));
  i18n::fmtInto(&line, "people.holders", &holders, 1);
  if (offer.cost > 0) {
    const std::string_view cost = app.numView(offer.cost);
    line += "  ·  ";
    i18n::fmtInto(&line, "people.cost", &cost, 1);
  }
  if (!offer.open) line.append("  ·  ").append(i18n::tr("people.no_workshop"));
  ui.fitText(kSmall, bx + B / 2, top + lh1 + 2 * s, line, render::rgba(offer.open ? kGrey : kRed), B - 12 * s,
             kCentre);

  app.button(R + 60 * s + B, m - 22 * s, 44 * s, 44 * s, "", [&app, id] { turnOffers(app, id, 1); }, true, kBlue);
  app.againLast(before);
  arrowMark(app, R + 60 * s + B + 22 * s, m, 1);

  // Assign takes the offer shown: a press read on one offer does nothing
  // once the card has turned to another.
  const HitEntry shown(app, entryKey({int(offer.job), offer.building, offer.cost}));

  app.button(place.x + place.w - 140 * s, m - 22 * s, 130 * s, 44 * s, i18n::tr("people.take_job"),
             [&app, id, offer] {
               // Only what the card showed: a workplace taken since would move its worker
               // out, and another offer would be a job nobody picked.
               const core::Result r =
                   offerStands(app, id, offer) ? core::takeOffer(store::game(), id, offer) : core::Result::invalid;
               app.result(r, true);
               if (r != core::Result::ok) return;
               sound::play(sound::Sfx::Bustle, 1.0f);
               app.jobOffer.erase(id);
               app.afterAction();
             },
             game.coins >= offer.cost, offer.building != 0 ? kGreen : kGold);
}

}  // namespace

void drawCardRight(App& app, const core::Villager& v, const CardPlace& place) {
  const float s = app.uiScale;
  render::UI& ui = app.ui;
  const core::Game& game = store::game();
  const double now = app.now();
  const float x = place.x, w = place.w, c = place.top, m = c + 38 * s;
  const float R = x + 0.34f * w + 108 * s;
  const bool hire = place.hireBuilding != 0;
  const int id = v.id;

  bool withSwitch = false;
  if (!hire) {
    if (showsOffers(game, v)) return drawOffers(app, v, place, R, m);
    withSwitch = showsAutoSwitch(game, v);
  }
  const float E = x + w - (withSwitch ? 340 : 140) * s;

  float S = R, W = E - R - 12 * s;
  const int item = statusItem(game, v, now);
  if (item >= 0) {
    ui.icon(itemCell(item), R, m - 17 * s, 34 * s, 1);
    S += 40 * s;
    W -= 40 * s;
  }
  const core::Building* work = game.building(v.work);
  if (work && !core::gatherOf(game, v.id) && hasAutoBar(*work)) {
    const bool inside = c >= place.listTop - 1 && c + 76 * s <= place.listTop + place.listH + 1;
    app.autoBadge(S + 14 * s, m, 14 * s, *work, inside);
    S += 34 * s;
    W -= 34 * s;
  }

  // The activity: font 0 up to two lines, else font 2 up to three within 72, else one fitted line.
  std::string& text = app.frameText();
  activityTextInto(game, v, now, &text);
  const render::RGBA colour = render::rgba(activityBusy(game, v) ? kDark : kRed);
  W = std::max(W, 0.0f);
  render::Font font = kBody;
  const std::vector<std::string>* lines = &app.wrapped(kBody, text, W);  // null: the text as one line
  if (lines->size() >= 3) {
    font = kSmall;
    lines = &app.wrapped(kSmall, text, W);
    if (lines->size() > 3 || float(lines->size()) * ui.lineHeight(kSmall) > 72 * s) lines = nullptr;
  }
  if (lines && lines->empty()) lines = nullptr;
  const float lh = ui.lineHeight(font);
  const std::size_t count = lines ? lines->size() : 1;
  float ly = m - float(count) * lh / 2;
  for (std::size_t i = 0; i < count; ++i) {
    ui.fitText(font, S, ly, lines ? std::string_view((*lines)[i]) : std::string_view(text), colour, W, kLeft);
    ly += lh;
  }

  if (withSwitch) app.autoSwitch(x + w - 330 * s, m - 23 * s, 190 * s, 46 * s, v);
  if (hire) {
    const int building = place.hireBuilding;
    const core::Job needed = place.needed;
    app.button(x + w - 130 * s, m - 23 * s, 120 * s, 46 * s, i18n::tr("hire.take"), [&app, id, building, needed] {
      core::Game& g = store::game();
      const core::Villager* villager = g.villager(id);
      if (!villager) return;
      // One command that finds the building before it trains: a training for a
      // building that is gone would be paid for nothing.
      const core::Result r = villager->job == needed ? core::assign(g, id, building) : core::hire(g, building, id);
      app.result(r, true);
      if (r != core::Result::ok) return;
      sound::play(sound::Sfx::Confirm, 1.0f);
      app.afterAction();
      app.hireFor = 0;
      app.selectedBuilding = building;
      app.panel = 2;
    }, true, kGreen);
  } else {
    app.button(x + w - 130 * s, m - 23 * s, 120 * s, 46 * s, i18n::tr("people.job"), [&app, id] {
      app.jobPickVillager = id;
      app.panel = 8;
    }, !core::isChild(v), kBlue);
  }
}

void App::autoSwitch(float x, float y, float w, float h, const core::Villager& villager) {
  const float s = uiScale;
  const bool on = autoWorkOn(store::game(), villager);
  const bool hovered = hover(x, y, w, h);
  ui.rect(x, y, w, h, render::rgba(on ? (hovered ? 0xD6EBC6 : 0xE3F1D8) : (hovered ? 0xF6E6C4 : 0xEFE0C2)), 12 * s);
  ui.lcBox(x, y, w, h, "button", true);
  const float tx = x + w - 68 * s, ty = y + (h - 30 * s) / 2;
  ui.rect(tx, ty, 58 * s, 30 * s, render::rgba(on ? kGreen : 0x9A938A), 15 * s);
  const float knob = on ? tx + 58 * s - 15 * s : tx + 15 * s;
  ui.rect(knob - 12 * s, ty + 3 * s, 24 * s, 24 * s, render::rgba(0xFFFFFF), 12 * s);
  ui.fitText(kBold, x + 12 * s, y + (h - ui.lineHeight(kBold)) / 2, i18n::tr("people.auto"),
             render::rgba(on ? kDark : kGrey), std::max(w - 88 * s, 0.0f), kLeft);
  const int id = villager.id;
  const HitEntry state(*this, entryKey({id, on}));  // a switch is the state it shows
  addHit(x, y, w, h, [this, id, on] {
    journalline(std::string("tap \"") + i18n::tr("people.auto") + "\" " + (on ? "off" : "on") + " vil#" +
                std::to_string(id));
    switchAutoWork(id, on);
    sound::play(sound::Sfx::Tap, 1.0f);
  });
}

}  // namespace game
