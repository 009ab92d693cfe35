// A double click is one intent. The platform counts the presses that follow
// each other within its double-click time and distance as one run of clicks;
// here a run is narrower: its further presses hold still where its first
// press was (within the drag threshold), and its first press acted on
// something. A press moved onto a neighbouring button, or one after a press
// that acted on nothing (a drag, a card's own area), is a press of its own.
//
// The first press of a run acts as any tap does. A further one acts only
// when it lands on what the first one acted on: the same button, showing the
// same label, for the same entry (a row's, a price, a switch's state). A list
// that closed up under the pointer, a panel the first click opened, a price
// the first click raised all make it another thing, and then the press does
// nothing. Nor does a further press confirm a two-tap confirmation that its
// run armed, nor act on the island again: a click there picks, sets down or
// harvests what lies under it, and the second click of the same intent must
// not build on the preview it set down or deselect what it selected.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "game/shell/app.h"
#include "game/ui/hitentry.h"

namespace game {

namespace {

// Marks of the things a tap can act on besides a hit's handler.
constexpr std::int64_t kIsland = 1, kBlocker = 2, kHandler = 3;

std::int64_t textKey(std::string_view text) {
  std::uint64_t key = 0xCBF29CE484222325ull;
  for (unsigned char byte : text) key = (key ^ byte) * 0x100000001B3ull;
  return std::int64_t(key);
}

std::int64_t kindKey(const void* kind) { return std::int64_t(reinterpret_cast<std::uintptr_t>(kind)); }

}  // namespace

std::uint64_t App::tapIdentity(const Hit* hit) const {
  // No hit: the island, or the space around the open panel, which closes it.
  // The panel counts, so that a double click that opens a building's panel
  // does not close it again with its second click.
  if (!hit) return entryKey({kIsland, screen, panel});
  if (!hit->handler) return entryKey({kBlocker, std::int64_t(hit->entry)});
  // A text button's own handler waits beside the hit list; the hit's is the
  // same journalling one for every button.
  const ButtonTaps& list = lastButtonTaps;
  if (hit->tap >= 0 && hit->tap < int(list.taps.size())) {
    const ButtonTap& tap = list.taps[std::size_t(hit->tap)];
    return entryKey({kHandler, kindKey(tap.then.kind()),
                     textKey(std::string_view(list.labels).substr(tap.labelAt, tap.labelSize)),
                     std::int64_t(hit->entry)});
  }
  const std::string_view name =
      hit->nameSize ? std::string_view(list.labels).substr(hit->nameAt, hit->nameSize) : std::string_view();
  return entryKey({kHandler, kindKey(hit->handler.kind()), textKey(name), std::int64_t(hit->entry)});
}

void App::beginPress(int clicks, float x, float y) {
  pressClicks = std::max(clicks, 1);
  // Within the drag threshold: a double click holds still, while the rows and
  // panels that change under it do not; further off is another aim.
  const bool still = std::hypot(x - runX, y - runY) <= kDragThreshold * uiScale;
  pressFurther = pressClicks >= 2 && runFirst != 0 && still;
  if (pressFurther) return;
  runFirst = 0;  // until its release acts on something
  runArmed = false;
  runX = x;
  runY = y;
}

bool App::pressActs(std::uint64_t identity) const {
  return !pressFurther || (!runArmed && identity == runFirst);
}

}  // namespace game
