// News turned into toasts and sounds, the labels over construction sites, and
// the announcement of a finished site.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/state.h"
#include "game/ui/eventtext.h"
#include "tests/game/overlays/overlay_fixture.h"

namespace {

using overlaytest::Overlay;

// Runs the site overlay through recorded frames and checks the toasts, sounds and label boxes that
// come out. Two inputs drive it: the queue in g.news, which a frame turns into toasts and empties,
// and the buildings, whose open sites are kept in App::knownSites from one frame to the next. A
// finish is noticed by comparing that list with the buildings, so an announcement takes two
// frames: one while the site is open, another after its buildEnd has passed.
void sites(game::App& app) { app.drawSites(); }

// A bakery under construction, a quarter done with 90 game minutes left.
core::Building* openSite(Overlay& o) {
  core::Building* b = o.build(core::Kind::bakery, 20, 20);
  // The pinned clock stands 30 s into a span of 30 + 90 = 120 s, so progress is 30 / 120 = 0.25,
  // the share of the track the label test expects to be filled.
  b->buildStart = overlaytest::kNoon - 30;
  b->buildEnd = overlaytest::kNoon + 90;
  return b;
}

// Two items still get a toast and a sound each; from three on there is a single toast with the
// count and a single sound. One important item makes the whole summary important and changes its
// sound from 29 to 31, wherever it stands in the burst.
TEST(NewsToasts, FewBecomeToastsManyBecomeOneSummary) {
  struct Case {
    std::vector<core::Game::News> news;
    std::vector<std::string> toasts;
    std::vector<bool> important;
    std::vector<int> sounds;
  };
  const std::vector<Case> cases = {
      {{}, {}, {}, {}},
      {{{"build.done", "k:bakery"}, {"gear.found", ""}},
       {},  // their sentences, filled below
       {false, false},
       {game::newsSfx("build.done"), game::newsSfx("gear.found")}},
      {{{"a", ""}, {"b", ""}, {"c", ""}}, {"3 new messages"}, {false}, {29}},
      {{{"a", ""}, {"b", ""}, {"wolf.killed", ""}, {"d", ""}, {"e", ""}}, {"5 new messages"}, {true}, {31}},
      {{{"a", ""}, {"sea.sunk", ""}, {"c", ""}}, {"3 new messages"}, {true}, {31}},
  };
  for (const Case& c : cases) {
    Overlay o;
    o.g.news = c.news;
    std::vector<std::string> expected = c.toasts;
    // Only the row with two items leaves its toasts out of the table, since eventText needs a live
    // App to write the sentences.
    if (c.news.size() == 2)
      for (const auto& item : c.news) expected.push_back(o.app.eventText(item.key, item.args));
    SCOPED_TRACE(std::to_string(c.news.size()) + " news");
    o.frame(sites);
    EXPECT_EQ(o.h.toasts(), expected);
    ASSERT_EQ(o.app.toasts.size(), c.important.size());
    for (std::size_t i = 0; i < c.important.size(); ++i) EXPECT_EQ(o.app.toasts[i].important, c.important[i]);
    EXPECT_EQ(o.h.sounds, c.sounds);
    EXPECT_TRUE(o.g.news.empty());
  }
}

// A single item skips the summary, so importance has to be decided for the item's own toast as
// well.
TEST(NewsToasts, AWolfAloneIsImportant) {
  Overlay o;
  o.g.news = {{"wolf.killed", ""}};
  o.frame(sites);
  ASSERT_EQ(o.app.toasts.size(), 1u);
  EXPECT_TRUE(o.app.toasts[0].important);
}

TEST(NewsToasts, FollowAChangeOfLanguage) {
  Overlay o;
  // A finished site, a burst of three, one news item, and a plain toast of another kind.
  core::Building* b = openSite(o);
  // This frame puts the open site into knownSites; without it the next one would have no finish to
  // announce.
  o.frame(sites);
  o.g.building(b->id)->buildEnd = 0;
  o.frame(sites);
  o.g.news = {{"a", ""}, {"b", ""}, {"c", ""}};
  o.frame(sites);
  o.g.news = {{"fam.born", "Ada"}};
  o.frame(sites);
  o.app.toast("Plain words", false);
  const std::vector<std::string> english = {"Bakery is finished!", "3 new messages", "A child is born: Ada",
                                            "Plain words"};
  ASSERT_EQ(o.h.toasts(), english);
  const double shownSince = o.app.toasts.front().start;
  // Empties the journal, so that the check below sees only what the change of language writes.
  o.h.journal();

  auto drawToasts = [](game::App& app) { app.drawToasts(); };
  o.h.setLanguage("de");
  o.frame(drawToasts);
  const std::vector<std::string> german = {o.app.eventText("build.done", "k:bakery"), o.app.eventText("log.many", "3"),
                                           o.app.eventText("fam.born", "Ada"), "Plain words"};
  EXPECT_EQ(german[0], "B\u00E4ckerei ist fertig!");
  EXPECT_EQ(o.h.toasts(), german);
  EXPECT_NE(o.h.text(german[0]), nullptr) << "the toast on screen is drawn in the new language";
  EXPECT_EQ(o.app.toasts.front().start, shownSince) << "only the words change, not the time";
  EXPECT_EQ(o.app.toasts[1].start, -1);
  EXPECT_TRUE(o.h.journal().empty()) << "written again, not queued again";

  // Going back to English works only if a toast keeps its key and arguments beside its words; the
  // plain toast has no key and stays as it was given.
  o.h.setLanguage("en");
  o.frame(drawToasts);
  EXPECT_EQ(o.h.toasts(), english);
}

TEST(ConstructionSites, LabelShowsTimeLeftAndProgress) {
  Overlay o;
  core::Building* b = openSite(o);
  o.frame(sites);
  const std::string left = o.app.gameTimeText(90);
  EXPECT_TRUE(o.text(left, 0xFFF6E2));
  ASSERT_TRUE(o.box(0x5A4636, 0xE5));
  const std::vector<const render::DrawOp*> boxes = o.h.ops(render::DrawOp::Box);
  ASSERT_EQ(boxes.size(), 3u);  // the label, the track, the fill
  const float track = boxes[1]->w;
  EXPECT_EQ(overlaytest::rgbOf(boxes[2]->colour), 0xF2B33Du);
  // 30 s gone of 120 fills a quarter of the track.
  EXPECT_NEAR(boxes[2]->w, track * 0.25f, 1e-3);
  // The label stands on the point 1.5 above the footprint's centre.
  float sx = 0, sy = 0;
  // The bakery's corner is at 20, 20 and its centre at 21, 21; the label's bottom edge is centred
  // on that point.
  ASSERT_TRUE(o.app.camera.worldToScreen({21, 1.5f, 21}, &sx, &sy));
  EXPECT_NEAR(boxes[0]->y + boxes[0]->h, sy, 1e-3);
  EXPECT_NEAR(boxes[0]->x + boxes[0]->w / 2, sx, 1e-3);
  EXPECT_EQ(o.app.knownSites, (std::vector<int>{b->id}));
}

TEST(ConstructionSites, EqualStartAndEndCountOneSecond) {
  Overlay o;
  core::Building* b = o.build(core::Kind::bakery, 20, 20);
  // A span of zero would leave nothing to divide by. Counted as one second, the 0.5 s since the
  // start gives 0.5 / 1, half the track.
  b->buildStart = b->buildEnd = overlaytest::kNoon - 0.5;
  o.frame(sites);
  const std::vector<const render::DrawOp*> boxes = o.h.ops(render::DrawOp::Box);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_NEAR(boxes[2]->w, boxes[1]->w * 0.5f, 0.05);  // the pinned clock still creeps
}

TEST(ConstructionSites, FinishedSiteIsAnnouncedOnce) {
  Overlay o;
  core::Building* b = openSite(o);
  const int id = b->id;
  o.frame(sites);
  EXPECT_TRUE(o.h.toasts().empty());
  o.g.building(id)->buildEnd = 0;
  o.app.camera.tx = 2;  // looking elsewhere: still announced
  o.frame(sites);
  EXPECT_EQ(o.h.toasts(), (std::vector<std::string>{"Bakery is finished!"}));
  EXPECT_EQ(o.h.sounds, (std::vector<int>{3}));
  // A further frame with nothing changed: the site must have left the list when it was announced,
  // or the toast and sound would come again.
  o.frame(sites);
  EXPECT_EQ(o.h.toasts().size(), 1u);
  EXPECT_EQ(o.h.sounds.size(), 1u);
}

TEST(ConstructionSites, SoldOrOtherIslandSitesAreNotAnnounced) {
  Overlay o;
  openSite(o);
  o.frame(sites);
  // The list still holds the id, but no building answers to it, so it is dropped without a toast.
  o.g.buildings.clear();  // sold before it was finished
  o.frame(sites);
  EXPECT_TRUE(o.h.toasts().empty());
  EXPECT_TRUE(o.h.sounds.empty());
  // Loading another game empties the list: the old island's sites are forgotten.
  o.build(core::Kind::bakery, 20, 20);
  o.app.knownSites = {};
  o.frame(sites);
  EXPECT_TRUE(o.h.toasts().empty());
}

TEST(ConstructionSites, DustRisesByDayOnly) {
  for (double clock : {overlaytest::kNoon, overlaytest::kNight}) {
    Overlay o;
    o.setClock(clock);
    o.g.lastTick = clock;
    core::Building* b = o.build(core::Kind::bakery, 20, 20);
    b->buildStart = clock - 30;
    b->buildEnd = clock + 90;
    // Two seconds of frames at 120 per second: at least one puff by day.
    const std::size_t before = o.app.scene.particles.parts.size();
    // Only appTime moves, 240 / 120 = 2 s, while the game clock stays pinned: the site remains a
    // quarter done and it stays day or night throughout.
    for (int i = 0; i < 240; ++i) {
      o.app.appTime += 1.0 / 120;
      o.frame(sites);
    }
    const bool dusty = o.app.scene.particles.parts.size() > before;
    EXPECT_EQ(dusty, clock == overlaytest::kNoon);
    EXPECT_GT(o.count(render::DrawOp::Box), 0);  // the label shows at night too
  }
}

}  // namespace
