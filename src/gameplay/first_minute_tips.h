#pragma once
// FirstMinuteTips: what a new player is told once, at the moment it matters, without holding
// play up. The menu's hint of how to move the hoop stays until the first catch ever; the
// first ball missed before any point says that it was free and that misses count from the
// first point on; the first perfect says what a perfect is; the first two perfects in a row
// say that the streak builds to fire. Each tip shows once ever: the bits of those already
// shown are stored under keys::kTipsShown. A tip shows for kShowSeconds on a text of the
// gameplay screen that takes no presses; one that comes while another shows waits its turn
// (and, if the run ends first, comes at its next moment).
//
// The run controller reports to it (FreeMiss, Caught, RunOver). Scene wiring: tipText.
#include <array>

#include "platform/core/behaviour.h"

namespace hf {

class Text;

class FirstMinuteTips : public Behaviour {
 public:
  HF_COMPONENT_CLONE(FirstMinuteTips)
  enum Tip : int { MOVE = 1, FREE_MISS = 2, PERFECT = 4, COMBO = 8 };
  static constexpr float kShowSeconds = 3.0f;

  Text* tipText = nullptr;

  static const char* TextOf(Tip tip);
  bool Shown(Tip tip) const { return (shown_ & tip) != 0; }
  // The tip on screen now (0: none).
  int current() const { return showing_; }

  void FreeMiss();
  void Caught(bool perfect, int streak);
  void RunOver();  // what shows goes; what waits is dropped until it comes up again

  void Awake() override;
  void Update() override;
  void CheckWiring(WiringReport& report) const override;

 private:
  void Offer(Tip tip);
  void Show(Tip tip);
  void Hide();
  int shown_ = 0;    // stored bits
  int showing_ = 0;  // on screen
  std::array<int, 4> waiting_{};
  int waitingCount_ = 0;
  float left_ = 0;
};

}  // namespace hf
