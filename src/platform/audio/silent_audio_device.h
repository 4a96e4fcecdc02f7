#pragma once
// SilentAudioDevice: plays nothing but keeps, for every voice, how long it has left to sound
// (the clip's length over its pitch), advanced only by Update. Tests, the headless program and
// machines without a sound card use it, so "is this source sounding" holds everywhere.
#include <vector>

#include "platform/audio/audio_device.h"

namespace hf {

class SilentAudioDevice : public AudioDevice {
 public:
  VoiceId Play(const AudioClip& clip, float volume, float pitch) override;
  bool IsPlaying(VoiceId v) const override;
  void SetPitch(VoiceId v, float pitch) override;
  void Update(double seconds) override;
  bool audible() const override { return false; }

  // Seconds voice `v` still sounds at its current pitch (0 once it has ended).
  double Remaining(VoiceId v) const;

  // More voices than this at once steal the one closest to its end.
  static constexpr size_t kMaxVoices = 256;

 private:
  struct Voice {
    double remaining = 0;  // seconds at `pitch`
    float pitch = 1;
    uint16_t generation = 0;
  };
  const Voice* Find(VoiceId v) const;

  std::vector<Voice> voices_;
};

}  // namespace hf
