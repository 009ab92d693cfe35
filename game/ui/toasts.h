// The rules of the toast queue that do not need the App: how long the toast
// on screen shows, how strong it is at a point of its time, and where the
// pill sits. The queue itself is App::toasts (App::toast, App::drawToasts).
#pragma once

namespace game {

inline constexpr int kToastsKept = 4;
inline constexpr float kToastHeight = 40;  // the pill's height in design units

// Seconds the front toast shows with `queued` toasts in the queue (itself included).
double toastDuration(int queued);
// Strength 0..1 at phase p of its time: fades in over the first 12 %, out over the last 15 %.
float toastFade(double phase);
// Top of the pill in pixels: under the HUD, higher over a panel, lower under the festival banner.
float toastTop(float scale, bool panelOpen, bool festival, int topInset);

}  // namespace game
