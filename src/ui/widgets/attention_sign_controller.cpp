/*
 * Runs an endless ping-pong tween while the mark is enabled and kills it on disable, so repeated
 * showings never stack swings.
 */
#include "ui/widgets/attention_sign_controller.h"

#include "platform/core/engine.h"

namespace hf {

void AttentionSignController::OnEnable() {
  node()->SetLocalEulerAngles(Vec3(0, 0, -kAngle));
  Engine::Get()
      .tweens.LocalRotate(node(), Vec3(0, 0, kAngle), kSwingSeconds)
      .SetLoops(-1, LoopType::PingPong);
}

void AttentionSignController::OnDisable() {
  if (Engine* e = Engine::TryGet()) e->tweens.Kill(node(), false);
}

}  // namespace hf
