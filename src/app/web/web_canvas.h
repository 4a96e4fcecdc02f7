#pragma once
// WebCanvas: keeps the canvas's drawing buffer at its on-screen size times the device pixel
// ratio, so the game draws at the phone's real resolution. The page sizes the canvas with
// CSS (the whole viewport); Sync() follows rotations, resizes and browser zoom.
namespace hf::web {

class WebCanvas {
 public:
  explicit WebCanvas(const char* selector = "#canvas") : selector_(selector) {}

  // Resizes the drawing buffer if the element's size or the pixel ratio changed; returns
  // true when it did.
  bool Sync();
  int width() const { return width_; }    // drawing buffer, pixels
  int height() const { return height_; }
  double pixelRatio() const { return ratio_; }  // buffer pixels per CSS pixel
  double cssWidth() const { return cssW_; }      // the element on the page, CSS pixels
  double cssHeight() const { return cssH_; }
  const char* selector() const { return selector_; }

 private:
  const char* selector_;
  int width_ = 0, height_ = 0;
  double ratio_ = 1;
  double cssW_ = 0, cssH_ = 0;
};

}  // namespace hf::web
