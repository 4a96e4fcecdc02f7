#pragma once
// RGBA8 textures generated in code or loaded from assets/.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace hf {

// Owned through shared_ptr, like Mesh, so the renderer can tell when one is gone.
class Texture : public std::enable_shared_from_this<Texture> {
 public:
  std::string name;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // RGBA8, rows from the top
  bool linearFilter = true;
  bool repeat = false;
  bool mipmaps = true;
  uint64_t version = 1;  // bump after changing pixels or settings: the renderer uploads again
  mutable uint32_t gpuHandle = 0;
  mutable uint64_t gpuVersion = 0;
  // A texture the first screen does not show may be painted later: until Realise() runs the
  // painter (the renderer does before its first upload), the texture has no pixels.
  std::function<std::shared_ptr<Texture>()> painter;
  void Realise();

  static std::shared_ptr<Texture> Solid(Color c, int size = 4);
  // A PNG (or JPEG) from assets/; nullptr and a message naming the file when it cannot be read.
  static std::shared_ptr<Texture> Load(const std::string& path, std::string* error);
  // Sets the size and clears to transparent black.
  void Resize(int w, int h);
  // Out-of-range pixels are ignored on write and read as transparent black.
  void SetPixel(int x, int y, Color c);
  Color GetPixel(int x, int y) const;
};

}  // namespace hf
