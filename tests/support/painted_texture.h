#pragma once
// A painted texture is not blank: a tenth of its pixels or more are visible, and they are not
// all the same.
#include <gtest/gtest.h>

#include "platform/graphics/texture.h"

namespace hf::test {

inline void ExpectPainted(const Texture* t) {
  ASSERT_NE(t, nullptr);
  ASSERT_GT(t->width, 0);
  ASSERT_GT(t->height, 0);
  ASSERT_EQ(t->pixels.size(), size_t(t->width) * size_t(t->height) * 4);
  int visible = 0;
  bool varied = false;
  for (size_t i = 0; i < t->pixels.size(); i += 4) {
    if (t->pixels[i + 3] > 32) ++visible;
    for (int k = 0; k < 4; ++k) varied |= t->pixels[i + k] != t->pixels[k];
  }
  EXPECT_GT(visible, t->width * t->height / 10);
  EXPECT_TRUE(varied);
}

}  // namespace hf::test
