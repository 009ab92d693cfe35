// Bubbles over buildings: which one a building's state shows, what its taps
// do, and that nothing shows when the building is behind the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/life/fire.h"
#include "core/model/content.h"
#include "game/shell/iconatlas.h"
#include "sound/sound.h"
#include "tests/game/overlays/overlay_fixture.h"

namespace {

using overlaytest::Overlay;
using Kind = core::Kind;

// Plain RGB without alpha; where the alpha of a disc matters, the checks pass it separately, as in
// box(kRed, 0xF2).
constexpr std::uint32_t kRed = 0xD2533F, kAmber = 0xF2B33D, kGreen = 0x5FA544, kWhite = 0xFFFFFF;

// Handed to Overlay::frame as the drawing step, so a frame here draws the world bubbles through
// the same call in each test.
void bubbles(game::App& app) { app.drawWorldBubbles(); }

// A bakery (a producer, baker's job, three slots) at (20, 20) with a worker.
core::Building* bakery(Overlay& o) {
  // 999 stands for a worker without creating a villager: being non-zero is enough to keep the
  // needs-a-worker bubble away. Tests that want that bubble set worker back to 0.
  core::Building* b = o.build(Kind::bakery, 20, 20);
  b->worker = 999;
  return b;
}

// One row of the state table. setUp changes a fresh Overlay before the frame is drawn, expect then
// reads the draw operations that frame recorded, and bubbles is compared with the number of rings
// and of shadows.
struct Case {
  const char* state;
  std::function<void(Overlay&)> setUp;
  std::function<void(const Overlay&)> expect;
  int bubbles;  // discs with a ring drawn
};

TEST(BuildingBubbles, EachStateShowsItsBubble) {
  const std::vector<Case> cases = {
      {"burning: a red disc with a white ring and a white \"!\"",
       [](Overlay& o) { bakery(o)->fireStart = overlaytest::kNoon - 5; },
       [](const Overlay& o) {
         EXPECT_TRUE(o.box(kRed, 0xF2));
         EXPECT_TRUE(o.ring(kWhite, 2));
         EXPECT_TRUE(o.text("!"));
       },
       // The burning bakery also waits for nothing else: queue empty, so a production bubble too.
       2},
      {"hospital with two patients: a white disc, red ring, red cross, the count",
       [](Overlay& o) {
         core::Building* hospital = o.build(Kind::hospital, 20, 20);
         hospital->worker = 999;
         for (int i = 0; i < 2; ++i) {
           core::Villager* v = o.villager(core::Job::none);
           // A patient is a villager whose sickness ends in the future and whose hospital field
           // holds this building's id. Two of them give the "2" checked below.
           v->sickUntil = overlaytest::kNoon + 600;
           v->hospital = hospital->id;
         }
       },
       [](const Overlay& o) {
         EXPECT_TRUE(o.ring(kRed, 2));
         EXPECT_TRUE(o.text("2"));
         EXPECT_GE(int(o.h.ops(render::DrawOp::Box).size()), 3);  // disc and the two bars
       },
       1},
      {"hospital without patients: nothing",
       [](Overlay& o) { o.build(Kind::hospital, 20, 20)->worker = 999; }, [](const Overlay&) {}, 0},
      {"damaged, coins enough: amber ring, repair icon, the price",
       [](Overlay& o) { bakery(o)->damage = 1; },
       [](const Overlay& o) {
         // The other of the two bubbles is the idle production bubble, because the bakery has a
         // worker and an empty queue. Its ring is 0x9A8E7C, so an amber ring can only belong to
         // the repair bubble.
         EXPECT_TRUE(o.ring(kAmber, 2));
         EXPECT_TRUE(o.icon(223));
         EXPECT_TRUE(o.icon(128));
         EXPECT_TRUE(o.box(0x5A4636, 0xEA));
       },
       2},
      {"damaged, coins short: red ring and red pill",
       [](Overlay& o) {
         bakery(o)->damage = 2;
         // The fixture starts with 100000 coins, as the repair tap below relies on, so a price is
         // affordable unless the purse is emptied here.
         o.g.coins = 0;
       },
       [](const Overlay& o) {
         // The needs-a-worker bubble has the same red ring, but this bakery has a worker, so the
         // ring must come from the repair bubble.
         EXPECT_TRUE(o.ring(kRed, 2));
         EXPECT_TRUE(o.box(0x8E2F22, 0xEA));
       },
       2},
      {"damaged while under construction: no repair bubble",
       [](Overlay& o) {
         core::Building* b = bakery(o);
         b->damage = 1;
         // Noon lies inside the span from buildStart to buildEnd, so the site is still being
         // built. The expected count of 0 means that the idle production bubble is gone as well,
         // not just the repair bubble.
         b->buildStart = overlaytest::kNoon - 10;
         b->buildEnd = overlaytest::kNoon + 100;
       },
       [](const Overlay& o) { EXPECT_FALSE(o.icon(223)); }, 0},
      {"ruin: a red clear bubble with \"×\" and a green rebuild bubble",
       [](Overlay& o) { bakery(o)->damage = 3; },
       [](const Overlay& o) {
         EXPECT_TRUE(o.text("\u00D7"));
         EXPECT_TRUE(o.icon(135));
         EXPECT_TRUE(o.box(0x3E9B3A, 0xF2));
         EXPECT_TRUE(o.box(0x2F6E2C, 0xEA));
       },
       3},
      {"ruin, coins short: the rebuild bubble grey, its pill red",
       [](Overlay& o) {
         bakery(o)->damage = 3;
         o.g.coins = 0;
       },
       [](const Overlay& o) {
         // Coins change both colours: the disc goes from 0x3E9B3A to 0x8A8A80 and the pill from
         // 0x2F6E2C to 0x8E2F22, the same red as on an unaffordable repair.
         EXPECT_TRUE(o.box(0x8A8A80, 0xF2));
         EXPECT_TRUE(o.box(0x8E2F22, 0xEA));
       },
       3},
      {"ripe field, nobody farming: green ring, the crop, its yield, the attention badge",
       [](Overlay& o) {
         core::Building* field = o.build(Kind::field, 20, 20);
         field->planted = 1;
         field->crop = core::Item::wheat;
         // One second past ripeness, with no gathering job in the game. The next case differs
         // mainly in putting ripeAt 100 seconds ahead, which turns the harvest bubble into the
         // untended one.
         field->ripeAt = overlaytest::kNoon - 1;
       },
       [](const Overlay& o) {
         EXPECT_TRUE(o.ring(kGreen, 1.5f));
         EXPECT_TRUE(o.icon(game::itemCell(int(core::Item::wheat))));
         EXPECT_TRUE(o.box(0xE07A1F));  // the badge
       },
       1},
      {"growing field, nobody farming: the untended bubble",
       [](Overlay& o) {
         core::Building* field = o.build(Kind::field, 20, 20);
         field->planted = 1;
         field->ripeAt = overlaytest::kNoon + 100;
       },
       [](const Overlay& o) {
         EXPECT_TRUE(o.ring(kAmber, 2));
         const render::DrawOp* icon = o.icon(113);
         // Guards the dereference below. A fatal assertion returns only from this lambda, so the
         // ring and shadow counts and the remaining cases still run.
         ASSERT_TRUE(icon);
         EXPECT_FLOAT_EQ(icon->line, 0.85f);
       },
       1},
      {"growing field while a farmer works some field: nothing",
       [](Overlay& o) {
         core::Building* field = o.build(Kind::field, 20, 20);
         field->planted = 1;
         field->ripeAt = overlaytest::kNoon + 100;
         core::Gather job;
         job.villagerId = 77;
         job.fieldId = 12345;  // not even this field: any farmer tends them all
         job.phase = core::GatherPhase::Working;
         o.g.gathers.push_back(job);
       },
       [](const Overlay& o) { EXPECT_FALSE(o.icon(113)); }, 0},
      {"idle producer, empty queue: a grey still bubble with the job and \"0/3\"",
       [](Overlay& o) { bakery(o); },
       [](const Overlay& o) {
         EXPECT_TRUE(o.ring(0x9A8E7C, 2));
         EXPECT_TRUE(o.box(0xE8E2D6, 0xD8));
         // The figures are queue entries over slots: none queued out of the bakery's three. The
         // text colour is checked too, since the empty queue has its own.
         EXPECT_TRUE(o.text("0/3", 0xFFD6CC));
         const render::DrawOp* job = o.icon(game::portraitCell(int(core::Job::baker)));
         ASSERT_TRUE(job);
         EXPECT_FLOAT_EQ(job->line, 0.45f);
       },
       1},
      {"producer at work: amber ring, the product, \"1/3\"",
       [](Overlay& o) { bakery(o)->queue.push_back({9, overlaytest::kNoon - 10, overlaytest::kNoon + 100}); },
       [](const Overlay& o) {
         EXPECT_TRUE(o.ring(kAmber, 2));
         // The queue entry names recipe 9, which is bread, so the bubble shows the product instead
         // of the baker's portrait of the idle state.
         EXPECT_TRUE(o.icon(game::itemCell(int(core::Item::bread))));
         EXPECT_TRUE(o.text("1/3"));
       },
       1},
      {"ready goods: green ring, the first good and the count",
       [](Overlay& o) {
         core::Building* b = bakery(o);
         // Two kinds of goods, bread first: the icon must be the first entry, while the cake only
         // adds to the count, giving "3".
         b->ready = {std::uint8_t(core::Item::bread), std::uint8_t(core::Item::bread), std::uint8_t(core::Item::cake)};
       },
       [](const Overlay& o) {
         EXPECT_TRUE(o.ring(kGreen, 2));
         EXPECT_TRUE(o.icon(game::itemCell(int(core::Item::bread))));
         EXPECT_TRUE(o.text("3"));
       },
       1},
      {"needs a worker and has ready goods: the ready goods win",
       [](Overlay& o) {
         core::Building* b = bakery(o);
         b->worker = 0;
         b->ready = {std::uint8_t(core::Item::bread)};
       },
       [](const Overlay& o) {
         EXPECT_TRUE(o.ring(kGreen, 2));
         // With worker at 0 and nothing ready this bakery would show the "!", so its absence
         // proves which of the two states takes precedence.
         EXPECT_FALSE(o.text("!"));
       },
       1},
      {"needs a worker: red ring, the faded job, a \"!\" outlined red",
       [](Overlay& o) { bakery(o)->worker = 0; },
       [](const Overlay& o) {
         EXPECT_TRUE(o.ring(kRed, 2));
         EXPECT_TRUE(o.text("!"));
         const render::DrawOp* job = o.icon(game::portraitCell(int(core::Job::baker)));
         ASSERT_TRUE(job);
         // The fading of an icon is read from the operation's line field: 0.6 here, 0.45 for the
         // idle producer and 0.85 for the untended field.
         EXPECT_FLOAT_EQ(job->line, 0.6f);
       },
       1},
      {"a warehouse needs no worker and shows nothing",
       [](Overlay& o) { o.build(Kind::depot, 20, 20); }, [](const Overlay&) {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // A new Overlay for each case, so coins, jobs and buildings set by one row cannot leak into
    // the next.
    Overlay o;
    c.setUp(o);
    o.frame(bubbles);
    c.expect(o);
    // The exact count catches bubbles that expect does not look for. It is also the whole test for
    // the rows whose expect is empty and whose count is 0.
    EXPECT_EQ(o.count(render::DrawOp::Ring), c.bubbles);
    EXPECT_EQ(o.count(render::DrawOp::Shadow), c.bubbles);
  }
}

// Starts from a bakery that can run its automatic recipe and lets each row after the first break
// one condition. The untouched first row shows that the marker does appear, without which the
// other rows would prove nothing.
TEST(BuildingBubbles, AutoMarkerOnlyWhileARecipeCanRun) {
  struct Stall {
    const char* why;
    std::function<void(Overlay&, core::Building&)> change;
    bool marker;
  };
  // Four rows set autoNote to a reason for stalling. The last three leave the note alone and
  // change coins, stock or a lock, so the marker must follow the current game state as well. One
  // flour is the nearest miss, as bread needs two.
  const std::vector<Stall> stalls = {
      {"running", [](Overlay&, core::Building&) {}, true},
      {"stalled for coins", [](Overlay&, core::Building& b) { b.autoNote = std::uint8_t(core::Result::no_coins); }, false},
      {"stalled for goods", [](Overlay&, core::Building& b) { b.autoNote = std::uint8_t(core::Result::no_material); },
       false},
      {"stalled on a full queue", [](Overlay&, core::Building& b) { b.autoNote = std::uint8_t(core::Result::queue_full); },
       false},
      {"stalled on a locked good", [](Overlay&, core::Building& b) { b.autoNote = std::uint8_t(core::Result::item_locked); },
       false},
      {"switched off", [](Overlay&, core::Building& b) { b.autoOn = 0; }, false},
      {"no recipes chosen", [](Overlay&, core::Building& b) { b.autoRecipes.clear(); }, false},
      {"coins below the fee", [](Overlay& o, core::Building&) { o.g.coins = 0; }, false},
      {"flour ran out", [](Overlay& o, core::Building&) { o.g.inventory[int(core::Item::flour)] = 1; }, false},
      {"eggs locked", [](Overlay& o, core::Building&) { o.g.locked[int(core::Item::egg)] = 1; }, false},
  };
  for (const Stall& stall : stalls) {
    SCOPED_TRACE(stall.why);
    Overlay o;
    core::Building* b = bakery(o);
    b->autoOn = 1;
    b->autoRecipes = {9};  // bread: two flour and an egg
    // Must come after the automatic settings above, because some rows switch them off or clear the
    // recipes again.
    stall.change(o, *b);
    o.frame(bubbles);
    EXPECT_EQ(o.icon(132) != nullptr, stall.marker);
  }
}

TEST(BuildingBubbles, BurningBuildingShowsFireAndReadyGoodsTogether) {
  Overlay o;
  core::Building* b = bakery(o);
  b->fireStart = overlaytest::kNoon - 5;
  b->ready = {std::uint8_t(core::Item::bread)};
  core::Building* hospital = o.build(Kind::hospital, 30, 20);
  hospital->fireStart = overlaytest::kNoon - 5;
  core::Villager* patient = o.villager(core::Job::none);
  patient->sickUntil = overlaytest::kNoon + 600;
  patient->hospital = hospital->id;
  o.frame(bubbles);
  // Two fire bubbles, no cross; the bakery's goods bubble.
  const std::vector<const render::DrawOp*> boxes = o.h.ops(render::DrawOp::Box);
  // Counts red boxes to tell fire from the hospital sign: two fire discs give 2, while a cross
  // would add its two red bars and make 4.
  EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                          [](const render::DrawOp* op) { return overlaytest::rgbOf(op->colour) == kRed; }),
            2);
  EXPECT_TRUE(o.ring(kGreen, 2));
  // Rules out the hospital's patient count, which would be "1". It also means that a single ready
  // good is shown without a number.
  EXPECT_FALSE(o.text("1"));
}

TEST(BuildingBubbles, BubbleBobsAndFollowsTheZoom) {
  Overlay o;
  core::Building* b = bakery(o);
  b->fireStart = overlaytest::kNoon - 5;
  o.app.appTime = 0;  // sin(0): at rest on the anchor
  o.frame(bubbles);
  // The burning bakery has a production bubble too; the fire disc is the first box drawn. Its
  // width is twice the radius worked out below.
  const render::DrawOp* disc = o.h.ops(render::DrawOp::Box).front();
  // zoom 9 on 720 pixels: raw = 720 x 0.28 / 18 = 11.2, inside 9..20.
  EXPECT_NEAR(disc->w, 22.4f, 1e-3);
  float sx = 0, sy = 0;
  // The bubble hangs at height 1.9 over (21, 21), one unit further on both axes than the (20, 20)
  // given to build.
  ASSERT_TRUE(o.app.camera.worldToScreen({21, 1.9f, 21}, &sx, &sy));
  EXPECT_NEAR(disc->x + disc->w / 2, sx, 1e-3);
  EXPECT_NEAR(disc->y + disc->h, sy, 1e-3);
  o.app.camera.zoom = 2;  // raw 50.4, capped at 20
  // A quarter period of pi / 16 means sin(8 t): 8 x pi / 16 = pi / 2, where the sine is 1 and the
  // full 2 pixels show.
  o.app.appTime = 3.14159265 / 16;  // a quarter of the fire's fast bob: 2 pixels up
  o.frame(bubbles);
  // Fetched again because the second frame records new operations. The anchor is projected again
  // below for the same reason: the zoom has moved it on screen.
  disc = o.h.ops(render::DrawOp::Box).front();
  EXPECT_NEAR(disc->w, 40.0f, 1e-3);
  ASSERT_TRUE(o.app.camera.worldToScreen({21, 1.9f, 21}, &sx, &sy));
  EXPECT_NEAR(disc->y + disc->h, sy + 2, 1e-2);
}

TEST(BuildingBubbles, BehindTheCameraNoBubbleAndNoTap) {
  Overlay o;
  bakery(o)->fireStart = overlaytest::kNoon - 5;
  o.app.camera.fp = true;
  o.app.camera.eye = {21, 0.4f, 10};
  o.app.camera.fpYaw = 3.14159265f;  // looking towards -z, away from the bakery
  o.frame(bubbles);
  EXPECT_EQ(o.count(render::DrawOp::Ring), 0);
  // Hits are checked apart from drawing, as a leftover hit would let the player tap a bubble that
  // is not on screen.
  EXPECT_TRUE(o.app.lastHits.empty());
}

// Each block builds its own Overlay, draws a frame and then taps. The frame has to come first
// because it fills lastHits, from which the tap positions are taken.
TEST(BuildingBubbles, TapsDoTheirCommands) {
  {
    SCOPED_TRACE("fire: the building's panel");
    Overlay o;
    core::Building* b = bakery(o);
    b->fireStart = overlaytest::kNoon - 5;
    b->queue.push_back({9, overlaytest::kNoon, overlaytest::kNoon + 100});
    o.frame(bubbles);
    // A non-zero scroll beforehand, so that the reset to 0 is visible after the tap.
    o.app.panelScroll = 40;
    // The fire bubble's hit is the first one. The production bubble behind it opens panel 2 as
    // well, so tapping the last hit would not test the fire.
    ASSERT_EQ(o.h.tap(o.app.lastHits.front().x + 2, o.app.lastHits.front().y + 2), harness::Tap::Ran);
    EXPECT_EQ(o.app.panel, 2);
    EXPECT_EQ(o.app.selectedBuilding, b->id);
    EXPECT_EQ(o.app.panelScroll, 0);
  }
  {
    SCOPED_TRACE("repair: paid, the sound, the toast and the journal line");
    Overlay o;
    core::Building* b = o.build(Kind::cottage, 20, 20);  // a house: no status bubble over it
    b->damage = 1;
    // Both are read before the tap, since the repair sets damage back to 0 and the price is
    // computed from the building.
    const int cost = core::repairCost(*b), id = b->id;
    o.frame(bubbles);
    ASSERT_EQ(o.tapLast(), harness::Tap::Ran);
    EXPECT_EQ(o.g.coins, 100000 - cost);
    EXPECT_EQ(o.g.building(id)->damage, 0);
    // In each sound list checked here the 0 comes first and the command's own sound second.
    EXPECT_EQ(o.h.sounds, (std::vector<int>{0, 46}));
    EXPECT_EQ(o.h.toasts(), (std::vector<std::string>{"Repaired!"}));
    const std::vector<std::string> lines = o.h.journal();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "tap \"repair\" building#" + std::to_string(id) + " cost " + std::to_string(cost));
  }
  {
    SCOPED_TRACE("rebuilding a ruin without the coins: refused loudly");
    Overlay o;
    o.build(Kind::cottage, 20, 20)->damage = 3;
    o.g.coins = 0;
    o.frame(bubbles);
    // Ran only says that the hit's action was carried out. The refusal shows in the sound and in
    // the important toast.
    ASSERT_EQ(o.tapLast(), harness::Tap::Ran);
    EXPECT_EQ(o.h.sounds, (std::vector<int>{0, 5}));
    ASSERT_EQ(o.app.toasts.size(), 1u);
    EXPECT_TRUE(o.app.toasts[0].important);
  }
  {
    SCOPED_TRACE("clearing a ruin: gone, the sound, the toast");
    Overlay o;
    core::Building* b = o.build(Kind::cottage, 20, 20);
    b->damage = 3;
    // Copied now because the tap removes the building, after which b must not be read.
    const int id = b->id;
    o.frame(bubbles);
    // The clear bubble is the first hit of the ruin.
    const game::App::Hit hit = o.app.lastHits.front();
    ASSERT_EQ(o.h.tap(hit.x + hit.w / 2, hit.y + hit.h / 2), harness::Tap::Ran);
    EXPECT_EQ(o.g.building(id), nullptr);
    EXPECT_EQ(o.h.sounds, (std::vector<int>{0, 21}));
    EXPECT_EQ(o.h.toasts(), (std::vector<std::string>{"Ruin cleared."}));
    EXPECT_TRUE(o.app.scene.terrainDirty);
    EXPECT_EQ(o.h.journal().front(), "tap \"ruin: do not rebuild\" building#" + std::to_string(id));
  }
  {
    SCOPED_TRACE("harvest: the crop stored, the sound");
    Overlay o;
    // Emptied so that any wheat afterwards must come from this harvest. The check asks for more
    // than 0 and leaves the yield open.
    o.g.inventory.fill(0);
    core::Building* field = o.build(Kind::field, 20, 20);
    field->planted = 1;
    field->crop = core::Item::wheat;
    field->ripeAt = overlaytest::kNoon - 1;
    o.frame(bubbles);
    ASSERT_EQ(o.tapLast(), harness::Tap::Ran);
    EXPECT_GT(o.g.inventory[int(core::Item::wheat)], 0);
    EXPECT_EQ(o.h.sounds, (std::vector<int>{0, 2}));
    EXPECT_TRUE(o.app.saveSoon);
  }
  {
    SCOPED_TRACE("untended: a hint toast");
    Overlay o;
    // A field as built, with nothing planted and no gathering job, already counts as untended.
    o.build(Kind::field, 20, 20);
    o.frame(bubbles);
    ASSERT_EQ(o.tapLast(), harness::Tap::Ran);
    EXPECT_EQ(o.h.toasts(), (std::vector<std::string>{"Nobody tends this field \u2013 train a farmer in the villager list."}));
  }
  {
    SCOPED_TRACE("production: journalled, the building's panel");
    Overlay o;
    core::Building* b = bakery(o);
    o.frame(bubbles);
    ASSERT_EQ(o.tapLast(), harness::Tap::Ran);
    EXPECT_EQ(o.app.panel, 2);
    EXPECT_EQ(o.app.selectedBuilding, b->id);
    // Compares the whole journal, so the tap must write exactly this one line; the repair and
    // clearing blocks look only at the first.
    EXPECT_EQ(o.h.journal(), (std::vector<std::string>{"tap workshop bubble #" + std::to_string(b->id)}));
  }
  {
    SCOPED_TRACE("ready goods: collected");
    Overlay o;
    o.g.inventory.fill(0);
    core::Building* b = bakery(o);
    b->ready = {std::uint8_t(core::Item::bread), std::uint8_t(core::Item::bread)};
    const int id = b->id;
    o.frame(bubbles);
    ASSERT_EQ(o.tapLast(), harness::Tap::Ran);
    EXPECT_EQ(o.g.inventory[int(core::Item::bread)], 2);
    // Together with the stock of exactly 2 this shows that the goods were moved, not copied, so a
    // second tap could not collect them again.
    EXPECT_TRUE(o.g.building(id)->ready.empty());
    EXPECT_EQ(o.h.sounds, (std::vector<int>{0, 6}));
  }
  {
    SCOPED_TRACE("needs a worker: the villager list, hiring for nobody");
    Overlay o;
    bakery(o)->worker = 0;
    // A leftover hiring target: the tap must reset it to 0, or the list would open as if still
    // hiring for building 5.
    o.app.hireFor = 5;
    o.frame(bubbles);
    ASSERT_EQ(o.tapLast(), harness::Tap::Ran);
    EXPECT_EQ(o.app.panel, 7);
    EXPECT_EQ(o.app.hireFor, 0);
  }
}

}  // namespace
