#pragma once
// OpenAlAudioDevice: OpenAL Soft on desktop, Emscripten's OpenAL on the web. Each clip is
// uploaded once into a buffer (remembered in AudioClip::deviceHandle); voices are a fixed pool
// of AL sources, each with its own pitch and gain, placed on the listener (no 3D panning).
#include <AL/alc.h>

#include <string>
#include <vector>

#include "platform/audio/audio_device.h"

namespace hf {

class OpenAlAudioDevice : public AudioDevice {
 public:
  // Nullptr and the reason when no device, context or sources can be had.
  static std::unique_ptr<OpenAlAudioDevice> Open(std::string* why);
  ~OpenAlAudioDevice() override;

  VoiceId Play(const AudioClip& clip, float volume, float pitch) override;
  bool IsPlaying(VoiceId v) const override;
  void SetPitch(VoiceId v, float pitch) override;
  void Update(double seconds) override {}
  bool audible() const override { return true; }
  void Resume() override;

  // Voices that can sound at once; one more steals the oldest.
  static constexpr int kSources = 32;

 private:
  OpenAlAudioDevice() = default;
  unsigned BufferFor(const AudioClip& clip);
  // The AL source of a live id, or 0.
  unsigned SourceOf(VoiceId v) const;

  struct Voice {
    unsigned source = 0;
    uint16_t generation = 0;
    uint64_t started = 0;  // play order, to find the oldest
  };
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::vector<Voice> voices_;
  std::vector<unsigned> buffers_;  // uploaded clips, by handle index
  uint32_t serial_ = 0;            // tells this device's handles from another's
  uint64_t plays_ = 0;
  bool reportedError_ = false;
};

}  // namespace hf
