// Backend-independent part of the window: turning raw events into Input's terms.
#include "platform/window/window.h"

#include <iterator>

#include "platform/core/input.h"

namespace hf {

void Window::AttachInput(Input* input) {
  input_ = input;
  // Before a framebuffer size is known nothing is sent; OnFramebufferSize passes it on later.
  if (input_ && fbWidth_ > 0 && fbHeight_ > 0) input_->SetScreenSize(fbWidth_, fbHeight_);
}

void Window::SetResolutionScale(float scale) {
  // A value outside (0, 1], or NaN, fails the test and the previous scale stays.
  if (scale > 0 && scale <= 1) resolutionScale_ = scale;
}

bool Window::TakeResized() {
  bool r = resized_;
  resized_ = false;
  return r;
}

void Window::OnPointer(int kind, double x, double yFromTop) {
  // Flips y to a bottom-left origin: in a framebuffer 960 pixels high, 100 from the top becomes
  // 860.
  Vec2 px(float(x), float(fbHeight_ - yFromTop));
  // A move without a press is not the finger; a release is reported once.
  if (kind == 0) {
    pointerDown_ = true;
    if (input_) input_->PushDown(px);
  } else if (kind == 1) {
    if (pointerDown_ && input_) input_->PushMove(px);
  } else if (pointerDown_) {
    pointerDown_ = false;
    if (input_) input_->PushUp(px);
  }
}

void Window::OnBackground(bool background) {
  if (background == background_) return;
  // Stored before the callback, so inBackground() already gives the new state inside it.
  background_ = background;
  if (onBackground) onBackground(background);
}

void Window::OnKey(int key, bool down) {
  // The desktop's unmapped keys arrive as -1 and are dropped here.
  if (input_ && key >= 0 && key < int(Key::Count)) input_->PushKey(Key(key), down);
}

void Window::OnFocus(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  if (onFocus) onFocus(focused);
}

void Window::OnPads(const PadSample& sample) {
  static_assert(size_t(PadButton::Count) <= std::size(PadSample{}.buttons));
  // Only differences from the last sample are pushed: a button held for three polls gives one
  // press.
  for (size_t i = 0; i < size_t(PadButton::Count); ++i)
    if (sample.buttons[i] != pads_.buttons[i] && input_)
      input_->PushPadButton(PadButton(i), sample.buttons[i]);
  if (input_ && (sample.stickX != pads_.stickX || sample.stickY != pads_.stickY))
    input_->SetPadStick(sample.stickX, sample.stickY);
  pads_ = sample;
}

void Window::OnFramebufferSize(int width, int height) {
  if (width <= 0 || height <= 0) return;  // minimised: keep the last size
  if (width == fbWidth_ && height == fbHeight_) return;
  fbWidth_ = width;
  fbHeight_ = height;
  // The desktop Create clears this after its own call, so the opening size does not count as a
  // resize.
  resized_ = true;
  if (input_) input_->SetScreenSize(width, height);
}

}  // namespace hf
