#pragma once
// iPhoneXPanelFix: fits a full-width panel to the screen's safe area (the part not covered by
// notches or rounded corners) once, at creation.
#include "platform/core/behaviour.h"

namespace hf {

class iPhoneXPanelFix : public Behaviour {
 public:
  HF_COMPONENT_CLONE(iPhoneXPanelFix)
  void Awake() override;
};

}  // namespace hf
