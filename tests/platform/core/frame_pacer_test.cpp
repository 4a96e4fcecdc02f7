#include "platform/core/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/engine.h"

namespace hf {
namespace {

// A display at `hz` whose frame intervals alternate `jitterMs` early and late (early first,
// the order that trips a plain accumulator). Returns the game frames run on each display
// frame over `seconds`.
std::vector<int> Play(double hz, double jitterMs, double seconds) {
  Engine engine;
  FramePacer pacer;
  std::vector<int> perDisplayFrame;
  double t = 100.0;  // any clock origin
  pacer.Tick(t);
  int n = int(std::lround(seconds * hz));
  for (int i = 0; i < n; ++i) {
    double jitter = (i % 2 == 0 ? -jitterMs : jitterMs) / 1000.0;
    t += 1.0 / hz + jitter;
    perDisplayFrame.push_back(engine.Advance(pacer.Tick(t)));
  }
  return perDisplayFrame;
}

int Sum(const std::vector<int>& v) {
  int s = 0;
  for (int x : v) s += x;
  return s;
}

struct RateCase {
  double hz, jitterMs;
};

class FramePacerRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(FramePacerRate, SixtyGameFramesASecondWhateverTheDisplay) {
  std::vector<int> frames = Play(GetParam().hz, GetParam().jitterMs, 10.0);
  EXPECT_NEAR(Sum(frames), 600, 1);
}

INSTANTIATE_TEST_SUITE_P(Displays, FramePacerRate,
                         ::testing::Values(RateCase{60, 0}, RateCase{60, 1.2}, RateCase{59.94, 0.5},
                                           RateCase{90, 1}, RateCase{120, 0}, RateCase{120, 0.8},
                                           RateCase{144, 0.5}, RateCase{30, 1.5}),
                         [](const auto& info) {
                           return "Hz" + std::to_string(int(info.param.hz * 100)) + "_jitter" +
                                  std::to_string(int(info.param.jitterMs * 10));
                         });

TEST(FramePacer, JitteryVsyncAt60HzRunsOneGameFrameOnEveryDisplayFrame) {
  for (int n : Play(60, 1.2, 5.0)) ASSERT_EQ(n, 1);
}

TEST(FramePacer, At120HzEveryOtherDisplayFrameRunsOne) {
  std::vector<int> frames = Play(120, 0.8, 2.0);
  for (size_t i = 1; i < frames.size(); ++i)
    ASSERT_EQ(frames[i - 1] + frames[i], 1) << "display frame " << i;
}

TEST(FramePacer, AMissedVsyncCountsAsTwoWholeFrames) {
  FramePacer pacer;
  pacer.Tick(1.0);
  EXPECT_DOUBLE_EQ(pacer.Tick(1.0 + 2.0 / 60 + 0.001), 2.0 / 60);
}

TEST(FramePacer, StartsAfreshAndNeverGoesBack) {
  FramePacer pacer;
  EXPECT_EQ(pacer.Tick(5.0), 0.0);           // first tick
  EXPECT_EQ(pacer.Tick(4.0), 0.0);           // a clock that went back gives nothing
  EXPECT_NEAR(pacer.Tick(4.5), 0.5, 1e-12);  // far from whole frames: passed through
  pacer.Reset();                             // the tab was hidden
  EXPECT_EQ(pacer.Tick(60.0), 0.0);
}

}  // namespace
}  // namespace hf
