#pragma once
// KeyController: the keyboard and the game pad on every screen, so the whole game plays
// without a pointer. On each screen Space (and Enter, the pad's A, when the focus ring is not
// on a button) presses the screen's main button: start on the menu, Go on a challenge's page,
// restart at game over, revive on the offer, resume on the pause screen. Escape, Backspace
// and the pad's B go back as the screen's back button does, closing the info panel (and the
// menu's settings row, the best-score list) first. In a run P, Escape and the pad's Start
// pause it. Tab, the arrows, the d-pad and the stick move the focus ring through the
// buttons of the menus; Enter and A press the focused one. M mutes and unmutes everywhere,
// the menu's sound switch following. The hoop's keys are the rig's own.
//
// Scene wiring: UI, pause, game; the focus is the engine's UiFocus service (none: no ring).
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/ui/ui_hit_tester.h"

namespace hf {

class GameController;
class Node;
class PauseScreen;
class UIController;
class UiFocus;

class KeyController : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(KeyController)
  UIController* UI = nullptr;
  PauseScreen* pause = nullptr;
  GameController* game = nullptr;

  void CheckWiring(WiringReport& report) const override;
  void Update() override;

  // The button Space presses on the screen shown now, and what Escape does there; none when
  // the screen has no such button.
  Node* MainButton(const char* screen) const;
  bool Back(const char* screen);

 private:
  void Navigate(UiFocus& focus);
  // Presses a button as a tap does; false when it cannot be pressed now.
  bool Click(Node* button);
  UiHitTester tester_;
  Vec2 stickWas_{0};  // the stick steps the focus once per push
};

}  // namespace hf
