#include <gtest/gtest.h>

#include <functional>

#include "platform/graphics/textures.h"

namespace hf {
namespace {

struct TextureCase {
  const char* name;
  std::function<std::shared_ptr<Texture>()> make;
};

class ProceduralTextureTest : public ::testing::TestWithParam<TextureCase> {};

// Not blank: some pixels are visible and they are not all the same.
TEST_P(ProceduralTextureTest, HasVisibleVariedPixels) {
  auto t = GetParam().make();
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

INSTANTIATE_TEST_SUITE_P(
    All, ProceduralTextureTest,
    ::testing::Values(TextureCase{"Basketball", [] { return textures::Basketball(64); }},
                      TextureCase{"FireBall", [] { return textures::FireBall(64); }},
                      TextureCase{"ShadowDisc", [] { return textures::ShadowDisc(); }},
                      TextureCase{"Puff", [] { return textures::Puff(); }},
                      TextureCase{"Spark", [] { return textures::Spark(); }},
                      TextureCase{"Confetti", [] { return textures::Confetti(); }},
                      TextureCase{"CourtFloor", [] { return textures::CourtFloor(128); }},
                      TextureCase{"Sky", [] { return textures::SkyGradient({0, 0, 0, 1}, {1, 1, 1, 1}); }},
                      TextureCase{"Ring", [] { return textures::Ring(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProceduralTextures, BallIsMostlyOrangeWithDarkSeams) {
  auto t = textures::Basketball(64);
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

TEST(ProceduralTextures, ShadowIsDarkInTheMiddleAndClearAtTheCorners) {
  auto t = textures::ShadowDisc(32);
  Color mid = t->GetPixel(16, 16), corner = t->GetPixel(0, 0);
  EXPECT_GT(mid.a, 0.6f);
  EXPECT_LT(mid.r, 0.05f);
  EXPECT_EQ(corner.a, 0.0f);
}

TEST(Texture, SolidAndOutOfRangePixels) {
  auto t = Texture::Solid({1, 0, 0, 1}, 2);
  EXPECT_EQ(t->GetPixel(1, 1), Color(1, 0, 0, 1));
  t->SetPixel(5, 5, {0, 1, 0, 1});  // ignored
  EXPECT_EQ(t->GetPixel(5, 5), Color::Clear());
  EXPECT_EQ(t->GetPixel(-1, 0), Color::Clear());
}

}  // namespace
}  // namespace hf
