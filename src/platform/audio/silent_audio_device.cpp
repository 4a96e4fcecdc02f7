#include "platform/audio/silent_audio_device.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/voice_id.h"

namespace hf {

std::unique_ptr<AudioDevice> CreateSilentAudioDevice() {
  return std::make_unique<SilentAudioDevice>();
}

VoiceId SilentAudioDevice::Play(const AudioClip& clip, float volume, float pitch) {
  double length = clip.lengthSeconds();
  if (length <= 0) return 0;
  // A slot whose voice has ended, else a new one, else the voice nearest its end.
  size_t slot = voices_.size();
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (voices_[i].remaining <= 0) {
      slot = i;
      break;
    }
  }
  if (slot == voices_.size()) {
    if (voices_.size() < kMaxVoices) {
      voices_.emplace_back();
    } else {
      slot = 0;
      for (size_t i = 1; i < voices_.size(); ++i)
        if (voices_[i].remaining < voices_[slot].remaining) slot = i;
    }
  }
  Voice& v = voices_[slot];
  v.pitch = voice::ClampPitch(pitch);
  v.remaining = length / v.pitch;
  v.generation++;
  return voice::Make(uint32_t(slot), v.generation);
}

const SilentAudioDevice::Voice* SilentAudioDevice::Find(VoiceId id) const {
  int slot = voice::SlotOf(id);
  if (slot < 0 || size_t(slot) >= voices_.size()) return nullptr;
  const Voice& v = voices_[size_t(slot)];
  return v.generation == voice::GenerationOf(id) && v.remaining > 0 ? &v : nullptr;
}

bool SilentAudioDevice::IsPlaying(VoiceId v) const { return Find(v) != nullptr; }

double SilentAudioDevice::Remaining(VoiceId v) const {
  const Voice* found = Find(v);
  return found ? found->remaining : 0;
}

void SilentAudioDevice::SetPitch(VoiceId id, float pitch) {
  Voice* v = const_cast<Voice*>(Find(id));
  if (!v) return;
  // What is left of the clip stays the same; it now plays at the new rate.
  float p = voice::ClampPitch(pitch);
  v->remaining = v->remaining * v->pitch / p;
  v->pitch = p;
}

void SilentAudioDevice::Update(double seconds) {
  if (!(seconds > 0)) return;
  // A hair of slack, so that a 0.5 s clip ends on frame 30 of 1/60 s and not on frame 31.
  constexpr double kSlack = 1e-9;
  for (Voice& v : voices_)
    if (v.remaining > 0) v.remaining = v.remaining - seconds > kSlack ? v.remaining - seconds : 0;
}

}  // namespace hf
