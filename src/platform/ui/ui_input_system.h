#pragma once
// UiInputSystem: turns the primary pointer into UI events, in the frame's pointer phase
// (before behaviours run). A press goes to the front-most button under the pointer; its
// release clicks only when the pointer is still over that button (nothing in front of it).
// A press on a scroll view in motion only stops it: nothing under the finger is pressed.
// Moving a press further than dragThreshold pixels inside a scroll view hands the pointer
// to the scroll view: the pressed button is released without a click and the content
// follows the finger. Scroll views glide and spring back in the late phase.
//
// The host adds it once: engine.AddSystem(&uiInput).
#include "platform/core/engine.h"
#include "platform/ui/ui_hit_tester.h"

namespace hf {

class UiInputSystem : public EngineSystem {
 public:
  float dragThreshold = 10;  // screen pixels

  void OnPointer(Engine& e) override;
  void OnLateFrame(Engine& e, float dt) override;

  UiHit HitTest(Engine& e, Vec2 px) { return tester_.HitTest(e, px); }

 private:
  void Release(Engine& e, Vec2 px);

  UiHitTester tester_;
  Button* pressed_ = nullptr;
  ScrollRect* scroll_ = nullptr;
  bool dragging_ = false;
  Vec2 downAt_{0};
};

}  // namespace hf
