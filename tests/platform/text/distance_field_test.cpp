#include "platform/text/distance_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace hf {
namespace {

// A disc of radius r centred in a size x size bitmap, its coverage found by 16 x 16 samples.
std::vector<uint8_t> DiscCoverage(int size, float r) {
  std::vector<uint8_t> c(size_t(size) * size);
  float centre = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int in = 0;
      for (int sy = 0; sy < 16; ++sy)
        for (int sx = 0; sx < 16; ++sx)
          in += std::hypot(x + (sx + 0.5f) / 16 - centre, y + (sy + 0.5f) / 16 - centre) < r;
      c[size_t(y) * size + x] = uint8_t(std::lround(in * 255.0 / 256.0));
    }
  return c;
}

TEST(DistanceField, FollowsTheOutlineOfADiscWithinAFractionOfAPixel) {
  constexpr int kSize = 40;
  constexpr float kOnEdge = 128, kScale = 16;
  for (float r : {3.3f, 7.5f, 12.25f}) {
    SCOPED_TRACE(r);
    auto field =
        DistanceField::FromCoverage(DiscCoverage(kSize, r).data(), kSize, kSize, kOnEdge, kScale);
    ASSERT_EQ(field.size(), size_t(kSize) * kSize);
    double worstNear = 0, worstFar = 0;  // within 1.5 pixels of the outline, within 6
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        double inside = r - std::hypot(x + 0.5f - kSize / 2.0f, y + 0.5f - kSize / 2.0f);
        double error = std::abs((field[size_t(y) * kSize + x] - kOnEdge) / kScale - inside);
        if (std::abs(inside) < 1.5) worstNear = std::max(worstNear, error);
        if (std::abs(inside) < 6) worstFar = std::max(worstFar, error);
      }
    // Edges (alpha) need the outline's place closely; glows and shadows further out less so.
    EXPECT_LT(worstNear, 0.4) << "pixels of distance";
    EXPECT_LT(worstFar, 0.75) << "pixels of distance";
  }
}

TEST(DistanceField, EmptyAndFullBitmapsClampToTheEnds) {
  std::vector<uint8_t> empty(6 * 4, 0), full(6 * 4, 255);
  for (uint8_t v : DistanceField::FromCoverage(empty.data(), 6, 4, 128, 16)) EXPECT_EQ(v, 0);
  for (uint8_t v : DistanceField::FromCoverage(full.data(), 6, 4, 128, 16)) EXPECT_EQ(v, 255);
  EXPECT_TRUE(DistanceField::FromCoverage(empty.data(), 0, 4, 128, 16).empty());
}

}  // namespace
}  // namespace hf
