#pragma once
// Decoded sound: mono or stereo 16-bit PCM, loaded from assets/sounds (Ogg Vorbis or WAV).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hf {

class AudioClip {
 public:
  std::string name;
  int sampleRate = 22050;
  int channels = 1;
  std::vector<int16_t> samples;       // interleaved
  mutable uint32_t deviceHandle = 0;  // the backend's buffer

 private:
  mutable std::vector<uint8_t> encoded_;  // a deferred clip's file, until Realise()

 public:
  double lengthSeconds() const {
    return channels > 0 && sampleRate > 0 ? double(samples.size()) / channels / sampleRate : 0;
  }
  // Nullptr and a message naming the file for a missing or unreadable file. `deferDecoding`:
  // an Ogg Vorbis file is checked now but decoded by Realise() (a host with a screen decodes
  // its sounds behind the first screen); it has no samples until then.
  static std::shared_ptr<AudioClip> Load(const std::string& path, std::string* error = nullptr,
                                         bool deferDecoding = false);
  // Decodes a deferred clip (at the latest when it is first played); true when it did now.
  // Decoding once is not a change of what the clip is, hence const.
  bool Realise() const;
  bool decoded() const { return encoded_.empty(); }
  static std::shared_ptr<AudioClip> FromMemory(const std::string& name, const uint8_t* data,
                                               size_t size, std::string* error = nullptr);
};

}  // namespace hf
