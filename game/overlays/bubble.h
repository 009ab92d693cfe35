// The round bubbles over the island share one geometry: a world point
// projected to the screen, a radius that follows the zoom within limits, a
// gentle bob, a shadow, a disc and a ring. Building and villager bubbles
// differ only in these numbers and in what they draw inside.
#pragma once

#include <charconv>
#include <cstdint>
#include <string_view>

#include "game/shell/app.h"
#include "render/text/ui.h"

namespace game {

// How a bubble sits and moves: radius factor k (world units) clamped to
// lo..hi design units, bob amplitude A (design units), frequency f and phase.
struct BubbleSize {
  float k = 0.28f, lo = 9, hi = 20;
  float bob = 1.5f, freq = 3, phase = 0;
};
// Its look: shadow blur (design units) and opacity, fill, ring and ring thickness.
struct BubbleLook {
  float blur = 3, shadow = 0.25f;
  render::RGBA fill = 0, ring = 0;
  float thickness = 2;
};
// Where one was drawn this frame: centre and radius in pixels.
struct Bubble {
  float cx = 0, cy = 0, r = 0;
};

// The bubble over world point (x, y, z): false (nothing to draw, nothing to
// tap) when the point does not project onto the screen.
bool placeBubble(const App& app, float x, float y, float z, const BubbleSize& size, Bubble* out);
void drawBubble(App& app, const Bubble& bubble, const BubbleLook& look);  // shadow, disc, ring
// An outlined text centred on cx with its line's top at y.
void centredOutlined(App& app, render::Font font, float cx, float y, std::string_view text, std::uint32_t fill,
                     std::uint32_t outline);

// Decimal digits of a count written into a caller's buffer, so that a frame
// drawing hundreds of counts allocates nothing; `prefix` goes in front.
struct Digits {
  char text[24] = {};
  std::size_t size = 0;
  explicit Digits(long long value, std::string_view prefix = {}) {
    const std::size_t n = prefix.size() < 8 ? prefix.size() : 8;
    for (std::size_t i = 0; i < n; ++i) text[i] = prefix[i];
    size = std::size_t(std::to_chars(text + n, text + sizeof text, value).ptr - text);
  }
  std::string_view view() const { return {text, size}; }
};

}  // namespace game
