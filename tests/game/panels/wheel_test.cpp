// The wheel of fortune through the panel harness: the end angle on every
// segment and after a long run of spins, the eased spin with its ticks and
// its announcement, spin-again, blanks, a refused spin, and auto spin.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/rewards/daily.h"
#include "core/rewards/wheel.h"
#include "game/panels/rewards/rewards.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "tests/game/harness/panel_harness.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kX = 170, kY = 130, kW = 940, kH = 500;

std::string tr(const char* key) { return i18n::tr(key); }

TEST(WheelAngles, EndAngleLandsOnItsSegment) {
  for (int segment = 0; segment < 12; ++segment)
    for (const double t : {0.0, 0.05, 0.13, 1.7, 123.456}) {
      const double rest = 0.3 * segment;
      const double end = game::wheelEndAngle(rest, segment, t);
      EXPECT_EQ(game::wheelSegmentAt(end), segment) << segment << " " << t;
      EXPECT_GE(end, rest + 12 * kPi);          // six turns at least
      EXPECT_LT(end, rest + 14 * kPi + 1e-9);   // and not a turn more than needed
      // Inside the middle 70 % of the segment.
      const double off = std::remainder(end + segment * kPi / 6, 2 * kPi);
      EXPECT_LE(std::abs(off), 0.35 * kPi / 6 + 1e-9);
    }
  EXPECT_EQ(game::wheelSegmentAt(0), 0);
  EXPECT_EQ(game::wheelSegmentAt(-kPi / 6), 1);
  EXPECT_EQ(game::wheelSegmentAt(kPi / 6), 11);
  EXPECT_EQ(game::wheelSegmentAt(-25 * kPi / 6), 1);
}

TEST(WheelAngles, AHundredThousandSpinsStillStopOnTheirSegments) {
  // The rest is reduced to one turn after every spin, as the panel does.
  double rest = 0;
  int wrong = 0;
  for (int n = 0; n < 100000; ++n) {
    const int segment = (n * 7 + n / 12) % 12;
    const double end = game::wheelEndAngle(rest, segment, 0.37 * n);
    rest = game::wheelRest(end);
    wrong += game::wheelSegmentAt(rest) != segment || game::wheelSegmentAt(end) != segment;
    ASSERT_GE(rest, 0);
    ASSERT_LT(rest, 2 * kPi);
  }
  EXPECT_EQ(wrong, 0);
}

TEST(WheelAngles, EaseAndKick) {
  EXPECT_DOUBLE_EQ(game::wheelEase(0), 0);
  EXPECT_DOUBLE_EQ(game::wheelEase(1), 1);
  EXPECT_NEAR(game::wheelEase(0.5), 1 - std::pow(0.5, 4.2), 1e-12);
  // Right at a peg the pointer flaps furthest; past 22 % of a segment it rests.
  EXPECT_NEAR(game::wheelKick(-kPi / 12, 0, 0, 1), -0.18, 1e-9);
  EXPECT_DOUBLE_EQ(game::wheelKick(-kPi / 12 + 0.3 * kPi / 6, 0, 0, 1), 0);
  EXPECT_NEAR(game::wheelKick(-kPi / 12, 0, 40 * kPi, 0), -0.55, 1e-9);  // fast: capped
}

struct Wheel {
  harness::Panel h;
  Wheel() {
    h.app().panel = 18;
    h.app().clockOrigin = 1.7e9;
    h.game().level = 5;
    h.game().chestSeen = 5;
  }
  void draw() {
    h.draw([](game::App& app) { app.drawWheel(kX, kY, kW, kH); });
  }
  // Frames of 1/60 s until the running spin has stopped.
  void runOut() {
    for (int i = 0; i < 7 * 60 + 5 && h.app().wheelSpinStart >= 0; ++i) {
      h.advance(1.0 / 60);
      draw();
    }
  }
  void noFreeSpin() { h.game().wheelDay = core::dayNumber(h.app().now()); }
};

TEST(WheelPanel, SpinStopsOnThePrizeAndAnnouncesIt) {
  Wheel wheel;
  game::App& app = wheel.h.app();
  wheel.draw();
  EXPECT_TRUE(wheel.h.text(tr("wheel.free")));
  const int coins = wheel.h.game().coins;
  wheel.h.journal();
  ASSERT_EQ(wheel.h.tapLabel(tr("wheel.spin")), harness::Tap::Ran);
  EXPECT_EQ(wheel.h.journal(), (std::vector<std::string>{"tap \"" + tr("wheel.spin") + "\" in wheel", "result msg.ok"}));
  ASSERT_GE(app.wheelSpinStart, 0);
  const core::Reward prize = app.wheelPrize;
  EXPECT_GE(app.wheelTo - app.wheelFrom, 12 * kPi);
  // Granted at once, before the wheel has turned.
  if (!prize.blank && prize.spins == 0 && prize.count == 0 && prize.card < 0) {
    EXPECT_EQ(wheel.h.game().coins, coins + prize.coins);
  }
  // Spin is disabled while it turns.
  wheel.draw();
  EXPECT_EQ(wheel.h.tapLabel(tr("wheel.spin")), harness::Tap::Missed);
  EXPECT_FALSE(app.spinWheelNow());
  wheel.h.sounds.clear();
  wheel.runOut();
  EXPECT_LT(app.wheelSpinStart, 0);
  EXPECT_GE(app.wheelAngle, 0);
  EXPECT_LT(app.wheelAngle, 2 * kPi);
  int ticks = 0;
  for (int s : wheel.h.sounds) ticks += s == int(sound::Sfx::Tick);
  EXPECT_GE(ticks, 60);  // six turns past twelve pegs, a few ticks merged in fast frames
  const std::vector<std::string> toasts = wheel.h.toasts();
  ASSERT_FALSE(toasts.empty());
  if (prize.blank) {
    EXPECT_EQ(toasts.back(), tr("wheel.nothing_toast"));
    EXPECT_EQ(wheel.h.sounds.back(), int(sound::Sfx::Fail));
  } else {
    EXPECT_EQ(toasts.back(), i18n::fmt("rew.got", {app.rewardText(prize)}));
  }
  EXPECT_TRUE(app.saveSoon);
}

// Every segment's prize in turn, by setting the game up so the draw lands
// there is not possible from outside; the announcement is checked by a
// prize put in place of the running spin's.
TEST(WheelPanel, AnnouncementsOfEachKindOfPrize) {
  const struct {
    int segment;
    bool flies;
  } rows[] = {{0, true}, {1, false}, {2, true}, {6, true}, {8, false}, {9, true}, {11, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.segment);
    Wheel wheel;
    game::App& app = wheel.h.app();
    wheel.draw();
    ASSERT_TRUE(app.spinWheelNow());
    app.wheelPrize = core::wheelReward(row.segment);
    if (row.segment == 11) app.wheelPrize.card = 3;
    wheel.h.sounds.clear();
    app.flies.clear();
    app.floaters.clear();
    wheel.runOut();
    EXPECT_EQ(!app.flies.empty(), row.flies);
    EXPECT_EQ(!app.floaters.empty(), row.flies);
    const core::Reward& prize = app.wheelPrize;
    EXPECT_EQ(wheel.h.toasts().back(),
              prize.blank ? tr("wheel.nothing_toast") : i18n::fmt("rew.got", {app.rewardText(prize)}));
    EXPECT_EQ(wheel.h.sounds.back(), int(prize.blank ? sound::Sfx::Fail : sound::Sfx::Reward));
    if (row.segment == 8) {
      EXPECT_EQ(wheel.h.toasts().back(), i18n::fmt("rew.got", {tr("wheel.again")}));
    }
  }
}

TEST(WheelPanel, NoSpinLeftRefusesAndAutoSpinSwitchesOff) {
  Wheel wheel;
  game::App& app = wheel.h.app();
  wheel.noFreeSpin();
  wheel.h.game().wheelSpins = 0;
  wheel.draw();
  EXPECT_TRUE(wheel.h.text(i18n::fmt("wheel.spins", {"0"})));
  EXPECT_EQ(wheel.h.tapLabel(tr("wheel.spin")), harness::Tap::Missed);
  // The command itself refuses through the result, changing nothing.
  wheel.h.journal();
  EXPECT_FALSE(app.spinWheelNow());
  EXPECT_LT(app.wheelSpinStart, 0);
  EXPECT_EQ(wheel.h.journal(), (std::vector<std::string>{"result msg.not_ready", "toast! " + tr("msg.not_ready")}));
  EXPECT_EQ(wheel.h.sounds.back(), int(sound::Sfx::Fail));
  // Auto spin on: off again in the next frame, for want of spins.
  EXPECT_EQ(wheel.h.tap(kX + 0.7f * kW + 10, kY + 0.52f * kH + 44 + 15), harness::Tap::Ran);
  EXPECT_TRUE(app.wheelAuto);
  wheel.draw();
  EXPECT_FALSE(app.wheelAuto);
  const std::vector<std::string> lines = wheel.h.journal();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "wheel auto on");
  EXPECT_EQ(lines.back(), "wheel auto off (no spins)");
}

TEST(WheelPanel, AutoSpinWaitsFiveSecondsBetweenSpins) {
  Wheel wheel;
  game::App& app = wheel.h.app();
  wheel.h.game().wheelSpins = 3;
  wheel.draw();
  wheel.h.tap(kX + 0.7f * kW + 10, kY + 0.52f * kH + 44 + 15);  // on: the first spin starts at once
  ASSERT_GE(app.wheelSpinStart, 0);
  wheel.runOut();
  wheel.draw();
  EXPECT_TRUE(app.wheelAuto);
  EXPECT_DOUBLE_EQ(app.wheelNextAuto, app.appTime + 5);
  {
    std::string all;
    for (const std::string& text : wheel.h.texts())
      if (text.size() > 5) all += text + "|";
    EXPECT_TRUE(wheel.h.text(i18n::fmt("wheel.auto_next", {"5"}))) << all;
  }
  const double rest = app.wheelAngle;
  wheel.h.advance(4.9);
  wheel.draw();
  EXPECT_LT(app.wheelSpinStart, 0);
  wheel.h.journal();
  wheel.h.advance(0.2);
  wheel.draw();
  EXPECT_GE(app.wheelSpinStart, 0);
  EXPECT_EQ(wheel.h.journal()[0], "wheel auto spin");
  EXPECT_DOUBLE_EQ(app.wheelFrom, rest);  // the second spin starts where the first stopped
  EXPECT_GE(app.wheelTo, rest + 12 * kPi);
  // Stop switches it off.
  wheel.runOut();
  wheel.draw();
  EXPECT_EQ(wheel.h.tapLabel(tr("wheel.auto_stop")), harness::Tap::Ran);
  EXPECT_FALSE(app.wheelAuto);
  EXPECT_LT(app.wheelNextAuto, 0);
}

TEST(WheelPanel, PrizeThatRaisesTheLevelOpensTheChest) {
  Wheel wheel;
  game::App& app = wheel.h.app();
  wheel.draw();
  ASSERT_TRUE(app.spinWheelNow());
  wheel.h.game().level = 6;  // as if the prize's experience had raised it
  wheel.runOut();
  EXPECT_EQ(app.panel, 15);
}

}  // namespace
