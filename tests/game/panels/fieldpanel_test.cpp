// The field and orchard panel through the panel harness: the planted and the
// empty faces of fields and orchards, the crop cards (locked, free, paid),
// sowing one plot, sowing every empty field (with its partial and fruit
// faults mended), the two-tap clear with its time-out, and Move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "game/panels/land/land.h"
#include "i18n/i18n.h"
#include "tests/game/harness/panel_harness.h"

namespace {

constexpr float kX = 194, kY = 107, kW = 892, kH = 499;  // the panel's content at 1280 x 720

std::string tr(const char* key) { return i18n::tr(key); }

struct Plot {
  harness::Panel h;
  int id = 0;

  explicit Plot(core::Kind kind) {
    id = core::addBuilding(h.game(), kind, 10, 10)->id;
    h.game().chestSeen = 1000;  // no level chest in between
    h.app().panel = 3;
    h.app().selectedBuilding = id;
  }
  core::Building& b() { return *h.game().building(id); }
  void sow(core::Item crop, double age, double left) {
    const double now = h.app().now();
    b().planted = 1;
    b().crop = crop;
    b().plantedAt = now - age;
    b().ripeAt = now + left;
  }
  void draw(float w = kW, float height = kH) {
    h.draw([&](game::App& app) { app.drawField(kX, kY, w, height); });
  }
  bool shows(const std::string& text) const { return h.text(text) != nullptr; }
  // A tap on the crop card whose name is drawn.
  harness::Tap tapCrop(core::Item crop) {
    const render::DrawOp* name = h.text(i18n::tr(("item." + std::string(core::itemKey(crop))).c_str()));
    if (!name) return harness::Tap::Missed;
    return h.tap(name->x, name->y + 4);
  }
  std::vector<std::string> buttons() {
    std::vector<std::string> labels;
    for (const auto& hit : h.app().lastHits)
      if (hit.tap >= 0) labels.emplace_back(h.app().tapLabel(hit));
    return labels;
  }
};

std::string cropName(core::Item crop) { return i18n::tr(("item." + std::string(core::itemKey(crop))).c_str()); }

TEST(FieldPanel, EachFaceShowsItsLinesAndButtons) {
  const std::string clear = tr("field.clear"), move = tr("btn.move");
  const std::string all = i18n::fmt("field.plant_all", {cropName(core::Item::wheat)});
  const struct {
    core::Kind kind;
    bool planted, ripe;
    const char* marker;
    std::vector<std::string> buttons;
    int cards;
  } rows[] = {
      // A planted plot names its one crop; an empty one shows a card per crop.
      {core::Kind::field, true, false, nullptr, {clear, move}, 1},
      {core::Kind::field, true, true, "field.ripe", {clear, move}, 1},
      {core::Kind::field, false, false, nullptr, {all, move}, 12},
      {core::Kind::orchard, false, false, "orchard.pick", {}, 10},
      {core::Kind::orchard, true, false, nullptr, {clear, move}, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(core::kindKey(row.kind)) + (row.planted ? " planted" : " empty") + (row.ripe ? " ripe" : ""));
    Plot p(row.kind);
    const core::Item crop = row.kind == core::Kind::orchard ? core::Item::apple : core::Item::corn;
    if (row.planted) p.sow(crop, 100, row.ripe ? -5 : 125);
    p.draw();
    if (row.marker) { EXPECT_TRUE(p.shows(tr(row.marker))); }
    EXPECT_EQ(p.buttons(), row.buttons);
    if (row.planted) {
      EXPECT_TRUE(p.shows(cropName(crop)));
      if (!row.ripe) { EXPECT_TRUE(p.shows(i18n::fmt("field.ready_in", {"2:05"}))); }
    }
    int cards = 0;
    for (const core::CropDef* def : game::plotCrops(row.kind == core::Kind::orchard)) cards += p.shows(cropName(def->item));
    EXPECT_EQ(cards, row.cards);
  }
}

TEST(FieldPanel, GrowthBarFollowsTheClockAndFillsWhenRipe) {
  Plot p(core::Kind::field);
  p.sow(core::Item::corn, 60, 60);
  auto fill = [&] {
    for (const render::DrawOp* op : p.h.ops(render::DrawOp::Box))
      if (op->colour == render::rgba(0x5FA544) && op->y == kY + 70) return op->w;
    return -1.0f;
  };
  p.draw();
  const float track = kW - 170;
  EXPECT_NEAR(fill(), track / 2, 1.0f);
  p.sow(core::Item::corn, 120, -1);
  p.draw();
  EXPECT_NEAR(fill(), track, 0.01f);
  EXPECT_TRUE(p.shows(tr("field.ripe")));
  // Just sown: the fill keeps its round ends.
  p.sow(core::Item::corn, 0, 120);
  p.draw();
  EXPECT_NEAR(fill(), 22, 0.5f);
}

TEST(FieldPanel, CropCardsShowLocksFreeSeedAndPrices) {
  Plot p(core::Kind::field);
  p.h.game().level = 2;
  p.draw();
  // Wheat is free, corn costs a coin, carrots wait for level 4.
  EXPECT_TRUE(p.shows("1:00  \xC2\xB7  " + tr("build.free")));
  EXPECT_TRUE(p.shows("4:00  \xC2\xB7  "));
  EXPECT_TRUE(p.shows("1"));
  EXPECT_NE(p.h.text(i18n::fmt("build.need_level", {"4"}), render::rgba(0xD2533F)), nullptr);
  EXPECT_EQ(p.tapCrop(core::Item::carrot), harness::Tap::Blocked);  // locked: the grid's blocker only
  int coins = 0;
  for (const render::DrawOp* op : p.h.ops(render::DrawOp::Icon)) coins += op->id == 128 && op->w == 20;
  EXPECT_GE(coins, 1);
  // The card shows the catalogue's grow time, not the orchard's double or the season's.
  Plot orchard(core::Kind::orchard);
  orchard.h.game().level = 6;
  orchard.draw();
  EXPECT_TRUE(orchard.shows("20:00  \xC2\xB7  "));
}

TEST(FieldPanel, SowingOnePlot) {
  Plot p(core::Kind::field);
  core::Game& g = p.h.game();
  g.level = 2;
  g.coins = 5;
  // No farmer: refused, the panel stays, the crop is remembered all the same.
  p.draw();
  p.h.journal();
  EXPECT_EQ(p.tapCrop(core::Item::corn), harness::Tap::Ran);
  EXPECT_EQ(p.b().planted, 0);
  EXPECT_EQ(p.h.app().panel, 3);
  EXPECT_EQ(p.h.sounds.back(), int(sound::Sfx::Fail));
  EXPECT_EQ(p.h.toasts(), (std::vector<std::string>{tr("msg.need_farmer")}));
  EXPECT_EQ(p.h.app().plantCrop, int(core::Item::corn));
  EXPECT_EQ(p.h.journal(), (std::vector<std::string>{"result msg.need_farmer", "toast! " + tr("msg.need_farmer")}));
  // With a farmer the seed is paid, the field sown and the panel closed.
  core::addVillager(g, core::Job::farmer);
  p.draw();
  EXPECT_EQ(p.tapCrop(core::Item::corn), harness::Tap::Ran);
  EXPECT_EQ(p.b().planted, 1);
  EXPECT_EQ(p.b().crop, core::Item::corn);
  EXPECT_EQ(g.coins, 4);
  EXPECT_EQ(p.h.sounds.back(), int(sound::Sfx::Sow));
  EXPECT_EQ(p.h.app().panel, 0);
  EXPECT_TRUE(p.h.app().saveSoon);
}

TEST(FieldPanel, FruitTappedInAnOrchardNeverReachesTheFields) {
  Plot orchard(core::Kind::orchard);
  core::Game& g = orchard.h.game();
  g.level = 6;
  g.coins = 100;
  core::addVillager(g, core::Job::farmer);
  const int field = core::addBuilding(g, core::Kind::field, 20, 20)->id;
  orchard.draw();
  EXPECT_EQ(orchard.tapCrop(core::Item::apple), harness::Tap::Ran);
  EXPECT_EQ(orchard.b().crop, core::Item::apple);
  EXPECT_EQ(g.coins, 60);
  orchard.h.app().panel = 3;
  orchard.h.app().selectedBuilding = field;
  orchard.draw();
  const std::string wheat = i18n::fmt("field.plant_all", {cropName(core::Item::wheat)});
  EXPECT_EQ(orchard.h.tapLabel(wheat), harness::Tap::Ran);
  EXPECT_EQ(g.building(field)->crop, core::Item::wheat);
  EXPECT_EQ(g.building(field)->planted, 1);
  EXPECT_EQ(game::fieldCrop(int(core::Item::apple)), core::Item::wheat);
  EXPECT_EQ(game::fieldCrop(int(core::Item::sunflower)), core::Item::sunflower);
  EXPECT_EQ(game::fieldCrop(200), core::Item::wheat);
}

// "Plant all" sows the crop its label named when it was drawn. A crop card
// tapped in the same frame (a fast pair of taps) remembers a new crop, but the
// button under the second tap still said wheat.
TEST(FieldPanel, PlantAllSowsTheCropItsLabelNamed) {
  for (const bool cardSows : {true, false}) {
    SCOPED_TRACE(cardSows ? "the card sowed this field" : "the card was refused for want of coins");
    Plot p(core::Kind::field);
    core::Game& g = p.h.game();
    g.level = 2;
    g.coins = cardSows ? 10 : 0;
    core::addVillager(g, core::Job::farmer);
    const int other = core::addBuilding(g, core::Kind::field, 20, 20)->id;
    p.draw();
    const std::string wheat = i18n::fmt("field.plant_all", {cropName(core::Item::wheat)});
    ASSERT_NE(p.h.labelled(wheat), nullptr);
    EXPECT_EQ(p.tapCrop(core::Item::corn), harness::Tap::Ran);
    EXPECT_EQ(p.h.app().plantCrop, int(core::Item::corn));
    EXPECT_EQ(p.h.tapLabel(wheat), harness::Tap::Ran);
    EXPECT_EQ(g.building(other)->planted, 1);
    EXPECT_EQ(g.building(other)->crop, core::Item::wheat);
    EXPECT_EQ(p.b().crop, cardSows ? core::Item::corn : core::Item::wheat);
  }
}

TEST(FieldPanel, SowingEveryEmptyField) {
  Plot p(core::Kind::field);
  core::Game& g = p.h.game();
  g.level = 2;
  core::addVillager(g, core::Job::farmer);
  p.h.app().plantCrop = int(core::Item::corn);
  const std::string label = i18n::fmt("field.plant_all", {cropName(core::Item::corn)});
  for (int i = 0; i < 2; ++i) core::addBuilding(g, core::Kind::field, 14 + 3 * i, 10);
  core::addBuilding(g, core::Kind::orchard, 24, 10);  // never sown by it

  // Nothing can be paid: the first refusal is the answer and the panel stays.
  g.coins = 0;
  p.draw();
  EXPECT_EQ(p.h.tapLabel(label), harness::Tap::Ran);
  EXPECT_EQ(g.plantedFields(), 0);
  EXPECT_EQ(p.h.toasts(), (std::vector<std::string>{tr("msg.no_coins")}));
  EXPECT_EQ(p.h.app().panel, 3);

  // Seed money for two of three: two sown, and both the count and the reason for the third told.
  p.h.app().toasts.clear();
  g.coins = 2;
  p.draw();
  p.h.sounds.clear();
  EXPECT_EQ(p.h.tapLabel(label), harness::Tap::Ran);
  EXPECT_EQ(g.plantedFields(), 2);
  EXPECT_EQ(g.coins, 0);
  EXPECT_EQ(p.h.toasts(), (std::vector<std::string>{i18n::fmt("field.sown", {"2", cropName(core::Item::corn)}),
                                                     tr("msg.no_coins")}));
  EXPECT_EQ(p.h.sounds, (std::vector<int>{int(sound::Sfx::Tap), int(sound::Sfx::Sow), int(sound::Sfx::Fail)}));
  EXPECT_EQ(p.h.app().panel, 0);

  // The one field left, all well: sown without a message.
  p.h.app().toasts.clear();
  g.coins = 10;
  p.b().planted = 0;
  p.h.app().panel = 3;
  p.h.app().selectedBuilding = p.id;
  p.draw();
  EXPECT_EQ(p.h.tapLabel(label), harness::Tap::Ran);
  EXPECT_EQ(p.h.app().panel, 0);
  EXPECT_EQ(g.plantedFields(), 3);
  EXPECT_TRUE(p.h.app().toasts.empty());
  // Every field sown between drawing and tapping: "nothing" with the fail sound.
  p.h.app().panel = 3;
  p.h.app().selectedBuilding = p.id;
  p.b().planted = 0;
  p.draw();
  p.b().planted = 1;  // sown between drawing and tapping
  EXPECT_EQ(p.h.tapLabel(label), harness::Tap::Ran);
  EXPECT_EQ(p.h.toasts(), (std::vector<std::string>{tr("msg.nothing")}));
  EXPECT_EQ(p.h.sounds.back(), int(sound::Sfx::Fail));
}

TEST(FieldPanel, ClearTakesTwoTapsWithinFourSeconds) {
  Plot p(core::Kind::field);
  p.sow(core::Item::wheat, 10, 50);
  const std::string clear = tr("field.clear"), sure = tr("inv.sure"), id = std::to_string(p.id);
  p.draw();
  p.h.journal();
  EXPECT_EQ(p.h.tapLabel(clear), harness::Tap::Ran);
  EXPECT_EQ(p.h.journal(), (std::vector<std::string>{"tap \"" + clear + "\" in field", "tap \"clear field\" (arm) #" + id}));
  p.draw();
  EXPECT_NE(p.h.labelled(sure), nullptr);
  // Too late: the second tap arms again instead of clearing.
  p.h.advance(4.5);
  p.draw();
  EXPECT_EQ(p.h.labelled(sure), nullptr);
  EXPECT_EQ(p.h.tapLabel(clear), harness::Tap::Ran);
  EXPECT_EQ(p.b().planted, 1);
  p.h.advance(3.5);
  p.draw();
  p.h.journal();
  EXPECT_EQ(p.h.tapLabel(sure), harness::Tap::Ran);
  EXPECT_EQ(p.b().planted, 0);
  EXPECT_EQ(p.h.journal(), (std::vector<std::string>{"tap \"" + sure + "\" in field", "tap \"clear field\" (do) #" + id,
                                                     "toast " + tr("field.cleared")}));
  EXPECT_EQ(p.h.sounds.back(), int(sound::Sfx::Clear));
  EXPECT_EQ(p.h.toasts(), (std::vector<std::string>{tr("field.cleared")}));
  EXPECT_EQ(p.h.app().panel, 3);
  EXPECT_TRUE(p.h.app().confirmKey.empty());
  p.draw();
  EXPECT_TRUE(p.shows(i18n::fmt("field.capacity", {"0", "0"})));

  // Armed, then emptied by the farmer's harvest before the second tap: "nothing".
  p.sow(core::Item::wheat, 10, 50);
  p.draw();
  p.h.tapLabel(clear);
  p.draw();
  p.b().planted = 0;
  EXPECT_EQ(p.h.tapLabel(sure), harness::Tap::Ran);
  EXPECT_EQ(p.h.toasts().back(), tr("msg.nothing"));
  EXPECT_TRUE(p.h.app().confirmKey.empty());
}

TEST(FieldPanel, MoveAndVanishedPlot) {
  Plot p(core::Kind::field);
  p.draw();
  EXPECT_EQ(p.h.tapLabel(tr("btn.move")), harness::Tap::Ran);
  EXPECT_TRUE(p.h.app().placing);
  EXPECT_TRUE(p.h.app().movingBuilding);
  EXPECT_EQ(p.h.app().panel, 0);
  Plot gone(core::Kind::orchard);
  gone.h.game().buildings.clear();
  gone.draw();
  EXPECT_EQ(gone.h.app().panel, 0);
  EXPECT_TRUE(gone.h.texts().empty());
}

TEST(FieldPanel, CropGridAlwaysFitsAndNeverGoesNegative) {
  const struct {
    float w, h;
    int crops;
    bool field;
    int columns, rows;
    float cardW, cardH;
  } rows[] = {
      // 892 wide: four columns of 214; below a 26-pixel header line (and above
      // a field's button row) three rows share 399 or 463 pixels.
      {892, 499, 12, true, 4, 3, 214, 125},
      {892, 499, 10, false, 4, 3, 214, 146.333f},
      {1400, 800, 10, false, 6, 2, 223.333f, 200},
      {150, 40, 12, true, 1, 12, 150, 0},
      {-20, -20, 12, true, 1, 12, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.w);
    const game::CropGrid grid = game::cropGrid(0, row.w, row.h, row.crops, 26, row.field, 1);
    EXPECT_EQ(grid.columns, row.columns);
    EXPECT_EQ(grid.rows, row.rows);
    EXPECT_NEAR(grid.cardW, row.cardW, 0.01f);
    EXPECT_NEAR(grid.cardH, row.cardH, 0.01f);
    EXPECT_GE(grid.height, 0);
    if (row.h > 100) { EXPECT_EQ(grid.scrollMax, 0); }
  }
  // A tiny window: nothing drawn with a negative size.
  for (const bool planted : {true, false}) {
    Plot p(core::Kind::field);
    if (planted) p.sow(core::Item::wheat, 1, 10);
    p.draw(90, 60);
    for (const render::DrawOp& op : p.h.log.ops)
      if (op.kind == render::DrawOp::Box || op.kind == render::DrawOp::Icon) { EXPECT_GE(op.w, 0) << int(op.kind); }
  }
}

}  // namespace
