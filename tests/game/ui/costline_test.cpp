// The cost line as the recording UI sees it: icons and counts in order, their
// places and sizes, the colours of met and short parts, centring, and a line
// too wide for its room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/state.h"
#include "game/ui/names.h"
#include "tests/game/harness/panel_harness.h"
#include "tests/game/ui/price.h"

namespace {

using core::Item;

using uitest::price;

struct Drawn {
  std::vector<int> icons;
  std::vector<float> iconX;
  std::vector<std::string> texts;
  std::vector<render::RGBA> colours;
};

Drawn drawnLine(harness::Panel& h, float x, float y, const core::Cost& cost, bool centred, float maxWidth) {
  h.draw([&](game::App& app) { app.costLine(x, y, cost, centred, maxWidth); });
  Drawn drawn;
  for (const render::DrawOp* icon : h.ops(render::DrawOp::Icon)) {
    drawn.icons.push_back(icon->id);
    drawn.iconX.push_back(icon->x);
  }
  for (const render::DrawOp* text : h.ops(render::DrawOp::Text)) {
    drawn.texts.emplace_back(h.log.text(*text));
    drawn.colours.push_back(text->colour);
  }
  return drawn;
}

TEST(CostLine, PartsInOrderWithTheirColours) {
  harness::Panel h;
  h.game().coins = 50;
  h.game().inventory[int(Item::wood)] = 2500;
  h.game().inventory[int(Item::brick)] = 3;
  const render::RGBA dark = render::rgba(0x3E2E22), red = render::rgba(0xD2533F);
  struct Case {
    core::Cost cost;
    std::vector<int> icons;
    std::vector<std::string> texts;
    std::vector<bool> met;
  };
  const Case cases[] = {
      {price(0), {128}, {"free"}, {true}},
      {price(40, Item::wood, 40), {128, 13}, {"40", "999+/40"}, {true, true}},
      {price(120, Item::brick, 40), {128, 31}, {"120", "3/40"}, {false, false}},
  };
  for (const Case& c : cases) {
    const Drawn drawn = drawnLine(h, 100, 200, c.cost, false, 0);
    EXPECT_EQ(drawn.icons, c.icons);
    EXPECT_EQ(drawn.texts, c.texts);
    ASSERT_EQ(drawn.colours.size(), c.met.size());
    for (std::size_t i = 0; i < c.met.size(); ++i) EXPECT_EQ(drawn.colours[i], c.met[i] ? dark : red) << drawn.texts[i];
  }
}

TEST(CostLine, PlacesAndSizesFollowTheScale) {
  harness::Panel h;
  h.game().coins = 500;
  h.game().inventory[int(Item::wood)] = 7;
  for (float scale : {1.0f, 2.0f}) {
    h.resize(int(1280 * scale), int(720 * scale));
    const float s = h.app().uiScale;
    ASSERT_FLOAT_EQ(s, scale);
    h.draw([&](game::App& app) { app.costLine(100, 200, price(120, Item::wood, 5), false, 0); });
    const auto icons = h.ops(render::DrawOp::Icon);
    const auto texts = h.ops(render::DrawOp::Text);
    ASSERT_EQ(icons.size(), 2u);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_FLOAT_EQ(icons[0]->x, 100);
    EXPECT_FLOAT_EQ(icons[0]->y, 200);
    EXPECT_FLOAT_EQ(icons[0]->w, 22 * s);
    EXPECT_FLOAT_EQ(icons[0]->line, 1);  // full opacity
    EXPECT_FLOAT_EQ(texts[0]->x, 100 + 26 * s);
    EXPECT_FLOAT_EQ(texts[0]->y, 200 + (22 * s - h.app().ui.lineHeight(1)) / 2);  // centred on the icon
    EXPECT_EQ(texts[0]->id, 1);
    EXPECT_EQ(texts[0]->align, 0);
    // The next part begins 8 s after the drawn text.
    EXPECT_FLOAT_EQ(icons[1]->x, 100 + 26 * s + texts[0]->w + 8 * s);
    EXPECT_EQ(h.log.text(*texts[1]), "7/5");
  }
}

TEST(CostLine, CentringAndALineTooWide) {
  harness::Panel h;
  h.game().coins = 10;
  h.game().inventory[int(Item::wood)] = 2500;
  h.game().inventory[int(Item::brick)] = 3;
  const core::Cost cost = price(120, Item::wood, 40, Item::brick, 40);
  const game::CostLine full = game::costLineParts(h.app(), cost, 0);

  // Centred with room to spare: the whole line about x.
  Drawn drawn = drawnLine(h, 640, 100, cost, true, full.width + 50);
  EXPECT_FLOAT_EQ(drawn.iconX[0], 640 - full.width / 2);
  EXPECT_EQ(drawn.texts, (std::vector<std::string>{"120", "999+/40", "3/40"}));

  // Too wide: the met part shows its need only, the short ones keep stock and
  // need; still too wide, it is centred on its room and runs over on the right.
  drawn = drawnLine(h, 640, 100, cost, true, 60);
  EXPECT_EQ(drawn.texts, (std::vector<std::string>{"120", "40", "3/40"}));
  EXPECT_EQ(drawn.colours[2], render::rgba(0xD2533F));
  EXPECT_FLOAT_EQ(drawn.iconX[0], 640 - 30);

  // Shortened and now fitting: centred on its own width.
  const game::CostLine shortened = game::costLineParts(h.app(), cost, full.width - 1);
  ASSERT_LT(shortened.width, full.width - 1);
  drawn = drawnLine(h, 640, 100, cost, true, full.width - 1);
  EXPECT_FLOAT_EQ(drawn.iconX[0], 640 - shortened.width / 2);

  // A room of 0 or less is no limit, however small the window made it.
  drawn = drawnLine(h, 20, 100, cost, false, -40);
  EXPECT_EQ(drawn.texts, (std::vector<std::string>{"120", "999+/40", "3/40"}));
  EXPECT_FLOAT_EQ(drawn.iconX[0], 20);
  // No hit area: a panel that makes a price tappable adds its own.
  EXPECT_TRUE(h.app().lastHits.empty());
}

TEST(CostLine, OtherLanguages) {
  harness::Panel h(1280, 720, "ja");
  const Drawn drawn = drawnLine(h, 10, 10, price(0), false, 0);
  EXPECT_EQ(drawn.texts, (std::vector<std::string>{i18n::tr("build.free")}));
  EXPECT_NE(drawn.texts[0], "free");
  h.setLanguage("de");
  h.game().coins = 0;
  EXPECT_EQ(drawnLine(h, 10, 10, price(1500), false, 0).texts, (std::vector<std::string>{"1.500"}));
}

}  // namespace
