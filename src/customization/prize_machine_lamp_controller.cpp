/*
 * Runs one lamp as a small frame-counted state machine: Reset sets the timings and takes the first
 * step, then each Update takes another, swapping the colour when the count has run out.
 */
#include "customization/prize_machine_lamp_controller.h"

#include "platform/core/node.h"
#include "platform/core/wiring.h"
#include "platform/graphics/mesh_renderer.h"

namespace hf {

void PrizeMachineLampController::CheckWiring(WiringReport& report) const {
  const auto* r = node()->GetComponent<MeshRenderer>();
  report.Require("PrizeMachineLampController's MeshRenderer (on its node)", r);
  if (r)
    report.Require("PrizeMachineLampController's MeshRenderer material", r->sharedMaterial().get());
}

MeshRenderer* PrizeMachineLampController::renderer() {
  if (!renderer_) renderer_ = node()->GetComponent<MeshRenderer>();
  return renderer_;
}

void PrizeMachineLampController::SetColor(const Color& c) { renderer()->material().color = c; }

// Looks the renderer up on each call, as a const method cannot fill the renderer_ cache.
Color PrizeMachineLampController::color() const {
  return node()->GetComponent<MeshRenderer>()->sharedMaterial()->color;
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
  // The count gets to -1 only by loading a delay of -1 below, never by counting down, and the lamp
  // then holds until the next Reset.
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
  // The step that enters a state counts towards it: a flash of 10 drops to 9 here at once and
  // lasts 10 steps in all.
  if (elapsed > 0) --elapsed;
}

}  // namespace hf
