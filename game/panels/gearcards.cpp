// How a piece of clothing is presented on every panel that shows one. For
// now its name, which the event texts of found, made and bought clothes use;
// the card, the bonus line and the stacks of the clothes panels join it here.
#include <string>

#include "game/shell/app.h"
#include "i18n/i18n.h"

namespace game {

// "Helmet · Rare": the piece by its slot and material, then its rarity. A
// rarity out of range keeps its number, so a damaged piece still reads as
// what it holds.
std::string App::gearName(const core::Gear& piece) const {
  const std::string kind = "gear." + std::to_string(piece.slot) + "." + (piece.metal != 0 ? "1" : "0");
  const std::string rarity = "rarity." + std::to_string(static_cast<int>(piece.rarity));
  return i18n::fmt("gear.name", {i18n::tr(kind.c_str()), i18n::tr(rarity.c_str())});
}

}  // namespace game
