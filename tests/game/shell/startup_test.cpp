// Start-up decisions without a window: the command line, the help text, the
// window's place, the run limits and the autosave rule.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/shell/startup.h"

namespace {

using game::Bounds;
using game::CommandLine;
using game::WindowPlace;

// Builds an argv as main() would get it, with a program name in front, since the words to be read
// start at index 1. The casts only fit the char** parameter: the words are string literals, so
// readCommandLine() must not write to them.
CommandLine parse(std::initializer_list<const char*> words) {
  std::vector<char*> argv = {const_cast<char*>("ostrel")};
  for (const char* w : words) argv.push_back(const_cast<char*>(w));
  return game::readCommandLine(int(argv.size()), argv.data());
}

// Help is chosen even when --soundcheck comes first. Words must match exactly: "-help", "--sound"
// and a bare "h" are passed over and the game runs.
TEST(CommandLine, HelpWinsWhereverItStands) {
  EXPECT_EQ(parse({}), CommandLine::Run);
  EXPECT_EQ(parse({"--soundcheck"}), CommandLine::SoundCheck);
  EXPECT_EQ(parse({"--soundcheck", "-h"}), CommandLine::Help);
  EXPECT_EQ(parse({"x", "--help", "--soundcheck"}), CommandLine::Help);
  EXPECT_EQ(parse({"--sound", "-help", "h"}), CommandLine::Run);
}

// Columns are measured as distances between find() positions, so the test does not depend on how
// wide the switch column is, only on the rows agreeing.
TEST(CommandLine, HelpTextListsEverySwitchInOneColumn) {
  std::string help = game::helpText();
  EXPECT_EQ(help.substr(0, help.find('\n')), "Varnolle's Ostrel 1.2.0 (build 1325)");
  EXPECT_NE(help.find("\n\n  --soundcheck              compute every sound effect"), std::string::npos);
  EXPECT_NE(help.find("\nTest switches (environment):\n  ZTOSTREL_SIZE=1280x720"), std::string::npos);
  size_t size = help.find("  ZTOSTREL_SIZE="), sizeText = help.find("window size for this run");
  size_t move = help.find("  ZTOSTREL_MOVE="), moveText = help.find("after 1 s move and resize");
  EXPECT_EQ(sizeText - size, moveText - move);
  // The panel switch continues on three more lines in the same column.
  size_t shipyard = help.find("shipyard fleet chart load board joy log");
  ASSERT_NE(shipyard, std::string::npos);
  // rfind() finds the line break before the continuation text; one past it is the line's start, so
  // the difference is the text's indentation.
  EXPECT_EQ(shipyard - (help.rfind('\n', shipyard) + 1), sizeText - size);
  EXPECT_EQ(help.substr(help.size() - 2), "\n\n");
  EXPECT_LT(help.find("ZTOSTREL_HUNT="), help.find("ZTOSTREL_MOVE="));
}

// Without a saved size the width is four fifths of the area, 1152 of 1440, and the window is
// centred within it: x = (1440 - 1152) / 2 = 144 and y = 25 + (900 - 682) / 2 = 134. The area's
// own top of 25 has to be added.
TEST(WindowPlace, UsableAreaWithoutSavedSize) {
  core::Settings s;
  WindowPlace p = game::windowPlace(Bounds{0, 25, 1440, 900}, s, nullptr);
  EXPECT_EQ(p.w, 1152);
  EXPECT_EQ(p.h, 682);
  EXPECT_EQ(p.x, 144);
  EXPECT_EQ(p.y, 134);
  EXPECT_FALSE(p.sizeSwitch);
}

// An oversized window shrinks to the area less 20 pixels in width and 80 in height, 1420 by 820. A
// position too far right or down is pulled back until the window ends at the area's edge: x = 1440
// - 800 = 640, y = 25 + 900 - 600 = 325.
TEST(WindowPlace, SavedSizeAndPositionAreClamped) {
  core::Settings s;
  s.windowW = 3000;
  s.windowH = 2000;
  s.positionValid = 1;
  s.windowX = -500;
  s.windowY = 0;
  WindowPlace p = game::windowPlace(Bounds{0, 25, 1440, 900}, s, nullptr);
  EXPECT_EQ(p.w, 1420);
  EXPECT_EQ(p.h, 820);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 55);  // above the top: 30 pixels below the usable area's top
  s.windowW = 800;
  s.windowH = 600;
  s.windowX = 5000;
  s.windowY = 5000;
  p = game::windowPlace(Bounds{0, 25, 1440, 900}, s, nullptr);
  EXPECT_EQ(p.x, 640);
  EXPECT_EQ(p.y, 325);
}

TEST(WindowPlace, SizeSwitchAndUnknownDisplayAreCentred) {
  core::Settings s;
  s.maximized = 1;
  WindowPlace p = game::windowPlace(Bounds{0, 25, 1440, 900}, s, "800x600");
  EXPECT_TRUE(p.sizeSwitch);
  EXPECT_EQ(p.w, 800);
  EXPECT_EQ(p.h, 600);
  EXPECT_EQ(p.x, game::kCentred);
  // Pins the constant's number as well, so a changed kCentred does not pass unnoticed.
  EXPECT_EQ(p.x, 805240832);
  p = game::windowPlace(Bounds{0, 25, 1440, 900}, s, "0x600");  // no width: the ordinary rule
  EXPECT_FALSE(p.sizeSwitch);
  EXPECT_EQ(p.w, 1152);
  // An empty area gives nothing to measure against, so a fixed size is used and the placing is
  // left to kCentred.
  p = game::windowPlace(Bounds{}, s, nullptr);
  EXPECT_EQ(p.w, 1280);
  EXPECT_EQ(p.h, 720);
  EXPECT_EQ(p.y, game::kCentred);
}

// The environment belongs to the whole process, so each variable is unset again before it can
// reach later checks. Negative or unreadable time scales become 0.
TEST(RunLimits, TimeScaleAndLimitsFromTheEnvironment) {
  EXPECT_EQ(game::timeScaleFrom("-5"), 0);
  EXPECT_EQ(game::timeScaleFrom("60"), 60);
  EXPECT_EQ(game::timeScaleFrom("abc"), 0);
  setenv("ZTOSTREL_QUIT_AFTER", "7", 1);
  EXPECT_EQ(game::loopLimits().quitAfter, 7);
  EXPECT_EQ(game::loopLimits().shotAt, 3);
  setenv("ZTOSTREL_LC_PANELS", "build,storage", 1);
  EXPECT_TRUE(game::loopLimits().lcByList);
  // ZTOSTREL_QUIT_AFTER is still 7 here: a panel or language list overrides it with 0.
  EXPECT_EQ(game::loopLimits().quitAfter, 0);
  unsetenv("ZTOSTREL_LC_PANELS");
  setenv("ZTOSTREL_LC_LANGS", "de", 1);
  EXPECT_EQ(game::loopLimits().quitAfter, 0);
  unsetenv("ZTOSTREL_LC_LANGS");
  unsetenv("ZTOSTREL_QUIT_AFTER");
  setenv("ZTOSTREL_SHOT_AT", "1.5", 1);
  EXPECT_EQ(game::loopLimits().shotAt, 1.5);
  unsetenv("ZTOSTREL_SHOT_AT");
  EXPECT_FALSE(game::introSwitchSet());
  setenv("ZTOSTREL_LOCKALL", "", 1);
  EXPECT_FALSE(game::introSwitchSet());  // empty does not count
  setenv("ZTOSTREL_LOCKALL", "1", 1);
  EXPECT_TRUE(game::introSwitchSet());
  unsetenv("ZTOSTREL_LOCKALL");
}

// The first argument is the seconds since the last save, the second whether a change is waiting.
// Both limits are strict: at exactly 2.0 nothing is due yet, at 2.01 it is.
TEST(Autosave, TwoSecondsAfterAChangeOrEveryTwenty) {
  // A change marked 0.5 s after the last save waits for the 2 s mark.
  EXPECT_FALSE(game::autosaveDue(0.5, true));
  EXPECT_FALSE(game::autosaveDue(2.0, true));
  EXPECT_TRUE(game::autosaveDue(2.01, true));
  EXPECT_FALSE(game::autosaveDue(19.9, false));
  EXPECT_TRUE(game::autosaveDue(20.01, false));
}

}  // namespace
