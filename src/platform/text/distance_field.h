#pragma once
// DistanceField: turns an anti-aliased coverage bitmap (0 outside, 255 inside) into a
// signed-distance field in linear time, by two exact Euclidean distance transforms (one to
// the inside, one to the outside). A partly covered pixel counts as lying its coverage's
// worth from the outline, so edges keep sub-pixel position without an exact outline search,
// which cost about a millisecond a glyph.
#include <cstdint>
#include <vector>

namespace hf {

class DistanceField {
 public:
  // Field values: onEdge on the outline, larger inside; one pixel of distance is `scale`
  // steps, clamped to 0..255. `coverage` is w x h, rows from the top.
  static std::vector<uint8_t> FromCoverage(const uint8_t* coverage, int w, int h, float onEdge,
                                           float scale);

 private:
  // Squared distances in place along `n` values `stride` apart (Felzenszwalb-Huttenlocher).
  void Transform1D(float* grid, int n, int stride);
  void Transform2D(std::vector<float>& grid, int w, int h);

  std::vector<float> f_, z_;
  std::vector<int> v_;
};

}  // namespace hf
