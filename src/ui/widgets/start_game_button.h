#pragma once
// StartGameButton: the menu's start area. A run starts the moment the finger touches down,
// not on release, so the same touch already steers the hoop. No sound, no scale feedback.
#include "platform/ui/widgets.h"

namespace hf {

class UIController;

class StartGameButton : public Button {
 public:
  HF_COMPONENT_CLONE(StartGameButton)
  UIController* screens = nullptr;  // the move to the run, set at assembly; unset, nothing
  void OnPointerDown() override;
};

}  // namespace hf
