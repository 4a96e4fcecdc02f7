// Textures from image files, through stb_image (PNG and JPEG are all the game would ship).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>

#include "platform/graphics/texture.h"

namespace hf {

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string* error) {
  int w = 0, h = 0, n = 0;
  uint8_t* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    if (error) *error = path + ": cannot be read as an image (" + stbi_failure_reason() + ")";
    return nullptr;
  }
  auto t = std::make_shared<Texture>();
  t->name = path;
  t->width = w;
  t->height = h;
  t->pixels.assign(data, data + size_t(w) * size_t(h) * 4);
  stbi_image_free(data);
  return t;
}

}  // namespace hf
