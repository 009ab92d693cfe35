// The settings and the language grid. Every tap changes the live settings
// record and writes it at once; there is no apply step. The language grid
// covers the window and lists the automatic choice and every language in its
// own name, running down the columns.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/front/front.h"
#include "game/shell/app.h"
#include "game/ui/hitentry.h"
#include "i18n/i18n.h"
#include "platform/ztlayoutcheck.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr std::uint32_t kBlue = 0x3F7FBF, kOn = 0x5FA544, kOff = 0xB8A890, kInk = 0x3E2E22;

// The chosen language's own name; the automatic choice reads "System language".
std::string chosenName(const std::string& code) {
  if (code.empty()) return i18n::tr("settings.system_language");
  for (const i18n::Language& language : i18n::languages())
    if (!language.code.empty() && language.code == code) return language.name;
  return code;
}

}  // namespace

void App::drawSettings(float x, float y, float w, float h) {
  const float s = uiScale;
  core::Settings& set = store::settings();
  const float rh = std::min((h - (50 * s + 16 * s) - 5 * 12 * s) / 6, 56 * s);
  const float cx = x + 0.45f * w, cw = 0.55f * w;
  auto rowTop = [&](int k) { return y + float(k) * (rh + 12 * s); };
  auto label = [&](int k, const char* key) {
    ui.text(kFontBold, x, rowTop(k) + (rh - ui.lineHeight(kFontBold)) / 2, i18n::tr(key), render::rgba(kInk), kLeft);
  };
  // An on/off row: the opposite of the state it showed set, an effect run,
  // the settings written. Every row is one handler whose label reads only
  // On or Off: the row and its state tell them apart, so that a double
  // click flips a row once and one moved onto the next row flips that one.
  auto toggle = [&](int k, const char* key, std::uint8_t core::Settings::*flag, void (*effect)(App&, bool)) {
    label(k, key);
    const bool on = set.*flag != 0;
    const HitEntry state(*this, entryKey({k, on}));
    const ByEntry byEntry(*this);
    button(cx, rowTop(k) + 4 * s, cw, rh - 8 * s, i18n::tr(on ? "settings.on" : "settings.off"),
           [this, flag, effect, on] {
             core::Settings& live = store::settings();
             live.*flag = on ? 0 : 1;
             if (effect) effect(*this, !on);
             store::saveSettings();
           },
           true, on ? kOn : kOff);
  };

  // 0. Language.
  label(0, "settings.language");
  button(cx, rowTop(0) + 4 * s, cw, rh - 8 * s, chosenName(set.language) + "  \xE2\x80\xBA", [this] { panel = 10; },
         true, kBlue);

  // 1. Volume in steps of ten; muted sound stays silent.
  label(1, "settings.volume");
  auto volume = [this](int step) {
    core::Settings& live = store::settings();
    if (step < 0)
      live.volume = live.volume < 11 ? 0 : live.volume - 10;
    else
      live.volume = live.volume < 90 ? live.volume + 10 : 100;
    sound::setVolume(live.muted ? 0 : live.volume);
    store::saveSettings();
  };
  // Steppers: a step at every click of a double click.
  const std::size_t before = hits.size();
  button(cx, rowTop(1) + 4 * s, 56 * s, rh - 8 * s, "\xE2\x80\x93", [volume] { volume(-1); }, true, kBlue);
  button(cx + cw - 56 * s, rowTop(1) + 4 * s, 56 * s, rh - 8 * s, "+", [volume] { volume(1); }, true, kBlue);
  againLast(before);
  ui.text(kFontBold, cx + cw / 2, rowTop(1) + (rh - ui.lineHeight(kFontBold)) / 2,
          std::to_string(set.volume) + " %", render::rgba(kInk), kMiddle);

  // 2. to 5.
  toggle(2, "settings.music", &core::Settings::music, [](App&, bool on) { sound::setMusic(on); });
  toggle(3, "settings.shadows", &core::Settings::shadows, nullptr);
  toggle(4, "settings.daynight", &core::Settings::dayNight, nullptr);
  toggle(5, "settings.fullscreen", &core::Settings::fullscreen, [](App& app, bool on) {
    if (app.window) SDL_SetWindowFullscreen(app.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  });

  // The way to the about screen, and during a game back to the title.
  const float by = y + h - 50 * s;
  button(x, by, 0.48f * w, 50 * s, i18n::tr("panel.about"), [this] { panel = 13; }, true, kBlue);
  if (screen == kGame)
    button(x + 0.52f * w, by, 0.48f * w, 50 * s, i18n::tr("menu.title"), [this] { enterTitle(); }, true, 0xF2B33D);
}

void App::drawLanguage() {
  const float s = uiScale, W = float(screenW), H = float(screenH);
  const float left = float(insets[0]), top = float(insets[1]), right = float(insets[2]), bottom = float(insets[3]);
  const std::vector<i18n::Language>& list = i18n::languages();
  const int n = int(list.size());

  ui.rect(0, 0, W, H, render::rgba(0x101820, 71), 0);
  ztlayout::cover(0, 0, screenW, screenH);

  const float p = 14 * s;
  const float ah = H - top - bottom - 24 * s - 2 * p, aw = W - 2 * left - 24 * s - 2 * p;
  auto rowsFor = [n](int m) { return (n + m - 1) / m; };
  int m = 1;
  if (n >= 2) {
    m = n;
    for (int c = 1; c <= n; ++c)
      if (ah / float(rowsFor(c)) >= 30 * s) {
        m = c;
        break;
      }
    while (m < n && ah / float(rowsFor(m)) < 40 * s && aw / float(m + 1) >= 190 * s) ++m;
  }
  const int r = rowsFor(m);
  const float g = std::min(ah / float(r), 46 * s), cwl = std::min(aw / float(m), 250 * s);
  const float pw = float(m) * cwl + 2 * p, ph = float(r) * g + 2 * p;
  const float px = std::max(left + 12 * s, std::min(W - right - pw - 12 * s, W / 2));
  const float py = std::max(top + 12 * s, (H - ph) / 2);

  ui.shadow(px, py + 6 * s, pw, ph, 16 * s, 12 * s, 0.35f);
  ui.rect(px, py, pw, ph, render::rgba(0xFBF3E4), 16 * s);
  ui.ring(px, py, pw, ph, render::rgba(0xD9BF8C), 16 * s, 3 * s);
  ui.lcBox(px, py, pw, ph, "language", false);
  block(px, py, pw, ph);

  const std::string& chosen = store::settings().language;
  const render::Font font = g < 36 * s ? kFontSmall : kFontBold;
  for (int i = 0; i < n; ++i) {
    const i18n::Language& entry = list[std::size_t(i)];
    const float ex = px + p + float(i / r) * cwl, ey = py + p + float(i % r) * g;
    const float ew = cwl - 4 * s, eh = g - 4 * s;
    const bool isChosen = entry.code == chosen;
    if (isChosen)
      ui.rect(ex, ey, ew, eh, render::rgba(0xF2B33D), 8 * s);
    else if (!fromTouch && hover(ex, ey, ew, eh))
      ui.rect(ex, ey, ew, eh, render::rgba(0xFFFFFF, 30), 8 * s);
    ui.lcBox(ex, ey, ew, eh, "lang", false);
    const char* name = entry.code.empty() ? i18n::tr("settings.system_language") : entry.name.c_str();
    ui.fitText(font, ex + 10 * s, ey + (eh - ui.lineHeight(font)) / 2, name,
               render::rgba(isChosen ? 0x3A2A10 : kInk), ew - 20 * s, kLeft);
    const HitEntry language(*this, entryKey({i}));
    addHit(ex, ey, ew, eh, [this, i] {
      const std::string code = i18n::languages()[std::size_t(i)].code;
      i18n::setLanguage(code);
      store::settings().language = code;
      store::saveSettings();
      ui.setLanguage(i18n::effectiveLanguage(), i18n::sampleText());
      bakedLanguage = i18n::effectiveLanguage();
      panel = 9;
    });
  }
}

}  // namespace game
