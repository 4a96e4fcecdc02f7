#pragma once
// UiFocus: the keyboard's and game pad's way through the buttons a player could press now.
// The focus steps in reading order (Tab: rows from the top, left to right in a row) or jumps
// to the nearest button in a direction (the arrows, the d-pad); pressing the focused button
// clicks it as a tap does. A ring over everything shows it while the focus is in use: a
// pointer press hides it, the next focus key brings it back. Buttons under a scroll view's
// mask can be focused too; the view slides them into sight. Buttons that draw nothing (an
// invisible tap area) cannot. When the focused button goes (its
// screen closed), the focus passes to the first button of what shows now.
//
// The host adds it once: engine.AddSystem(&focus). The game decides when focus keys move it.
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/ui/ui_hit_tester.h"

namespace hf {

class Button;
class Canvas;
class Node;
class ScrollRect;

class UiFocus : public EngineSystem {
 public:
  Color ringColor{1.0f, 0.82f, 0.18f, 1};
  float ringWidth = 7;  // screen pixels
  float ringGap = 6;    // screen pixels between the button and the ring

  // The next (step 1) or previous (-1) button in reading order, wrapping; false with none.
  bool Next(Engine& e, int step);
  // The nearest button whose centre lies in `direction` (screen axes, y up) from the focused
  // one; with no focus yet, the first button. False when there is none that way.
  bool Move(Engine& e, Vec2 direction);
  // Clicks the focused button as a tap would; false with none.
  bool PressFocused(Engine& e);
  // Focuses `button` (the game's pick on a new screen), showing the ring; false when it
  // cannot be pressed now.
  bool Focus(Engine& e, Button* button);
  void Hide() { visible_ = false; }  // the focus stays, the ring goes
  void Clear() { focused_ = nullptr, visible_ = false; }
  Button* focused(Engine& e) const;
  bool visible() const { return visible_; }

  void OnPointer(Engine& e) override;
  void OnLateFrame(Engine& e, float dt) override;

 private:
  struct Candidate {
    Button* button;
    Rect pixels;  // screen pixels, origin lower-left
    ScrollRect* scroll;
  };
  void Collect(Engine& e);
  int IndexOf(const Button* b) const;
  void Take(const Candidate& c);
  void PlaceRing(Engine& e, const Rect& pixels);
  void ShowRing(Engine& e, bool shown);

  std::vector<Candidate> candidates_;  // reading order
  std::vector<Canvas*> canvases_;
  std::vector<UiElement> elements_;
  UiHitTester tester_;
  Button* focused_ = nullptr;
  bool visible_ = false;
  Canvas* ring_ = nullptr;
  Node* edges_[4] = {};
};

}  // namespace hf
