// The skins' painted looks: each name of the catalogue paints something visible and varied,
// the engine's names come through the same look-up, and the first ball reads as a basketball.
#include "customization/skin_looks.h"

#include <gtest/gtest.h>

#include "support/painted_texture.h"

namespace hf {
namespace {

class SkinLookTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SkinLookTest, HasVisibleVariedPixels) {
  auto t = looks::ByName(GetParam());
  test::ExpectPainted(t.get());
}

INSTANTIATE_TEST_SUITE_P(ByName, SkinLookTest,
                         ::testing::Values("basketball", "fire", "fireBlue", "basketballNight",
                                           "beach", "stripes", "gold", "mint", "bubblegum", "camo",
                                           "melon", "tiger", "checker", "marble", "ice", "earth",
                                           "galaxy", "chrome", "lava", "neon", "candy", "wood",
                                           "rope", "beads", "gridNet", "thickNet", "rainbowNet",
                                           "chainNet", "flameNet", "shadow", "court", "mesh"));

TEST(SkinLooks, UnknownNameGivesNone) {
  EXPECT_EQ(looks::ByName("plaid"), nullptr);
  EXPECT_FALSE(looks::Known("plaid"));
}

TEST(SkinLooks, BallIsMostlyOrangeWithDarkSeams) {
  auto t = looks::Basketball(64);
  int orange = 0, dark = 0;
  for (int y = 0; y < t->height; ++y)
    for (int x = 0; x < t->width; ++x) {
      Color c = t->GetPixel(x, y);
      if (c.r > 0.75f && c.g > 0.3f && c.g < 0.55f && c.b < 0.2f) ++orange;
      if (c.r + c.g + c.b < 0.3f) ++dark;
    }
  int n = t->width * t->height;
  EXPECT_GT(orange, n / 2);
  EXPECT_GT(dark, n / 50);
}

}  // namespace
}  // namespace hf
