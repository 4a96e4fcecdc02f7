#include "platform/core/input.h"

namespace hf {

void Input::PushDown(Vec2 px) { queue_.push_back({Event::Down, px}); }
void Input::PushMove(Vec2 px) { queue_.push_back({Event::Move, px}); }
void Input::PushUp(Vec2 px) { queue_.push_back({Event::Up, px}); }

void Input::SetScreenSize(int width, int height) {
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
}

ScreenRect Input::safeArea() const {
  if (safeAreaSet_) return safeArea_;
  return {0, 0, float(width_), float(height_)};
}

void Input::BeginFrame() {
  down_ = up_ = false;
  for (const Event& e : queue_) {
    pos_ = e.pos;
    if (e.kind == Event::Down && !physicallyHeld_) {
      physicallyHeld_ = true;
      down_ = true;
    } else if (e.kind == Event::Up && physicallyHeld_) {
      physicallyHeld_ = false;
      up_ = true;
    }
  }
  queue_.clear();
  held_ = physicallyHeld_;
  if (tap_) tap_->OnInputFrame(*this);
}

}  // namespace hf
