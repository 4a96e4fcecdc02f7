// The OpenAL device on OpenAL Soft's "no output" driver, which mixes in real time without a
// sound card: clips upload once, voices end, and a full pool steals its oldest voice.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/audio_device.h"
#include "platform/core/log.h"
#include "test_clips.h"

using namespace hf;

namespace {
// Before any OpenAL call of this process.
const bool kNullDriver = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

// Waits (up to a generous bound) for a voice to end; false if it never does.
bool EndsWithin(AudioDevice& device, VoiceId v, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (device.IsPlaying(v)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

struct Mixer : ::testing::Test {
  MemoryLogSink sink;
  std::unique_ptr<AudioDevice> device;
  void SetUp() override {
    ASSERT_TRUE(kNullDriver);
    log::SetSink(&sink);
    device = CreateOpenAlAudioDevice();
    log::SetSink(nullptr);
    if (!device->audible()) GTEST_SKIP() << "this OpenAL has no null driver";
  }
};
}  // namespace

TEST_F(Mixer, AClipUploadsOnceAndItsVoicesEnd) {
  EXPECT_FALSE(sink.Contains("no sound device"));
  auto clip = test::ClipOfSeconds(0.1);
  VoiceId a = device->Play(*clip, 0.5f, 2);
  uint32_t handle = clip->deviceHandle;
  EXPECT_NE(handle, 0u);
  VoiceId b = device->Play(*clip, 0.5f, 1);
  EXPECT_EQ(clip->deviceHandle, handle);
  EXPECT_NE(a, b);
  EXPECT_TRUE(device->IsPlaying(b));
  device->SetPitch(b, 0.5f);
  EXPECT_TRUE(EndsWithin(*device, a, 5));
  EXPECT_TRUE(EndsWithin(*device, b, 5));
  device->SetPitch(a, 3);  // an ended voice: nothing happens
  EXPECT_FALSE(device->IsPlaying(a));
}

TEST_F(Mixer, AFullPoolStealsTheOldestVoice) {
  auto clip = test::ClipOfSeconds(2.0);
  VoiceId first = device->Play(*clip, 0, 1);
  VoiceId last = 0;
  for (int i = 0; i < 32; ++i) last = device->Play(*clip, 0, 1);
  EXPECT_FALSE(device->IsPlaying(first));
  EXPECT_TRUE(device->IsPlaying(last));
}

TEST_F(Mixer, AClipPlaysOnANewDeviceAfterTheOldOneCloses) {
  auto clip = test::ClipOfSeconds(0.5);
  ASSERT_NE(device->Play(*clip, 0, 1), 0u);
  uint32_t oldHandle = clip->deviceHandle;
  device.reset();
  auto next = CreateOpenAlAudioDevice();
  ASSERT_TRUE(next->audible());
  VoiceId v = next->Play(*clip, 0, 1);
  EXPECT_TRUE(next->IsPlaying(v));
  EXPECT_NE(clip->deviceHandle, oldHandle);
}
