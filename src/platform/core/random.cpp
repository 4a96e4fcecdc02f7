/*
 * Runs xoshiro256** on four words of state and shapes its output into floats, integers and
 * rotations. Range and Rotation draw through Value, so a script steers them too. For a given seed,
 * the number and order of draws decide all later ones, and a scripted draw does not advance the
 * generator.
 */
#include "platform/core/random.h"

#include "platform/core/portable_math.h"

namespace hf {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t x = seed;
  // Spreading the seed keeps even seed 0 from giving an all-zero state, which xoshiro could never
  // leave.
  for (auto& s : s_) s = SplitMix(x);
  ClearScript();
}

uint64_t Random::NextU64() {  // xoshiro256**
  uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

float Random::Value() {
  if (next_ < script_.size()) {
    float v = script_[next_++];
    if (next_ == script_.size()) ClearScript();
    return v;
  }
  // 24 random bits over 2^24 - 1 so both 0 and 1 can come out.
  return float(NextU64() >> 40) / float((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  int span = maxExclusive - min;
  int k = int(Value() * float(span));
  // Value can be exactly 1: for Range(0, 6) k is then 6 and is cut to 5.
  return min + std::min(k, span - 1);
}

Quat Random::Rotation() {
  // Shoemake's method: uniform over the rotation group.
  float u1 = Value(), u2 = Value() * 2 * kPi, u3 = Value() * 2 * kPi;
  float a = std::sqrt(1 - u1), b = std::sqrt(u1);
  return glm::normalize(
      Quat(a * math::Cos(u2), a * math::Sin(u2), b * math::Sin(u3), b * math::Cos(u3)));
}

}  // namespace hf
