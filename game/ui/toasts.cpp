// Toasts: one-line messages in a pill at the top centre, shown one at a time,
// oldest first. The queue lives in the App and survives every change of
// screen and panel; it runs on App time, so a toast does not run out while no
// frames are drawn. News toasts keep what they were written from and are
// written again when the player chooses another language.
#include "game/ui/toasts.h"

#include <algorithm>

#include "core/model/calendar.h"
#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "platform/log.h"

namespace game {

double toastDuration(int queued) { return queued >= 3 ? 1.8 : 2.6; }

float toastFade(double phase) {
  if (phase < 0.12) return static_cast<float>(phase / 0.12);
  if (phase < 0.85) return 1.0f;
  return static_cast<float>(1.0 - (phase - 0.85) / 0.15);
}

float toastTop(float scale, bool panelOpen, bool festival, int topInset) {
  if (panelOpen) return 4 * scale;
  if (festival) return std::max(92 * scale, static_cast<float>(topInset) + 112 * scale);
  return 92 * scale;
}

void App::toast(const std::string& text, bool important) {
  for (const Toast& queued : toasts)
    if (queued.text == text) return;
  journalline((important ? "toast! " : "toast ") + text);
  toasts.push_back({text, toasts.empty() ? appTime : -1.0, important, {}, {}, false});
  // A long burst keeps the toast on screen and the newest; the oldest waiting go.
  while (static_cast<int>(toasts.size()) > kToastsKept) toasts.erase(toasts.begin() + 1);
}

void App::newsToast(const std::string& key, const std::string& args, bool important) {
  const std::string text = eventText(key, args);
  toast(text, important);
  // Queued, or already waiting with the same words: either way it follows the language from now on.
  for (Toast& queued : toasts)
    if (queued.text == text && queued.key.empty()) {
      queued.key = key;
      queued.args = args;
    }
}

void App::keyToast(const char* key, bool important) {
  const std::string text(i18n::tr(key));
  toast(text, important);
  for (Toast& queued : toasts)
    if (queued.text == text && queued.key.empty()) {
      queued.key = key;
      queued.plain = true;
    }
}

void App::drawToasts() {
  // A language chosen since the news came: the news says it in the new one.
  // Only the words change; the queue's order and times stay.
  const std::string& language = i18n::effectiveLanguage();
  if (language != toastLanguage) {
    toastLanguage = language;
    for (Toast& queued : toasts)
      if (!queued.key.empty())
        queued.text = queued.plain ? std::string(i18n::tr(queued.key.c_str())) : eventText(queued.key, queued.args);
  }
  if (toasts.empty()) return;
  const double t = appTime;
  const float s = uiScale;
  const double duration = toastDuration(static_cast<int>(toasts.size()));
  if (toasts.front().start < 0) toasts.front().start = t;
  if (t - toasts.front().start > duration) {
    toasts.erase(toasts.begin());
    if (toasts.empty()) return;
    toasts.front().start = t;
  }
  const Toast& front = toasts.front();
  const float y = toastTop(s, panel != 0, core::festActive(now()), insets[1]);
  const float fade = std::clamp(toastFade((t - front.start) / duration), 0.0f, 1.0f);
  const float h = kToastHeight * s;
  const float w = ui.measure(1, front.text) + 40 * s;
  const float x = (static_cast<float>(screenW) - w) / 2;
  ui.shadow(x, y + 2 * s, w, h, h / 2, 5 * s, 0.3f * fade);
  const std::uint32_t pill = front.important ? 0x9C3A2C : 0x3E6E2E;
  ui.rect(x, y, w, h, render::rgba(pill, static_cast<std::uint32_t>(fade * 0.94f * 255)), h / 2);
  ui.text(1, static_cast<float>(screenW) / 2, y + (h - ui.lineHeight(1)) / 2, front.text,
          render::rgba(0xFFFFFF, static_cast<std::uint32_t>(fade * 255)), 1);
}

}  // namespace game
