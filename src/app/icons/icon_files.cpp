// The icons as files: PNG through stb's writer, .ico as a one-image directory around a PNG.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/icons/app_icon.h"

namespace hf::icons {

namespace {

// Bitwise CRC-32, low bit first. The result is not inverted at the end, so a caller can pass it
// back as crc to continue over more bytes; PutChunk does the final inversion.
uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0xffffffffu) {
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return crc;
}

// Big-endian, as PNG wants its numbers: 512 goes out as 00 00 02 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// The length counts the body alone, while the checksum covers the type and the body; start
// therefore marks the place just after the length. The type must have at least four characters.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
  PutU32(out, uint32_t(body.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  PutU32(out, Crc32(out.data() + start, out.size() - start) ^ 0xffffffffu);
}

// An icon painted in flat colours fits a palette: one byte a pixel instead of four, which
// deflates to a fraction of the RGBA form. Empty when the picture has more than 256 colours.
std::vector<uint8_t> EncodeIndexedPng(const Texture& texture) {
  std::vector<uint32_t> palette;
  std::vector<uint8_t> rows;  // each row: filter byte 0, then one index a pixel
  // One extra byte a row for the filter byte: a 192 x 192 icon takes 192 * 193 = 37056 bytes.
  rows.reserve(size_t(texture.height) * size_t(texture.width + 1));
  const uint8_t* px = texture.pixels.data();
  uint32_t last = 0;
  int lastIndex = -1;
  for (int y = 0; y < texture.height; ++y) {
    rows.push_back(0);
    for (int x = 0; x < texture.width; ++x, px += 4) {
      uint32_t rgba = uint32_t(px[0]) << 24 | uint32_t(px[1]) << 16 | uint32_t(px[2]) << 8 | px[3];
      // Flat areas repeat the colour of the pixel before, so the linear palette search runs only
      // where the colour changes. lastIndex of -1 forces it for the first pixel, whose colour
      // might equal the initial 0.
      if (lastIndex < 0 || rgba != last) {
        auto it = std::find(palette.begin(), palette.end(), rgba);
        if (it == palette.end()) {
          // An index is one byte, so a 257th colour ends the attempt and EncodePng falls back to
          // RGBA. Alpha is part of the colour: the same red at two opacities takes two entries.
          if (palette.size() == 256) return {};
          palette.push_back(rgba);
          it = palette.end() - 1;
        }
        last = rgba;
        lastIndex = int(it - palette.begin());
      }
      rows.push_back(uint8_t(lastIndex));
    }
  }
  int packedLength = 0;
  unsigned char* packed = stbi_zlib_compress(rows.data(), int(rows.size()), &packedLength, 9);
  if (!packed) return {};
  std::vector<uint8_t> idat(packed, packed + packedLength);
  // stb allocates the buffer with malloc, so it is copied and then released with free.
  std::free(packed);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  PutU32(header, uint32_t(texture.width));
  PutU32(header, uint32_t(texture.height));
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit indices, no interlace
  PutChunk(out, "IHDR", header);
  std::vector<uint8_t> plte, trns;
  for (uint32_t c : palette) {
    plte.insert(plte.end(), {uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8)});
    trns.push_back(uint8_t(c));
  }
  PutChunk(out, "PLTE", plte);
  while (!trns.empty() && trns.back() == 255) trns.pop_back();  // opaque entries may be left off
  // Entries past the end of tRNS count as opaque: alphas 0, 255, 128, 255 leave three bytes, and a
  // fully opaque palette writes no chunk. It has to stand between PLTE and IDAT.
  if (!trns.empty()) PutChunk(out, "tRNS", trns);
  PutChunk(out, "IDAT", idat);
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace

// The pixel count must match the dimensions exactly, because both encoders read width * height * 4
// bytes without further checks.
std::vector<uint8_t> EncodePng(const Texture& texture) {
  if (texture.width <= 0 || texture.height <= 0 ||
      texture.pixels.size() != size_t(texture.width) * size_t(texture.height) * 4)
    return {};
  // Empty here means too many colours or a failed compression; either way the RGBA form is tried
  // next.
  std::vector<uint8_t> indexed = EncodeIndexedPng(texture);
  if (!indexed.empty()) return indexed;
  int length = 0;
  unsigned char* png = stbi_write_png_to_mem(texture.pixels.data(), texture.width * 4,
                                             texture.width, texture.height, 4, &length);
  if (!png) return {};
  std::vector<uint8_t> out(png, png + length);
  std::free(png);
  return out;
}

// Only the given size is written to the directory; the PNG's own header is not read, so the two
// must agree.
std::vector<uint8_t> WrapPngAsIco(const std::vector<uint8_t>& png, int size) {
  if (png.empty() || size <= 0 || size > 256) return {};
  std::vector<uint8_t> out;
  // ICO numbers are little-endian, the reverse of PutU32.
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
  // 6 bytes of file header and 16 of directory entry put the PNG at offset 22.
  u32(6 + 16);  // the image follows the one directory entry
  out.insert(out.end(), png.begin(), png.end());
  return out;
}

namespace {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  // Empty bytes are how the encoders report failure, so nothing is opened and a file already at
  // the path keeps its content.
  FILE* file = bytes.empty() ? nullptr : std::fopen(path.c_str(), "wb");
  bool ok = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Buffered bytes may reach the disk only at the close, so a full disk can first show up here.
  if (file && std::fclose(file) != 0) ok = false;
  if (!ok && error) *error = "cannot write " + path;
  return ok;
}

}  // namespace

bool WriteAppIcons(const std::string& folder, std::string* error) {
  for (const IconFile& f : AppIconFiles()) {
    std::vector<uint8_t> bytes = EncodePng(*PaintAppIcon(f.size, f.shape));
    // A failed encoding stays empty through the wrapping and is reported by WriteFile.
    if (f.ico) bytes = WrapPngAsIco(bytes, f.size);
    if (!WriteFile(folder + "/" + f.name, bytes, error)) return false;
  }
  return true;
}

const std::vector<int>& HicolorSizes() {
  static const std::vector<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};
  return sizes;
}

bool WriteHicolorIcons(const std::string& folder, const std::string& name, std::string* error) {
  for (int size : HicolorSizes()) {
    std::string dir = folder + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    std::error_code ec;
    // Folders that already exist are no error, so a repeated install overwrites the icons in
    // place.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      if (error) *error = "cannot make " + dir + ": " + ec.message();
      return false;
    }
    if (!WriteFile(dir + "/" + name + ".png", EncodePng(*PaintAppIcon(size, IconShape::Rounded)),
                   error))
      return false;
  }
  return true;
}

}  // namespace hf::icons
