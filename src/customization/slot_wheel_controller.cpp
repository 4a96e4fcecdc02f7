/*
 * Turns one drum by adding a step in degrees to its angle each frame. Spin stamps a start time,
 * which doubles as the spinning flag; Update derives the step from the time since then and plays a
 * tick as the angle passes soundTarget. Stop and Reset clear the stamp and the step, and Stop also
 * sets the angle outright.
 */
#include "customization/slot_wheel_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/portable_math.h"
#include "platform/core/wiring.h"
#include "platform/graphics/mesh_renderer.h"

namespace hf {

namespace {
float Now() { return float(Engine::Get().time.unscaledTime); }
}  // namespace

void SlotWheelController::CheckWiring(WiringReport& report) const {
  report.RequireThat("SlotWheelController.icons (none empty, each with a MeshRenderer)",
                     !icons.empty() && std::all_of(icons.begin(), icons.end(), [](Node* icon) {
                       return icon && icon->GetComponent<MeshRenderer>();
                     }));
  report.RequireThat("SlotWheelController.defaultSprites (one per icon)",
                     defaultSprites.size() >= icons.size());
  report.RequireThat("SlotWheelController.fastSprites (one per icon)",
                     fastSprites.size() >= icons.size());
  report.Require("SlotWheelController.spinSound", spinSound.get());
}

int SlotWheelController::ResultAngle(int result) const {
  int n = int(icons.size());
  // Three icons stand 120 degrees apart, so result 2 gives 240 and a result of 5 is clamped to the
  // same. icons must not be empty, since n divides.
  return (360 / n) * std::clamp(result, 0, n - 1);
}

void SlotWheelController::Reset() {
  accel = 0;
  speedMaxed = false;
  startTime = -1;
  UpdateIcons(false);
}

void SlotWheelController::Spin() {
  startTime = Now();
  // A spin that begins on the very first frame still counts as spinning.
  if (startTime <= 0) startTime = 1e-6f;
  PlaySpinSound();
}

void SlotWheelController::Stop(int result) {
  accel = 0;
  speedMaxed = false;
  int angle = ResultAngle(result);
  rotation = float(angle);
  soundTarget = angle;
  startTime = -1;
  UpdateIcons(false);
}

void SlotWheelController::UpdateIcons(bool fast) {
  const auto& sprites = fast ? fastSprites : defaultSprites;
  for (size_t k = 0; k < icons.size(); ++k)
    icons[k]->GetComponent<MeshRenderer>()->material().mainTexture = sprites[k];
}

void SlotWheelController::PlaySpinSound() {
  // Each drum has its own pitch: id 2 plays at 1.1.
  if (playSound) playSound(spinSound.get(), 1 + 0.05f * float(id), 1);
}

void SlotWheelController::Update() {
  if (spinning() && !speedMaxed) {
    float t = Now() - startTime;
    if (t >= 1) {
      speedMaxed = true;
      UpdateIcons(true);
    }
    // Where the curve reads 0 the step is -3, so the drum backs up; at 1 with maxAccel 45 it is 42
    // degrees a frame. The last value computed here holds once speedMaxed is set.
    accel = accelStartCurve.Evaluate(t) * maxAccel - 3;
  }
  rotation += accel;
  // Kept in [0, 360) every frame, so the tick test below compares angles of the same turn.
  if (rotation >= 360) {
    // The mark at 0 is due at once: 350 + 42 wraps to 32, ticks, and the target moves on.
    soundTarget = 0;
    rotation = math::Fmod(rotation, 360.0f);
  } else if (rotation < 0) {
    rotation = math::Fmod(rotation, 360.0f) + 360;
    // A tiny negative angle plus 360 can round to 360 itself, which is outside the range.
    if (rotation >= 360) rotation = 0;
    // Turning backwards over 0: the next tick is the next mark above the new angle.
    if (soundDt > 0) soundTarget = (int(rotation) / soundDt + 1) * soundDt;
  }
  if (spinning() && rotation >= float(soundTarget)) {
    soundTarget += std::max(soundDt, 1);
    if (hasSound) PlaySpinSound();
  }
  node()->SetLocalEulerAngles(Vec3(-rotation, 90, -90));
}

}  // namespace hf
