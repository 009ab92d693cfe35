// The widget kit: each call draws one element through the UI and registers
// its hit area in the same breath. Lengths are design units times the UI
// scale s; colours 0xRRGGBB.
// Contents: text button · round button · card · tab background · scrollbar · item tooltip target
#include <algorithm>
#include <cstdio>

#include "game/shell/app.h"
#include "game/ui/hitentry.h"
#include "platform/log.h"
#include "platform/ztlayoutcheck.h"
#include "render/scene/gl.h"

namespace game {

namespace {

constexpr render::Font kBold = 1, kSmall = 2;
constexpr render::Align kCentre = 1;
const render::RGBA kWhite = render::rgba(0xFFFFFF);

render::RGBA shaded(std::uint32_t colour, float factor, std::uint32_t alpha = 255) {
  return render::rgba(render::shade(colour, factor), alpha);
}

// What a text button's hit runs: its journal line, then the button's own
// handler, which waits beside the hit list so this stays a few bytes.
struct JournalledTap {
  App* app;
  std::uint32_t frame;  // the swap count when it was drawn
  int tap;

  void operator()() const {
    // Drawn this frame it sits in the list being drawn, drawn last frame in
    // the list input tests; anything older has been emptied.
    const bool drawing = app->hitFrame == frame;
    if (!drawing && app->hitFrame != frame + 1) return;
    const App::ButtonTaps& list = drawing ? app->buttonTaps : app->lastButtonTaps;
    if (tap < 0 || tap >= int(list.taps.size())) return;
    const App::ButtonTap& entry = list.taps[std::size_t(tap)];
    std::string line = "tap \"";
    line.append(list.labels, entry.labelAt, entry.labelSize);
    line += "\" in ";
    line += screenName(app->panel, app->buildTab, app->ordersTab, app->rewardsTab);
    Handler then = entry.then;  // a copy: the handler may empty the lists it came from
    journalline(line);
    then();
  }
};

}  // namespace

// Text button -----------------------------------------------------------------------
bool App::button(float x, float y, float w, float h, std::string_view label, Handler handler, bool enabled,
                 std::uint32_t colour) {
  const float s = uiScale;
  const std::uint32_t c = !enabled ? 0xB8A890 : colour ? colour : 0x5FA544;
  const bool hovered = enabled && hover(x, y, w, h);
  const float r = 0.35f * h, face = h - std::min(0.09f * h, 4 * s);
  ui.shadow(x, y + 3 * s, w, h, r, 6 * s, 0.3f);
  ui.rect(x, y, w, h, shaded(c, 0.6f), r);  // shows below the face as the lip
  ui.rectV(x, y, w, face, shaded(c, hovered ? 1.24f : 1.16f), shaded(c, hovered ? 1.0f : 0.9f), r);
  if (enabled)
    ui.rectV(x + 3 * s, y + 2 * s, std::max(w - 6 * s, 0.0f), 0.46f * face, render::rgba(0xFFFFFF, 0x4C),
             render::rgba(0xFFFFFF, 0x0C), 0.8f * r);
  ui.ring(x, y, w, h, shaded(c, 0.55f), r, 1.5f * s);
  if (ztlayout::enabled()) ui.lcBox(x, y, w, h, std::string("button ").append(label), true);
  const float lineTop = y + (face - ui.lineHeight(kBold)) / 2;
  const float maxW = std::max(w - 16 * s, 0.0f);  // a tiny window must not fit to a negative width
  const bool suppress = ui.lcSuppress;
  ui.lcSuppress = true;
  ui.fitText(kBold, x + w / 2, lineTop + 1.5f * s, label, shaded(c, 0.45f, 0xCC), maxW, kCentre);
  ui.lcSuppress = suppress;
  ui.fitText(kBold, x + w / 2, lineTop, label, kWhite, maxW, kCentre);
  if (!enabled || !handler) {
    block(x, y, w, h);  // a disabled button swallows taps without a sound
    return hovered;
  }
  const std::size_t before = hits.size();
  const int tap = int(buttonTaps.taps.size());
  addHit(x, y, w, h, JournalledTap{this, hitFrame, tap});
  if (hits.size() > before) {
    hits.back().tap = tap;
    buttonTaps.taps.push_back({std::move(handler), std::uint32_t(buttonTaps.labels.size()), std::uint32_t(label.size())});
    buttonTaps.labels += label;
  }
  return hovered;
}

// Round button -----------------------------------------------------------------------
void App::roundButton(float cx, float cy, float r, int cell, std::string_view label, Handler handler, bool active,
                      int count) {
  const float s = uiScale, left = cx - r, top = cy - r;
  const bool hovered = hover(left, top, 2 * r, 2 * r);
  const std::uint32_t upper = active ? 0xFFE9A8 : hovered ? 0xFFFBEF : 0xFFF6E2;
  const std::uint32_t lower = active ? 0xF2C45A : 0xE9D7B0;
  const std::uint32_t edge = active ? 0xC98A1E : 0x9A7444;
  ui.shadow(left, top + 3 * s, 2 * r, 2 * r, r, 6 * s, 0.3f);
  ui.rectV(left, top, 2 * r, 2 * r, render::rgba(upper), render::rgba(lower), r);
  ui.rectV(cx - 0.65f * r, cy - 0.8f * r, 1.3f * r, 0.72f * r, render::rgba(0xFFFFFF, 0x72), render::rgba(0xFFFFFF, 0),
           0.5f * r);
  ui.ring(left, top, 2 * r, 2 * r, render::rgba(edge), r, 2.5f * s);
  ui.lcBox(cx - 0.7f * r, cy - 0.7f * r, 1.4f * r, 1.4f * r, "round", true);
  if (cell >= 0) ui.icon(cell, cx - 0.78f * r, label.empty() ? cy - 0.78f * r : cy - 0.86f * r, 1.56f * r, 1);
  if (!label.empty()) {
    const float pw = ui.measure(kSmall, label) + 10 * s, ph = ui.lineHeight(kSmall) + 4 * s;
    const float px = cx - pw / 2, py = cy + 0.62f * r;
    ui.rect(px, py, pw, ph, render::rgba(0x8A5A35, 0xEA), ph / 2);
    if (ztlayout::enabled()) ui.lcBox(px, py, pw, ph, std::string("label ").append(label), true);
    ui.text(kSmall, cx, py + 2 * s, label, kWhite, kCentre);
  }
  if (count > 0) {
    const float t = 11 * s, bx = cx + 0.72f * r, by = cy - 0.72f * r;
    ui.rect(bx - t, by - t, 2 * t, 2 * t, render::rgba(0xD2533F), t);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", count);  // plain digits: 1000 shows "1000"
    ui.text(kSmall, bx, by - ui.lineHeight(kSmall) / 2, digits, kWhite, kCentre);
  }
  const std::size_t before = hits.size();
  addHit(left, top, 2 * r, 2 * r, std::move(handler));  // no journal line; empty, a blocker at input
  nameHit(before, label);
}

void App::nameHit(std::size_t before, std::string_view label) {
  // The label goes beside the text buttons' ones, for the trace lines of test
  // runs; the frame's label text keeps its capacity, so this allocates nothing.
  if (label.empty() || hits.size() <= before) return;  // cut away by the clip
  hits.back().nameAt = std::uint32_t(buttonTaps.labels.size());
  hits.back().nameSize = std::uint32_t(label.size());
  buttonTaps.labels += label;
}

// Card -------------------------------------------------------------------------------
void App::card(float x, float y, float w, float h, bool highlighted) {
  const float s = uiScale;
  ui.shadow(x, y + 3 * s, w, h, 12 * s, 7 * s, 0.22f);
  ui.rectV(x, y, w, h, render::rgba(highlighted ? 0xFFFBEE : 0xFFFFFC), render::rgba(highlighted ? 0xFFEFC8 : 0xF8EEDA),
           12 * s);
  ui.lcBox(x, y, w, h, "card", true);
  ui.ring(x + 1.5f * s, y + 1.5f * s, std::max(w - 3 * s, 0.0f), std::max(h - 3 * s, 0.0f),
          render::rgba(0xFFFFFF, 0xE5), 10.5f * s, 1.5f * s);
  ui.ring(x, y, w, h, render::rgba(highlighted ? 0xF2B33D : 0xE6D3AE), 12 * s, (highlighted ? 2.5f : 1.5f) * s);
}

// Tab background --------------------------------------------------------------------
void App::tabBg(float x, float y, float w, float h, bool active, bool hovered) {
  const float s = uiScale;
  if (active) {
    ui.shadow(x, y + 2 * s, w, h, 12 * s, 4 * s, 0.25f);
    ui.rect(x, y, w, h, render::rgba(0xB8801E), 12 * s);
    ui.rectV(x, y, w, std::max(h - 3 * s, 0.0f), render::rgba(0xFFD06A), render::rgba(0xF0A82E), 12 * s);
    ui.rectV(x + 3 * s, y + 2 * s, std::max(w - 6 * s, 0.0f), 0.42f * h, render::rgba(0xFFFFFF, 0x59),
             render::rgba(0xFFFFFF, 0x07), 9 * s);
  } else {
    ui.rectV(x, y, w, h, render::rgba(hovered ? 0xFBEFD2 : 0xF2E4C8), render::rgba(hovered ? 0xF0DDB4 : 0xE6D4B0), 12 * s);
    ui.ring(x, y, w, h, render::rgba(0xD8C29A), 12 * s, 1.5f * s);
  }
  ui.lcBox(x, y, w, h, "tab", true);
}

// Scrollbar --------------------------------------------------------------------------
void App::scrollbar(float x, float y, float h, float contentH) {
  if (contentH <= h + 1) return;
  const float s = uiScale;
  ui.rect(x, y, 6 * s, h, render::rgba(0x5A4636, 0x26), 3 * s);
  const float thumb = std::max(30 * s, h * h / contentH);
  // A scroll not yet clamped by its body keeps the thumb inside the track.
  const float at = panelScrollMax > 0 ? std::clamp(panelScroll / panelScrollMax, 0.0f, 1.0f) : 0.0f;
  ui.rect(x, y + (h - thumb) * at, 6 * s, thumb, render::rgba(0x8A5A35, 0xB2), 3 * s);
}

// Item tooltip target ----------------------------------------------------------------
void App::itemTip(core::Item item, float x, float y, float size) {
  const int id = int(item);
  if (hover(x, y, size, size)) {
    tip = {id, x, y, size, appTime};
    tipHovered = true;
  }
  // A touch has no hover: a tap shows the tip, a second tap within 4 s hides it.
  // Every icon's tip is its item's: a tap on the next icon is a press of its
  // own, while the second tap of a double tap leaves the tip it showed.
  const HitEntry entry(*this, entryKey({id}));
  addHit(x, y, size, size, [this, id, x, y, size] {
    if (tip.item == id && appTime - tip.time < 4)
      tip.item = -1;
    else
      tip = {id, x, y, size, appTime};
  });
}

}  // namespace game
