#include "app/web/web_canvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace hf::web {

namespace {
// Beyond this a phone's GPU spends its time filling pixels nobody can tell apart.
constexpr double kMaxPixelRatio = 3.0;
constexpr int kMaxSide = 4096;
}  // namespace

bool WebCanvas::Sync() {
  double cssW = 0, cssH = 0;
  if (emscripten_get_element_css_size(selector_, &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS) return false;
  double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
  int w = std::clamp(int(std::lround(cssW * ratio)), 1, kMaxSide);
  int h = std::clamp(int(std::lround(cssH * ratio)), 1, kMaxSide);
  ratio_ = ratio;
  cssW_ = cssW;
  cssH_ = cssH;
  if (w == width_ && h == height_) return false;
  width_ = w;
  height_ = h;
  emscripten_set_canvas_element_size(selector_, w, h);
  return true;
}

}  // namespace hf::web
