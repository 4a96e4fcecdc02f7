#pragma once
// Keyed float curve: Hermite segments between keys with in and out tangents, clamped to the
// first and last key's value outside them. Designed easings and the difficulty curve.
#include <vector>

namespace hf {

struct CurveKey {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<CurveKey> keys);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float value);
  float Evaluate(float t) const;
  const std::vector<CurveKey>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }

 private:
  std::vector<CurveKey> keys_;  // sorted by time
};

}  // namespace hf
