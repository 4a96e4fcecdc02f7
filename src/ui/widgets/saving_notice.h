#pragma once
// SavingNotice: a small line on the menu and game-over screens while the settings store cannot
// save (a full or read-only disk, another copy of the game owning the folder). The game plays
// on; the player only learns that progress made now may not be there next time.
#include "platform/core/behaviour.h"

namespace hf {

class Node;

class SavingNotice : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(SavingNotice)
  void CheckWiring(WiringReport& report) const override;
  void Update() override;

  Node* label = nullptr;  // shown while saving fails

 private:
  bool shown_ = false;
};

}  // namespace hf
