// What the front screens share: font slots, the logo's measure, the links
// of the about screen and the licence table of this build.
#pragma once
#include <cstdint>

#include "render/text/ui.h"

namespace game {

struct App;

inline constexpr render::Font kFontText = 0, kFontBold = 1, kFontSmall = 2, kFontLarge = 3, kFontLogo = 4;
inline constexpr render::Align kLeft = 0, kMiddle = 1, kRight = 2;

// The display name as the splash and the title set it: letter by letter.
struct LogoMetrics {
  render::Font font = kFontLogo;
  float spacing = 0, width = 0, x0 = 0, y = 0, lineHeight = 0;
};
LogoMetrics logoMetrics(App& app);  // font 3 with closer letters when font 4 is wider than 0.9 W

// int(alpha x 255), truncated: every faded colour of the front screens.
inline render::RGBA faded(std::uint32_t rgb, double alpha) {
  const double a = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha;
  return render::rgba(rgb, std::uint32_t(a * 255));
}

// One outside component: its group's catalogue key, then texts as they stand.
struct LicenceRow {
  const char* group;
  const char* name;
  const char* version;
  const char* licence;
  const char* url;
};
inline constexpr int kLicenceRows = 8;
extern const LicenceRow kLicenses[kLicenceRows];

// Opens an address in the system's browser (SDL_OpenURL) and journals it.
// A test points `urlOpener` at a function of its own to see the calls
// without starting a browser; null, the default, is the browser.
using UrlOpener = void (*)(const char* url);
inline UrlOpener urlOpener = nullptr;
void openUrl(const char* url);

// The makers' addresses, opened by the about screen's links.
inline constexpr const char* kMakerHost = "varnolle.example";
inline constexpr const char* kMakerSite = "https://varnolle.example/";
inline constexpr const char* kMakerApps = "https://varnolle.example/apps";
inline constexpr const char* kMakerMail = "hello@varnolle.example";
inline constexpr const char* kMakerMailto = "mailto:hello@varnolle.example";
inline constexpr const char* kMakerLine = "Varnolle Software";
inline constexpr const char* kMakerNotice = "\xC2\xA9 2026 Varnolle Software. All rights reserved.";

}  // namespace game
