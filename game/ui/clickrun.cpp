// A press acts on what the player saw under it: the control the last frame
// drawn before the press was read showed there. When its release is handled
// (perhaps a frame later, after input waited) it acts only if that control
// still shows there the same thing, at the same price and in the same state;
// a control that moved with what it belongs to (a row that slid up, a bubble
// that bobs) is still itself, and the press meets it where it is now.
//
// A double click is one intent. The platform counts presses that follow each
// other within its double-click time and distance as one run of clicks; a
// further press of a run is placed in the view the run's first press was read
// on. Where it lands there on what the run acted on, it acts again only on a
// control that acts at every click (a stepper, an arrow, a tab: againLast),
// and is then judged as a single press; anything else (a switch, a Buy, a
// confirmation the run armed, a card, the island's thing) acts once. Where it
// lands on another control, it is a press of its own, however near.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/shell/app.h"
#include "game/ui/hitentry.h"
#include "platform/log.h"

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

std::uint64_t App::islandIdentity(int onScreen, int openPanel, std::uint64_t pick) const {
  return entryKey({kIsland, onScreen, openPanel, std::int64_t(pick)});
}

std::uint64_t App::tapIdentity(const Hit* hit) const {
  // No hit: the island, or the space around the open panel, which closes it.
  // The panel counts, so that a double click that opens a building's panel
  // does not close it again with its second click.
  if (!hit) return islandIdentity(screen, panel, 0);
  if (!hit->handler) return entryKey({kBlocker, std::int64_t(hit->entry)});
  // A text button's own handler waits beside the hit list; the hit's is the
  // same journalling one for every button.
  const bool last = !lastHits.empty() && hit >= lastHits.data() && hit < lastHits.data() + lastHits.size();
  const ButtonTaps& list = last ? lastButtonTaps : buttonTaps;
  const void* kind = hit->handler.kind();
  std::string_view label;
  if (hit->tap >= 0 && hit->tap < int(list.taps.size())) {
    const ButtonTap& tap = list.taps[std::size_t(hit->tap)];
    kind = tap.then.kind();
    label = std::string_view(list.labels).substr(tap.labelAt, tap.labelSize);
  } else if (hit->nameSize) {
    label = std::string_view(list.labels).substr(hit->nameAt, hit->nameSize);
  }
  if (hit->byEntry) label = {};
  return entryKey({kHandler, kindKey(kind), textKey(label), std::int64_t(hit->entry)});
}

App::Seen App::seeAt(float x, float y) const {
  Seen seen;
  seen.x = x;
  seen.y = y;
  if (hitsStale) {
    seen.blank = true;
    return seen;
  }
  const Hit* hit = hitAt(x, y);
  seen.identity = tapIdentity(hit);
  if (hit) {
    seen.hit = true;
    seen.hitX = hit->x;
    seen.hitY = hit->y;
    seen.again = hit->again;
  }
  return seen;
}

void App::keepRunView() {
  runView.clear();  // storage kept: a steady run of clicks allocates nothing
  runScreen = screen;
  runPanel = panel;
  if (hitsStale) return;
  for (const Hit& hit : lastHits) runView.push_back({hit.x, hit.y, hit.w, hit.h, tapIdentity(&hit), hit.again});
}

void App::beginPress(int clicks, const Seen& seen) {
  pressClicks = clicks < 1 ? 1 : clicks;
  pressSeen = seen;
  pressRefused = Refusal::kNone;
  pressFurther = pressClicks >= 2 && runFirst != 0;
  if (seen.blank) {  // read while nothing was drawn: nothing of it to act on
    pressRefused = Refusal::kBlank;
    runFirst = 0;
    return;
  }
  if (!pressFurther) {
    runFirst = 0;  // until its release acts on something
    return;
  }
  // Where it lands in the view the run began on, the topmost there first.
  const SeenHit* there = runViewAt(seen.x, seen.y);
  const bool island = runScreen == kGame && runPanel == 0 && !fpVillager;
  const std::uint64_t identity =
      there ? there->identity : islandIdentity(runScreen, runPanel, island ? worldPick(seen.x, seen.y) : 0);
  if (identity == runFirst) {
    // What the run acted on: once, unless it acts at every click, and then
    // only while the frame before this press still showed it.
    if (!there || !there->again)
      pressRefused = Refusal::kDouble;
    else if (seen.identity != runFirst)
      pressRefused = Refusal::kChanged;
    return;
  }
  // Another control of the run's view: a press of its own, aimed at that.
  pressSeen.identity = there ? there->identity : islandIdentity(runScreen, runPanel, 0);
  pressSeen.hit = there != nullptr;
  pressSeen.hitX = there ? there->x : 0;
  pressSeen.hitY = there ? there->y : 0;
  pressSeen.again = there && there->again;
}

const App::Hit* App::meetSeen(float x, float y, bool* island) const {
  *island = false;
  const Hit* top = hitAt(x, y);
  if (!pressSeen.hit) {
    *island = !top && tapIdentity(nullptr) == pressSeen.identity;
    return nullptr;
  }
  if (top && tapIdentity(top) == pressSeen.identity) return top;
  // Moved since: the same control elsewhere, still on top at the point of it
  // the press was on.
  for (auto it = lastHits.rbegin(); it != lastHits.rend(); ++it) {
    if (tapIdentity(&*it) != pressSeen.identity) continue;
    const float mx = x - pressSeen.hitX + it->x, my = y - pressSeen.hitY + it->y;
    if (hitAt(mx, my) == &*it) return &*it;
  }
  return nullptr;
}

void App::refuseTap(Refusal why) {
  std::string line = "tap ";
  const Hit* top = hitsStale ? nullptr : hitAt(pressX, pressY);
  if (const std::string_view label = top ? tapLabel(*top) : std::string_view(); !label.empty())
    line.append("\"").append(label).append("\" ");
  line.append("in ").append(screenName(panel, buildTab, ordersTab, rewardsTab)).append(" ignored: ");
  if (why == Refusal::kDouble)
    line.append("click ").append(std::to_string(pressClicks)).append(" of a double click");
  else if (why == Refusal::kChanged)
    line.append("not what was drawn under it");
  else
    line.append("nothing was drawn when it was read");
  journalline(line);
}

}  // namespace game
