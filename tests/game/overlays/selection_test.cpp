// The selected villager's card and its two pills.
#include <gtest/gtest.h>

#include "core/economy/hiring.h"
#include "core/model/state.h"
#include "i18n/i18n.h"
#include "tests/game/overlays/overlay_fixture.h"

namespace {

using overlaytest::Overlay;
using overlaytest::rgbOf;

const render::DrawOp* cardBox(const Overlay& o) {
  for (const render::DrawOp* op : o.h.ops(render::DrawOp::Box))
    if (rgbOf(op->colour) == 0xFFF6DF) return op;
  return nullptr;
}

// The pill discs: the coloured inner disc of each.
const render::DrawOp* pillDisc(const Overlay& o, std::uint32_t rgb) {
  for (const render::DrawOp* op : o.h.ops(render::DrawOp::Box))
    if (rgbOf(op->colour) == rgb && op->radius * 2 == op->w) return op;
  return nullptr;
}

void select(Overlay& o, int id) {
  o.app.selectedVillager = o.app.scene.selectedVillager = id;
  o.frame([](game::App& a) { a.drawSelection(); });
}

TEST(SelectionCard, AJoblessAdultsCardOpensTheJobPicker) {
  Overlay o;
  o.build(core::Kind::villa, 20, 20);
  const int id = o.villager(core::Job::none)->id;
  select(o, id);
  const render::DrawOp* card = cardBox(o);
  ASSERT_NE(card, nullptr);
  const core::Villager* v = o.g.villager(id);
  EXPECT_TRUE(o.text(o.app.villagerTitle(*v), 0xC0532A));
  EXPECT_TRUE(o.text(o.app.selectHint(*v), 0x7A6450));
  EXPECT_EQ(o.h.tap(card->x + 4, card->y + card->h - 4), harness::Tap::Ran);
  EXPECT_EQ(o.app.panel, 8);
  EXPECT_EQ(o.app.jobPickVillager, id);
  // The pills sit in a row above the card.
  const render::DrawOp* eye = pillDisc(o, 0x2E5E8C);
  ASSERT_NE(eye, nullptr);
  EXPECT_LT(eye->y + eye->h, card->y);
}

TEST(SelectionCard, AChildsCardIsNotTappableAndItsAutoPillRefuses) {
  Overlay o;
  o.build(core::Kind::villa, 20, 20);
  core::Villager* child = o.villager(core::Job::none);
  child->child = 1;
  const int id = child->id;
  select(o, id);
  const render::DrawOp* card = cardBox(o);
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(o.text(o.app.villagerTitle(*o.g.villager(id)), 0x3E2E22));
  EXPECT_EQ(o.h.tap(card->x + 4, card->y + card->h - 4), harness::Tap::Missed);
  const render::DrawOp* grey = pillDisc(o, 0x9A938A);
  ASSERT_NE(grey, nullptr);
  o.h.journal();
  EXPECT_EQ(o.h.tap(grey->x + grey->w / 2, grey->y + grey->h / 2), harness::Tap::Ran);
  EXPECT_EQ(o.h.toasts(), (std::vector<std::string>{i18n::tr("gather.nothing")}));
  const std::vector<std::string> lines = o.h.journal();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "tap auto-work on vil#" + std::to_string(id));
  EXPECT_FALSE(o.app.saveSoon);
}

TEST(SelectionCard, AFarmersAutoPillTurnsAutoWorkOff) {
  Overlay o;
  o.build(core::Kind::villa, 20, 20);
  core::Villager* farmer = o.villager(core::Job::farmer);
  ASSERT_TRUE(core::autoJob(core::Job::farmer));
  farmer->autoWork = 1;
  const int id = farmer->id;
  const std::string name = farmer->name;
  select(o, id);
  const render::DrawOp* green = pillDisc(o, 0x5FA544);
  ASSERT_NE(green, nullptr);
  EXPECT_GE(o.count(render::DrawOp::Tri), 1);  // the play triangle
  o.h.journal();
  EXPECT_EQ(o.h.tap(green->x + green->w / 2, green->y + green->h / 2), harness::Tap::Ran);
  EXPECT_EQ(o.g.villager(id)->autoWork & 1, 0);
  EXPECT_EQ(o.h.toasts(), (std::vector<std::string>{i18n::fmt("auto.off", {name})}));
  EXPECT_EQ(o.h.journal().front(), "tap auto-work off vil#" + std::to_string(id));
  EXPECT_TRUE(o.app.saveSoon);
  // Drawn again: grey with the two pause bars, and hovering tints it only for a mouse.
  o.h.point(0, 0);
  select(o, id);
  const render::DrawOp* grey = pillDisc(o, 0x9A938A);
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->colour >> 24, 0xFFu);
  o.h.point(grey->x + grey->w / 2, grey->y + grey->h / 2);
  select(o, id);
  EXPECT_EQ(pillDisc(o, 0x9A938A)->colour >> 24, 0xD8u);
  o.h.point(grey->x + grey->w / 2, grey->y + grey->h / 2, true);
  select(o, id);
  EXPECT_EQ(pillDisc(o, 0x9A938A)->colour >> 24, 0xFFu);
}

TEST(SelectionCard, TheEyeLooksThroughTheVillagersEyes) {
  Overlay o;
  o.build(core::Kind::villa, 20, 20);
  const int id = o.villager(core::Job::baker)->id;
  select(o, id);
  const render::DrawOp* eye = pillDisc(o, 0x2E5E8C);
  ASSERT_NE(eye, nullptr);
  EXPECT_EQ(o.h.tap(eye->x + eye->w / 2, eye->y + eye->h / 2), harness::Tap::Ran);
  EXPECT_EQ(o.app.selectedVillager, 0);
  EXPECT_EQ(o.app.scene.selectedVillager, 0);
  EXPECT_EQ(o.app.fpVillager, id);
}

TEST(SelectionCard, StaysInsideTheWindowAndGoesWithItsVillager) {
  Overlay o;
  o.build(core::Kind::villa, 20, 20);
  const int id = o.villager(core::Job::none)->id;
  o.app.camera.tx = 60;  // the island's middle far to the right: the villager near the left edge
  select(o, id);
  const render::DrawOp* card = cardBox(o);
  if (card) { EXPECT_GE(card->x, 6 - 0.01); }
  // A villager who has gone: the selection goes too.
  o.g.villagers.clear();
  select(o, id);
  EXPECT_EQ(o.app.selectedVillager, 0);
  EXPECT_EQ(o.app.scene.selectedVillager, 0);
  EXPECT_EQ(cardBox(o), nullptr);
}

}  // namespace
