#pragma once
// The sound output behind every audio source. Backends: OpenAL (desktop and web) and a silent
// one that still tracks how long each sound plays, so "is the source sounding" holds headless.
#include <cstdint>
#include <memory>

namespace hf {

class AudioClip;
class Engine;

using VoiceId = uint32_t;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts a one-shot of `clip`; the voice belongs to one source (its pitch and volume).
  virtual VoiceId Play(const AudioClip& clip, float volume, float pitch) = 0;
  virtual bool IsPlaying(VoiceId v) const = 0;
  virtual void SetPitch(VoiceId v, float pitch) = 0;
  // Called once a frame with the real seconds that passed (the silent device advances here).
  virtual void Update(double seconds) = 0;
  virtual bool audible() const = 0;
  // Called on the first touch on the web, where audio may only start after a gesture.
  virtual void Resume() {}
};

// Tracks playback time per voice (length / pitch) and plays nothing.
std::unique_ptr<AudioDevice> CreateSilentAudioDevice();
// OpenAL output; falls back to the silent device (and says so once in the log) when no
// sound device can be opened.
std::unique_ptr<AudioDevice> CreateOpenAlAudioDevice();

// The engine's device (a process-wide silent one when the host set none).
AudioDevice& GetAudioDevice();

}  // namespace hf
