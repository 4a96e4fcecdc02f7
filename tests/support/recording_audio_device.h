#pragma once
// A sound device that remembers every one-shot; a voice sounds until the test lets the device
// fall silent.
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"

namespace hf::test {

class RecordingAudioDevice : public AudioDevice {
 public:
  struct Shot {
    std::string clip;
    float volume, pitch;  // as started
  };
  std::vector<Shot> plays;
  std::vector<bool> sounding;
  std::vector<std::pair<VoiceId, float>> bends;

  VoiceId Play(const AudioClip& clip, float volume, float pitch) override {
    plays.push_back({clip.name, volume, pitch});
    sounding.push_back(true);
    return VoiceId(plays.size());
  }
  bool IsPlaying(VoiceId v) const override { return v && v <= sounding.size() && sounding[v - 1]; }
  void SetPitch(VoiceId v, float pitch) override { bends.push_back({v, pitch}); }
  void Update(double) override {}
  bool audible() const override { return false; }

  void Silence() { sounding.assign(sounding.size(), false); }
  // Names of the clips played since `from`.
  std::vector<std::string> ClipsSince(size_t from) const {
    std::vector<std::string> out;
    for (size_t i = from; i < plays.size(); ++i) out.push_back(plays[i].clip);
    return out;
  }
  const Shot* Last(const std::string& clip) const {
    for (size_t i = plays.size(); i-- > 0;)
      if (plays[i].clip == clip) return &plays[i];
    return nullptr;
  }
};

}  // namespace hf::test
