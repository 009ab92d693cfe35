// Every widget, icon, badge and face of the kit drawn for real on a software
// context, with the icon atlas filled, in English, Arabic, Japanese and Hindi:
// one sheet per language under the build folder's pictures, to be looked at.
// The checks say what must show: green, blue, red and tan buttons with white
// labels, the red close button, the parchment card, yellow faces, atlas icons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "i18n/i18n.h"
#include "tests/game/harness/panel_picture.h"

namespace {

class WidgetPictures : public harness::PanelPicture {};

// A pixel's channels.
struct Rgb {
  int r, g, b;
};
Rgb at(const testgl::Picture& picture, float x, float y) {
  const uint8_t* p = picture.at(int(x), int(y));
  return {p[0], p[1], p[2]};
}
// Pixels of a box that are nearly white (label ink on a coloured face).
int whiteIn(const testgl::Picture& picture, float x, float y, float w, float h) {
  int count = 0;
  for (int py = int(y); py < int(y + h); ++py)
    for (int px = int(x); px < int(x + w); ++px) {
      const Rgb c = at(picture, float(px), float(py));
      count += c.r > 225 && c.g > 225 && c.b > 225;
    }
  return count;
}

// The sheet; the positions the checks look at are the ones written here.
void drawSheet(game::App& app) {
  using i18n::tr;
  render::UI& ui = app.ui;
  const render::RGBA ink = render::rgba(0x3E2E22), soft = render::rgba(0x7A6450);
  ui.rect(0, 0, 1280, 720, render::rgba(0xFFF9EC), 0);
  // Text buttons: default green, blue, red, disabled, hovered, too narrow.
  app.button(30, 20, 190, 52, tr("btn.move"), [] {});
  app.button(240, 20, 190, 52, tr("panel.build"), [] {}, true, 0x3F7FBF);
  app.button(450, 20, 190, 52, tr("btn.sell"), [] {}, true, 0xD2533F);
  app.button(660, 20, 190, 52, tr("panel.storage"), [] {}, false, 0x3F7FBF);
  app.button(870, 20, 190, 52, tr("panel.villagers"), [] {});  // the pointer is over it
  app.button(1080, 20, 70, 52, tr("panel.economy"), [] {});
  // Round buttons and the close button.
  app.roundButton(70, 150, 34, 131, "", [] {});
  app.roundButton(180, 150, 34, 129, tr("panel.rewards"), [] {}, false, 3);
  app.roundButton(290, 150, 34, 136, tr("panel.sea"), [] {}, true);
  app.roundButton(400, 150, 34, 128, "", [] {}, false, 1000);
  app.closeButton(500, 150);
  // Cards and tabs.
  app.card(560, 100, 330, 100, false);
  ui.fitText(1, 580, 112, tr("panel.villagers"), ink, 290, 0);
  ui.fitText(2, 580, 142, tr("panel.jobpick"), soft, 290, 0);
  app.card(910, 100, 330, 100, true);
  ui.fitText(1, 930, 112, tr("panel.festival"), ink, 290, 0);
  app.stackBadge(1230, 190, 1500);
  const char* tabs[3] = {"panel.log", "panel.orders", "panel.trader"};
  for (int i = 0; i < 3; ++i) {
    const float x = 30 + 170 * float(i);
    app.tabBg(x, 240, 160, 44, i == 0, i == 2);
    ui.fitText(1, x + 80, 250, tr(tabs[i]), i == 0 ? render::rgba(0xFFFFFF) : ink, 140, 1);
  }
  app.panelScroll = 60;
  app.panelScrollMax = 200;
  app.scrollbar(1250, 320, 160, 500);
  // Icons and badges.
  app.coinIcon(580, 240, 44);
  app.starIcon(640, 240, 44, 0);
  app.attentionBadge(720, 262, 8);
  app.attentionBadge(770, 262, 40);
  app.lockIcon(810, 240, 44, render::rgba(0x8A5A35), render::rgba(0xD8C29A));
  for (int rarity = 0; rarity <= 5; ++rarity) {
    core::Gear gear;
    gear.slot = std::uint8_t(rarity % 4);
    gear.rarity = core::Rarity(rarity);
    gear.metal = rarity >= 3;
    app.gearIcon(gear, 880 + 62 * float(rarity), 236, 56);
  }
  for (int i = 0; i < 4; ++i) {
    core::Recipe recipe{};
    recipe.out = core::Item::plank;
    recipe.nIn = 1;
    const core::Item woods[4] = {core::Item::wood, core::Item::oaklog, core::Item::birchlog, core::Item::palmlog};
    recipe.inputs[0] = {woods[i], 2};
    ui.icon(app.recipeOutCell(recipe), 30 + 60 * float(i), 330, 52, 1);
  }
  // Faces, turn arrows and lines.
  for (int mood = 0; mood <= 3; ++mood) app.moodFace(300 + 80 * float(mood), 360, 32, mood);
  app.turnArrow(660, 360, 60, -1, 0x3E2E22);
  app.turnArrow(740, 360, 60, 1, 0x3F7FBF);
  app.thickLine(800, 330, 900, 390, 8, render::rgba(0xD2533F));
  app.thickLine(920, 360, 920, 360, 10, render::rgba(0x5FA544));
  app.itemTip(core::Item::bread, 960, 330, 52);
  ui.icon(game::itemCell(int(core::Item::bread)), 960, 330, 52, 1);
}

TEST_P(WidgetPictures, EveryWidgetAndBadgeInFourScripts) {
  harness::resize(*app, context.width, context.height);
  app->pointerX = 960;
  app->pointerY = 40;
  testgl::Picture sheet;
  for (const char* language : harness::kFourScripts) {
    const std::string name = std::string("widgets_") + language + "_" + testgl::kindName(GetParam());
    ASSERT_TRUE(shootSheet(language, name, &sheet, drawSheet));

    // Button faces in their colours, each with its white label; the disabled one tan.
    const Rgb green = at(sheet, 40, 60), blue = at(sheet, 250, 60), red = at(sheet, 460, 60), tan = at(sheet, 670, 60);
    EXPECT_TRUE(green.g > green.r + 40 && green.g > green.b + 40) << language;
    EXPECT_TRUE(blue.b > blue.r + 60) << language;
    EXPECT_TRUE(red.r > red.g + 80) << language;
    EXPECT_TRUE(tan.r > tan.b && std::abs(tan.r - tan.g) < 40) << language;
    for (float x : {30.0f, 240.0f, 450.0f, 660.0f, 870.0f})
      EXPECT_GT(whiteIn(sheet, x + 12, 28, 166, 34), 30) << language << ": no label on the button at " << x;
    const Rgb hovered = at(sheet, 880, 60);
    EXPECT_GT(hovered.g, green.g) << language << ": the hovered face is lighter";
    // The close button: red with its white cross.
    const Rgb close = at(sheet, 500 - 11, 150);
    EXPECT_TRUE(close.r > 180 && close.g < 140) << language;
    EXPECT_GT(whiteIn(sheet, 490, 140, 20, 20), 20) << language << ": the dotted cross";
    // The card's parchment and a yellow face.
    const Rgb card = at(sheet, 870, 190);
    EXPECT_TRUE(card.r > 240 && card.g > 230 && card.b > 210) << language;
    const Rgb face = at(sheet, 300 + 20, 360 + 8);
    EXPECT_TRUE(face.r > 220 && face.g > 170 && face.b < 120) << language;
    // Atlas icons show: the coin and the oak planks are not the parchment.
    const Rgb coin = at(sheet, 602, 262), planks = at(sheet, 116, 356);
    EXPECT_LT(coin.b, 200) << language;
    EXPECT_LT(planks.b, 220) << language;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, WidgetPictures, testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);

}  // namespace
