#pragma once
// Clips of a known length for the audio tests.
#include <memory>

#include "platform/audio/audio_clip.h"

namespace hf::test {

inline std::shared_ptr<AudioClip> ClipOfSeconds(double seconds, int rate = 22050) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "test";
  clip->sampleRate = rate;
  clip->samples.assign(size_t(seconds * rate + 0.5), int16_t(1000));
  return clip;
}

}  // namespace hf::test
