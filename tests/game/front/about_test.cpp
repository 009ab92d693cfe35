// The about screen's columns and links, the licence table with the versions
// of the libraries this build runs with, and the crash report's ways out.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fribidi.h>
#include <hb.h>
#include <openssl/opensslv.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "game/front/front.h"
#include "i18n/languages.h"
#include "platform/paths.h"
#include "platform/ztcrash_common.h"
#include "tests/game/front/front_fixture.h"

namespace {

using fronttest::FrontTest;
using harness::Tap;
namespace fs = std::filesystem;

struct About : FrontTest {};

std::string tr(const char* key) { return i18n::tr(key); }

TEST_F(About, OneColumnUpToSevenHundredTwoAbove) {
  auto licencesButton = [&]() { return h->labelled(tr("panel.licenses")); };
  h->draw([](game::App& a) { a.drawAbout(100, 80, 700, 520); });
  ASSERT_NE(licencesButton(), nullptr);
  const float oneColumnY = licencesButton()->y;
  const render::DrawOp* title = h->text(tr("about.disclaimer.title"));
  ASSERT_NE(title, nullptr);
  EXPECT_FLOAT_EQ(title->x, 100 + 14) << "the card below the links, full width";
  h->draw([](game::App& a) { a.drawAbout(100, 80, 701, 520); });
  title = h->text(tr("about.disclaimer.title"));
  ASSERT_NE(title, nullptr);
  EXPECT_FLOAT_EQ(title->x, 100 + (701 - 24) / 2.0f + 24 + 14) << "the card in the right column";
  EXPECT_LT(licencesButton()->y, oneColumnY);
  // The natural height, which sizes the frame, reaches below the button.
  EXPECT_GE(80 + app().aboutHeightFor(701), licencesButton()->y + licencesButton()->h);
  // Three links and the button; the button opens the licences at the top.
  int links = 0;
  for (const game::App::Hit& hit : app().lastHits) links += hit.handler && hit.tap < 0;
  EXPECT_EQ(links, 3);
  app().panelScroll = 80;
  EXPECT_EQ(h->tapLabel(tr("panel.licenses")), Tap::Ran);
  EXPECT_EQ(app().panel, 14);
  EXPECT_EQ(app().panelScroll, 0);
}

TEST_F(About, ADisclaimerTooLongForItsCardIsCutToTheRoom) {
  h->draw([](game::App& a) { a.drawAbout(100, 80, 701, 120); });
  const render::DrawOp* card = nullptr;
  for (const render::DrawOp* op : h->ops(render::DrawOp::Box))
    if (op->x > 400 && op->colour != 0 && !card) card = op;
  ASSERT_NE(card, nullptr);
  EXPECT_LE(card->y + card->h, 80 + 120 - 50 - 12 + 0.01f);
  // The small font was taken for its lines.
  int small = 0;
  for (const render::DrawOp* op : h->ops(render::DrawOp::Text)) small += op->id == 2 && op->x > 400;
  EXPECT_GT(small, 1);
}

// The frame holds the whole screen on the first frame after a language change,
// whatever the tagline wraps to, at the usual window sizes: links and the
// licences button inside the panel. Each language follows the one before it
// in the table, and then the one after it, as a sweep over them meets them.
TEST_F(About, TheFrameHoldsEveryLanguageFromItsFirstFrame) {
  const struct {
    int w, h;
  } sizes[] = {{1280, 720}, {1920, 1080}, {1024, 768}};
  for (const auto& size : sizes) {
    h->resize(size.w, size.h);
    for (int i = 0; i < 2 * i18n::kLanguageCount; ++i) {
      const int at = i < i18n::kLanguageCount ? i : 2 * i18n::kLanguageCount - 1 - i;
      const i18n::LanguageRow& language = i18n::kLanguages[at];
      app().panel = 13;
      h->setLanguage(language.code);
      h->draw([](game::App& a) { a.drawPanel(); });
      const game::PanelBox box = game::panelBox(13, size.w, size.h, app().uiScale, app().aboutHeight);
      int inside = 0;
      for (const game::App::Hit& hit : app().lastHits) {
        if (!hit.handler || hit.w >= box.w) continue;  // the panel's own blocker
        SCOPED_TRACE(std::string(language.code) + " " + std::to_string(size.w));
        EXPECT_LE(hit.y + hit.h, box.y + box.h + 0.01f);
        ++inside;
      }
      EXPECT_GE(inside, 4) << language.code << ": three links and the licences button";
    }
  }
}

// The table names the libraries the program runs with, at their versions.
TEST_F(About, LicenceRowsNameWhatThisBuildLinks) {
  SDL_version sdl;
  SDL_GetVersion(&sdl);
  const std::string sdlVersion =
      std::to_string(sdl.major) + "." + std::to_string(sdl.minor) + "." + std::to_string(sdl.patch);
  const std::string fribidi = fribidi_version_info;  // "(GNU FriBidi) 1.0.8\n..."
  const struct {
    const char* name;
    std::string version;
    const char* licence;
  } linked[] = {
      {"SDL2", sdlVersion, "Zlib"},
      {"HarfBuzz", hb_version_string(), "MIT (Old MIT)"},
      {"GNU FriBidi", fribidi.substr(fribidi.find(") ") + 2, fribidi.find('\n') - fribidi.find(") ") - 2),
       "LGPL-2.1-or-later"},
      {"OpenSSL libcrypto",
       std::to_string(OPENSSL_VERSION_MAJOR) + "." + std::to_string(OPENSSL_VERSION_MINOR) + "." +
           std::to_string(OPENSSL_VERSION_PATCH),
       "Apache-2.0"},
  };
  app().panel = 14;
  h->draw([](game::App& a) { a.drawLicenses(100, 80, 900, 1200); });
  for (const auto& row : linked) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(shows(std::string(row.name) + " " + row.version));
    EXPECT_TRUE(shows(row.licence));
  }
  for (const game::LicenceRow& row : game::kLicenses) {
    EXPECT_STRNE(row.version, "");
    EXPECT_STRNE(row.version, "?");
    EXPECT_EQ(std::string(row.url).rfind("https://", 0), 0u) << row.name;
  }
  EXPECT_TRUE(shows(tr("lic.group_compiled")));
  EXPECT_TRUE(shows(tr("lic.group_fonts")));
  EXPECT_TRUE(shows(paths::asset("THIRD_PARTY_LICENSES.txt")));
  int rows = 0;
  for (const game::App::Hit& hit : app().lastHits) rows += bool(hit.handler);
  EXPECT_EQ(rows, game::kLicenceRows) << "a tall list: every row can be tapped";
  EXPECT_EQ(app().panelScrollMax, 0);
}

TEST_F(About, TheFullLicenceTextsLieBesideTheProgram) {
  std::ifstream in(paths::asset("THIRD_PARTY_LICENSES.txt"));
  ASSERT_TRUE(in) << paths::asset("THIRD_PARTY_LICENSES.txt");
  std::stringstream text;
  text << in.rdbuf();
  for (const char* part : {"libsdl2-2.0-0", "libharfbuzz0b", "libfribidi0", "libssl3", "libstb0", "fonts-noto-core",
                           "GNU Lesser General Public", "SIL OPEN FONT LICENSE", "zlib"})
    EXPECT_NE(text.str().find(part), std::string::npos) << part;
  // A licence a section only points at comes along in full: the player's
  // machine need not have Debian's common licences.
  const std::string all = text.str();
  const std::string common = "/usr/share/common-licenses/";
  // The name runs on over letters, digits, + and -, and a dot before a digit.
  const std::regex licencePath(common + "[A-Za-z0-9+-]+(\\.[0-9]+)*");
  std::set<std::string> named;
  for (auto m = std::sregex_iterator(all.begin(), all.end(), licencePath); m != std::sregex_iterator(); ++m)
    named.insert(m->str());
  for (const char* licence : {"/usr/share/common-licenses/LGPL-2.1", "/usr/share/common-licenses/Apache-2.0"})
    EXPECT_EQ(named.count(licence), 1u) << licence;
  for (const std::string& path : named) {
    SCOPED_TRACE(path);
    const std::size_t header = all.find("Full text: " + path + "\n");
    ASSERT_NE(header, std::string::npos);
    std::ifstream original(path);
    ASSERT_TRUE(original);
    std::stringstream body;
    body << original.rdbuf();
    EXPECT_NE(all.find(body.str(), header), std::string::npos);
  }
  EXPECT_NE(all.find("Apache License\n                           Version 2.0, January 2004"), std::string::npos);
  EXPECT_TRUE(fs::exists(paths::asset("assets/fonts/OFL.txt")));
}

TEST_F(About, RowsCutByTheListsEdgeCannotBeTapped) {
  app().panel = 14;
  app().panelScroll = 1e6f;
  h->draw([](game::App& a) { a.drawLicenses(100, 80, 900, 300); });
  EXPECT_GT(app().panelScrollMax, 0);
  EXPECT_EQ(app().panelScroll, app().panelScrollMax);
  // Scrolled to the end the last row shows whole and opens its page.
  const float lh = app().ui.lineHeight(0), small = app().ui.lineHeight(2);
  const float listTop = 80 + lh + 10, listBottom = 80 + 300 - (2 * small + 10);
  int whole = 0;
  for (const game::App::Hit& hit : app().lastHits) {
    if (!hit.handler) continue;
    ++whole;
    EXPECT_GE(hit.y, listTop - 0.01f);
    EXPECT_LE(hit.y + hit.h, listBottom + 0.01f);
  }
  EXPECT_GT(whole, 0);
  EXPECT_LT(whole, game::kLicenceRows);
  EXPECT_TRUE(shows(std::string(game::kLicenses[game::kLicenceRows - 1].url)));
}

struct Crash : FrontTest {
  fs::path report;
  void SetUp() override {
    FrontTest::SetUp();
    ztcrash::set_report_dir(dir.string());
    report = ztcrash::report_path();
    std::ofstream(report) << "crash\n";
    std::ofstream(ztcrash::crash_log_path()) << "log\n";
    app().crashReport = "crash\n";
    app().panel = 16;
  }
};

TEST_F(Crash, DiscardRemovesTheReportAndClosesForGood) {
  h->draw([](game::App& a) { a.drawCrash(100, 80, 620, 320); });
  EXPECT_TRUE(shows(i18n::tr("crash.send")) || !h->texts().empty());
  EXPECT_EQ(h->tapLabel(tr("crash.discard")), Tap::Ran);
  EXPECT_FALSE(fs::exists(report));
  EXPECT_FALSE(fs::exists(ztcrash::crash_log_path()));
  EXPECT_TRUE(app().crashReport.empty());
  EXPECT_EQ(app().panel, 0);
}

TEST_F(Crash, EscapeClosesItForThisRunAndKeepsTheReport) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  for (int screen : {game::kSplash, game::kTitle, game::kGame}) {
    app().screen = screen;
    app().crashReport = "crash\n";
    app().panel = 16;
    app().event(key);
    EXPECT_EQ(app().panel, 0) << screen;
    EXPECT_TRUE(app().crashReport.empty()) << "the frame would open it again" << screen;
    EXPECT_EQ(app().screen, screen) << "Escape went to the crash screen only";
  }
  EXPECT_TRUE(fs::exists(report)) << "offered again at the next start";
}

}  // namespace
