#include "platform/audio/audio_source.h"

#include "platform/audio/audio_clip.h"

namespace hf {

AudioSource::AudioSource(const AudioSource& o)
    : Component(o), volume(o.volume), pitch(o.pitch), clip(o.clip) {}

void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
  // As a disabled source, a source on a hidden node stays quiet.
  if (node() && !isActiveAndEnabled()) return;
  c.Realise();  // a clip still undecoded is decoded at its first play
  VoiceId v = GetAudioDevice().Play(c, volume * volumeScale, pitch);
  if (!v) return;
  // The ring's next slot holds the oldest voice; past kMaxVoices at once it plays on untracked.
  voices_[next_] = v;
  next_ = (next_ + 1) % kMaxVoices;
}

void AudioSource::SetPitch(float p) {
  pitch = p;
  AudioDevice& device = GetAudioDevice();
  for (VoiceId& v : voices_) {
    if (!v) continue;
    if (device.IsPlaying(v))
      device.SetPitch(v, p);
    else
      v = 0;
  }
}

bool AudioSource::isPlaying() const {
  AudioDevice& device = GetAudioDevice();
  bool any = false;
  for (VoiceId& v : voices_) {
    if (!v) continue;
    if (device.IsPlaying(v))
      any = true;
    else
      v = 0;  // ended: forget it, so later asks are cheaper
  }
  return any;
}

}  // namespace hf
