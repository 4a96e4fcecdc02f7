#pragma once
// IdleRotator: a slow turn of a showcase object, 1 degree a frame about its second Euler
// angle (a full turn every 6 s), while not idle. It rests from creation until SetIdle(false).
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace hf {

class IdleRotator : public Behaviour {
 public:
  HF_COMPONENT_CLONE(IdleRotator)
  void SetIdle(bool state);
  void Update() override;

  bool idle() const { return idle_; }
  Vec3 rotation() const { return rotation_; }

 private:
  bool idle_ = true;
  Vec3 rotation_{90, 0, 0};
};

}  // namespace hf
