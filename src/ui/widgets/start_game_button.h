#pragma once
// StartGameButton: the menu's start area. A run starts the moment the finger touches down,
// not on release, so the same touch already steers the hoop. No sound, no scale feedback.
#include "platform/ui/widgets.h"

namespace hf {

class StartGameButton : public Button {
 public:
  HF_COMPONENT_CLONE(StartGameButton)
  void OnPointerDown() override;
};

}  // namespace hf
