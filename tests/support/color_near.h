#pragma once
// Colour comparisons with a tolerance: read-back pixels and tweened colours are never exact.
#include <cmath>

#include "platform/core/math.h"

namespace hf::test {

inline bool RgbNear(const Color& a, const Color& b, float tol) {
  return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}

inline bool ColorNear(const Color& a, const Color& b, float tol = 1e-5f) {
  return RgbNear(a, b, tol) && std::fabs(a.a - b.a) < tol;
}

}  // namespace hf::test
