#pragma once
// The one source of random numbers. Seeded in play; in tests a script of values in [0, 1]
// is consumed first, so a test can force "a draw above 0.95" and then fall back to the seed.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace hf {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  // Values returned by the next draws of Value() (and of every draw built on it).
  void Script(std::initializer_list<float> values) { script_.insert(script_.end(), values); }
  void ClearScript() {
    script_.clear();
    next_ = 0;
  }

  float Value();                         // uniform in [0, 1], both ends included
  float Range(float min, float max);     // uniform in [min, max]
  int Range(int min, int maxExclusive);  // uniform integer in [min, maxExclusive)
  Quat Rotation();                       // uniformly random rotation
  uint64_t NextU64();

 private:
  uint64_t s_[4];
  std::vector<float> script_;  // scripted draws, consumed from next_ (no allocation when unused)
  size_t next_ = 0;
};

}  // namespace hf
