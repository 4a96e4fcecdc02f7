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

  double lengthSeconds() const {
    return channels > 0 && sampleRate > 0 ? double(samples.size()) / channels / sampleRate : 0;
  }
  // Nullptr and a message naming the file for a missing or unreadable file.
  static std::shared_ptr<AudioClip> Load(const std::string& path, std::string* error = nullptr);
  static std::shared_ptr<AudioClip> FromMemory(const std::string& name, const uint8_t* data,
                                               size_t size, std::string* error = nullptr);
};

}  // namespace hf
