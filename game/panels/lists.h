// The lists the panels build every frame, kept by the App between frames:
// each is cleared and refilled in place, so that once it has grown to what a
// panel shows, a steady frame allocates nothing. One panel body draws at a
// time; the names say which panel fills which list, so that the lists of one
// panel never share storage.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/economy/hiring.h"
#include "game/panels/gearcards.h"
#include "game/panels/people/people.h"

namespace game {

// One row of the events log as its measuring pass left it; the texts are
// made again only when the row's event or the language changes.
struct LogRow {
  int event = 0;
  std::string key, args, language;  // what the texts were made from
  std::string text;                 // the event's sentence
  std::vector<std::string> meal;    // a meal row's detail lines
  const std::vector<std::string>* wrapped = nullptr;  // the text's lines when it is wrapped, else null: one line
  bool open = false;
  float height = 0, offset = 0;
};

// The market tab's cards in the order the player works with them: taken
// afresh (goods in store first) when the tab comes on screen, and kept while
// the tab stays drawn frame after frame, whatever the amount step, so that
// buying a good's first units or selling its last moves no card under the
// pointer. Fixed storage: keeping it allocates nothing.
struct MarketOrder {
  std::array<core::Item, core::kItemCount> items{};
  std::uint32_t drawnUpTo = 0;  // the hit frame after the last one that drew the tab; 0 never drawn
};

struct PanelLists {
  std::vector<int> order;               // villager list, clothes bag, wear picker, crew, log: the rows shown
  std::vector<int> pieces;              // villager page: the wardrobe of one slot
  GearStacks stacks;                    // clothes bag and villager page
  std::vector<core::JobOffer> offers;   // a villager card's job offers
  std::vector<LogRow> logRows;          // events log
  std::vector<NeedCard> needs;          // happiness
  MarketOrder market;                   // economy panel, market tab
};

}  // namespace game
