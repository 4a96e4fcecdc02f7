#pragma once
// The primary pointer (left mouse button or first touch) and the screen. Hosts queue raw
// events between frames; BeginFrame turns them into this frame's snapshot. Positions are in
// pixels with the origin at the bottom-left corner of the screen.
#include <vector>

#include "platform/core/math.h"

namespace hf {

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
};

// Sees every frame's snapshot as soon as it is made (the replay recorder).
class InputTap {
 public:
  virtual ~InputTap() = default;
  virtual void OnInputFrame(const class Input& in) = 0;
};

class Input {
 public:
  // Host side.
  void PushDown(Vec2 px);
  void PushMove(Vec2 px);
  void PushUp(Vec2 px);
  void SetScreenSize(int width, int height);
  void SetSafeArea(ScreenRect area) {
    safeArea_ = area;
    safeAreaSet_ = true;
  }

  // Frame side.
  void BeginFrame();
  bool GetPointerDown() const { return down_; }  // went down this frame
  bool GetPointer() const { return held_; }      // is held at the end of this frame
  bool GetPointerUp() const { return up_; }      // released this frame
  Vec2 pointerPosition() const { return pos_; }
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  ScreenRect safeArea() const;
  bool multiTouchEnabled = false;  // only one touch is tracked either way
  void SetTap(InputTap* tap) { tap_ = tap; }

 private:
  struct Event {
    enum Kind { Down, Move, Up } kind;
    Vec2 pos;
  };
  std::vector<Event> queue_;
  bool down_ = false, held_ = false, up_ = false, physicallyHeld_ = false;
  Vec2 pos_{0, 0};
  int width_ = 1080, height_ = 1920;
  ScreenRect safeArea_;
  bool safeAreaSet_ = false;
  InputTap* tap_ = nullptr;
};

}  // namespace hf
