// A source sounds while any of its one-shots plays, and its pitch bends all of them; the
// engine's audio system advances the device once a frame.
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "test_clips.h"

using namespace hf;

namespace {
struct SourceFixture : ::testing::Test {
  SilentAudioDevice device;  // outlives the engine
  Engine engine;
  AudioSystem system;
  AudioSource* source = nullptr;

  void SetUp() override {
    engine.SetService<AudioDevice>(&device);
    engine.AddSystem(&system);
    source = &engine.scene.CreateNode("speaker")->AddComponent<AudioSource>();
    engine.scene.Load();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame();
  }
};
}  // namespace

TEST_F(SourceFixture, OverlappingOneShotsSoundUntilTheLastEnds) {
  auto shortClip = test::ClipOfSeconds(0.5);  // 30 frames
  auto longClip = test::ClipOfSeconds(1.0);   // 60 frames
  EXPECT_FALSE(source->isPlaying());
  source->PlayOneShot(*longClip);
  Frames(10);
  source->PlayOneShot(*shortClip);  // ends at frame 40, the long one at 60
  source->PlayOneShot(*shortClip);
  Frames(49);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SourceFixture, SetPitchBendsEverySoundStillPlaying) {
  auto clip = test::ClipOfSeconds(1.0);
  source->PlayOneShot(*clip);
  Frames(30);
  source->PlayOneShot(*clip);
  source->SetPitch(2);  // halves what is left of both: 15 and 30 frames
  Frames(29);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
  // New sounds take the source's pitch: a 1 s clip at pitch 2 lasts 30 frames.
  source->PlayOneShot(*clip);
  Frames(29);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SourceFixture, MoreSoundsThanTheRingHoldsStillPlay) {
  auto clip = test::ClipOfSeconds(0.5);
  for (int i = 0; i < 20; ++i) source->PlayOneShot(*clip);
  EXPECT_TRUE(source->isPlaying());
  Frames(30);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SourceFixture, AHiddenSourceStaysQuiet) {
  auto clip = test::ClipOfSeconds(0.5);
  source->node()->SetActive(false);
  source->PlayOneShot(*clip);
  EXPECT_FALSE(source->isPlaying());
}

TEST(AudioDeviceLocator, FallsBackToASilentDeviceAndUsesTheEnginesOne) {
  EXPECT_FALSE(GetAudioDevice().audible());
  Engine engine;
  EXPECT_FALSE(GetAudioDevice().audible());  // no service set: the process's silent one
  SilentAudioDevice device;
  engine.SetService<AudioDevice>(&device);
  EXPECT_EQ(&GetAudioDevice(), &device);
  engine.SetService<AudioDevice>(nullptr);
}

TEST_F(SourceFixture, AClipNotDecodedYetIsDecodedAtItsFirstPlay) {
  auto clip = AudioClip::Load(std::string(HF_ASSETS_DIR) + "/sounds/ball_hit.ogg", nullptr, true);
  ASSERT_TRUE(clip);
  source->PlayOneShot(*clip);
  EXPECT_TRUE(clip->decoded());
  Frames(1);
  EXPECT_TRUE(source->isPlaying()) << "it sounds for its whole length";
}
