#include "customization/prize_machine_lamp_controller.h"

#include "platform/core/node.h"
#include "platform/graphics/mesh_renderer.h"

namespace hf {

MeshRenderer* PrizeMachineLampController::renderer() {
  if (!renderer_ && node()) renderer_ = node()->GetComponent<MeshRenderer>();
  return renderer_;
}

void PrizeMachineLampController::SetColor(const Color& c) {
  if (MeshRenderer* r = renderer()) r->material().color = c;
}

Color PrizeMachineLampController::color() const {
  auto* r = node() ? node()->GetComponent<MeshRenderer>() : nullptr;
  return r && r->sharedMaterial() ? r->sharedMaterial()->color : Color();
}

void PrizeMachineLampController::Reset(int flash, int start, int wait) {
  flashDelay = flash;
  startDelay = start;
  waitDelay = wait;
  currentState = 0;
  elapsed = 0;
  Step();
}

void PrizeMachineLampController::Step() {
  if (elapsed == -1) return;
  if (elapsed == 0) {
    switch (currentState) {
      case 0:
        currentState = 1;
        elapsed = startDelay;
        SetColor(defaultColor);
        break;
      case 1:
        currentState = 2;
        elapsed = flashDelay;
        SetColor(highlightedColor);
        break;
      case 2:
        currentState = 1;
        elapsed = waitDelay;
        SetColor(defaultColor);
        break;
      default:
        break;
    }
  }
  if (elapsed > 0) --elapsed;
}

}  // namespace hf
