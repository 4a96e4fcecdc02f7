#pragma once
// CustomButtonScript: a button whose only press feedback is its scale. It shrinks to 0.9 and
// clicks the moment it is pressed, and comes back to full size with a light haptic when the
// finger lifts. The click action itself runs as for any button, on release over it.
#include "platform/ui/widgets.h"

namespace hf {

class SoundController;

class CustomButtonScript : public Button {
 public:
  HF_COMPONENT_CLONE(CustomButtonScript)
  static constexpr float kPressedScale = 0.9f;
  // The click's sounds, given to every button at assembly; unset, the press is silent.
  SoundController* sounds = nullptr;

  void OnPointerDown() override;
  void OnPointerUp() override;
};

}  // namespace hf
