// The keyboard and pad snapshot of a frame, and the game's pause in the frame loop.
#include <gtest/gtest.h>

#include "platform/core/engine.h"

using namespace hf;

// Pushed events show only after BeginFrame, which also ends the down and up marks of the frame
// before; the held state lasts until the release.
TEST(KeySnapshot, PressHoldAndReleaseEachCountOnce) {
  Input in;
  in.PushKey(Key::Space, true);
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyDown(Key::Space) && in.GetKey(Key::Space) && !in.GetKeyUp(Key::Space));
  EXPECT_TRUE(in.AnyButtonDown());
  in.PushKey(Key::Space, true);  // a second down while held is no new press
  in.BeginFrame();
  EXPECT_TRUE(!in.GetKeyDown(Key::Space) && in.GetKey(Key::Space));
  EXPECT_FALSE(in.AnyButtonDown());
  in.PushKey(Key::Space, false);
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyUp(Key::Space) && !in.GetKey(Key::Space));
  // A frame with no events at all must still clear the release.
  in.BeginFrame();
  EXPECT_FALSE(in.GetKeyUp(Key::Space));
}

// Both edges show in the one frame, while the held state is the one after the last event, here
// released.
TEST(KeySnapshot, ATapBetweenTwoFramesIsStillSeen) {
  Input in;
  in.PushPadButton(PadButton::A, true);
  in.PushPadButton(PadButton::A, false);
  in.BeginFrame();
  EXPECT_TRUE(in.GetPadButtonDown(PadButton::A));
  EXPECT_TRUE(in.GetPadButtonUp(PadButton::A));
  EXPECT_FALSE(in.GetPadButton(PadButton::A));
  EXPECT_FALSE(in.GetKeyDown(Key::A)) << "the pad's A is not the keyboard's";
}

// One frame can show a key going down only once, so the second tap waits for a later frame, and
// Enter waits behind it to keep the order of the presses.
TEST(KeySnapshot, TwoTapsBeforeAFrameAreTwoPresses) {
  Input in;
  for (int i = 0; i < 2; ++i) {
    in.PushKey(Key::Tab, true);
    in.PushKey(Key::Tab, false);
  }
  in.PushKey(Key::Enter, true);
  int presses = 0;
  for (int frame = 0; frame < 3; ++frame) {
    in.BeginFrame();
    presses += in.GetKeyDown(Key::Tab);
    if (frame == 0) EXPECT_FALSE(in.GetKeyDown(Key::Enter)) << "Enter came after the second Tab";
  }
  EXPECT_EQ(presses, 2);
  EXPECT_TRUE(in.GetKey(Key::Enter));
}

TEST(KeySnapshot, TheStickHasADeadZoneAndRefusesBrokenReadings) {
  struct Case {
    // The expected values fit a dead zone of 0.2 with the rest stretched to full range: 0.6 gives
    // (0.6 - 0.2) / 0.8 = 0.5. Readings past 1 are clamped and NaN counts as centred.
    float raw, want;
  } cases[] = {{0.15f, 0}, {-0.2f, 0}, {1, 1}, {-1, -1}, {0.6f, 0.5f}, {3, 1}, {NAN, 0}};
  for (const Case& c : cases) {
    Input in;
    in.SetPadStick(c.raw, 0);
    in.BeginFrame();
    EXPECT_NEAR(in.padStick().x, c.want, 1e-6f) << c.raw;
  }
}

// Both tweens run on real time, so what separates them is when they began: the pause holds those
// already running and lets those started during it play.
TEST(GamePause, GameTimeTweensAndFixedStepsStandWhileRealTimeGoesOn) {
  Engine e;
  float held = 0, fresh = 0;
  e.tweens.Float([&] { return Vec4(held); }, [&](const Vec4& v) { held = v.x; }, 1, 1)
      .SetTimeBase(TimeBase::Real);
  for (int i = 0; i < 30; ++i) e.RunFrame();
  const float heldAtPause = held;
  const double gameTime = e.time.time, fixedTime = e.time.fixedTime;
  e.SetGamePaused(true);
  e.tweens.Float([&] { return Vec4(fresh); }, [&](const Vec4& v) { fresh = v.x; }, 1, 0.5f)
      .SetTimeBase(TimeBase::Real);
  for (int i = 0; i < 60; ++i) e.RunFrame();
  // Exact equality, because even one small step during the pause would be wrong.
  EXPECT_EQ(held, heldAtPause) << "a tween running at the pause went on";
  EXPECT_FLOAT_EQ(fresh, 1) << "the pause screen's own tween stood still";
  EXPECT_EQ(e.time.time, gameTime);
  EXPECT_EQ(e.time.fixedTime, fixedTime);
  EXPECT_EQ(e.time.deltaTime, 0);
  // Paused frames still count: 30 + 60 = 90, which is 1.5 s of unscaled time.
  EXPECT_EQ(e.time.frameCount, 90);
  EXPECT_NEAR(e.time.unscaledTime, 1.5, 1e-9);
  e.SetGamePaused(false);
  for (int i = 0; i < 30; ++i) e.RunFrame();
  EXPECT_FLOAT_EQ(held, 1) << "the tween takes up where it stood";
  EXPECT_NEAR(e.time.time, 1.0, 1e-9) << "game time counts only frames not paused";
}
