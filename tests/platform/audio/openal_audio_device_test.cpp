// The OpenAL device opens the machine's sound output, or, with none (CI, no sound card),
// says so in one line and hands back a silent device that still keeps time.
#include <gtest/gtest.h>

#include "platform/audio/audio_device.h"
#include "platform/core/log.h"
#include "test_clips.h"

using namespace hf;

TEST(OpenAlAudioDevice, OpensOrFallsBackSilentWithOneLine) {
  MemoryLogSink sink;
  log::SetSink(&sink);
  auto device = CreateOpenAlAudioDevice();
  log::SetSink(nullptr);
  ASSERT_TRUE(device);
  if (device->audible()) {
    EXPECT_FALSE(sink.Contains("no sound device"));
  } else {
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_NE(sink.lines[0].find("audio: no sound device"), std::string::npos) << sink.lines[0];
  }
  // Either way a one-shot plays, bends and can be asked about.
  auto clip = test::ClipOfSeconds(0.5);
  VoiceId v = device->Play(*clip, 0.0f, 1);
  EXPECT_TRUE(device->IsPlaying(v));
  device->SetPitch(v, 1.5f);
  device->Update(1.0 / 60);
  device->Resume();
  EXPECT_NE(device->Play(*clip, 0, 1), 0u);
}
