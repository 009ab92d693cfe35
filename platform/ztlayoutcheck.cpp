// The layout checker.
//
// Sections:
//   State      the one process-wide checker and its owner map
//   Reporting  units, message formatting, de-duplication, the sink
//   Setup      enable, screen name, frame start
//   Frames     container rectangles and the item check
//   Boxes      full-screen covers and opaque boxes
//   Texts      ink collection and overlaps
//
// The owner map holds, for every device pixel, the number of the text that
// inked it last in this frame (0 for none). Overlaps are found while ink
// arrives, covered text when an opaque box is drawn over the map.
#include "platform/ztlayoutcheck.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace ztlayout {

namespace detail {
unsigned char gCollect = 0;
}  // namespace detail

namespace {

// ---- State -------------------------------------------------------------------

// Ids 1..65,000 fit the 16-bit owner map with room to spare.
constexpr std::size_t kMaxTexts = 65000;
constexpr std::int64_t kEmptyLow = 1073741824;
constexpr std::int64_t kEmptyHigh = -1073741824;

struct Rect {
  std::int64_t x, y, w, h;      // the frame
  std::int64_t vx, vy, vw, vh;  // its visible part
};

// The ink box keeps 64 bits so that x + w never overflows, whatever is passed.
struct Text {
  std::int64_t x0, y0, x1, y1;  // right and bottom exclusive
  std::string text;
};

struct Contact {
  std::uint16_t owner;
  std::int32_t count;
};

struct Checker {
  Config config;
  bool on = false;
  std::atomic<std::int32_t> findings{0};
  std::string screen;
  std::vector<Rect> frames;
  std::vector<Text> texts;
  std::vector<std::uint16_t> owners;  // width x height, row by row
  std::set<std::string> seen;
  Text current;
  std::uint16_t currentId = 0;
  std::vector<Contact> contacts;
  std::size_t layerStart = 0;  // texts before this one belong to an earlier layer
};

Checker& checker() {
  static Checker instance;
  return instance;
}

// Adds one to an owner's count, keeping first-touch order.
void countOwner(std::vector<Contact>& list, std::uint16_t owner) {
  for (Contact& entry : list) {
    if (entry.owner == owner) {
      ++entry.count;
      return;
    }
  }
  list.push_back({owner, 1});
}

// Columns [x0, x1) and rows [y0, y1) of a rectangle on the screen; false when empty.
bool clipToScreen(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t* x0,
                  std::int64_t* y0, std::int64_t* x1, std::int64_t* y1) {
  const Checker& state = checker();
  *x0 = std::max<std::int64_t>(x, 0);
  *y0 = std::max<std::int64_t>(y, 0);
  *x1 = std::min<std::int64_t>(x + w, state.config.width);
  *y1 = std::min<std::int64_t>(y + h, state.config.height);
  return *x0 < *x1 && *y0 < *y1;
}

// ---- Reporting ---------------------------------------------------------------

std::int64_t unitScale() {
  const std::int32_t scale = checker().config.scale;
  return scale > 1 ? scale : 1;
}
// Positions and box sizes truncate toward zero; ink sizes and amounts round up.
long long position(std::int64_t pixels) { return static_cast<long long>(pixels / unitScale()); }
long long roundedUp(std::int64_t pixels) {
  const std::int64_t scale = unitScale();
  return static_cast<long long>((pixels + scale - 1) / scale);
}

// A message cut at its buffer ends at a whole character, never inside one.
std::string cutMessage(const char* buffer, int written, std::size_t capacity) {
  if (written < 0) return std::string();
  std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(written), capacity - 1);
  if (static_cast<std::size_t>(written) >= capacity) {
    std::size_t start = end;
    while (start > 0 && (static_cast<unsigned char>(buffer[start - 1]) & 0xC0) == 0x80) --start;
    if (start > 0) {
      const unsigned char lead = static_cast<unsigned char>(buffer[start - 1]);
      const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (end - (start - 1) < need) end = start - 1;
    }
  }
  return std::string(buffer, end);
}

void report(const std::string& key, const std::string& message) {
  Checker& state = checker();
  if (!state.seen.insert(state.screen + "|" + key).second) return;
  state.findings.fetch_add(1);
  if (state.config.sink) {
    state.config.sink(message);
  } else {
    std::fprintf(stderr, "%s\n", message.c_str());
  }
}

void reportCovered(const Text& text, std::int32_t pixels, std::int64_t x, std::int64_t y,
                   std::int64_t w, std::int64_t h, const std::string& label) {
  char buffer[900];
  const int written = std::snprintf(
      buffer, sizeof buffer,
      "FITCHECK %s text \"%s\" verdeckt von \"%s\" (%d Pixel): tinte %lld,%lld %lldx%lld "
      "flaeche %lld,%lld %lldx%lld",
      checker().screen.c_str(), text.text.c_str(), label.c_str(), static_cast<int>(pixels),
      position(text.x0), position(text.y0), roundedUp(text.x1 - text.x0),
      roundedUp(text.y1 - text.y0), position(x), position(y), position(w), position(h));
  report("verdeckt|" + text.text + "|" + label, cutMessage(buffer, written, sizeof buffer));
}

void reportOverlap(const Text& text, const Text& earlier, std::int32_t count) {
  char buffer[900];
  const int written = std::snprintf(
      buffer, sizeof buffer,
      "FITCHECK %s text \"%s\" ueberlappt \"%s\" (%d Pixel beruehrt): tinte %lld,%lld %lldx%lld "
      "gegen %lld,%lld %lldx%lld",
      checker().screen.c_str(), text.text.c_str(), earlier.text.c_str(), static_cast<int>(count),
      position(text.x0), position(text.y0), roundedUp(text.x1 - text.x0),
      roundedUp(text.y1 - text.y0), position(earlier.x0), position(earlier.y0),
      roundedUp(earlier.x1 - earlier.x0), roundedUp(earlier.y1 - earlier.y0));
  report("ueber|" + text.text + "|" + earlier.text, cutMessage(buffer, written, sizeof buffer));
}

void reportStickingOut(const char* kind, const std::string& label, std::int64_t amount,
                       std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
                       const Rect& frame) {
  char buffer[640];
  const int written = std::snprintf(
      buffer, sizeof buffer,
      "FITCHECK %s %s \"%s\" ragt %lld hinaus: stueck %lld,%lld %lldx%lld rahmen %lld,%lld "
      "%lldx%lld",
      checker().screen.c_str(), kind, label.c_str(), roundedUp(amount), position(x), position(y),
      position(w), position(h), position(frame.x), position(frame.y), position(frame.w),
      position(frame.h));
  // The frame's size stays in pixels in the key, so a rescale does not repeat it.
  const std::string key = std::string(kind) + "|" + label + "|" + std::to_string(frame.w) + "x" +
                          std::to_string(frame.h);
  report(key, cutMessage(buffer, written, sizeof buffer));
}

}  // namespace

// ---- Setup -------------------------------------------------------------------

bool enabled() { return checker().on; }

int findings() { return checker().findings.load(); }

void enable(const Config& config) {
  Checker& state = checker();
  state.config = config;
  state.on = config.width >= 1 && config.height >= 1;
  // A text still collecting would write into a map of the old size.
  detail::gCollect = 0;
  state.frames.clear();
  state.texts.clear();
  state.contacts.clear();
  state.layerStart = 0;
  if (state.on) {
    state.owners.assign(static_cast<std::size_t>(config.width) *
                            static_cast<std::size_t>(config.height),
                        0);
  } else {
    state.owners.clear();
    state.owners.shrink_to_fit();
  }
}

void setScreen(std::string_view name) { checker().screen.assign(name); }

void beginFrame() {
  Checker& state = checker();
  if (!state.on) return;
  state.frames.clear();
  state.texts.clear();
  state.layerStart = 0;
  std::fill(state.owners.begin(), state.owners.end(), std::uint16_t{0});
  detail::gCollect = 0;
}

void layer() {
  Checker& state = checker();
  if (!state.on) return;
  state.layerStart = state.texts.size();
}

// ---- Frames ------------------------------------------------------------------

void frame(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  Checker& state = checker();
  if (!state.on || w <= 0 || h <= 0) return;
  state.frames.push_back({x, y, w, h, x, y, w, h});
}

void frameClipped(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                  std::int32_t clipX, std::int32_t clipY, std::int32_t clipW, std::int32_t clipH) {
  Checker& state = checker();
  if (!state.on || w <= 0 || h <= 0) return;
  const std::int64_t left = std::max<std::int64_t>(x, clipX);
  const std::int64_t top = std::max<std::int64_t>(y, clipY);
  const std::int64_t right =
      std::min<std::int64_t>(std::int64_t{x} + w, std::int64_t{clipX} + clipW);
  const std::int64_t bottom =
      std::min<std::int64_t>(std::int64_t{y} + h, std::int64_t{clipY} + clipH);
  if (left >= right || top >= bottom) return;
  state.frames.push_back({x, y, w, h, left, top, right - left, bottom - top});
}

void item(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const char* kind,
          std::string_view label) {
  Checker& state = checker();
  if (!state.on || w < 1 || h < 1 || state.frames.empty()) return;
  const std::int64_t probeX = std::int64_t{x} + std::min<std::int64_t>(w - 1, state.config.slackX);
  const std::int64_t probeY = std::int64_t{y} + std::min<std::int64_t>(h - 1, state.config.slackY);
  // The innermost frame drawn last decides; outer frames are never consulted.
  for (auto frameIt = state.frames.rbegin(); frameIt != state.frames.rend(); ++frameIt) {
    const Rect& holder = *frameIt;
    if (probeX < holder.vx || probeX >= holder.vx + holder.vw || probeY < holder.vy ||
        probeY >= holder.vy + holder.vh)
      continue;
    const std::int64_t outLeft = holder.x - x;
    const std::int64_t outRight = (std::int64_t{x} + w) - (holder.x + holder.w);
    const std::int64_t outTop = holder.y - y;
    const std::int64_t outBottom = (std::int64_t{y} + h) - (holder.y + holder.h);
    const std::int64_t amount = std::max({outLeft, outRight, outTop, outBottom});
    if (amount > 0)
      reportStickingOut(kind ? kind : "", std::string(label), amount, x, y, w, h, holder);
    return;
  }
}

// ---- Boxes -------------------------------------------------------------------

void cover(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  Checker& state = checker();
  if (!state.on) return;
  std::int64_t x0, y0, x1, y1;
  if (!clipToScreen(x, y, w, h, &x0, &y0, &x1, &y1)) return;
  const std::int64_t width = state.config.width;
  for (std::int64_t row = y0; row < y1; ++row)
    std::fill(state.owners.begin() + row * width + x0, state.owners.begin() + row * width + x1,
              std::uint16_t{0});
}

void solid(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::string_view label) {
  Checker& state = checker();
  if (!state.on) return;
  std::int64_t x0, y0, x1, y1;
  if (!clipToScreen(x, y, w, h, &x0, &y0, &x1, &y1)) return;
  const std::int64_t width = state.config.width;
  std::vector<Contact> hidden;
  for (std::int64_t row = y0; row < y1; ++row) {
    std::uint16_t* line = state.owners.data() + row * width;
    for (std::int64_t column = x0; column < x1; ++column) {
      if (line[column] == 0) continue;
      countOwner(hidden, line[column]);
      line[column] = 0;
    }
  }
  // A single pixel is antialiasing spill, not hidden text. A text still
  // collecting has no finished record yet and is not judged.
  const std::string boxLabel(label);
  for (const Contact& entry : hidden) {
    if (entry.count < 2 || entry.owner > state.texts.size()) continue;
    reportCovered(state.texts[entry.owner - 1], entry.count, x, y, w, h, boxLabel);
  }
}

// ---- Texts -------------------------------------------------------------------

void textBegin(std::string_view text) {
  Checker& state = checker();
  if (!state.on || state.texts.size() >= kMaxTexts) return;
  detail::gCollect = 1;
  state.currentId = static_cast<std::uint16_t>(state.texts.size() + 1);
  state.current = Text{kEmptyLow, kEmptyLow, kEmptyHigh, kEmptyHigh, std::string(text)};
  state.contacts.clear();
}

void ink(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  if (detail::gCollect != 1) return;
  // An empty rectangle is no ink at all; it must not stretch the ink box.
  if (w < 1 || h < 1) return;
  Checker& state = checker();
  Text& current = state.current;
  current.x0 = std::min<std::int64_t>(current.x0, x);
  current.y0 = std::min<std::int64_t>(current.y0, y);
  current.x1 = std::max<std::int64_t>(current.x1, std::int64_t{x} + w);
  current.y1 = std::max<std::int64_t>(current.y1, std::int64_t{y} + h);

  std::int64_t x0, y0, x1, y1;
  if (!clipToScreen(x, y, w, h, &x0, &y0, &x1, &y1)) return;
  const std::int64_t width = state.config.width;
  const std::int64_t height = state.config.height;
  const std::uint16_t id = state.currentId;
  std::uint16_t* owners = state.owners.data();
  for (std::int64_t row = y0; row < y1; ++row) {
    const std::int64_t rowFrom = std::max<std::int64_t>(row - 1, 0);
    const std::int64_t rowTo = std::min<std::int64_t>(row + 1, height - 1);
    for (std::int64_t column = x0; column < x1; ++column) {
      const std::int64_t columnFrom = std::max<std::int64_t>(column - 1, 0);
      const std::int64_t columnTo = std::min<std::int64_t>(column + 1, width - 1);
      for (std::int64_t nearRow = rowFrom; nearRow <= rowTo; ++nearRow) {
        const std::uint16_t* line = owners + nearRow * width;
        for (std::int64_t across = columnFrom; across <= columnTo; ++across) {
          const std::uint16_t owner = line[across];
          if (owner != 0 && owner != id) countOwner(state.contacts, owner);
        }
      }
      // The later text takes over the pixels it shares with an earlier one.
      owners[row * width + column] = id;
    }
  }
}

void textEnd() {
  if (detail::gCollect != 1) return;
  detail::gCollect = 0;
  Checker& state = checker();
  state.texts.push_back(state.current);
  const Text& current = state.texts.back();
  if (current.x0 >= current.x1 || current.y0 >= current.y1) return;
  const std::int64_t tolerance = state.config.tolerance;
  for (const Contact& entry : state.contacts) {
    if (entry.owner <= state.layerStart || entry.owner > state.texts.size()) continue;
    const Text& earlier = state.texts[entry.owner - 1];
    // An outline or shadow is the same string drawn a few pixels away.
    const bool copy = earlier.text == current.text &&
                      std::llabs(earlier.x0 - current.x0) <= tolerance &&
                      std::llabs(earlier.y0 - current.y0) <= tolerance;
    if (!copy) reportOverlap(current, earlier, entry.count);
  }
}

bool enableFromEnvironment(std::int32_t width, std::int32_t height) {
  const char* value = std::getenv("ZTOSTREL_LAYOUTCHECK");
  if (!value || !*value) return false;
  Config config;
  config.width = width;
  config.height = height;
  config.scale = 1;
  config.slackX = 2;
  config.slackY = 3;
  config.tolerance = 6;
  enable(config);
  return enabled();
}

}  // namespace ztlayout
