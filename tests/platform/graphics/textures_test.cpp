/*
 * Textures are checked here by reading single pixels back. The parameterized suite passes each
 * listed name through textures::ByName and leaves the verdict to ExpectPainted, while the other
 * tests call one builder, Solid or Load and compare chosen pixels. The loading test writes its own
 * files into HF_BINARY_DIR first, so it needs that directory to be writable.
 */
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <fstream>

#include "platform/graphics/textures.h"
#include "support/painted_texture.h"

namespace hf {
namespace {

class ProceduralTextureTest : public ::testing::TestWithParam<const char*> {};

// Not blank: some pixels are visible and they are not all the same.
TEST_P(ProceduralTextureTest, HasVisibleVariedPixels) {
  auto t = textures::ByName(GetParam());
  test::ExpectPainted(t.get());
}

INSTANTIATE_TEST_SUITE_P(ByName, ProceduralTextureTest,
                         ::testing::Values("shadow", "puff", "spark", "confetti", "ring", "court",
                                           "mesh"));

TEST(ProceduralTextures, UnknownNameGivesNone) { EXPECT_EQ(textures::ByName("plaid"), nullptr); }

TEST(ProceduralTextures, SkyRunsFromBottomToTop) {
  // The first colour belongs to the bottom: black ends up in the last row and white in row 0.
  auto t = textures::SkyGradient({0, 0, 0, 1}, {1, 1, 1, 1});
  EXPECT_LT(t->GetPixel(0, t->height - 1).r, 0.05f);  // last row: the bottom
  EXPECT_GT(t->GetPixel(0, 0).r, 0.95f);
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
  // A size of 2 leaves only indices 0 and 1 valid, so 5 is dropped on writing and reads back as
  // clear.
  t->SetPixel(5, 5, {0, 1, 0, 1});  // ignored
  EXPECT_EQ(t->GetPixel(5, 5), Color::Clear());
  EXPECT_EQ(t->GetPixel(-1, 0), Color::Clear());
}

TEST(Texture, LoadsAPngAndRejectsWhatIsNotOne) {
  std::string dir = std::string(HF_BINARY_DIR);
  std::string png = dir + "/texture_load_test.png";
  // Two RGBA pixels in one row; the 8 passed to the writer is the row stride, 2 pixels * 4 bytes.
  const uint8_t px[2 * 1 * 4] = {255, 0, 0, 255, 0, 0, 255, 128};
  ASSERT_TRUE(stbi_write_png(png.c_str(), 2, 1, 4, px, 8));
  std::string error;
  auto t = Texture::Load(png, &error);
  ASSERT_NE(t, nullptr) << error;
  EXPECT_EQ(t->width, 2);
  EXPECT_EQ(t->GetPixel(0, 0), Color(1, 0, 0, 1));
  EXPECT_NEAR(t->GetPixel(1, 0).a, 128 / 255.0f, 1e-6f);

  std::string bad = dir + "/texture_load_test.txt";
  // The temporary stream closes at the end of this statement, so the text is on disk before Load
  // opens it.
  std::ofstream(bad) << "not an image";
  EXPECT_EQ(Texture::Load(bad, &error), nullptr);
  EXPECT_NE(error.find("texture_load_test.txt"), std::string::npos);
  EXPECT_EQ(Texture::Load(dir + "/missing.png", &error), nullptr);
}

}  // namespace
}  // namespace hf
