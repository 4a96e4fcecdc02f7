// The frame loop runs 60 game frames a second whatever the host's rate, and a stalled host
// catches up by a bounded number of frames.
#include <gtest/gtest.h>

#include "platform/core/engine.h"

using namespace hf;

class HostRate : public ::testing::TestWithParam<double> {};

TEST_P(HostRate, TenSecondsOfHostTicksRunSixHundredFrames) {
  Engine engine;
  double hz = GetParam();
  int frames = 0, maxPerTick = 0;
  int ticks = int(10.0 * hz + 0.5);
  for (int i = 0; i < ticks; ++i) {
    int n = engine.Advance(1.0 / hz);
    frames += n;
    maxPerTick = std::max(maxPerTick, n);
  }
  EXPECT_NEAR(frames, 600, 1);
  EXPECT_EQ(engine.time.frameCount, frames);
  EXPECT_NEAR(engine.time.time, frames / 60.0, 1e-9);
  EXPECT_LE(maxPerTick, hz < 60 ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Displays, HostRate, ::testing::Values(30.0, 60.0, 90.0, 120.0, 144.0));

TEST(FrameLoop, JitteryHostStillAveragesSixtyFrames) {
  Engine engine;
  Random jitter(3);
  int frames = 0;
  double elapsed = 0;
  while (elapsed < 20.0) {
    double dt = (1.0 / 120.0) * jitter.Range(0.5f, 1.5f);
    elapsed += dt;
    frames += engine.Advance(dt);
  }
  EXPECT_NEAR(frames, 1200, 2);
}

TEST(FrameLoop, AStallCatchesUpByABoundedNumberOfFrames) {
  Engine engine;
  engine.Advance(1.0 / 60.0);
  int n = engine.Advance(1.0);  // the host froze for a second
  EXPECT_EQ(n, Engine::kMaxCatchUpFrames);
  // The rest of the stall is dropped, not replayed later.
  EXPECT_EQ(engine.Advance(1.0 / 60.0), 1);
}

TEST(FrameLoop, ClocksAdvanceTogetherAndTheDeviceClockIsVirtual) {
  Engine engine;
  int64_t start = engine.deviceClock().NowMicros();
  for (int i = 0; i < 120; ++i) engine.RunFrame();
  EXPECT_DOUBLE_EQ(engine.time.time, 2.0);
  EXPECT_DOUBLE_EQ(engine.time.unscaledTime, 2.0);
  EXPECT_NEAR(engine.time.fixedTime, 2.0, 1e-9);
  EXPECT_NEAR(double(engine.deviceClock().NowMicros() - start), 2e6, 200);
  engine.virtualClock()->Advance(3600ll * 1000000);  // a test moves the device clock
  EXPECT_NEAR(double(engine.deviceClock().NowMicros() - start), 3602e6, 200);
}

TEST(FrameLoop, FixedStepsRunTwiceAFrame) {
  struct Counter : EngineSystem {
    int steps = 0;
    void OnFixedStep(Engine&, float) override { ++steps; }
  } counter;
  Engine engine;
  engine.AddSystem(&counter);
  for (int i = 0; i < 60; ++i) engine.RunFrame();
  EXPECT_EQ(counter.steps, 120);
}

TEST(RandomSource, ScriptedValuesComeFirstThenTheSeed) {
  Random a(42), b(42);
  a.Script({0.96f, 0.5f});
  EXPECT_FLOAT_EQ(a.Value(), 0.96f);
  EXPECT_EQ(a.Range(2, 4), 3);  // 0.5 of [2, 4)
  EXPECT_FLOAT_EQ(a.Value(), b.Value());
  for (int i = 0; i < 1000; ++i) {
    int k = b.Range(0, 3);
    EXPECT_GE(k, 0);
    EXPECT_LT(k, 3);
    float f = b.Range(-2.5f, 2.5f);
    EXPECT_GE(f, -2.5f);
    EXPECT_LE(f, 2.5f);
  }
  a.Script({1.0f});
  EXPECT_EQ(a.Range(0, 3), 2);  // a draw of exactly 1 stays below the exclusive bound
}
