#pragma once
// Colour gradient: colour keys and alpha keys over [0, 1], blended linearly and clamped.
#include <vector>

#include "platform/core/math.h"

namespace hf {

class Gradient {
 public:
  struct ColorKey {
    float time;
    Color color;  // alpha ignored
  };
  struct AlphaKey {
    float time;
    float alpha;
  };
  Gradient() = default;
  Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
  Color Evaluate(float t) const;
  bool empty() const { return colors_.empty(); }

 private:
  std::vector<ColorKey> colors_;
  std::vector<AlphaKey> alphas_;
};

}  // namespace hf
