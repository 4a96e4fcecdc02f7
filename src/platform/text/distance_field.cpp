#include "platform/text/distance_field.h"

#include <algorithm>
#include <cmath>

namespace hf {

namespace {
constexpr float kFar = 1e20f;  // "no such pixel": squares of real distances are far less
}

void DistanceField::Transform1D(float* grid, int n, int stride) {
  f_.resize(size_t(n));
  v_.resize(size_t(n));
  z_.resize(size_t(n) + 1);
  for (int i = 0; i < n; ++i) f_[size_t(i)] = grid[size_t(i) * size_t(stride)];
  // Lower envelope of the parabolas rooted at each sample; z_[0] stays below any crossing
  // (values are at most kFar), so k never goes below 0.
  auto cross = [&](int q, int r) {
    return ((f_[size_t(q)] + float(q) * float(q)) - (f_[size_t(r)] + float(r) * float(r))) /
           (2.0f * float(q - r));
  };
  int k = 0;
  v_[0] = 0;
  z_[0] = -kFar;
  z_[1] = kFar;
  for (int q = 1; q < n; ++q) {
    float s = cross(q, v_[size_t(k)]);
    while (s <= z_[size_t(k)]) s = cross(q, v_[size_t(--k)]);
    ++k;
    v_[size_t(k)] = q;
    z_[size_t(k)] = s;
    z_[size_t(k) + 1] = kFar;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z_[size_t(k) + 1] < float(q)) ++k;
    int r = v_[size_t(k)];
    float d = float(q - r);
    grid[size_t(q) * size_t(stride)] = d * d + f_[size_t(r)];
  }
}

void DistanceField::Transform2D(std::vector<float>& grid, int w, int h) {
  for (int x = 0; x < w; ++x) Transform1D(grid.data() + x, h, w);
  for (int y = 0; y < h; ++y) Transform1D(grid.data() + size_t(y) * size_t(w), w, 1);
}

std::vector<uint8_t> DistanceField::FromCoverage(const uint8_t* coverage, int w, int h,
                                                 float onEdge, float scale) {
  std::vector<uint8_t> out;
  if (w <= 0 || h <= 0) return out;
  size_t n = size_t(w) * size_t(h);
  // outside[i]: squared distance to the inside; inside[i]: to the outside.
  std::vector<float> outside(n), inside(n);
  for (size_t i = 0; i < n; ++i) {
    float a = float(coverage[i]) / 255.0f;
    if (coverage[i] == 255) {
      outside[i] = 0, inside[i] = kFar;
    } else if (coverage[i] == 0) {
      outside[i] = kFar, inside[i] = 0;
    } else {
      float d = 0.5f - a;  // a half-covered pixel sits on the outline
      outside[i] = d > 0 ? d * d : 0;
      inside[i] = d < 0 ? d * d : 0;
    }
  }
  DistanceField work;
  work.Transform2D(outside, w, h);
  work.Transform2D(inside, w, h);
  out.resize(n);
  for (size_t i = 0; i < n; ++i) {
    float d = std::sqrt(inside[i]) - std::sqrt(outside[i]);  // positive inside
    float v = std::round(onEdge + d * scale);
    out[i] = uint8_t(std::clamp(v, 0.0f, 255.0f));
  }
  return out;
}

}  // namespace hf
