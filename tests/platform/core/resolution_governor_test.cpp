/*
 * Feeds made-up frame intervals to a ResolutionGovernor and checks when it lowers and raises its
 * drawing scale. Step 0 is full resolution and higher steps draw at smaller scales. The governor
 * keeps its slow and quick stretches between calls, so consecutive Feed calls in a test add up and
 * their order matters.
 */
#include "platform/core/resolution_governor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hf {
namespace {

// Feeds `seconds` of drawn frames `interval` apart; returns the scale changes seen.
int Feed(ResolutionGovernor& g, double interval, double seconds) {
  int changes = 0;
  // Counting starts at t = 0, so 0.45 s at 1/12 feeds six frames, which report 0.5 s in all.
  for (double t = 0; t < seconds; t += interval) changes += g.OnFrame(interval) ? 1 : 0;
  return changes;
}

TEST(ResolutionGovernor, PixelRatioIsCappedAtTwo) {
  struct Case {
    double device, want;
  } cases[] = {{1, 1},     {1.5, 1.5}, {2, 2},  {2.625, 2}, {3, 2},
               {0.5, 0.5}, {0, 1},     {-1, 1}, {NAN, 1}};
  // Ratios below 1 pass through; zero, negative and NaN fall back to 1.
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(ResolutionGovernor::CappedPixelRatio(c.device), c.want) << c.device;
}

TEST(ResolutionGovernor, SteadyFramesKeepFullResolution) {
  for (double hz : {30.0, 60.0, 120.0}) {
    ResolutionGovernor g;
    EXPECT_EQ(Feed(g, 1 / hz, 30), 0) << hz;
    EXPECT_EQ(g.scale(), 1.0f) << hz;
  }
}

TEST(ResolutionGovernor, SlowFramesStepDownAndStopAtTheLowestStep) {
  ResolutionGovernor g;
  Feed(g, 1.0 / 12, 0.45);
  EXPECT_EQ(g.step(), 0) << "half a second of slow frames before the first step";
  Feed(g, 1.0 / 12, 0.2);
  EXPECT_EQ(g.step(), 1);
  Feed(g, 1.0 / 12, 30);
  EXPECT_EQ(g.step(), ResolutionGovernor::kStepCount - 1);
  EXPECT_GT(g.scale(), 0.3f);
}

TEST(ResolutionGovernor, StallsAndOddSlowFramesAreNotDrawingTooSlowly) {
  ResolutionGovernor g;
  for (int i = 0; i < 20; ++i) {
    g.OnFrame(3.0);  // a hidden tab's gap
    Feed(g, 1.0 / 60, 0.2);
    // Twenty of these make 1.2 s, enough to step down if the quick frames between them did not
    // break up the slow stretch.
    g.OnFrame(0.06);  // a garbage collection now and then
  }
  EXPECT_EQ(g.step(), 0);
}

TEST(ResolutionGovernor, QuickFramesStepBackUpAndAnUndoneRaiseWaitsLonger) {
  ResolutionGovernor g;
  Feed(g, 1.0 / 12, 1.2);
  ASSERT_EQ(g.step(), 2);
  EXPECT_EQ(Feed(g, 1.0 / 60, 3.9), 0) << "a raise waits for four quick seconds";
  Feed(g, 1.0 / 60, 0.2);
  EXPECT_EQ(g.step(), 1);
  // The raise was too much: slow again at once, back down; the next raise waits twice as long.
  Feed(g, 1.0 / 20, 0.6);
  ASSERT_EQ(g.step(), 2);
  EXPECT_EQ(Feed(g, 1.0 / 60, 7.8), 0);
  Feed(g, 1.0 / 60, 0.3);
  EXPECT_EQ(g.step(), 1);
}

TEST(ResolutionGovernor, ResetForgetsTheStretchButKeepsTheScale) {
  ResolutionGovernor g;
  Feed(g, 1.0 / 12, 0.6);
  ASSERT_EQ(g.step(), 1);
  Feed(g, 1.0 / 12, 0.4);
  g.Reset();
  // Without the reset the two feeds would join into ten slow frames, about 0.83 s, and reach step
  // 2.
  Feed(g, 1.0 / 12, 0.4);
  EXPECT_EQ(g.step(), 1) << "slow time before a pause does not add to slow time after it";
}

}  // namespace
}  // namespace hf
