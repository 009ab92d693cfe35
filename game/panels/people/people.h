// The people panels' decisions, kept apart from their drawing so tables can
// test them: who the villager list shows and in which order, what a villager
// card says its villager is doing, the job picker's grid and free places, the
// happiness panel's need cards, and the villager page's stepping and skills.
// The events log's own rules are in log.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/economy/hiring.h"
#include "core/model/state.h"

namespace game {

struct App;

// ---- Villager list (villagers.cpp) ----

// The building the list hires for, when it still exists and has no worker; else null.
const core::Building* hireTarget(const core::Game& game, int buildingId);
// An adult with a job but nothing to do: no workplace, no outdoor job, not
// at sea, and not a finder of its own work with auto work on.
bool idleVillager(const core::Game& game, const core::Villager& villager);
// Hire mode's order: 0 the needed job and free, 1 jobless, 2 another job and free, 3 employed.
int hireRank(const core::Villager& villager, core::Job needed);
// Indices into game.villagers: a tab's cards (0 all, 1 idle, 2 no job, 3 none),
// or with a hire target every adult, ranked (ties in the game's order). Into `list`, refilled.
void listedVillagers(const core::Game& game, int tab, const core::Building* hire, std::vector<int>* list);
inline std::vector<int> listedVillagers(const core::Game& game, int tab, const core::Building* hire) {
  std::vector<int> list;
  listedVillagers(game, tab, hire, &list);
  return list;
}
int tabCount(const core::Game& game, int tab, double now);  // the count a tab's label shows

// ---- A villager card's right part (villagercard.cpp) ----

// Where a card of the list lies and what mode the list is in.
struct CardPlace {
  float x = 0, w = 0, top = 0;    // content x and width, card top (pixels)
  float listTop = 0, listH = 0;   // the visible strip of the list
  int hireBuilding = 0;           // 0 in normal mode
  core::Job needed = core::Job::none;
};
// Whether the villager's auto-work switch is on: the flag for a finder of its
// own work, else whether an outdoor job is running (not stopping).
bool autoWorkOn(const core::Game& game, const core::Villager& villager);
bool showsAutoSwitch(const core::Game& game, const core::Villager& villager);  // normal mode
bool showsOffers(const core::Game& game, const core::Villager& villager);      // jobless, no outdoor job
// The good the status icon shows, -1 none.
int statusItem(const core::Game& game, const core::Villager& villager, double now);
// The activity line and whether it reads as busy (dark) rather than idle (red).
std::string activityText(const core::Game& game, const core::Villager& villager, double now);
void activityTextInto(const core::Game& game, const core::Villager& villager, double now, std::string* text);
bool activityBusy(const core::Game& game, const core::Villager& villager);
// A carousel index brought into 0..n-1 (n > 0), wrapping both ways.
int wrapIndex(int k, int n);
// The offer a jobless villager's carousel was turned to. The list of offers is
// made afresh every frame and a workplace falling vacant joins it in front, so
// the choice is kept by what it is, never by its place in the list.
struct OfferChoice {
  core::Job job = core::Job::none;
  int building = 0;  // the workplace of a workplace offer, 0 for any other
};
// Whether the list's offer is the one chosen: the same job, and for a chosen
// workplace the same building (a job chosen without one also matches once a
// workplace of it opens).
bool isChosenOffer(const core::JobOffer& offer, const OfferChoice& choice);
// The index the card shows: the chosen offer's; for a chosen workplace taken
// since, the same job at another workplace that waits; else 0. -1 for no offers.
int shownOffer(const std::vector<core::JobOffer>& offers, const OfferChoice& choice);
// The right part from x + 0.34 w + 108 to the card's right edge.
void drawCardRight(App& app, const core::Villager& villager, const CardPlace& place);

// ---- Job picker (jobpick.cpp) ----

// Job j's card in the grid of jobs 1..23, four a row: x, y, w, h in pixels.
struct Box {
  float x = 0, y = 0, w = 0, h = 0;
};
Box jobCardBox(int job, float x, float gridTop, float w, float cardH, float uiScale);
float jobCardHeight(float h, float gridOffset, float uiScale);  // six rows and five gaps, at most 130

// ---- Happiness (joy.cpp) ----

struct NeedCard {
  const char* key = "";  // the title's catalogue key
  float value = 0;       // the bar, 0..1 after clamping
  std::string figure;    // the line beside the bar
};
void needCards(const App& app, const core::Game& game, std::vector<NeedCard>* cards);  // refilled in place
inline std::vector<NeedCard> needCards(const App& app, const core::Game& game) {
  std::vector<NeedCard> cards;
  needCards(app, game, &cards);
  return cards;
}
std::uint32_t barColour(float value);  // red below 0.35, amber below 0.7, green

// ---- Villager page (person.cpp) ----

// The villager a step of the page's arrows lands on: through the list's last
// order while it still holds the shown villager, else through the game's order.
// 0 when there is nobody to step to.
int stepTarget(const core::Game& game, const std::vector<int>& order, int current, int direction);
std::string skillEffect(const core::Villager& villager, int skill);  // "Find chance 9 %" · clothes part
void skillEffectInto(const core::Villager& villager, int skill, std::string* line);  // the same into a kept string
void wardrobeOfSlot(const core::Game& game, int slot, std::vector<int>* indices);  // wardrobe indices, in order
inline std::vector<int> wardrobeOfSlot(const core::Game& game, int slot) {
  std::vector<int> indices;
  wardrobeOfSlot(game, slot, &indices);
  return indices;
}

}  // namespace game
