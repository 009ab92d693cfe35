// Icons and badges that draw only, registering no hit areas: coin and star,
// the attention "?", the stack count, the padlock, the gear swatch and the
// atlas cell of a recipe's product.
#include <algorithm>
#include <string>

#include "game/shell/app.h"
#include "game/panels/gearcards.h"
#include "game/ui/disc.h"
#include "game/shell/iconatlas.h"

namespace game {

namespace {

constexpr render::Font kBold = 1, kSmall = 2;
constexpr int kPlank = 30;

// By rarity 0..5: the swatch's fill and the icon's tint (the ring is the card's, gearRingColour).
constexpr std::uint32_t kRarityFill[6] = {0xF4F1EA, 0x4FA34A, 0xE9B422, 0x3F72B8, 0x8E5BB8, 0xE97A16};

}  // namespace

void App::coinIcon(float x, float y, float size) { ui.icon(kCoinCell, x, y, size, 1); }

void App::starIcon(float x, float y, float size, std::uint32_t) { ui.icon(kStarCell, x, y, size, 1); }

void App::attentionBadge(float cx, float cy, float size) {
  const float s = uiScale, radius = std::clamp(0.45f * size, 5 * s, 9 * s);
  disc(ui, cx, cy, radius + 1.5f * s, render::rgba(0xFFFFFF));
  disc(ui, cx, cy, radius, render::rgba(0xE07A1F));
  const render::Font font = radius < 7 * s ? kSmall : kBold;
  ui.text(font, cx, cy - ui.lineHeight(font) / 2, "?", render::rgba(0xFFFFFF), 1);
}

void App::stackBadge(float x, float y, int n) {
  if (n < 2) return;
  const std::string text = "\xC3\x97" + num(n);  // "×" and the grouped count
  ui.textOutlined(kBold, x, y - ui.lineHeight(kBold), text, render::rgba(0x3E2E22), render::rgba(0xFFFFFF), 2);
}

void App::lockIcon(float x, float y, float size, render::RGBA body, render::RGBA shackle) {
  const float s = uiScale, bow = 0.48f * size;
  ui.ring(x + (size - bow) / 2, y + 0.06f * size, bow, 0.62f * size, shackle, bow / 2, std::max(1.5f * s, 0.12f * size));
  const float bodyW = 0.72f * size, bodyH = 0.52f * size;
  ui.rect(x + (size - bodyW) / 2, y + size - bodyH, bodyW, bodyH, body, 0.1f * size);
  disc(ui, x + size / 2, y + size - bodyH + 0.45f * bodyH, 0.07f * size, shackle);
}

void App::gearIcon(const core::Gear& gear, float x, float y, float size) {
  const float s = uiScale;
  const int rarity = std::min(int(gear.rarity), 5);
  // Hats, clothes and shoes come in cloth and metal; every tool shares one picture.
  const int kind = gear.slot < 3 ? 2 * gear.slot + (gear.metal != 0 ? 1 : 0) : 6;
  const render::RGBA fill = rarity == 0 ? render::rgba(0xE9E2D4, 0x7F) : render::rgba(kRarityFill[rarity], 0x28);
  ui.rect(x, y, size, size, fill, 10 * s);
  ui.ring(x, y, size, size, render::rgba(gearRingColour(rarity)), 10 * s, 2 * s);
  ui.lcBox(x, y, size, size, "swatch", true);
  ui.iconTint(gearCell(kind), x + 0.06f * size, y + 0.06f * size, 0.88f * size, render::rgba(kRarityFill[rarity]));
}

int App::recipeOutCell(const core::Recipe& recipe) const {
  // Planks show the wood they were sawn from.
  if (int(recipe.out) == kPlank && recipe.nIn >= 1) return plankCell(int(recipe.inputs[0].item));
  return itemCell(int(recipe.out));
}

}  // namespace game
