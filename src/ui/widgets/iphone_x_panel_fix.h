#pragma once
// iPhoneXPanelFix: fits a full-width panel to the screen's safe area (the part not covered by
// notches or rounded corners): at creation, and again whenever the screen or its safe area
// changes (a turned phone, a resized window), so a panel never sits under a notch.
#include "platform/core/behaviour.h"
#include "platform/core/input.h"

namespace hf {

class iPhoneXPanelFix : public Behaviour {
 public:
  HF_COMPONENT_CLONE(iPhoneXPanelFix)
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Fit();

  int fitWidth_ = 0, fitHeight_ = 0;
  ScreenRect fitSafe_;
};

}  // namespace hf
