#pragma once
// ChallengesScreen: the challenge screen around the challenge list (ChallengesController): its
// set-up at start-up, its showing with the list at the top and the count of completed
// challenges, and the way back.
//
// Scene wiring: every part below and the partner challenges; checked at assembly
// (CheckWiring) and trusted after.
#include "platform/core/behaviour.h"

namespace hf {

class Canvas;
class ChallengesController;
class CustomProgressBarController;
class Node;

class ChallengesScreen : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(ChallengesScreen)

  struct Parts {
    Canvas* challenges = nullptr;
    Node* challengesBackButton = nullptr;
    CustomProgressBarController* challengesScreenProgressBar = nullptr;
  };

  ChallengesController* challenges = nullptr;  // Partner: the list and the picked candidate.

  void Wire(const Parts& parts) { p_ = parts; }
  // Read-only, for the state report and tests; the screen alone changes its parts.
  const Parts& parts() const { return p_; }
  void CheckWiring(WiringReport& report) const override;

  Canvas* canvas() const { return p_.challenges; }
  // Start-up: hidden, the list built.
  void Init();
  // fromMenu: the list scrolled back to its top.
  void Show(bool fromMenu);
  void Hide();

 private:
  Parts p_;
};

}  // namespace hf
