// An App's UI made ready to draw without a GL context: the real fonts and text
// engine (so every measure, fit and wrap is the game's own), the scale of a
// drawable and a language; every drawing call is appended to `log`. Used by
// the panel harness, the widget benchmark and the allocation tests.
#pragma once

#include <string>

#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "render/text/ui.h"
#include "tests/render/text/fontdir.h"

namespace harness {

// The drawable size and with it the UI scale, as the frame sets them.
inline void resize(game::App& app, int width, int height) {
  app.screenW = width;
  app.screenH = height;
  app.uiScale = game::uiScaleFor(width, height);
  app.ui.setScale(app.uiScale);
}

inline void useLanguage(game::App& app, const std::string& code) {
  i18n::setLanguage(code);
  app.ui.setLanguage(i18n::effectiveLanguage(), i18n::sampleText());
}

// False with the engine's message when the fonts cannot be loaded.
inline bool recordingUi(game::App& app, render::DrawLog* log, int width, int height, const std::string& language,
                        std::string* error) {
  if (!app.ui.engine.load(fonttest::fontDir(), error)) return false;
  app.screen = game::kGame;
  app.introDecided = true;
  resize(app, width, height);
  useLanguage(app, language);
  app.ui.recording = log;
  return true;
}

// One 2D pass as the frame runs it: the list being drawn emptied, the
// drawing, the lists swapped.
template <typename F>
void pass(game::App& app, render::DrawLog* log, F&& drawing) {
  if (log) log->clear();
  app.clearHits();
  app.ui.begin(app.screenW, app.screenH);
  drawing(app);
  app.ui.end();
  app.swapHits();
}

}  // namespace harness
