#pragma once
// AttentionSignController: an attention mark that wobbles between -10 and 10 degrees exactly
// while it is shown; every showing starts again from -10.
#include "platform/core/behaviour.h"

namespace hf {

class AttentionSignController : public Behaviour {
 public:
  HF_COMPONENT_CLONE(AttentionSignController)
  static constexpr float kAngle = 10;
  static constexpr float kSwingSeconds = 0.5f;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hf
