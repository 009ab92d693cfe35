// The events log: what happened on the island, newest first, under three
// tabs. Meal rows fold out to who ate what, rows with a place look at it, and
// the row of a wild animal still about can send the nearest hunter. When new
// events arrive while the list is scrolled down, the rows in view stay put.
//   rules     logRows, mealRowKey, mealLines, rowTarget, huntFor, logAge
//   drawing   tabs, measuring, the scroll shift, rows, their marks and buttons
#include "game/panels/people/log.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/island/queries.h"
#include "core/island/seachart.h"
#include "core/model/events.h"
#include "core/nature/wildkinds.h"
#include "core/work/gatherjobs.h"
#include "game/shell/app.h"
#include "game/ui/disc.h"
#include "game/ui/hitentry.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "store/store.h"

namespace game {

namespace {

// Turns stored events into rows and draws the visible ones. drawLog works in a fixed order: it
// picks events for the tab, measures all picked rows, corrects the scroll offset, then draws,
// because the offset can only be clamped once the content's height is known. Row texts stay in
// lists.logRows between frames, logFolded holds the meals that are closed, and logSeen holds the
// event count at the last drawing. Taps run later from stored handlers, which therefore carry
// copies of ids, times and positions instead of references into the event list.
constexpr render::Font kBody = 0, kBold = 1, kSmall = 2;
constexpr render::Align kLeft = 0, kCentre = 1;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kRed = 0xD2533F, kGreen = 0x5FA544;
constexpr float kNoJobDistance = 50;  // how far a hunter without a walk counts as being
// An upper limit, not a fixed zoom: a goal of 10 drops to 7, a goal of 5 stays.
constexpr float kLookZoom = 7;

}  // namespace

// ---- Rules -------------------------------------------------------------------------

bool logTabTakes(int tab, const std::string& key) {
  // Tabs other than 1 and 2 take any event, so an unexpected number acts like the first tab.
  if (tab == 1) return core::eventImportant(key);
  if (tab == 2) return core::eventTakes(key);
  return true;
}

void logRows(const core::Game& game, int tab, std::vector<int>* rows) {
  rows->clear();
  // The size is cast to int so that an empty list starts at -1 and the loop ends at once; an
  // unsigned index would never fall below zero.
  for (int i = int(game.events.size()) - 1; i >= 0; --i)
    if (logTabTakes(tab, game.events[i].key)) rows->push_back(i);
}

std::string mealRowKey(const core::Game::Event& event) {
  std::string key;
  mealRowKeyInto(event.time, event.key, &key);
  return key;
}

void mealRowKeyInto(double time, std::string_view key, std::string* out) {
  char digits[64];
  // snprintf returns the length the full text would need, which can exceed the buffer, or a
  // negative number on failure. The clamp keeps the appended part within the 63 characters that
  // can be there. Time 12.5 with key "ev.meal_who" gives "12.500000ev.meal_who".
  const int n = std::snprintf(digits, sizeof digits, "%f", time);
  out->append(digits, std::size_t(std::clamp(n, 0, int(sizeof digits) - 1))).append(key);
}

void mealLines(const std::string& key, const std::string& args, std::vector<std::string>* lines) {
  std::size_t used = 0;
  // The separator is part of the search text, so a "P:" inside another field, such as a name, does
  // not start the meal list.
  const char marker[3] = {core::kArgSeparator, 'P', ':'};
  const std::size_t at = key == "ev.meal_who" ? args.find(std::string_view(marker, 3)) : args.npos;
  // Everything after the marker is taken, up to the end of args, so the meal list has to be the
  // last field. Any other key leaves rest empty, and the resize at the end then clears the lines.
  std::string_view rest = at == std::string::npos ? std::string_view() : std::string_view(args).substr(at + 3);
  while (!rest.empty()) {
    const std::size_t split = rest.find(core::kMealRecordSeparator);
    const std::string_view record = rest.substr(0, split);
    rest = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);
    const std::size_t first = record.find(core::kMealPartSeparator);
    const std::size_t second = first == std::string_view::npos ? first : record.find(core::kMealPartSeparator, first + 1);
    // A record needs two part separators, for name, home and item; one with fewer is dropped
    // without leaving a blank line.
    if (second == std::string_view::npos) continue;
    if (used == lines->size()) lines->emplace_back();
    std::string& line = (*lines)[used++];
    // assign writes over the old text, so a string already in the list can keep its storage.
    line.assign(record.substr(0, first));
    bool found = false;
    const core::Kind home = core::kindByKey(record.substr(first + 1, second - first - 1), &found);
    // An unknown home is left out, while an unknown item gets the "none" text: a record of Anna,
    // an unknown home and bread reads "Anna: Bread".
    if (found) line.append("  ·  ").append(kindText(home));
    const core::Item item = core::itemByKey(record.substr(second + 1), &found);
    line.append(": ").append(found ? itemText(item) : i18n::tr("ev.meal_none"));
  }
  lines->resize(used);
}

RowTarget rowTarget(const std::string& args) {
  RowTarget target;
  // The fields one by one, as splitArgs would list them, without a list.
  for (std::string_view rest = args; !rest.empty();) {
    const std::size_t split = rest.find(core::kArgSeparator);
    const std::string_view field = rest.substr(0, split);
    rest = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);
    float x = 0, z = 0;
    // The position test comes first; only a field that is no position is tried as an animal. Later
    // fields overwrite earlier ones.
    if (core::parsePosition(field, x, z)) {
      target.place = true;
      target.x = x;
      target.z = z;
    } else if (core::argForm(field) == core::ArgForm::wild) {
      // The number starts after a two-character prefix. The view is copied because atoi needs
      // terminated text; without digits it gives 0, which drawLog treats as no animal.
      target.wild = std::atoi(std::string(field.substr(2)).c_str());
    }
  }
  return target;
}

int huntFor(const core::Game& game, const core::Wild& animal) {
  int best = 0;
  float bestDistance = 0;
  for (const core::Villager& v : game.villagers) {
    // Hunters who are sick, at sea or still children are passed over, so the result can be 0 even
    // on an island with hunters.
    if (v.job != core::Job::hunter || core::isChild(v) || v.sickUntil > 0 || core::villagerAtSea(game, v.id)) continue;
    float distance = kNoJobDistance;
    // The distance is measured from the end of the current walk, not from where the hunter stands
    // now. A walk ending 30 from the animal beats a hunter without one, who counts as 50; a walk
    // ending 80 away loses.
    if (const core::Gather* job = core::gatherOf(game, v.id))
      distance = std::hypot(job->legToX - animal.x, job->legToZ - animal.z);
    // An id of 0 stands for "nobody yet". The strict comparison leaves a tie with the hunter who
    // comes first in the game's list.
    if (best == 0 || distance < bestDistance) {
      best = v.id;
      bestDistance = distance;
    }
  }
  return best;
}

std::string logAge(double seconds) {
  std::string age;
  logAgeInto(seconds, &age);
  return age;
}

void logAgeInto(double seconds, std::string* out) {
  // Negative ages also land here and read as "just now".
  if (seconds < 60) {
    out->append(i18n::tr("log.now"));
    return;
  }
  const std::string duration = durationText(seconds);  // a few digits: held in place
  // fmtInto takes a pointer to its arguments, so the view needs a name and must outlive the call.
  const std::string_view arg = duration;
  i18n::fmtInto(out, "log.ago", &arg, 1);
}

// The same test as tab 1 uses, so the rows drawn in red are the ones that tab lists.
bool App::importantEvent(const std::string& key) const { return core::eventImportant(key); }

// ---- Drawing -----------------------------------------------------------------------

namespace {

// The red pin of a row with a place, its point at (px, mid + 9).
void drawPin(render::UI& ui, float px, float mid, float s) {
  const render::RGBA red = render::rgba(kRed);
  ui.tri(px - 5.4f * s, mid, red, px + 5.4f * s, mid, red, px, mid + 9 * s, red);
  disc(ui, px, mid - 2.7f * s, 6.75f * s, red);
  disc(ui, px, mid - 2.7f * s, 2.7f * s, render::rgba(0xFFFFFF));
}

// A moment or a place, exactly, as a part of an entry.
std::int64_t bitsOf(double value) { return std::bit_cast<std::int64_t>(value); }

// The fold mark of a meal row around c: pointing right while folded, down while open.
void drawFold(render::UI& ui, float cx, float cy, bool open, float s) {
  const render::RGBA grey = render::rgba(kGrey);
  if (open)
    ui.tri(cx - 7 * s, cy - 4.2f * s, grey, cx + 7 * s, cy - 4.2f * s, grey, cx, cy + 4.9f * s, grey);
  else
    ui.tri(cx - 4.2f * s, cy - 7 * s, grey, cx - 4.2f * s, cy + 7 * s, grey, cx + 4.9f * s, cy, grey);
}

}  // namespace

void App::drawLog(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();
  const double t = now();
  const float lh0 = ui.lineHeight(kBody), lh1 = ui.lineHeight(kBold), lh2 = ui.lineHeight(kSmall);
  // The tab indexes kEmpty below, so it has to stay within 0..2.
  const int tab = std::clamp(logTab, 0, 2);

  // Tabs.
  int important = 0;
  // Counts over all stored events, whichever tab is open, as the number stands on the tab's label.
  for (const core::Game::Event& event : game.events) important += core::eventImportant(event.key);
  const float tw = (w - 16 * s) / 3;
  for (int i = 0; i < 3; ++i) {
    const float tx = x + float(i) * (tw + 8 * s);
    tabBg(tx, y, tw, 40 * s, i == tab, hover(tx, y, tw, 40 * s));
    const std::string_view label = i == 0 ? i18n::tr("log.tab_all")
                                   : i == 2 ? i18n::tr("log.tab_takes")
                                   : important > 0 ? tf("log.tab_important_n", {std::to_string(important)})
                                                   : i18n::tr("log.tab_important");
    ui.fitText(kBold, tx + tw / 2, y + (40 * s - lh1) / 2, label, render::rgba(i == tab ? 0x3A2A10 : kGrey),
               tw - 12 * s, kCentre);
    const HitEntry which(*this, entryKey({i}));
    const std::size_t before = hits.size();
    addHit(tx, y, tw, 40 * s, [this, i] {
      logTab = i;
      panelScroll = 0;
      // -1 switches off the scroll correction for the next drawing, since the offset belonged to
      // another tab's rows.
      logSeen = -1;
    });
    againLast(before);
  }

  const float top = y + 52 * s, listH = h - 52 * s, rw = w - 14 * s;
  std::vector<int>& picked = lists.order;
  logRows(game, tab, &picked);
  if (picked.empty()) {
    static const char* const kEmpty[] = {"log.empty", "log.empty_important", "log.empty_takes"};
    ui.fitText(kBody, x, top, i18n::tr(kEmpty[tab]), render::rgba(kGrey), w, kLeft);
    panelScroll = panelScrollMax = 0;
    // The count is kept up to date on an empty tab too, so these events are not taken for new
    // arrivals later.
    logSeen = std::int64_t(game.eventCount);
    return;
  }

  // Measuring.
  const int cols = std::max(1, int(std::floor((w - 14 * s - 150 * s) / (320 * s))));
  // The rows are kept from frame to frame; a row's texts are made again only
  // when another event or another language comes to stand there.
  std::vector<LogRow>& rows = lists.logRows;
  // Rows are matched by position, so a new event on top moves the events to other rows, and the
  // comparison below then rebuilds their texts.
  rows.resize(picked.size());
  const std::string& language = i18n::effectiveLanguage();
  float content = 0;
  for (std::size_t n = 0; n < picked.size(); ++n) {
    LogRow& row = rows[n];
    const core::Game::Event& event = game.events[picked[n]];
    row.event = picked[n];
    if (row.key != event.key || row.args != event.args || row.language != language) {
      row.key = event.key;
      row.args = event.args;
      row.language = language;
      row.text = eventText(event.key, event.args);
      mealLines(event.key, event.args, &row.meal);
    }
    std::string& mealKey = frameText();
    // The key is built for meal rows alone. logFolded holds the closed ones, so a meal that was
    // never tapped is open.
    if (!row.meal.empty()) mealRowKeyInto(event.time, event.key, &mealKey);
    row.open = !row.meal.empty() && !logFolded.count(std::string_view(mealKey));
    const float room = rw - 160 * s - (row.meal.empty() ? 0 : 34 * s);
    // Null means the text fits on one line and is read from row.text. The pointer is set again on
    // each drawing, and the width is kept at 1 or more for very narrow panels.
    row.wrapped = ui.measure(kBody, row.text) <= room ? nullptr : &wrapped(kBody, row.text, std::max(room, 1.0f));
    // An empty result counts as a single line; otherwise lineCount - 1 would wrap round to a huge
    // unsigned number.
    if (row.wrapped && row.wrapped->empty()) row.wrapped = nullptr;
    const std::size_t lineCount = row.wrapped ? row.wrapped->size() : 1;
    row.height = (lh0 + 14 * s) + (lh0 + 5 * s) * float(lineCount - 1);
    // The division rounds up: five meal lines in two columns take three lines of height. Drawing
    // uses the same formula, and the two must stay in step.
    if (row.open) row.height += 8 * s + (lh2 + 5 * s) * float((row.meal.size() + cols - 1) / cols);
    row.offset = content;
    content += row.height + 4 * s;
  }
  // Takes back the gap after the last row. There is at least one row here, as an empty tab has
  // returned above.
  content -= 4 * s;

  // New rows on top while scrolled down push the offset by as much, so what is in view stays.
  const std::int64_t total = std::int64_t(game.eventCount);
  // At the very top nothing is shifted, so new rows simply appear there.
  if (logSeen >= 0 && logSeen < total && panelScroll > 0) {
    // The number of new events is capped at the number stored, which keeps the index below in
    // range. With logSeen 100 and a total of 103, the last three events are checked against the
    // tab.
    const std::int64_t k = std::min<std::int64_t>(total - logSeen, std::int64_t(game.events.size()));
    int arrived = 0;
    for (std::int64_t i = 0; i < k; ++i) arrived += logTabTakes(tab, game.events[game.events.size() - 1 - i].key);
    arrived = std::min(arrived, int(rows.size()));
    // One arrival counts as a one-line row, lh0 + 14, plus the gap of 4.
    panelScroll += (lh0 + 18 * s) * float(arrived);
  }
  // Must come after the comparison above, or no event would ever count as new.
  logSeen = total;

  panelScrollMax = std::max(0.0f, content - listH);
  // Clamped after the shift, and on each drawing, because folding a meal can make the content
  // shorter than the old offset.
  panelScroll = std::clamp(panelScroll, 0.0f, panelScrollMax);
  block(x, top, rw, listH);
  clipPush(x - 4 * s, top, rw + 8 * s, listH);
  for (std::size_t n = 0; n < rows.size(); ++n) {
    const LogRow& row = rows[n];
    const std::size_t lineCount = row.wrapped ? row.wrapped->size() : 1;
    const float ry = top + row.offset - panelScroll;
    // Rows wholly outside the strip are skipped along with their tap areas. n still counts them,
    // so a row's stripe does not change while scrolling.
    if (ry + row.height < top || ry > top + listH) continue;
    const core::Game::Event& event = game.events[row.event];
    ui.rect(x, ry, rw, row.height, render::rgba(n % 2 == 0 ? 0xF6EEDD : 0xFFFDF8), 8 * s);
    ui.lcBox(x, ry, rw, row.height, "row", true);
    // The middle of the first text line, not of the row, so the age, pin and fold mark stay put
    // when a row wraps or opens.
    const float mid = ry + (lh0 + 14 * s) / 2;
    float textW = rw - 160 * s;

    if (!row.meal.empty()) {
      const double time = event.time;
      const bool open = row.open;
      // The meal and whether it is open: a row that slid under the pointer,
      // or one the first click of a double click unfolded, is another control.
      const HitEntry meal(*this, entryKey({bitsOf(time), open}));
      addHit(x, ry, rw, row.height, [this, time, open] {
        journalline(std::string("tap meal details ") + (open ? "close" : "open"));
        std::string key;
        mealRowKeyInto(time, "ev.meal_who", &key);  // the only key with a meal's list
        // Acts on the state that was drawn: tapping an open meal stores its key as closed, tapping
        // a closed one removes it.
        if (open) logFolded.insert(key);
        else logFolded.erase(key);
      });
      drawFold(ui, x + rw - 22 * s, mid, open, s);
      textW -= 34 * s;
      if (open) {
        const int perColumn = int((row.meal.size() + cols - 1) / cols);
        const float colW = (rw - 160 * s) / float(cols);
        const float detailTop = ry + (lh0 + 14 * s) + (lh0 + 5 * s) * float(lineCount - 1);
        for (std::size_t i = 0; i < row.meal.size(); ++i) {
          const int col = int(i) / perColumn, line = int(i) % perColumn;
          ui.fitText(kSmall, x + 150 * s + float(col) * colW, detailTop + float(line) * (lh2 + 5 * s), row.meal[i],
                     render::rgba(kGrey), std::max(colW - 10 * s, 0.0f), kLeft);
        }
      }
    } else if (const RowTarget target = rowTarget(event.args); target.place) {
      const float px = target.x, pz = target.z;
      const HitEntry place(*this, entryKey({bitsOf(px), bitsOf(pz)}));
      addHit(x, ry, rw, row.height, [this, px, pz] {
        journalline("tap log entry: show place " + std::to_string(int(px)) + "," + std::to_string(int(pz)));
        closePanel();
        camera.tx = px;
        camera.tz = pz;
        camera.zoomGoal = std::min(camera.zoomGoal, kLookZoom);
      });
      drawPin(ui, x + rw - 20 * s, mid, s);
      textW -= 34 * s;
      const core::Wild* animal = target.wild > 0 ? game.wildById(target.wild) : nullptr;
      // No button appears if the row names no animal, if the animal no longer exists or if no
      // hunter can go.
      const int hunter = animal ? huntFor(game, *animal) : 0;
      if (hunter) {
        const float bw = std::min(rw * 0.32f, 240 * s), bh = std::min(lh0 + 6 * s, 40 * s);
        const int wild = target.wild;
        // The animal, not the hunter: the nearest one changes as they walk.
        const HitEntry prey(*this, entryKey({wild}));
        button(x + rw - 44 * s - bw, mid - bh / 2, bw, bh, i18n::tr("log.send_hunter"), [this, hunter, wild] {
          core::Game& g = store::game();
          journalline("tap \"send hunter\" vil#" + std::to_string(hunter) + " wild#" + std::to_string(wild));
          // Looked up again by id, because the animal may have gone between drawing the button and
          // the press.
          const core::Wild* prey = g.wildById(wild);
          if (!prey) return result(core::Result::invalid, true);
          // Position, name and kind are taken before startHunt, so the toast and the camera do not
          // depend on prey still being valid after it.
          const float preyX = prey->x, preyZ = prey->z;
          const std::string preyName = i18n::tr(("wild." + std::string(core::wildDef(prey->kind).key)).c_str());
          const bool wolf = prey->kind == core::WildKind::Wolf;
          const core::Result r = core::startHunt(g, hunter, wild, now(), nullptr);
          result(r, true);
          // A refused hunt ends here: the panel stays open and the camera does not move.
          if (r != core::Result::ok) return;
          // The toast names the animal chosen: the wolf's own sentence, else the hunting line.
          if (const core::Villager* v = g.villager(hunter))
            toast(wolf ? i18n::fmt("log.hunter_sent", {v->name})
                       : v->name + "  ·  " + i18n::fmt("people.hunting", {preyName}),
                  false);
          closePanel();
          camera.tx = preyX;
          camera.tz = preyZ;
          camera.zoomGoal = std::min(camera.zoomGoal, kLookZoom);
        }, true, kGreen);
        textW -= bw + 10 * s;
      }
    }

    std::string& age = frameText();
    // An event stamped later than now counts as age 0.
    logAgeInto(std::max(0.0, t - event.time), &age);
    ui.fitText(kSmall, x + 10 * s, mid - lh2 / 2, age, render::rgba(kGrey), 136 * s, kLeft);
    const render::RGBA colour = render::rgba(importantEvent(event.key) ? kRed : kDark);
    float ly = ry + 7 * s;
    for (std::size_t i = 0; i < lineCount; ++i) {
      ui.fitText(kBody, x + 150 * s, ly, row.wrapped ? std::string_view((*row.wrapped)[i]) : std::string_view(row.text),
                 colour, std::max(textW, 0.0f), kLeft);
      ly += lh0 + 5 * s;
    }
  }
  clipPop();

  // An overflow of up to one pixel gets no scroll bar.
  if (content > listH + 1) {
    const float tx = x + rw + 6 * s;
    ui.rect(tx, top, 6 * s, listH, render::rgba(0x5A4636, 0x26), 3 * s);
    // The thumb shows the visible share of the content: a list of 400 over content of 1600 gives
    // 100, and it never goes below 30 * s so that it stays visible.
    const float thumb = std::max(listH * listH / content, 30 * s);
    // The thumb travels listH - thumb, so at the greatest offset its lower end meets the bottom of
    // the track.
    const float ty = top + (panelScrollMax > 0 ? panelScroll / panelScrollMax : 0) * (listH - thumb);
    ui.rect(tx, ty, 6 * s, thumb, render::rgba(0x8A5A35, 0xB2), 3 * s);
  }
}

}  // namespace game
