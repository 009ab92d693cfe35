/*
 * Sorts goods into meal groups with a single switch that keeps no state.
 */
#include "core/life/foodgroups.h"

namespace core {

int foodGroup(Item item) {
  switch (item) {
    case Item::bread: case Item::cake: case Item::pumpkinpie: case Item::fries: case Item::popcorn:
    case Item::applepie: case Item::cherrycake: case Item::plumcake:
      return 0;
    case Item::fish: case Item::smokedfish: case Item::fishsoup: case Item::smokedmeat: case Item::sausage:
      return 1;
    case Item::strawberry: case Item::jam: case Item::berry: case Item::apple: case Item::pear:
    case Item::cherry: case Item::plum: case Item::apricot: case Item::peach: case Item::orange:
    case Item::lemon: case Item::grape: case Item::kiwi: case Item::compote: case Item::apricotjam:
      return 2;
    case Item::carrot: case Item::potato: case Item::pumpkin: case Item::mushroom: case Item::bellpepper:
    case Item::cauliflower: case Item::cucumber: case Item::salad:
      return 3;
    case Item::egg: case Item::cream: case Item::butter: case Item::cheese:
      return 4;
    // A food newly added to Item also ends up here and feeds no group until it gets a case above.
    // Since -1 is no valid index, test for it before using the group to address an array.
    default:
      return -1;
  }
}

}  // namespace core
