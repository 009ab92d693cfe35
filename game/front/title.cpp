// The title: the live island drifts behind a tinted sky (the frame moves the
// camera), a golden logo stands under turning rays, the slogan sits in a pill
// and a wooden board holds the menu. Leaving it for the island is enterGame.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "core/model/state.h"
#include "game/front/front.h"
#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "platform/ztlayoutcheck.h"
#include "store/store.h"

namespace game {

namespace {

// The board's four corner rivets: a dark disc with a light spot up and left.
void rivet(render::UI& ui, float cx, float cy, float s) {
  ui.glow(cx, cy, 4 * s, render::rgba(0x5E3C20), render::rgba(0x5E3C20), 16);
  ui.glow(cx - s, cy - s, 2.2f * s, render::rgba(0xE9C98A), render::rgba(0xE9C98A), 12);
}

}  // namespace

void App::drawTitle() {
  const float s = uiScale, W = float(screenW), H = float(screenH);
  const double T = appTime;
  const bool suppress = ui.lcSuppress;

  // 1. Tint over the scene.
  ui.rectV(0, 0, W, 0.5f * H, render::rgba(0x14324A, 114), render::rgba(0x14324A, 51), 0);
  // The bands cover 0.5 + 0.32 + 0.18 of the height, and each starts with the alpha the one above
  // ends on (51, then 0), so no edge shows.
  ui.rectV(0, 0.5f * H, W, 0.32f * H, render::rgba(0x14324A, 51), render::rgba(0x14324A, 0), 0);
  ui.rectV(0, 0.82f * H, W, 0.18f * H, render::rgba(0x14324A, 0), render::rgba(0x14324A, 127), 0);
  ztlayout::cover(0, 0, screenW, screenH);

  // 2. Layout.
  const float mw = std::min(0.8f * W, 380 * s);
  // Button height, gap and footer have to match titleLogoY, which places the logo by them. At H =
  // 500 and s = 1 a button is 42.5 high and a gap 9; from about H = 667 on they stay at 56 and 12.
  const float btnH = std::min(0.085f * H, 56 * s), gap = std::min(0.018f * H, 12 * s);
  const float footer = ui.lineHeight(kFontSmall) + 14 * s;
  const LogoMetrics logo = logoMetrics(*this);
  const float pulse = float(1 + 0.06 * std::sin(1.3 * T));
  const float cx = W / 2, cy = logo.y + 0.5f * logo.lineHeight;

  // 3. and 4. Rays and glow.
  const float R = logo.width * 0.62f * pulse;
  for (int i = 0; i < 12; ++i) {
    // Twelve rays 30 degrees apart turn at 0.12 radians a second, one round in about 52 seconds.
    // The factor 0.55 on the height flattens them into an ellipse around the wide logo.
    const double from = 0.12 * T + 0.5236 * i, to = from + 0.2;
    const render::RGBA rim = render::rgba(0xFFE9A0, 0);
    ui.tri(cx, cy, render::rgba(0xFFE9A0, 56), cx + R * float(std::cos(from)), cy + 0.55f * R * float(std::sin(from)),
           rim, cx + R * float(std::cos(to)), cy + 0.55f * R * float(std::sin(to)), rim);
  }
  ui.glow(cx, cy, logo.width * 0.42f * pulse, render::rgba(0xFFF0B0, 107), render::rgba(0xFFF0B0, 0), 40);

  // 5. The letters: shadow, five extrusion layers, then the face.
  static constexpr float kLayers[5] = {6.5f, 5.2f, 3.9f, 2.6f, 1.3f};
  const std::string_view name = kDisplayName;
  float x = logo.x0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const std::string_view ch = name.substr(i, 1);
    const float y = logo.y + 4 * s * float(std::sin(3 * T + 0.7 * double(i)));
    // Shadow and layers repeat the same letter, so lcSuppress is set for them and only the face is
    // drawn with the caller's value.
    ui.lcSuppress = true;
    ui.text(logo.font, x + 5 * s, y + 9 * s, ch, render::rgba(0x0A1E30, 127), kLeft);
    // Goes from the lowest layer at 6.5 units up to 1.3, so that each covers part of the one
    // below; the two lowest are darker.
    for (int layer = 0; layer < 5; ++layer)
      ui.textOutlined(logo.font, x, y + kLayers[layer] * s, ch, render::rgba(layer < 2 ? 0x6A3E14 : 0x8A5A1E),
                      render::rgba(0x4A2A0E), kLeft);
    ui.lcSuppress = suppress;
    ui.textOutlined(logo.font, x, y, ch, render::rgba(i % 2 == 0 ? 0xFFC44A : 0xFFF6D0), render::rgba(0x5A3A1E),
                    kLeft);
    x += ui.measure(logo.font, ch) + logo.spacing;
  }
  ui.lcBox(logo.x0, logo.y, logo.width, logo.lineHeight, "logo", false);

  // 6. The slogan pill.
  const char* slogan = i18n::tr("app.slogan");
  const float pillW = ui.measure(kFontBold, slogan) + 36 * s, ph = ui.lineHeight(kFontBold) + 10 * s;
  const float pillX = (W - pillW) / 2, pillY = logo.y + logo.lineHeight + 6 * s;
  ui.shadow(pillX, pillY + 3 * s, pillW, ph, ph / 2, 5 * s, 0.3f);
  ui.rectV(pillX, pillY, pillW, ph, render::rgba(0xFFFDF4), render::rgba(0xF2E2C0), ph / 2);
  ui.ring(pillX, pillY, pillW, ph, render::rgba(0xB08A55), ph / 2, 1.5f * s);
  ui.lcBox(pillX, pillY, pillW, ph, "slogan", true);
  ui.text(kFontBold, W / 2, pillY + 5 * s, slogan, render::rgba(0x8A5A35), kMiddle);

  // 7. The menu board.
  const float my = std::min(H - footer - 5 * (btnH + gap) - 8 * s, pillY + ph + 24 * s);
  const float mx = (W - mw) / 2;
  // The board reaches 18 units past the buttons at the sides and 16 above and below, hence the 36
  // and 32; five rows have four gaps between them.
  const float bx = mx - 18 * s, by = my - 16 * s, bw = mw + 36 * s, bh = 5 * btnH + 4 * gap + 32 * s;
  ui.shadow(bx, by + 8 * s, bw, bh, 22 * s, 18 * s, 0.45f);
  ui.rectV(bx, by, bw, bh, render::rgba(0xB07A48, 244), render::rgba(0x7E5430, 244), 22 * s);
  ui.rectV(bx + 5 * s, by + 5 * s, bw - 10 * s, bh - 10 * s, render::rgba(0xF8ECD2, 239), render::rgba(0xEAD8B4, 239),
           17 * s);
  ui.ring(bx, by, bw, bh, render::rgba(0x5E3C20), 22 * s, 2 * s);
  rivet(ui, bx + 13 * s, by + 13 * s, s);
  rivet(ui, bx + bw - 13 * s, by + 13 * s, s);
  rivet(ui, bx + 13 * s, by + bh - 13 * s, s);
  rivet(ui, bx + bw - 13 * s, by + bh - 13 * s, s);

  // 8. Six buttons in five rows.
  const core::Game& g = store::game();
  // Any one of the three signs is enough. It decides only the label: the button enters the island
  // either way.
  const bool played = store::hadSave() || g.level > 1 || g.stats[std::size_t(core::Stat::Built)] != 0;
  auto row = [&](int k) { return my + float(k) * (btnH + gap); };
  button(mx, row(0), mw, btnH, i18n::tr(played ? "menu.continue" : "menu.play"), [this] { enterGame(); }, true,
         0x5FA544);
  // Both slot buttons open the same panel, and slotsNewGame tells drawSlots which of its two forms
  // to show. With slotInfosAt at -100 its two-second wait counts as over, so the slots are read
  // afresh at the next draw. Clearing confirmKey disarms a delete or overwrite left half
  // confirmed.
  auto openSlots = [this](bool newGame) {
    panel = 25;
    slotsNewGame = newGame;
    slotInfosAt = -100;
    confirmKey.clear();
  };
  button(mx, row(1), mw, btnH, i18n::tr("menu.new"), [openSlots] { openSlots(true); }, true, 0xF2B33D);
  button(mx, row(2), mw, btnH, i18n::tr("menu.slots"), [openSlots] { openSlots(false); }, true, 0x3F7FBF);
  button(mx, row(3), mw, btnH, i18n::tr("menu.settings"), [this] { panel = 9; }, true, 0x3F7FBF);
  const float half = (mw - gap) / 2;
  button(mx, row(4), half, btnH, i18n::tr("panel.about"), [this] { panel = 13; }, true, 0x3F7FBF);
  button(mx + half + gap, row(4), half, btnH, i18n::tr("settings.quit"), [this] { quitRequested = true; }, true,
         0xD2533F);

  // 9. Footer.
  char footerText[96];
  std::snprintf(footerText, sizeof footerText, "%s  \xC2\xB7  v%s Build %d", kMakerNotice, kVersion, kBuildNumber);
  ui.textOutlined(kFontSmall, W / 2, H - footer + 4 * s, footerText, render::rgba(0xFFFFFF), render::rgba(0x14324A),
                  kMiddle);
}

// Closes what is open, ends any placing and makes islandView the camera, so the view does not
// start from where the title's drift left it. adopt() relies on this: it writes the new island's
// view into islandView first and then calls here.
void App::enterGame() {
  closePanel();
  placing = false;
  ghost.active = 0;
  // The size is carried over from the current camera, because islandView can hold another one,
  // such as the default after adopt() has reset it.
  const int w = camera.w, h = camera.h;
  camera = islandView;
  camera.w = w;
  camera.h = h;
  screen = kGame;
  screenSince = appTime;
}

}  // namespace game
