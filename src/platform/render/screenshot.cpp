// Screenshots of the current framebuffer, for tests and the demo.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <vector>

#include "platform/render/gl.h"
#include "platform/render/renderer.h"

namespace hf {

bool ReadPixelsToPng(const std::string& path, int w, int h) {
  if (w <= 0 || h <= 0) return false;
  std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows start at the bottom; PNG rows at the top.
  stbi_flip_vertically_on_write(1);
  return stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4) != 0;
}

}  // namespace hf
