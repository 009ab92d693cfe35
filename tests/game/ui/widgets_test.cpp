// The widgets through the panel harness: what a button, a round button, the
// close button, a card, a tab, the scrollbar and an item icon's tooltip target
// draw and register, and what their taps do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "render/scene/gl.h"
#include "tests/game/harness/panel_harness.h"

namespace {

using harness::Tap;
using render::DrawOp;
using render::rgba;

// Draws each widget through harness::Panel, which records the draw operations and registered hits,
// and compares them with figures worked out by hand. A test usually runs in three steps: set the
// pointer or app state, draw a pass, then look at the recorded boxes, rings, icons and texts or
// send a tap to the hits of that pass. Taps go to what the last draw registered, so a test must
// draw before it taps. The app and its journal live on inside one Panel from pass to pass, which
// is why the table-driven tests that need a fresh app build a new Panel for each case.
render::RGBA shaded(std::uint32_t colour, float factor, std::uint32_t alpha = 255) {
  return rgba(render::shade(colour, factor), alpha);
}

// The boxes of the last pass with exactly this rectangle.
std::vector<const DrawOp*> boxesAt(const harness::Panel& h, float x, float y, float w, float hgt) {
  // The match is exact float equality, so a caller must write a size with the same arithmetic as
  // the widget, such as 0.46f * 46 for the gloss. The boxes come back in the order h.ops gives
  // them, and tests that draw two widgets on one rectangle index the result by that order.
  std::vector<const DrawOp*> found;
  for (const DrawOp* op : h.ops(DrawOp::Box))
    if (op->x == x && op->y == y && op->w == w && op->h == hgt) found.push_back(op);
  return found;
}

// The 50 high button is two stacked boxes: a dark one over the full height and a lighter face 46
// high on top, so 4 units of the dark one stay visible as the lip.
TEST(Button, ColoursFaceGlossAndLabel) {
  struct Case {
    bool enabled;
    std::uint32_t colour, base;
    const char* why;
  } cases[] = {{true, 0, 0x5FA544, "colour 0 is the default green"},
               {true, 0x3F7FBF, 0x3F7FBF, "a given colour"},
               {false, 0x3F7FBF, 0xB8A890, "disabled is tan whatever the colour"}};
  for (const Case& c : cases) {
    harness::Panel h;
    h.draw([&](game::App& app) { app.button(100, 200, 240, 50, "Build", [] {}, c.enabled, c.colour); });
    auto whole = boxesAt(h, 100, 200, 240, 50);
    ASSERT_EQ(whole.size(), 1u) << c.why;
    EXPECT_EQ(whole[0]->colour, shaded(c.base, 0.6f)) << c.why;
    EXPECT_FLOAT_EQ(whole[0]->radius, 17.5f) << "0.35 h";
    auto face = boxesAt(h, 100, 200, 240, 46);  // lip: min(0.09 h, 4 s) = 4
    ASSERT_EQ(face.size(), 1u) << c.why;
    EXPECT_EQ(face[0]->colour, shaded(c.base, 1.16f)) << c.why;
    EXPECT_EQ(face[0]->colour2, shaded(c.base, 0.9f)) << c.why;
    // The gloss is inset by 3 on each side, 240 - 6 = 234, and covers 0.46 of the face's height
    // rather than of the button's.
    EXPECT_EQ(boxesAt(h, 103, 202, 234, 0.46f * 46).size(), c.enabled ? 1u : 0u) << "gloss only when enabled";
    const DrawOp* label = h.text("Build", rgba(0xFFFFFF));
    ASSERT_NE(label, nullptr) << c.why;
    EXPECT_EQ(label->id, 1) << "bold 19";
    EXPECT_EQ(label->align, 1);
    // Alignment 1 places the text around its x, here the middle of the button: 100 + 240 / 2 =
    // 220.
    EXPECT_FLOAT_EQ(label->x, 220);
    // The label is centred in the 46 high face, not in the 50 high button, so it doesn't sink
    // towards the lip.
    EXPECT_FLOAT_EQ(label->y, 200 + (46 - h.app().ui.lineHeight(1)) / 2);
    const DrawOp* shadow = h.text("Build", shaded(c.base, 0.45f, 0xCC));
    ASSERT_NE(shadow, nullptr) << c.why;
    EXPECT_FLOAT_EQ(shadow->y, label->y + 1.5f);
  }
}

// Both buttons share one rectangle with the pointer inside it, so the enabled flag alone makes the
// difference. Hover raises the upper face shade from 1.16 to 1.24. The second pass keeps the same
// position but marks it as touch, and the button must then report no hover.
TEST(Button, HoverLightsTheFaceUnlessDisabledOrTouched) {
  harness::Panel h;
  bool hovered[3] = {};
  h.point(150, 220);
  h.draw([&](game::App& app) {
    hovered[0] = app.button(100, 200, 240, 50, "Go", [] {});
    hovered[1] = app.button(100, 200, 240, 50, "Off", [] {}, false);
  });
  EXPECT_TRUE(hovered[0]);
  EXPECT_FALSE(hovered[1]) << "a disabled button never reports hover";
  EXPECT_EQ(boxesAt(h, 100, 200, 240, 46)[0]->colour, shaded(0x5FA544, 1.24f));
  EXPECT_EQ(boxesAt(h, 100, 200, 240, 46)[1]->colour, shaded(0xB8A890, 1.16f));
  h.point(150, 220, true);
  h.draw([&](game::App& app) { hovered[2] = app.button(100, 200, 240, 50, "Go", [] {}); });
  EXPECT_FALSE(hovered[2]);
}

// The journal line must name the panel the tap happened in. Panel 1 with build tab 3 reads
// "build-3", but the handler switches to panel 6, which reads "storage", so a line written after
// the handler would name the wrong place. The quotes inside the label are expected unescaped.
TEST(Button, ATapJournalsOnceBeforeTheHandlerEvenWhenItOpensAPanel) {
  harness::Panel h;
  game::App& app = h.app();
  app.panel = 1;
  app.buildTab = 3;
  h.draw([&](game::App& a) {
    a.button(10, 10, 200, 48, "Sawmill \"big\"", [&a] {
      journalline("handler ran");
      a.panel = 6;  // the handler opens another panel
    });
  });
  // Reading the journal empties it, so this call drops earlier lines and the next read holds those
  // of the tap alone.
  h.journal();
  EXPECT_EQ(h.tapLabel("Sawmill \"big\""), Tap::Ran);
  EXPECT_EQ(h.journal(), (std::vector<std::string>{"tap \"Sawmill \"big\"\" in build-3", "handler ran"}));
  EXPECT_EQ(app.panel, 6);
  EXPECT_EQ(h.sounds, (std::vector<int>{0}));
  // The list drawn next still finds its labels after the swap.
  h.draw([&](game::App& a) {
    a.button(10, 10, 200, 48, "Sell", [] { journalline("sold"); });
    a.button(10, 70, 200, 48, "Keep", [] { journalline("kept"); });
  });
  EXPECT_EQ(h.tapLabel("Keep"), Tap::Ran);
  EXPECT_EQ(h.journal(), (std::vector<std::string>{"tap \"Keep\" in storage", "kept"}));
}

// The hit registered first covers both buttons and would raise ran if a tap fell through. A later
// hit lies above an earlier one, so the disabled button and the one with an empty handler must
// each stop the tap, with no sound and no journal line.
TEST(Button, DisabledOrWithoutHandlerItSwallowsTapsSilently) {
  harness::Panel h;
  int ran = 0;
  h.draw([&](game::App& app) {
    app.addHit(0, 0, 400, 400, [&] { ++ran; });  // something under the buttons
    app.button(10, 10, 200, 48, "Off", [&] { ++ran; }, false);
    app.button(10, 70, 200, 48, "Empty", game::Handler());
  });
  EXPECT_EQ(h.labelled("Off"), nullptr) << "a disabled button registers only a blocker";
  EXPECT_EQ(h.tap(50, 30), Tap::Blocked);
  EXPECT_EQ(h.tap(50, 90), Tap::Blocked);
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(h.sounds.empty());
  EXPECT_TRUE(h.journal().empty());
}

TEST(Button, ANarrowButtonOnATinyWindowFitsToNothingRatherThanANegativeWidth) {
  harness::Panel h(640, 360);  // the smallest scale, 0.55
  h.draw([&](game::App& app) { app.button(10, 10, 6, 30, "Harvest everything", [] {}); });
  const DrawOp* label = nullptr;
  // The label has been shortened, so it can't be looked up by its text. White tells it apart from
  // its shadow, which has the shaded face colour.
  for (const DrawOp* op : h.ops(DrawOp::Text))
    if (op->colour == rgba(0xFFFFFF)) label = op;
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(h.log.text(*label), "\xE2\x80\xA6") << "cut to the ellipsis alone";
  EXPECT_NE(h.labelled("Harvest everything"), nullptr) << "still tappable";
}

// The clip ends at y 100. The button at 150 lies wholly outside it and leaves neither a hit nor a
// stored tap, while the one from 80 to 120 keeps a hit cut down to 80 to 100, hence the height of
// 20.
TEST(Button, ClippedOutItRegistersNothingAndKeepsNoLabel) {
  harness::Panel h;
  h.draw([&](game::App& app) {
    app.clipPush(0, 0, 100, 100);
    app.button(10, 150, 80, 40, "Below", [] {});
    app.button(10, 80, 80, 40, "Half", [] {});
    app.clipPop();
  });
  EXPECT_EQ(h.app().lastHits.size(), 1u);
  EXPECT_EQ(h.labelled("Below"), nullptr);
  ASSERT_NE(h.labelled("Half"), nullptr);
  EXPECT_FLOAT_EQ(h.labelled("Half")->h, 20);
  EXPECT_EQ(h.app().lastButtonTaps.taps.size(), 1u);
}

// The badge appears for counts above zero and prints them in full, without grouping or a cap. Zero
// and negative counts must leave the label as the sole text.
TEST(RoundButton, CountBadgeInPlainDigitsLabelPillAndNoJournal) {
  struct Case {
    int count;
    const char* badge;
  } cases[] = {{1, "1"}, {1000, "1000"}, {0, nullptr}, {-3, nullptr}};
  for (const Case& c : cases) {
    harness::Panel h;
    int ran = 0;
    h.draw([&](game::App& app) { app.roundButton(100, 100, 30, 129, "Goals", [&] { ++ran; }, false, c.count); });
    const auto digits = h.texts();
    if (c.badge) {
      ASSERT_NE(h.text(c.badge), nullptr) << c.count;
      EXPECT_FLOAT_EQ(h.text(c.badge)->x, 100 + 0.72f * 30);
    } else {
      EXPECT_EQ(digits, (std::vector<std::string>{"Goals"})) << c.count;
    }
    auto icons = h.ops(DrawOp::Icon);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0]->id, 129);
    EXPECT_FLOAT_EQ(icons[0]->y, 100 - 0.86f * 30) << "raised above the label";
    EXPECT_FLOAT_EQ(icons[0]->w, 1.56f * 30);
    const DrawOp* label = h.text("Goals");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->id, 2);
    EXPECT_FLOAT_EQ(label->y, 100 + 0.62f * 30 + 2);
    // The point is 25 left of and 25 above the centre, about 35 away and so outside the circle of
    // radius 30, but inside its box from 70 to 130.
    EXPECT_EQ(h.tap(75, 75), Tap::Ran) << "square hit over the circle's box";
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(h.journal().empty()) << "round buttons write no journal line";
  }
}

// Both discs lie under the pointer, yet the active one is expected in its gold and the inactive
// one in the hover colours.
TEST(RoundButton, ActiveAndHoveredColoursAndTheIconWithoutALabel) {
  harness::Panel h;
  h.point(100, 100);
  h.draw([&](game::App& app) {
    app.roundButton(100, 100, 20, 5, "", [] {}, true);
    app.roundButton(100, 100, 20, -1, "", [] {}, false);
  });
  auto discs = boxesAt(h, 80, 80, 40, 40);
  ASSERT_EQ(discs.size(), 2u);
  EXPECT_EQ(discs[0]->colour, rgba(0xFFE9A8));
  EXPECT_EQ(discs[0]->colour2, rgba(0xF2C45A));
  EXPECT_EQ(discs[1]->colour, rgba(0xFFFBEF)) << "hovered";
  EXPECT_EQ(discs[1]->colour2, rgba(0xE9D7B0));
  auto icons = h.ops(DrawOp::Icon);
  ASSERT_EQ(icons.size(), 1u) << "a negative cell draws no icon";
  // Without a label the icon is centred: its size is 1.56 r, and 0.78 r is half of that. With a
  // label it starts at 0.86 r instead, which at radius 30 lifts it by 2.4.
  EXPECT_FLOAT_EQ(icons[0]->y, 100 - 0.78f * 20);
}

TEST(CloseButton, DrawsADottedCrossAndTakesTheTapOverItsBox) {
  harness::Panel h(1920, 1080);  // scale 1.5: radius 27
  game::App& app = h.app();
  app.panel = 4;
  h.draw([&](game::App& a) { a.closeButton(500, 300); });
  ASSERT_EQ(app.lastHits.size(), 1u);
  // The hit is the square around the circle: 500 - 27 = 473, and 2 * 27 = 54 wide.
  EXPECT_FLOAT_EQ(app.lastHits[0].x, 473);
  EXPECT_FLOAT_EQ(app.lastHits[0].w, 54);
  int dots = 0;
  for (const DrawOp* op : h.ops(DrawOp::Box))
    if (op->colour == rgba(0xFFFFFF) && op->w == 3.2f * 1.5f) ++dots;
  EXPECT_EQ(dots, 18);
  EXPECT_EQ(h.tap(474, 299), Tap::Ran);
  EXPECT_EQ(app.panel, 0);
}

// Panel 18 is the wheel and a wheelSpinStart of -1 means that it is idle. The idle wheel goes to
// panel 17 even when backPanel is set; in the other cases backPanel or backLink decides, and
// without a usable one the panel becomes 0.
TEST(CloseButton, FollowsTheWheelRuleAndTheBackLinksElseCloses) {
  struct Case {
    int panel;
    double spinStart;
    int backPanel;
    bool backLink;
    int opens;
    float scroll;
    const char* why;
  } cases[] = {
      {18, -1, 29, false, 17, 55, "the idle wheel returns to the rewards, scroll kept"},
      {18, 3.0, 0, false, 0, 55, "during a spin the wheel closes (closing leaves the scroll to the opener)"},
      {18, 3.0, 29, false, 29, 120, "during a spin it follows a back link to another panel"},
      {18, 3.0, 18, false, 0, 55, "but not one to the wheel itself"},
      {2, -1, 29, false, 29, 120, "a building opened from the economy returns there"},
      {29, -1, 29, false, 0, 55, "a back link to the open panel itself is no way back"},
      {19, -1, 0, true, 7, 80, "the villager page returns to the villager list"},
      {19, -1, 0, false, 0, 55, "opened any other way it closes"},
  };
  for (const Case& c : cases) {
    harness::Panel h;
    game::App& app = h.app();
    app.panel = c.panel;
    // The three scroll values differ so that the result shows its source: 55 is the open panel's
    // own, 120 belongs to backPanel and 80 to backLink.
    app.panelScroll = 55;
    app.wheelSpinStart = c.spinStart;
    app.backPanel = c.backPanel;
    app.backScroll = 120;
    app.backLink = c.backLink;
    app.backLinkScroll = 80;
    // These start away from their rest values, so that the checks below can tell a reset from a
    // field that was never touched.
    app.wearSlot = 2;
    app.sellItem = 5;
    app.confirmKey = "v3";
    app.selectedBuilding = 9;
    h.draw([&](game::App& a) { a.closeButton(500, 300); });
    EXPECT_EQ(h.tap(500, 300), Tap::Ran) << c.why;
    EXPECT_EQ(app.panel, c.opens) << c.why;
    EXPECT_FLOAT_EQ(app.panelScroll, c.scroll) << c.why;
    if (c.opens == 0) {
      EXPECT_EQ(app.backPanel, 0) << c.why;
      EXPECT_EQ(app.sellItem, -1) << c.why;
      EXPECT_TRUE(app.confirmKey.empty()) << c.why;
      EXPECT_EQ(app.selectedBuilding, 0) << c.why;
    }
    if (c.opens != 17) {
      EXPECT_EQ(app.wearSlot, -1) << c.why;
    }
    // Following the link uses it up; left set, it would send a later close back to the list again.
    if (c.opens == 7) {
      EXPECT_FALSE(app.backLink) << c.why;
    }
  }
}

// The card is only a background. It registers no hit, so whoever draws one must add its own where
// a tap should count. The inner ring is 297 wide, 1.5 in from each side.
TEST(Card, NormalAndHighlightedRegisterNoHit) {
  for (bool highlighted : {false, true}) {
    harness::Panel h;
    h.draw([&](game::App& app) { app.card(10, 10, 300, 80, highlighted); });
    auto body = boxesAt(h, 10, 10, 300, 80);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0]->colour, rgba(highlighted ? 0xFFFBEE : 0xFFFFFC));
    EXPECT_EQ(body[0]->colour2, rgba(highlighted ? 0xFFEFC8 : 0xF8EEDA));
    auto rings = h.ops(DrawOp::Ring);
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0]->colour, rgba(0xFFFFFF, 0xE5));
    EXPECT_FLOAT_EQ(rings[0]->w, 297);
    EXPECT_EQ(rings[1]->colour, rgba(highlighted ? 0xF2B33D : 0xE6D3AE));
    EXPECT_FLOAT_EQ(rings[1]->line, highlighted ? 2.5f : 1.5f);
    EXPECT_TRUE(h.app().lastHits.empty());
  }
}

// The active tab is a 40 high box with a 37 high face over it, which leaves a lip of 3. Tabs
// register no hit, so the tap area is the caller's to add.
TEST(TabBackground, ActiveGoldWithALipInactiveParchment) {
  harness::Panel h;
  h.draw([&](game::App& app) {
    app.tabBg(0, 0, 120, 40, true, false);
    app.tabBg(200, 0, 120, 40, false, true);
    app.tabBg(400, 0, 120, 40, false, false);
  });
  EXPECT_EQ(boxesAt(h, 0, 0, 120, 40)[0]->colour, rgba(0xB8801E));
  EXPECT_EQ(boxesAt(h, 0, 0, 120, 37)[0]->colour, rgba(0xFFD06A));
  EXPECT_EQ(boxesAt(h, 200, 0, 120, 40)[0]->colour, rgba(0xFBEFD2));
  EXPECT_EQ(boxesAt(h, 400, 0, 120, 40)[0]->colour2, rgba(0xE6D4B0));
  EXPECT_EQ(h.ops(DrawOp::Shadow).size(), 1u);
  EXPECT_EQ(h.ops(DrawOp::Ring).size(), 2u);
  EXPECT_TRUE(h.app().lastHits.empty());
}

TEST(Scrollbar, NothingWhenTheContentFitsElseAThumbByTheScroll) {
  harness::Panel h;
  game::App& app = h.app();
  h.draw([&](game::App& a) { a.scrollbar(500, 100, 300, 301); });
  EXPECT_TRUE(h.log.ops.empty()) << "content of h + 1 fits";
  // The track runs from y 100 over 300 units. The thumb is 300 * 300 / content high and moves over
  // what is left: for content 600 that is 150 high with 150 to travel, so scroll 150 of 300 puts
  // it at 100 + 75 = 175. Content 9000 would give a height of 10, which is raised to 30. A maximum
  // of 0 must not be divided by.
  struct Case {
    float content, scroll, max, thumbY, thumbH;
  } cases[] = {{600, 0, 300, 100, 150},      // h² / content = 150
               {600, 300, 300, 250, 150},    // at the end
               {600, 150, 300, 175, 150},
               {9000, 0, 8700, 100, 30},     // never shorter than 30 s
               {600, 900, 300, 250, 150},    // a scroll beyond the maximum stays on the track
               {600, 50, 0, 100, 150}};      // no maximum yet: at the top
  for (const Case& c : cases) {
    app.panelScroll = c.scroll;
    app.panelScrollMax = c.max;
    h.draw([&](game::App& a) { a.scrollbar(500, 100, 300, c.content); });
    auto boxes = h.ops(DrawOp::Box);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_FLOAT_EQ(boxes[0]->h, 300);
    EXPECT_FLOAT_EQ(boxes[1]->y, c.thumbY) << c.content << " " << c.scroll;
    EXPECT_FLOAT_EQ(boxes[1]->h, c.thumbH);
    EXPECT_FLOAT_EQ(boxes[1]->w, 6);
  }
}

// Hovering sets the tip during the draw itself, whereas on touch the draw only registers a hit and
// the tap sets it. The taps after that need no new draw, since the hits of the last pass stay in
// place.
TEST(ItemTip, HoverAsksForTheTipATouchTapTogglesItForFourSeconds) {
  harness::Panel h;
  game::App& app = h.app();
  h.point(30, 30);
  h.draw([&](game::App& a) { a.itemTip(core::Item::plank, 20, 20, 40); });
  EXPECT_TRUE(app.tipHovered);
  EXPECT_EQ(app.tip.item, 30);
  EXPECT_FLOAT_EQ(app.tip.size, 40);
  // The hover pass left the tip set, so it is cleared here; otherwise the touch pass could not
  // show that it sets nothing.
  app.tip.item = -1;
  app.tipHovered = false;
  h.point(0, 0, true);  // a touch screen: no hover
  h.draw([&](game::App& a) { a.itemTip(core::Item::plank, 20, 20, 40); });
  EXPECT_FALSE(app.tipHovered);
  EXPECT_EQ(app.tip.item, -1);
  EXPECT_EQ(h.tap(30, 30), Tap::Ran);
  EXPECT_EQ(app.tip.item, 30) << "the first tap shows it";
  h.advance(3.9);
  EXPECT_EQ(h.tap(30, 30), Tap::Ran);
  EXPECT_EQ(app.tip.item, -1) << "a second tap within 4 s hides it";
  EXPECT_EQ(h.tap(30, 30), Tap::Ran);
  EXPECT_EQ(app.tip.item, 30);
  // Exactly four seconds already counts as run out: this tap shows the tip anew and restarts its
  // time, where the one after 3.9 seconds hid it.
  h.advance(4.0);
  EXPECT_EQ(h.tap(30, 30), Tap::Ran);
  EXPECT_EQ(app.tip.item, 30) << "after 4 s a tap shows it again";
  EXPECT_DOUBLE_EQ(app.tip.time, app.appTime);
}

}  // namespace
