#pragma once
// The primary pointer (left mouse button or first touch), the keyboard's game keys, the game
// pads and the screen. Hosts queue raw events between frames; BeginFrame turns them into this
// frame's snapshot. Positions are in pixels with the origin at the bottom-left corner of the
// screen.
#include <array>
#include <cstdint>
#include <string_view>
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

// The keys the game listens to; every other key is the host's (or nobody's).
enum class Key : uint8_t {
  Left,
  Right,
  Up,
  Down,
  A,
  D,
  Space,
  Enter,
  Escape,
  Backspace,
  P,
  Tab,
  M,
  F11,
  F,
  Count
};

// A game pad's buttons in the common layout (A at the bottom of the four face buttons). Every
// connected pad drives the same buttons: a second pad is a second pair of hands.
enum class PadButton : uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Start,
  DpadLeft,
  DpadRight,
  DpadUp,
  DpadDown,
  Count
};

// The names scripts and logs use ("Left", "Space", "F11"; "A", "Start", "DpadLeft"); false for
// a name that is none.
bool KeyFromName(std::string_view name, Key* key);
const char* KeyName(Key key);
bool PadButtonFromName(std::string_view name, PadButton* button);
const char* PadButtonName(PadButton button);

class Input {
 public:
  // Host side.
  void PushDown(Vec2 px);
  void PushMove(Vec2 px);
  void PushUp(Vec2 px);
  void PushKey(Key key, bool down);  // a key went down or up (the host drops auto-repeats)
  void PushPadButton(PadButton button, bool down);
  // The left stick, each axis in [-1, 1] with x to the right and y up; kept until changed.
  void SetPadStick(float x, float y);
  // The stick exactly as a recorded frame saw it, past the dead zone already (replays).
  void SetSeenPadStick(Vec2 stick) {
    rawStick_ = stick;
    stickSeen_ = true;
  }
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
  bool GetKeyDown(Key k) const { return keys_.Went(size_t(k)); }  // pressed this frame
  bool GetKey(Key k) const { return keys_.Held(size_t(k)); }      // held at the end of it
  bool GetKeyUp(Key k) const { return keys_.Left(size_t(k)); }    // released this frame
  bool GetPadButtonDown(PadButton b) const { return pad_.Went(size_t(b)); }
  bool GetPadButton(PadButton b) const { return pad_.Held(size_t(b)); }
  bool GetPadButtonUp(PadButton b) const { return pad_.Left(size_t(b)); }
  // The left stick with its rest wobble removed: 0 inside the dead zone, then rising to 1.
  Vec2 padStick() const { return stick_; }
  // Any key or pad button went down this frame (a keyboard or pad player is here).
  bool AnyButtonDown() const { return keys_.anyWent || pad_.anyWent; }
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  ScreenRect safeArea() const;
  bool multiTouchEnabled = false;  // only one touch is tracked either way
  void SetTap(InputTap* tap) { tap_ = tap; }

  static constexpr float kStickDeadZone = 0.2f;

 private:
  struct Event {
    enum Kind { Down, Move, Up } kind;
    Vec2 pos;
  };
  // Pressed, held and released of a set of buttons, from queued changes: a press and a
  // release between two frames still count as a press and a release in the next one; a
  // second press before a frame counts in the frame after.
  template <size_t N>
  struct Buttons {
    std::array<bool, N> held{}, went{}, left{}, physical{};
    std::vector<std::pair<uint8_t, bool>> queue;
    bool anyWent = false;
    bool Went(size_t i) const { return i < N && went[i]; }
    bool Held(size_t i) const { return i < N && held[i]; }
    bool Left(size_t i) const { return i < N && left[i]; }
    void Push(size_t i, bool down) {
      if (i < N) queue.emplace_back(uint8_t(i), down);
    }
    void Begin();
  };
  std::vector<Event> queue_;
  bool down_ = false, held_ = false, up_ = false, physicallyHeld_ = false;
  Vec2 pos_{0, 0};
  Buttons<size_t(Key::Count)> keys_;
  Buttons<size_t(PadButton::Count)> pad_;
  Vec2 rawStick_{0, 0}, stick_{0, 0};
  bool stickSeen_ = false;  // rawStick_ is past the dead zone already
  int width_ = 1080, height_ = 1920;
  ScreenRect safeArea_;
  bool safeAreaSet_ = false;
  InputTap* tap_ = nullptr;
};

}  // namespace hf
