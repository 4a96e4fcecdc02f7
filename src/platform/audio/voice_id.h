#pragma once
// Voice ids shared by the devices: a slot index and a generation, so that the id of a
// finished voice never names the next sound that reuses its slot. 0 is never a voice.
#include <cmath>
#include <cstdint>

#include "platform/audio/audio_device.h"

namespace hf::voice {

inline VoiceId Make(uint32_t slot, uint16_t generation) {
  return (uint32_t(generation) << 16) | ((slot + 1) & 0xFFFFu);
}
// The slot of an id, or -1 for 0.
inline int SlotOf(VoiceId v) { return int(v & 0xFFFFu) - 1; }
inline uint16_t GenerationOf(VoiceId v) { return uint16_t(v >> 16); }
constexpr uint32_t kMaxSlots = 0xFFFE;

// Both backends bend sounds within the same range, so the silent one times them the same.
constexpr float kMinPitch = 1.0f / 16;
constexpr float kMaxPitch = 8;
inline float ClampPitch(float p) {
  if (std::isnan(p)) return 1;
  return p < kMinPitch ? kMinPitch : (p > kMaxPitch ? kMaxPitch : p);
}
inline float ClampGain(float g) { return std::isfinite(g) && g > 0 ? g : 0; }

}  // namespace hf::voice
