/*
 * Checks the icon painter, its PNG and ICO encoders and the command-line tool that writes the icon
 * files. The first tests sample painted pixels directly; the later ones pass pictures through
 * EncodePng and WrapPngAsIco and examine the bytes, or the pixels read back by Texture::Load. The
 * last runs the tool as a separate process and reads each listed file's width from its header.
 */
#include "app/icons/app_icon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/temp_folder.h"

namespace hf::icons {
namespace {

bool Orange(Color c) { return c.a > 0.99f && c.r > 0.5f && c.r > c.g && c.g > c.b; }

TEST(AppIcon, EachShapeKeepsItsEdgesAndTheBallInTheMiddle) {
  struct Case {
    IconShape shape;
    bool opaqueCorners;
  } cases[] = {{IconShape::Rounded, false}, {IconShape::Square, true}, {IconShape::Maskable, true}};
  for (const Case& c : cases) {
    for (int size : {32, 180, 512}) {
      auto icon = PaintAppIcon(size, c.shape);
      ASSERT_EQ(icon->width, size);
      ASSERT_EQ(icon->height, size);
      for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
        float a = icon->GetPixel(x, y).a;
        EXPECT_EQ(a > 0.99f, c.opaqueCorners)
            << int(c.shape) << " " << size << " corner alpha " << a;
      }
      // Leather between the seams, left of the middle one.
      EXPECT_TRUE(Orange(icon->GetPixel(size * 2 / 5, size * 7 / 20)))
          << int(c.shape) << " " << size;
    }
  }
}

TEST(AppIcon, MaskableArtStaysInsideTheSafeCircle) {
  auto icon = PaintAppIcon(512, IconShape::Maskable);
  int outsideArt = 0;
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 512; ++x) {
      Color c = icon->GetPixel(x, y);
      ASSERT_GT(c.a, 0.99f) << "a maskable icon is opaque to its edges";
      // Adding half a pixel measures from pixel centres, so columns 255 and 256 lie equally far
      // from the middle at 256.
      float r = std::hypot(float(x) + 0.5f - 256, float(y) + 0.5f - 256);
      // The circle's radius is 0.4 * 512 = 204.8 pixels; beyond it the background must keep red at
      // or below 0.3.
      if (r > 0.4f * 512 && c.r > 0.3f) ++outsideArt;  // ball or rim colour
    }
  }
  EXPECT_EQ(outsideArt, 0);
}

TEST(AppIcon, SamePixelsEveryTime) {
  EXPECT_EQ(PaintAppIcon(96, IconShape::Rounded)->pixels,
            PaintAppIcon(96, IconShape::Rounded)->pixels);
}

TEST(AppIcon, IcoWrapsOnePngAndRefusesWhatItCannotHold) {
  std::vector<uint8_t> png = EncodePng(*PaintAppIcon(32, IconShape::Rounded));
  ASSERT_GT(png.size(), 8u);
  std::vector<uint8_t> ico = WrapPngAsIco(png, 32);
  // The ICO header takes 22 bytes: a 6-byte directory and one 16-byte entry.
  ASSERT_EQ(ico.size(), png.size() + 22);
  EXPECT_EQ((std::vector<uint8_t>(ico.begin(), ico.begin() + 8)),
            (std::vector<uint8_t>{0, 0, 1, 0, 1, 0, 32, 32}));
  EXPECT_TRUE(std::equal(png.begin(), png.end(), ico.begin() + 22));
  EXPECT_TRUE(WrapPngAsIco({}, 32).empty());
  // An ICO entry stores each side in one byte, with 0 meaning 256, so 512 cannot be written.
  EXPECT_TRUE(WrapPngAsIco(png, 512).empty());
  EXPECT_TRUE(EncodePng(*std::make_shared<Texture>()).empty());
}

// A PNG as an image reader sees it, through a file.
std::vector<uint8_t> DecodedPixels(const std::vector<uint8_t>& png, const std::string& path) {
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Load opens it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  std::string error;
  auto t = Texture::Load(path, &error);
  EXPECT_TRUE(t) << error;
  return t ? t->pixels : std::vector<uint8_t>{};
}

TEST(AppIcon, PngHoldsExactlyThePaintedPixelsInEitherForm) {
  test::TempFolder dir("hoopfall-icon-png");
  // The painted icons fit a palette (one byte a pixel); a picture of many colours falls back to
  // RGBA. Both must read back as the very same pixels, transparency included.
  auto many = std::make_shared<Texture>();
  many->Resize(40, 40);
  // The 40 x 40 pixels give 1600 different red and green pairs, far more than the 256 colours a
  // palette can hold.
  for (int i = 0; i < 1600; ++i)
    many->SetPixel(i % 40, i / 40, Color{float(i % 40) / 40, float(i / 40) / 40, 0.5f, 0.75f});
  struct Case {
    std::shared_ptr<Texture> picture;
    uint8_t colourType;  // 3 = indexed, 6 = RGBA
  } cases[] = {{PaintAppIcon(512, IconShape::Rounded), 3},
               {PaintAppIcon(180, IconShape::Square), 3},
               {many, 6}};
  for (const Case& c : cases) {
    std::vector<uint8_t> png = EncodePng(*c.picture);
    ASSERT_GT(png.size(), 26u);
    // Byte 25 comes after the 8-byte signature, 8 bytes of chunk length and type, 4 each of width
    // and height, and the bit depth.
    EXPECT_EQ(png[25], c.colourType) << c.picture->width;
    EXPECT_EQ(DecodedPixels(png, dir / "icon.png"), c.picture->pixels) << c.picture->width;
  }
}

// The PNG's size from its header, or -1 when it is not a PNG.
int PngWidth(const std::vector<uint8_t>& b, size_t at = 0) {
  static const uint8_t kSig[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The 24 bytes reach the end of the height field; testing the length first keeps the signature
  // compare inside the buffer.
  if (b.size() < at + 24 || !std::equal(kSig, kSig + 8, b.begin() + long(at))) return -1;
  return int(b[at + 16]) << 24 | int(b[at + 17]) << 16 | int(b[at + 18]) << 8 | int(b[at + 19]);
}

TEST(AppIconTool, WritesEveryFileBrowsersAskForAndFailsClearlyElsewhere) {
  test::TempFolder dir("hoopfall-icons");
  ASSERT_EQ(std::system((std::string(HF_ICONS_PATH) + " " + dir.path()).c_str()), 0);
  for (const IconFile& f : AppIconFiles()) {
    std::ifstream in(dir / f.name, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // In an ICO the PNG starts after the 22 header bytes. A file that was not written reads as
    // empty, gives -1 and fails here.
    EXPECT_EQ(PngWidth(bytes, f.ico ? 22 : 0), f.size) << f.name;
  }
  std::string bad = std::string(HF_ICONS_PATH) + " " + (dir / "no/such/folder") + " 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(bad.c_str())), 1);
  EXPECT_EQ(WEXITSTATUS(std::system((std::string(HF_ICONS_PATH) + " 2>/dev/null").c_str())), 2);
}

}  // namespace
}  // namespace hf::icons
