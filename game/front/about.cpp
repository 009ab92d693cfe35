// The about screen (the makers, the version, links and the disclaimer) and
// the licences screen: the outside components with the versions this build
// was compiled against, each row opening the component's page.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/front/front.h"
#include "game/shell/app.h"
#include "game/ui/hitentry.h"
#include "i18n/i18n.h"
#include "licence_versions.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace game {

// Draws two panels into a box given by the caller and opens addresses from their rows and links.
// The about panel splits its width into columns, takes its wrapped texts from a cache kept on App,
// and shares both with the height measurement. That measurement adds up the drawing's steps by
// hand, so a spacing changed in one must change in the other. Taps are registered while drawing
// and handled later, either through openUrl or by switching the panel and resetting the scroll
// position that the licence list reads.
const LicenceRow kLicenses[kLicenceRows] = {
    {"lic.group_compiled", "stb_truetype", OSTREL_STB_TRUETYPE_VERSION, "MIT (chosen from MIT OR Public Domain)",
     "https://github.com/nothings/stb"},
    {"lic.group_compiled", "ztCrashReport", kVersion, "Varnolle Software (own code)", kMakerSite},
    {"lic.group_compiled", "SDL2", OSTREL_SDL2_VERSION, "Zlib", "https://www.libsdl.org/"},
    {"lic.group_compiled", "HarfBuzz", OSTREL_HARFBUZZ_VERSION, "MIT (Old MIT)", "https://harfbuzz.github.io/"},
    {"lic.group_compiled", "GNU FriBidi", OSTREL_FRIBIDI_VERSION, "LGPL-2.1-or-later",
     "https://github.com/fribidi/fribidi"},
    {"lic.group_compiled", "OpenSSL libcrypto", OSTREL_LIBCRYPTO_VERSION, "Apache-2.0", "https://www.openssl.org/"},
    {"lic.group_fonts", "Noto Sans", OSTREL_NOTO_VERSION, "OFL-1.1", "https://notofonts.github.io/"},
    {"lic.group_fonts", "Varnolle Ostrel script fonts (subsets of Noto Sans)", "Noto " OSTREL_NOTO_VERSION,
     "OFL-1.1", "https://notofonts.github.io/"},
};

// The address is journaled first, so the line is written even when a test's opener stands in for
// the browser.
void openUrl(const char* url) {
  journalline(std::string("open ") + url);
  if (urlOpener)
    urlOpener(url);
  else
    SDL_OpenURL(url);
}

namespace {

constexpr std::uint32_t kInk = 0x3E2E22, kMuted = 0x7A6450, kLink = 0x3F7FBF, kHeading = 0x8A5A35;

// The two columns side by side from 700 units on, else the card under the text.
struct AboutColumns {
  // With one column both widths are the full width.
  bool two;
  float textW, cardW;
};
// The comparison is strict: at s = 1 a width of 700 still gives one column, while 724 gives two of
// 350 with a gap of 24.
AboutColumns aboutColumns(float w, float s) {
  const bool two = w > 700 * s;
  const float lw = two ? (w - 24 * s) / 2 : w;
  return {two, lw, two ? w - lw - 24 * s : w};
}

}  // namespace

// Wraps again only when the language or a width differs from the last call. The result refers to
// the one shared cache, so a later call with other widths changes the texts behind an earlier
// reference.
const App::AboutTexts& App::aboutTextsFor(float textW, float cardW) {
  const float s = uiScale;
  AboutTexts& texts = aboutTexts;
  if (texts.language != i18n::effectiveLanguage() || texts.textWidth != textW || texts.cardWidth != cardW) {
    texts.language = i18n::effectiveLanguage();
    texts.textWidth = textW;
    texts.cardWidth = cardW;
    texts.version = i18n::fmt("about.version", {kVersion, std::to_string(kBuildNumber)});
    texts.licences = i18n::tr("panel.licenses");
    texts.tagline = ui.wrap(kFontText, i18n::tr("about.tagline"), textW);
    // The 28 is the card's inner margin of 14 on both sides. The text is wrapped for both font
    // sizes here, so drawAbout can pick one by the room it finds without wrapping again.
    texts.disclaimer = ui.wrap(kFontText, i18n::tr("about.disclaimer.text"), cardW - 28 * s);
    texts.disclaimerSmall = ui.wrap(kFontSmall, i18n::tr("about.disclaimer.text"), cardW - 28 * s);
  }
  return texts;
}

// Counts 12 above the title, 6 below it, 4 after each line and 12 at the bottom. At s = 1 with a
// bold line of 20, a text line of 16 and 5 lines this is 20 + 12 + 6 + 100 + 12 = 150.
float App::aboutCardHeight(bool small, std::size_t lines) const {
  const float s = uiScale;
  const render::Font font = small ? kFontSmall : kFontText;
  return ui.lineHeight(kFontBold) + 12 * s + 6 * s + float(lines) * (ui.lineHeight(font) + 4 * s) + 12 * s;
}

// Mirrors each step of y in drawAbout's text column. The 3 is the number of link calls there and
// must follow when a link is added or removed.
float App::aboutTextHeight(std::size_t taglineLines) const {
  const float s = uiScale, lineText = ui.lineHeight(kFontText);
  return ui.lineHeight(kFontLarge) + 2 * s + ui.lineHeight(kFontBold) + 4 * s + lineText + 6 * s +
         float(taglineLines) * (lineText + 4 * s) + 4 * s + lineText + 10 * s + 3 * (lineText + 6 * s);
}

float App::aboutHeightFor(float w) {
  const float s = uiScale;
  const AboutColumns cols = aboutColumns(w, s);
  const AboutTexts& texts = aboutTextsFor(cols.textW, cols.cardW);
  const float text = aboutTextHeight(texts.tagline.size());
  // The 12 and 50 are the gap and the height of the licences button under the card.
  const float card = aboutCardHeight(false, texts.disclaimer.size()) + 12 * s + 50 * s;
  // The last 4 is slack: drawn at exactly this height, the card has at least 4 * s more room than
  // it needs, so rounding does not tip it into the small font.
  return (cols.two ? std::max(text, card) : text + 6 * s + card) + 4 * s;
}

void App::drawAbout(float x, float y, float w, float h) {
  // The starting y is kept because y moves down with the text, while the card beside it and the
  // button are placed from the top.
  const float s = uiScale, top = y;
  const AboutColumns cols = aboutColumns(w, s);
  const bool twoColumns = cols.two;
  const float lw = cols.textW;
  const float lineText = ui.lineHeight(kFontText);

  ui.fitText(kFontLarge, x, y, kDisplayName, render::rgba(kInk), lw, kLeft);
  y += ui.lineHeight(kFontLarge) + 2 * s;
  ui.fitText(kFontBold, x, y, i18n::tr("about.by"), render::rgba(kInk), lw, kLeft);
  y += ui.lineHeight(kFontBold) + 4 * s;
  // The disclaimer card, right or below: its width is known before the left column is drawn.
  const float cardW = cols.cardW;
  const AboutTexts& texts = aboutTextsFor(lw, cardW);
  ui.fitText(kFontText, x, y, texts.version, render::rgba(kMuted), lw, kLeft);
  y += lineText + 6 * s;
  for (const std::string& line : texts.tagline) {
    ui.text(kFontText, x, y, line, render::rgba(kInk), kLeft);
    y += lineText + 4 * s;
  }
  y += 4 * s;
  ui.fitText(kFontText, x, y, kMakerNotice, render::rgba(kMuted), lw, kLeft);
  y += lineText + 10 * s;

  // A label underlined as a link; a tap opens the address. The links are
  // one handler: their place in the list tells them apart.
  int links = 0;
  auto link = [&](const char* label, const char* url) {
    // Capped at the column, so that neither the underline nor the tap area runs past it.
    const float width = std::min(ui.fitText(kFontText, x, y, label, render::rgba(kLink), lw, kLeft), lw);
    ui.rect(x, y + lineText - 3 * s, width, 1.5f * s, render::rgba(kLink, 153), 0);
    const HitEntry which(*this, entryKey({links++}));
    addHit(x, y, width, lineText, [url] { openUrl(url); });
    y += lineText + 6 * s;
  };
  link(kMakerHost, kMakerSite);
  link(kMakerMail, kMakerMailto);
  link(i18n::tr("about.all_apps"), kMakerApps);

  // The disclaimer card, right or below.
  const float cardX = twoColumns ? x + lw + 24 * s : x, cardY = twoColumns ? top : y + 6 * s;
  // bt is the lowest place the button may start; room is what the card may fill above it and the
  // gap of 12.
  const float bt = top + h - 50 * s, room = bt - 12 * s - cardY;
  const bool small = aboutCardHeight(false, texts.disclaimer.size()) > room;
  const render::Font font = small ? kFontSmall : kFontText;
  const std::vector<std::string>& lines = small ? texts.disclaimerSmall : texts.disclaimer;
  const float cardH = std::min(aboutCardHeight(small, lines.size()), room);
  card(cardX, cardY, cardW, cardH, false);
  ui.fitText(kFontBold, cardX + 14 * s, cardY + 12 * s, i18n::tr("about.disclaimer.title"), render::rgba(kHeading),
             cardW - 28 * s, kLeft);
  float ly = cardY + 12 * s + ui.lineHeight(kFontBold) + 6 * s;
  for (const std::string& line : lines) {
    ui.text(font, cardX + 14 * s, ly, line, render::rgba(kMuted), kLeft);
    ly += ui.lineHeight(font) + 4 * s;
  }

  // The way to the licences.
  const float bw = std::min(300 * s, cardW), e = std::min(bt, cardY + cardH + 12 * s);
  // Right-aligned with the card and 12 below it. As the card is capped at room, a short card pulls
  // the button up and a long one leaves it at bt.
  button(cardX + cardW - bw, e, bw, 50 * s, texts.licences,
         [this] {
           panel = 14;
           // The scroll position is shared between panels, so the list would otherwise open at an
           // offset left by another.
           panelScroll = 0;
         },
         true, kLink);
}

void App::drawLicenses(float x, float y, float w, float h) {
  const float s = uiScale;
  const float lineText = ui.lineHeight(kFontText), lineBold = ui.lineHeight(kFontBold),
              lineSmall = ui.lineHeight(kFontSmall);
  ui.fitText(kFontText, x, y, i18n::tr("lic.intro"), render::rgba(kMuted), w, kLeft);
  // The list gets the height left between the intro line and the two small lines at the foot.
  const float lt = y + lineText + 10 * s, fh = 2 * lineSmall + 10 * s, lh = h - (lt - y) - fh;
  const float rh = std::max(64 * s, lineBold + lineSmall + 16 * s);
  // The 2 counts the group headings, each 0.6 of a row; with a third group the last rows could not
  // be scrolled fully into view. At s = 1, rows of 64 and a list 400 high, the limit is 8 + 512 +
  // 76.8 - 400 = 196.8.
  panelScrollMax = std::max(0.0f, 8 * s + float(kLicenceRows) * rh + 2 * 0.6f * rh - lh);
  // Clamped on every draw, so a list that has grown taller pulls an old position back into range.
  panelScroll = std::clamp(panelScroll, 0.0f, panelScrollMax);

  block(x, lt, w, lh);
  clipPush(x - 4 * s, lt, w + 8 * s, lh);
  // "name version", joined once for the whole run.
  static const std::array<std::string, kLicenceRows> titles = [] {
    std::array<std::string, kLicenceRows> joined;
    for (int i = 0; i < kLicenceRows; ++i) joined[std::size_t(i)] = std::string(kLicenses[i].name) + " " + kLicenses[i].version;
    return joined;
  }();
  float ry = lt - panelScroll;
  std::string_view group;
  for (int i = 0; i < kLicenceRows; ++i) {
    const LicenceRow& row = kLicenses[i];
    // A heading comes wherever the group changes, so rows of one group must stand together in the
    // table.
    if (group != row.group) {
      group = row.group;
      ui.text(kFontBold, x, ry + 6 * s, i18n::tr(row.group), render::rgba(kHeading), kLeft);
      ry += 0.6f * rh;
    }
    const float licenceW = std::min(ui.measure(kFontText, row.licence), 0.45f * w);
    ui.fitText(kFontText, x + w - 10 * s, ry + 4 * s, row.licence, render::rgba(kMuted), licenceW, kRight);
    // The 44 is the margin of 10 on both sides and a gap of 24 before the licence.
    ui.fitText(kFontBold, x + 10 * s, ry + 4 * s, titles[std::size_t(i)], render::rgba(kInk),
               w - licenceW - 44 * s, kLeft);
    ui.text(kFontSmall, x + 10 * s, ry + 4 * s + lineBold, row.url, render::rgba(kLink), kLeft);
    // A row cut by the list's edge is drawn but takes no tap, since its area would reach over the
    // intro or the foot.
    if (ry >= lt && ry + rh <= lt + lh) {
      const char* url = row.url;
      // The key is the place in the table, not on the screen, so it stays with its component while
      // the list scrolls.
      const HitEntry which(*this, entryKey({i}));
      addHit(x, ry, w, rh, [url] { openUrl(url); });
    }
    ry += rh;
  }
  // The foot lies below the list and would be cut away if the clip were still set.
  clipPop();
  ui.fitText(kFontSmall, x, y + h - fh + 4 * s, i18n::tr("lic.fulltext"), render::rgba(kMuted), w, kLeft);
  ui.fitText(kFontSmall, x, y + h - fh + 4 * s + lineSmall, paths::asset("THIRD_PARTY_LICENSES.txt"),
             render::rgba(kInk), w, kLeft);
}

}  // namespace game
