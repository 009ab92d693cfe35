// The crash report offer after a crash in the last run: the report mailed
// through the desktop's mail program, or thrown away. Either way, or Escape,
// closes it for this run; a report not sent nor discarded is offered again
// at the next start.
#include <string>

#include "game/front/front.h"
#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "platform/ztcrash_common.h"

namespace game {

void App::drawCrash(float x, float y, float w, float h) {
  const float s = uiScale, line = ui.lineHeight(kFontText);
  CrashTexts& texts = crashTexts;
  if (texts.language != i18n::effectiveLanguage() || texts.width != w) {
    texts.language = i18n::effectiveLanguage();
    texts.width = w;
    texts.lines = ui.wrap(kFontText, i18n::tr("crash.text"), w);
    texts.send = i18n::tr("crash.send");
    texts.discard = i18n::tr("crash.discard");
  }
  float ly = y;
  for (const std::string& text : texts.lines) {
    ui.text(kFontText, x, ly, text, render::rgba(0x3E2E22), kLeft);
    ly += line;
  }
  const float bw = (w - 16 * s) / 2, by = y + h - 54 * s;
  button(x, by, bw, 54 * s, texts.send,
         [this] {
           // The crashed run's log goes along (the reporter keeps a copy of it
           // beside the report); the log of this run holds nothing of the crash.
           ztcrash::send(std::string());
           closeCrash();
         },
         true, 0x5FA544);
  button(x + bw + 16 * s, by, bw, 54 * s, texts.discard,
         [this] {
           ztcrash::discard();
           closeCrash();
         },
         true, 0xB8A890);
}

void App::closeCrash() {
  crashReport.clear();
  closePanel();
}

}  // namespace game
