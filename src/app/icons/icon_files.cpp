// The icons as files: PNG through stb's writer, .ico as a one-image directory around a PNG.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>

#include "app/icons/app_icon.h"

namespace hf::icons {

std::vector<uint8_t> EncodePng(const Texture& texture) {
  if (texture.width <= 0 || texture.height <= 0 ||
      texture.pixels.size() != size_t(texture.width) * size_t(texture.height) * 4)
    return {};
  int length = 0;
  unsigned char* png = stbi_write_png_to_mem(texture.pixels.data(), texture.width * 4,
                                             texture.width, texture.height, 4, &length);
  if (!png) return {};
  std::vector<uint8_t> out(png, png + length);
  std::free(png);
  return out;
}

std::vector<uint8_t> WrapPngAsIco(const std::vector<uint8_t>& png, int size) {
  if (png.empty() || size <= 0 || size > 256) return {};
  std::vector<uint8_t> out;
  auto u16 = [&](unsigned v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  };
  auto u32 = [&](unsigned v) {
    u16(v & 0xffff);
    u16(v >> 16);
  };
  u16(0);                                          // reserved
  u16(1);                                          // an icon
  u16(1);                                          // one image
  out.push_back(uint8_t(size == 256 ? 0 : size));  // 0 means 256
  out.push_back(uint8_t(size == 256 ? 0 : size));
  out.push_back(0);  // no palette
  out.push_back(0);
  u16(1);   // colour planes
  u16(32);  // bits per pixel
  u32(unsigned(png.size()));
  u32(6 + 16);  // the image follows the one directory entry
  out.insert(out.end(), png.begin(), png.end());
  return out;
}

bool WriteAppIcons(const std::string& folder, std::string* error) {
  for (const IconFile& f : AppIconFiles()) {
    std::vector<uint8_t> bytes = EncodePng(*PaintAppIcon(f.size, f.shape));
    if (f.ico) bytes = WrapPngAsIco(bytes, f.size);
    std::string path = folder + "/" + f.name;
    FILE* file = bytes.empty() ? nullptr : std::fopen(path.c_str(), "wb");
    bool ok = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file && std::fclose(file) != 0) ok = false;
    if (!ok) {
      if (error) *error = "cannot write " + path;
      return false;
    }
  }
  return true;
}

}  // namespace hf::icons
