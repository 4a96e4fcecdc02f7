#pragma once
// PrizeScreen: the prize screen around the slot machine (PrizeMachineController): the
// machine's entrance, its launch buttons kept in step with the recharge timer, and the
// machine's calls for sound. The launch buttons, the time notice and the way back are the
// machine's own wiring; the screen shows them through it.
//
// Scene wiring: the prize canvas and the partners machine and sounds; checked at assembly
// (CheckWiring) and trusted after.
#include "platform/core/behaviour.h"

namespace hf {

class Canvas;
class PrizeMachineController;
class SoundController;

class PrizeScreen : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(PrizeScreen)

  struct Parts {
    Canvas* prize = nullptr;
  };

  // Partners.
  PrizeMachineController* machine = nullptr;
  SoundController* sounds = nullptr;  // the machine's clips and fireworks

  void Wire(const Parts& parts) { p_ = parts; }
  // Read-only, for the state report and tests; the screen alone changes its parts.
  const Parts& parts() const { return p_; }
  void CheckWiring(WiringReport& report) const override;

  Canvas* canvas() const { return p_.prize; }
  bool Shown() const;
  // Start-up: the machine hidden, its sound hooks installed.
  void Init();
  // With nothing left to win (every skin, or every regular skin, unlocked) the machine is not
  // offered.
  bool HasPrizeLeft() const;
  // The canvas, the machine and its buttons popping in; then Enter rolls the machine in.
  void Show();
  void Enter();
  void Hide();
  bool Spinning() const;
  // The launch buttons and the time notice after the timer (not while the machine spins);
  // true when a free spin is ready and there is a prize left: the menu's mark.
  bool Refresh();

 private:
  Parts p_;
};

}  // namespace hf
