#pragma once
// A source: volume and pitch, playing overlapping one-shots. Sounding while any of its
// one-shots is still playing.
#include <memory>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/core/component.h"

namespace hf {

class AudioSource : public Component {
 public:
  HF_COMPONENT_CLONE(AudioSource)
  AudioSource() = default;
  // A copy has the settings and none of the voices.
  AudioSource(const AudioSource& o);
  float volume = 1;
  float pitch = 1;
  std::shared_ptr<AudioClip> clip;

  // A new one-shot at volume * this->volume, on top of whatever already plays. A change of
  // pitch afterwards bends every one-shot still playing on this source.
  void PlayOneShot(const AudioClip& clip, float volumeScale = 1);
  void SetPitch(float p);
  bool isPlaying() const;

 private:
  static constexpr int kMaxVoices = 8;
  mutable VoiceId voices_[kMaxVoices] = {};
  int next_ = 0;
};

}  // namespace hf
