// The silent device keeps each voice sounding for the clip's length over its pitch, counted
// only by Update, and bends what is left when the pitch changes.
#include "platform/audio/silent_audio_device.h"

#include <gtest/gtest.h>

#include <limits>

#include "test_clips.h"

using namespace hf;

namespace {
constexpr double kFrame = 1.0 / 60;

// Frames of Update until the voice stops (or `limit`).
int FramesUntilSilent(AudioDevice& device, VoiceId v, int limit = 1000) {
  int frames = 0;
  while (device.IsPlaying(v) && frames < limit) {
    device.Update(kFrame);
    frames++;
  }
  return frames;
}
}  // namespace

struct PitchCase {
  float pitch;
  int frames;  // 0.5 s clip: 30 frames at pitch 1
};
class SilentPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(SilentPitch, PlaysLengthOverPitchThenStops) {
  SilentAudioDevice device;
  auto clip = test::ClipOfSeconds(0.5);
  VoiceId v = device.Play(*clip, 1, GetParam().pitch);
  ASSERT_NE(v, 0u);
  EXPECT_TRUE(device.IsPlaying(v));
  EXPECT_EQ(FramesUntilSilent(device, v), GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(Pitches, SilentPitch,
                         ::testing::Values(PitchCase{1, 30}, PitchCase{2, 15}, PitchCase{0.5f, 60},
                                           PitchCase{1.25f, 24}));

TEST(SilentAudioDevice, NothingMovesWithoutUpdate) {
  SilentAudioDevice device;
  auto clip = test::ClipOfSeconds(0.1);
  VoiceId v = device.Play(*clip, 1, 1);
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(device.IsPlaying(v));
  device.Update(0);
  device.Update(-1);
  EXPECT_DOUBLE_EQ(device.Remaining(v), 0.1);
}

TEST(SilentAudioDevice, SetPitchBendsTheRemainingTime) {
  SilentAudioDevice device;
  auto clip = test::ClipOfSeconds(1.0);
  VoiceId v = device.Play(*clip, 1, 1);
  device.Update(0.5);
  device.SetPitch(v, 2);  // the last half of the clip now takes a quarter second
  EXPECT_NEAR(device.Remaining(v), 0.25, 1e-9);
  device.Update(0.2);
  EXPECT_TRUE(device.IsPlaying(v));
  device.Update(0.05);
  EXPECT_FALSE(device.IsPlaying(v));
  device.SetPitch(v, 1);  // an ended voice stays ended
  EXPECT_FALSE(device.IsPlaying(v));
}

TEST(SilentAudioDevice, AnEndedVoiceIdNeverNamesItsSlotsNextSound) {
  SilentAudioDevice device;
  auto clip = test::ClipOfSeconds(0.1);
  VoiceId first = device.Play(*clip, 1, 1);
  device.Update(0.2);
  VoiceId second = device.Play(*clip, 1, 1);
  EXPECT_NE(first, second);
  EXPECT_FALSE(device.IsPlaying(first));
  EXPECT_TRUE(device.IsPlaying(second));
}

TEST(SilentAudioDevice, BadInputIsHarmless) {
  SilentAudioDevice device;
  AudioClip empty;
  EXPECT_EQ(device.Play(empty, 1, 1), 0u);
  EXPECT_FALSE(device.IsPlaying(0));
  EXPECT_FALSE(device.IsPlaying(0xFFFFFFFFu));
  device.SetPitch(12345, 2);
  auto clip = test::ClipOfSeconds(0.5);
  // A zero, negative or NaN pitch still ends (it is held to the device's range).
  for (float p : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    VoiceId v = device.Play(*clip, 1, p);
    EXPECT_LT(FramesUntilSilent(device, v), 1000) << p;
  }
}
