/*
 * Places bitmaps left to right on the current shelf, opens a new shelf below when the width runs
 * out, and grows the pixel store when the height does.
 */
#include "platform/text/sdf_atlas.h"

#include <algorithm>
#include <cstring>

namespace hf {

SdfAtlas::SdfAtlas() : pixels_(size_t(kWidth) * kInitialHeight, 0) {}

bool SdfAtlas::Grow() {
  if (height_ >= kMaxHeight) return false;
  height_ *= 2;
  // Rows stay where they are; the new rows below start empty.
  pixels_.resize(size_t(kWidth) * size_t(height_), 0);
  return true;
}

bool SdfAtlas::Add(const uint8_t* bitmap, int w, int h, AtlasRect& out) {
  if (w <= 0 || h <= 0 || w + 2 * kGap > kWidth) return false;
  // At shelfX_ 980 a 50-pixel glyph would need 1031 of 1024; with shelfY_ 1 and shelfHeight_ 40
  // the next shelf starts at 42.
  if (shelfX_ + w + kGap > kWidth) {  // next shelf
    shelfY_ += shelfHeight_ + kGap;
    shelfX_ = kGap;
    shelfHeight_ = 0;
  }
  while (shelfY_ + h + kGap > height_)
    if (!Grow()) return false;
  out = {shelfX_, shelfY_, w, h};
  for (int row = 0; row < h; ++row)
    std::memcpy(&pixels_[size_t(shelfY_ + row) * kWidth + size_t(shelfX_)],
                bitmap + size_t(row) * size_t(w), size_t(w));
  shelfX_ += w + kGap;
  shelfHeight_ = std::max(shelfHeight_, h);
  ++version_;
  return true;
}

}  // namespace hf
