#pragma once
// SdfAtlas: one single-channel bitmap that holds the signed-distance-field glyphs of a font,
// packed in shelves. The width is fixed and the height doubles when a shelf no longer fits,
// so a glyph keeps its pixel rectangle for the atlas's whole life; only the normalised
// texture coordinates of a glyph change when the atlas grows.
#include <cstdint>
#include <vector>

namespace hf {

struct AtlasRect {
  int x = 0, y = 0, width = 0, height = 0;  // pixels, y from the first row
};

class SdfAtlas {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kInitialHeight = 128;
  static constexpr int kMaxHeight = 4096;
  static constexpr int kGap = 1;  // empty pixels between glyphs so filtering does not bleed

  SdfAtlas();

  // Copies a w x h bitmap (rows from the top) into a free place; false when the atlas is at
  // its largest and full.
  bool Add(const uint8_t* bitmap, int w, int h, AtlasRect& out);

  const uint8_t* pixels() const { return pixels_.data(); }
  int width() const { return kWidth; }
  int height() const { return height_; }
  // Bumped whenever pixels or size change: the renderer re-uploads when it differs.
  uint64_t version() const { return version_; }

 private:
  bool Grow();

  std::vector<uint8_t> pixels_;
  int height_ = kInitialHeight;
  int shelfX_ = kGap, shelfY_ = kGap, shelfHeight_ = 0;
  uint64_t version_ = 1;
};

}  // namespace hf
