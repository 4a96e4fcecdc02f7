/*
 * Sizes, fills and reads a texture's RGBA8 bytes, and turns a deferred painter into pixels. Resize
 * and Realise bump version themselves; SetPixel does not, so code that edits a texture already
 * uploaded must bump it once it is done.
 */
#include "platform/graphics/texture.h"

#include <algorithm>

namespace hf {

namespace {
uint8_t ToByte(float v) { return uint8_t(std::lround(Clamp01(v) * 255.0f)); }
}  // namespace

std::shared_ptr<Texture> Texture::Solid(Color c, int size) {
  auto t = std::make_shared<Texture>();
  t->name = "Solid";
  t->Resize(std::max(size, 1), std::max(size, 1));
  t->mipmaps = false;
  for (int y = 0; y < t->height; ++y)
    for (int x = 0; x < t->width; ++x) t->SetPixel(x, y, c);
  return t;
}

void Texture::Realise() {
  if (!painter) return;
  // Taken out and cleared before the call, so the painter runs at most once; a null result leaves
  // the texture as it was.
  auto paint = std::move(painter);
  painter = nullptr;
  std::shared_ptr<Texture> painted = paint();
  if (!painted) return;
  width = painted->width;
  height = painted->height;
  pixels = std::move(painted->pixels);
  linearFilter = painted->linearFilter;
  repeat = painted->repeat;
  mipmaps = painted->mipmaps;
  ++version;
}

void Texture::Resize(int w, int h) {
  width = std::max(w, 0);
  height = std::max(h, 0);
  pixels.assign(size_t(width) * size_t(height) * 4, 0);
  ++version;
}

void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

// The buffer size is checked too, since width and height are public and may be set before the
// pixels exist.
Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height ||
      pixels.size() < size_t(width) * size_t(height) * 4)
    return Color::Clear();
  const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace hf
