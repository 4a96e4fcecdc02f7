/*
 * Turns its node a little each update, and snaps it back to the start angle on going idle.
 */
#include "ui/widgets/idle_rotator.h"

#include <cmath>

#include "platform/core/node.h"

namespace hf {

void IdleRotator::SetIdle(bool state) {
  idle_ = state;
  if (!state) return;
  rotation_.y = 0;
  node()->SetLocalEulerAngles(rotation_);
}

void IdleRotator::Update() {
  if (idle_) return;
  rotation_.y += 1;
  node()->SetLocalEulerAngles(rotation_);
  // Wrapped after use: 360 is applied, then stored as 0.
  rotation_.y = std::fmod(rotation_.y, 360.0f);
}

}  // namespace hf
