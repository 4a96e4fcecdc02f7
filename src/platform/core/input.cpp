/*
 * Turns the raw events a host queues between frames into one snapshot per frame. The push methods
 * append to queues; BeginFrame drains the pointer queue, lets the key and pad sets take their
 * changes, filters the stick and then shows the finished snapshot to the tap. Presses and releases
 * are judged against a physical state that outlives the frame, so a tap shorter than a frame sets
 * both flags while held reads false.
 */
#include "platform/core/input.h"

#include <cmath>

namespace hf {

namespace {

constexpr const char* kKeyNames[] = {"Left", "Right", "Up",    "Down",   "A",
                                     "D",    "Space", "Enter", "Escape", "Backspace",
                                     "P",    "Tab",   "M",     "F11",    "F"};
// Checks the number of names but not their order, which has to follow Key by hand because the enum
// value is the index.
static_assert(std::size(kKeyNames) == size_t(Key::Count));
constexpr const char* kPadNames[] = {"A",     "B",        "X",         "Y",      "Back",
                                     "Start", "DpadLeft", "DpadRight", "DpadUp", "DpadDown"};
static_assert(std::size(kPadNames) == size_t(PadButton::Count));

template <class E, size_t N>
bool FromName(const char* const (&names)[N], std::string_view name, E* out) {
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) {
      *out = E(i);
      return true;
    }
  return false;
}

float DeadZone(float v) {
  if (!std::isfinite(v)) return 0;  // a broken driver reading moves nothing
  float a = std::fabs(v);
  if (a <= Input::kStickDeadZone) return 0;
  // Rescales the remaining travel so the output rises from 0 at the edge instead of jumping to
  // 0.2: 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. fmin caps readings beyond full travel.
  float s = std::fmin(1.0f, (a - Input::kStickDeadZone) / (1.0f - Input::kStickDeadZone));
  return v < 0 ? -s : s;
}

}  // namespace

bool KeyFromName(std::string_view name, Key* key) { return FromName(kKeyNames, name, key); }
const char* KeyName(Key key) {
  return size_t(key) < size_t(Key::Count) ? kKeyNames[size_t(key)] : "?";
}
bool PadButtonFromName(std::string_view name, PadButton* button) {
  return FromName(kPadNames, name, button);
}
const char* PadButtonName(PadButton b) {
  return size_t(b) < size_t(PadButton::Count) ? kPadNames[size_t(b)] : "?";
}

void Input::PushDown(Vec2 px) { queue_.push_back({Event::Down, px}); }
void Input::PushMove(Vec2 px) { queue_.push_back({Event::Move, px}); }
void Input::PushUp(Vec2 px) { queue_.push_back({Event::Up, px}); }
void Input::PushKey(Key key, bool down) { keys_.Push(size_t(key), down); }
void Input::PushPadButton(PadButton button, bool down) { pad_.Push(size_t(button), down); }
void Input::SetPadStick(float x, float y) {
  rawStick_ = Vec2(x, y);
  // A raw reading needs the dead zone again, even after a replayed stick had switched it off.
  stickSeen_ = false;
}

void Input::SetScreenSize(int width, int height) {
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
}

ScreenRect Input::safeArea() const {
  if (safeAreaSet_) return safeArea_;
  return {0, 0, float(width_), float(height_)};
}

template <size_t N>
void Input::Buttons<N>::Begin() {
  went.fill(false);
  left.fill(false);
  anyWent = false;
  // A second press of a key in one frame (two quick taps) waits for the next frame, with
  // everything queued after it: each frame sees each press.
  size_t used = 0;
  for (; used < queue.size(); ++used) {
    auto [i, down] = queue[used];
    // A change that agrees with the physical state matches neither branch and is consumed without
    // effect.
    if (down && !physical[i]) {
      // Down, up, down of one key: the first two are applied, so this frame reports a press and a
      // release with held false; the third stays queued and is the next frame's press.
      if (went[i]) break;
      physical[i] = true;
      went[i] = anyWent = true;
    } else if (!down && physical[i]) {
      physical[i] = false;
      left[i] = true;
    }
  }
  queue.erase(queue.begin(), queue.begin() + std::ptrdiff_t(used));
  held = physical;
}

void Input::BeginFrame() {
  down_ = up_ = false;
  // Unlike the buttons, the pointer queue is consumed whole: down, up, down in one frame sets both
  // flags once and ends held, at the last event's position.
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
  keys_.Begin();
  pad_.Begin();
  stick_ = stickSeen_ ? rawStick_ : Vec2(DeadZone(rawStick_.x), DeadZone(rawStick_.y));
  if (tap_) tap_->OnInputFrame(*this);
}

}  // namespace hf
