// The panel host: sizes and places, the frame and its title sign, the close
// button, the full-screen panels, the back link and how taps fall.
#include <gtest/gtest.h>

#include <string>

#include "core/island/builders.h"
#include "core/model/state.h"
#include "i18n/i18n.h"
#include "tests/game/harness/panel_harness.h"

namespace {

TEST(PanelBox, SizesAreCappedByTheDefault) {
  // 1280 x 720 at scale 1: 940 x 560 at (170, 70), raised from 60 to the minimum 70.
  game::PanelBox box = game::panelBox(1, 1280, 720, 1, 0);
  EXPECT_FLOAT_EQ(box.w, 940);
  EXPECT_FLOAT_EQ(box.h, 560);
  EXPECT_FLOAT_EQ(box.x, 170);
  EXPECT_FLOAT_EQ(box.y, 70);
  // 1000 x 600 at 0.78125: the default 734.375 x 437.5; settings 437.5 x 437.5.
  const float s = game::uiScaleFor(1000, 600);
  EXPECT_FLOAT_EQ(s, 0.78125f);
  box = game::panelBox(2, 1000, 600, s, 0);
  EXPECT_FLOAT_EQ(box.w, 734.375f);
  EXPECT_FLOAT_EQ(box.h, 437.5f);
  box = game::panelBox(9, 1000, 600, s, 0);
  EXPECT_FLOAT_EQ(box.w, 437.5f);
  EXPECT_FLOAT_EQ(box.h, 437.5f);
  const struct {
    int panel;
    float w, h;
  } fixed[] = {{11, 520, 300}, {12, 640, 440}, {13, 880, 420}, {16, 620, 320}, {23, 820, 480}, {9, 560, 560}};
  for (const auto& row : fixed) {
    box = game::panelBox(row.panel, 1280, 720, 1, 0);
    EXPECT_FLOAT_EQ(box.w, std::min(row.w, 940.0f)) << row.panel;
    EXPECT_FLOAT_EQ(box.h, row.h) << row.panel;
    EXPECT_FLOAT_EQ(box.x, (1280 - box.w) / 2) << row.panel;
  }
  // The about panel takes its content's height from its second frame on.
  box = game::panelBox(13, 1280, 720, 1, 300);
  EXPECT_FLOAT_EQ(box.w, 880);
  EXPECT_FLOAT_EQ(box.h, 361);
  box = game::panelBox(13, 1280, 720, 1, 900);
  EXPECT_FLOAT_EQ(box.h, 560);
}

TEST(DrawPanel, FrameTitleAndCloseButton) {
  harness::Panel h;
  game::App& app = h.app();
  app.panel = 6;
  h.draw([](game::App& a) { a.drawPanel(); });
  const auto boxes = h.ops(render::DrawOp::Box);
  ASSERT_FALSE(boxes.empty());
  // The dim first, over the whole screen.
  EXPECT_FLOAT_EQ(boxes[0]->w, 1280);
  EXPECT_FLOAT_EQ(boxes[0]->h, 720);
  EXPECT_EQ(boxes[0]->colour, render::rgba(0x101820, 0x47));
  // The parchment face at (170, 70).
  bool face = false;
  for (const render::DrawOp* op : boxes)
    face |= op->x == 170 && op->y == 70 && op->w == 940 && op->h == 560 && op->colour == render::rgba(0xFFF9EC);
  EXPECT_TRUE(face);
  // The title, white over its shadow, centred on the panel, on the sign above the top edge.
  const std::string title = i18n::tr("panel.storage");
  const render::DrawOp* text = h.text(title, render::rgba(0xFFFFFF));
  ASSERT_NE(text, nullptr);
  EXPECT_FLOAT_EQ(text->x, 640);
  EXPECT_LT(text->y, 70);
  EXPECT_NE(h.text(title, render::rgba(0x4A2E18, 0xD8)), nullptr);
  // A tap on the panel where no control is goes nowhere; the close button closes.
  EXPECT_EQ(h.tap(640, 400), harness::Tap::Blocked);
  EXPECT_EQ(h.tap(20, 400), harness::Tap::Missed);  // the dim registers nothing
  EXPECT_EQ(h.tap(170 + 940 - 8, 78), harness::Tap::Ran);
  EXPECT_EQ(app.panel, 0);
}

TEST(DrawPanel, EveryPanelShowsItsTitle) {
  harness::Panel h;
  game::App& app = h.app();
  core::Building mill;
  mill.id = 5;
  mill.kind = core::Kind::windmill;
  h.game().buildings.push_back(mill);
  app.selectedBuilding = 5;
  const char* keys[30] = {nullptr,           "panel.build",   nullptr,          nullptr,          "panel.orders",
                          "panel.ship",      "panel.storage", "panel.villagers", "panel.jobpick",  "panel.settings",
                          "settings.language", "panel.zone",  "panel.nature",   "panel.about",    "panel.licenses",
                          "panel.levelup",   "panel.crash",   "panel.rewards",  "panel.wheel",    "panel.person",
                          "panel.sea",       "panel.load",    "panel.board",    "panel.joy",      "panel.log",
                          "panel.slots",     "panel.crew",    "panel.festival", "panel.trader",   "panel.economy"};
  for (int id = 1; id <= 29; ++id) {
    app.panel = id;
    h.draw([](game::App& a) { a.drawPanel(); });
    const std::string title = keys[id] ? i18n::tr(keys[id]) : i18n::tr("bld.windmill");
    if (id == 10) {
      // The language grid covers the window on its own: no sign, no close
      // button (its cells lie where a frame's button would be).
      EXPECT_EQ(h.text(title, render::rgba(0xFFFFFF)), nullptr);
      EXPECT_EQ(h.text(title, render::rgba(0x4A2E18, 0xD8)), nullptr);
      continue;
    }
    if (id == 15) {
      // The level chest draws the whole screen itself: its own gold title, no sign.
      EXPECT_NE(h.text(i18n::tr("levelup.title"), render::rgba(0xFFE9A8)), nullptr);
      EXPECT_EQ(h.text(title, render::rgba(0x4A2E18, 0xD8)), nullptr);
      continue;
    }
    EXPECT_NE(h.text(title, render::rgba(0xFFFFFF)), nullptr) << "panel " << id;
    // Every framed panel but the crash report can be closed; the full-screen ones have no frame.
    const bool framed = id != 10 && id != 15;
    const game::PanelBox box = game::panelBox(id, 1280, 720, 1, app.aboutHeight);
    const game::App::Hit* close = app.hitAt(box.x + box.w - 8, box.y + 8);
    EXPECT_EQ(framed && id != 16, close && close->handler) << "panel " << id;
    EXPECT_EQ(framed, h.text(title, render::rgba(0x4A2E18, 0xD8)) != nullptr) << "panel " << id;
  }
  // A building that has gone: an empty title.
  app.panel = 2;
  app.selectedBuilding = 77;
  EXPECT_STREQ(app.panelTitle(), "");
  // An id outside the table: dim and frame, no drawer, still closable.
  app.panel = 31;
  h.draw([](game::App& a) { a.drawPanel(); });
  EXPECT_GT(h.ops(render::DrawOp::Box).size(), 3u);
}

TEST(DrawPanel, TheBackLinkHoldsOnlyForItsParentAndChild) {
  harness::Panel h;
  game::App& app = h.app();
  // The economy panel opened a building: the close button returns at the old scroll.
  app.selectedBuilding = core::addBuilding(h.game(), core::Kind::bakery, 10, 10)->id;
  app.panel = 2;
  app.backPanel = 29;
  app.backChild = 2;
  app.backScroll = 120;
  h.draw([](game::App& a) { a.drawPanel(); });
  const game::PanelBox box = game::panelBox(2, 1280, 720, 1, 0);
  EXPECT_EQ(h.tap(box.x + box.w - 8, box.y + 8), harness::Tap::Ran);
  EXPECT_EQ(app.panel, 29);
  EXPECT_FLOAT_EQ(app.panelScroll, 120);
  // A third panel in between forgets the way back.
  app.panel = 2;
  app.backPanel = 29;
  h.draw([](game::App& a) { a.drawPanel(); });
  app.panel = 6;
  h.draw([](game::App& a) { a.drawPanel(); });
  EXPECT_EQ(app.backPanel, 0);
  app.panel = 2;
  h.draw([](game::App& a) { a.drawPanel(); });
  EXPECT_EQ(h.tap(box.x + box.w - 8, box.y + 8), harness::Tap::Ran);
  EXPECT_EQ(app.panel, 0);
  // The villager page opened from the list returns to the list (the page needs its villager,
  // or it hands over to the list by itself).
  app.personVillager = core::addVillager(h.game(), core::Job::baker)->id;
  app.panel = 19;
  app.backLink = true;
  app.backLinkScroll = 40;
  h.draw([](game::App& a) { a.drawPanel(); });
  EXPECT_EQ(h.tap(box.x + box.w - 8, box.y + 8), harness::Tap::Ran);
  EXPECT_EQ(app.panel, 7);
  EXPECT_FLOAT_EQ(app.panelScroll, 40);
}

}  // namespace
