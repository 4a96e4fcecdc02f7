// PlayerController: the creation step, pointer input, hoop and camera placement, the height
// moves, the field-of-view fit and the net's collider ring.
#include "rig/player_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/wiring.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/text_mesh.h"
#include "platform/particles/particle_system.h"

namespace hf {

namespace {
// Turns a pointer drag into a smoothed hoop position, fits the camera to the screen and keeps a
// small ring of ball colliders on the net. Awake caches nodes and rest values that the later steps
// rely on, so it must run before the first Update. In each Update, ReadPointer changes targetX
// only during a run, and PlaceHoopAndCamera then eases the hoop towards it. The camera shake
// arrives through shakeVector, which the feedback tweens write and the placement adds to the
// camera's base position.
constexpr float kHeightMoveSeconds = 0.5f;
}  // namespace

// Tweens hold lambdas that capture this object, so they have to end before its fields go away.
// TryGet lets the destructor run when there is no engine left to ask.
PlayerController::~PlayerController() {
  if (Engine* e = Engine::TryGet()) {
    e->tweens.Kill(this);
    if (dummyMaterial) e->tweens.Kill(dummyMaterial.get());  // its flash calls back into us
  }
}

void PlayerController::CheckWiring(WiringReport& report) const {
  report.Require("PlayerController.cam", cam);
  report.Require("PlayerController.fail", fail);
  report.Require("PlayerController.playerNet", playerNet);
  report.Require("PlayerController.perfectRing", perfectRing);
  // The size matters as much as the pointers: each entry is dereferenced without a test, and the
  // fire level also plays entry 1.
  report.RequireThat("PlayerController.comboEffects (3)",
                     comboEffects.size() == 3 && std::find(comboEffects.begin(), comboEffects.end(),
                                                           nullptr) == comboEffects.end());
  report.Require("PlayerController.scoreField", scoreField);
  report.Require("PlayerController.scoreFieldText", scoreFieldText);
  // The test on the node lets a missing scoreFieldText be reported as a second gap instead of
  // being dereferenced here.
  report.Require("PlayerController.scoreFieldText's TextMesh",
                 scoreFieldText ? scoreFieldText->GetComponent<TextMesh>() : nullptr);
  report.Require("PlayerController.scoreFieldText's MeshRenderer",
                 scoreFieldText ? scoreFieldText->GetComponent<MeshRenderer>() : nullptr);
  report.Require("PlayerController.dummyMaterial", dummyMaterial.get());
  report.Require("PlayerController.hoop", hoop);
  report.Require("PlayerController.hoop's MeshRenderer",
                 hoop ? hoop->GetComponent<MeshRenderer>() : nullptr);
  report.Require("PlayerController.net", net);
}

void PlayerController::Awake() {
  scoreFieldTextText = scoreFieldText->GetComponent<TextMesh>();
  scoreFieldTextRenderer = scoreFieldText->GetComponent<MeshRenderer>();
  camTransform = cam->node();
  playerTransform = node();
  camPos = camTransform->position();
  cameraHeight_ = camPos.y;  // where the scene put the camera is its rest height
  playerPos = playerTransform->position();
  ResetComboEffects();
  ResetScoreEffect();
  defaultBgColor = cam->backgroundColor;
  // The flash animates this material's colour, and the camera and fog copy it, so it must start at
  // the scene's own background.
  dummyMaterial->color = defaultBgColor;
  UpdateBgAndFogColor();
  Reset();
  // Reset leaves the height alone, so this starts the rig lifted, as while menus show.
  PutAside(2);
  AdjustFOV();
}

// The pointer is read first so that this frame's placement already uses the new target.
void PlayerController::Update() {
  if (isRunPlaying && isRunPlaying()) ReadPointer();
  PlaceHoopAndCamera(Engine::Get().time.deltaTime);
}

void PlayerController::ReadPointer() {
  const Input& in = Engine::Get().input;
  // A width of zero, before the screen has a size, must not become a divisor.
  float w = float(std::max(1, in.screenWidth()));
  float x = in.pointerPosition().x / w;
  if (!std::isfinite(x)) return;  // a broken event must not poison the hoop's position
  bool drag = false;
  if (in.GetPointerDown() && !mouseDown) {
    mouseDown = true;
    // This offset makes the drag term zero at the press, so the hoop does not jump to the finger.
    mousePositionDelta = x - 0.5f;
    dragScreenWidth_ = in.screenWidth();
    drag = true;
  } else if (in.GetPointer() && mouseDown) {
    if (in.screenWidth() != dragScreenWidth_) {
      // The screen turned or was resized under the finger: the same pixel is now another
      // share of the width. The drag goes on from here, so the hoop stays where it is.
      posDiff = targetX;
      mousePositionDelta = x - 0.5f;
      dragScreenWidth_ = in.screenWidth();
    }
    drag = true;
  } else if (in.GetPointerUp() && mouseDown) {
    mouseDown = false;
    // The reached position becomes the base of the next drag.
    posDiff = targetX;
  }
  if (!drag) return;
  // A full screen width is worth 8 units. A press at 0.3 stores -0.2; moving to 0.55 gives 0.75 *
  // 8 - 4 = 2, so the target is posDiff - 2.
  targetX = posDiff - ((x - mousePositionDelta) * 8.0f - 4.0f);
  targetX = std::clamp(targetX, -kDragLimit, kDragLimit);
}

void PlayerController::PlaceHoopAndCamera(float frameSeconds) {
  // With damping 3.5 at 60 frames a second, t is about 0.23 of the remaining distance. The clamp
  // keeps a long frame from overshooting.
  float t = Clamp01(damping * 4.0f * frameSeconds);
  float side = inversedControls ? -targetX : targetX;
  // The sideways drag runs along world z, while targetY drives x.
  playerPos.z += (side - playerPos.z) * t;
  playerPos.x += (targetY - playerPos.x) * t;
  // The height belongs to the PutAside tween, so it is read back; writing a stale y would undo
  // that move.
  playerPos.y = playerTransform->position().y;
  playerTransform->SetPosition(playerPos);
  camPos.y = shakeVector.x + cameraHeight_;
  // The depth shake is added only to the position passed on, never to camPos.z, so it cannot build
  // up over frames.
  camTransform->SetPosition(Vec3(camPos.x, camPos.y, camPos.z + 0.5f * shakeVector.y));
}

void PlayerController::Reset() {
  mouseDown = false;
  targetX = posDiff = targetY = mousePositionDelta = 0;
  fail->SetActive(false);
  shakeVector.x = 0;
  shakeVector.y = 0;
}

// Zeroing the targets lets the hoop ease back to the centre while the height tween runs.
void PlayerController::PutAside(float height) {
  Engine::Get().tweens.MoveY(node(), height, kHeightMoveSeconds).SetEase(Ease::OutBack);
  targetX = posDiff = targetY = 0;
}

void PlayerController::PutBack() { PutAside(0); }

// Loops without end; the incremental mode starts each half turn where the last one stopped.
void PlayerController::LoadingAnim() {
  Engine::Get()
      .tweens.Rotate(node(), Vec3(180, 0, 0), 1.5f, RotateMode::Beyond360)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::Incremental);
}

// Keeps the horizontal view of a 9:16 screen: the design angle becomes a horizontal half angle,
// then a vertical one for the real shape. At 60 degrees, a 9:18 screen gets about 66.
float PlayerController::FitFOV(float designFov, int width, int height) {
  // A height of zero counts as 9:16, which returns the design angle unchanged.
  float a = height > 0 ? float(width) / float(height) : kNineBySixteen;
  if (!(a < kNineBySixteen)) return designFov;
  float h = std::atan(std::tan(designFov * 0.017453292f * 0.5f) * kNineBySixteen);
  float v = std::atan(std::tan(h) / a);
  return 2.0f * v * 57.29578f;
}

// Reads the screen size at the time of the call, so a later resize shows only after another call.
void PlayerController::AdjustFOV() {
  const Input& in = Engine::Get().input;
  cam->fieldOfView = FitFOV(designFOV, in.screenWidth(), in.screenHeight());
  fov = cam->fieldOfView;
}

void PlayerController::ForgetNetCollider(const SphereCollider* c) {
  // A destroyed ball's collider leaves the ring, as if its slot had never been filled.
  bool changed = false;
  for (auto& pair : playerNetColliders)
    if (c && pair.first == c) {
      pair.first = nullptr;
      changed = true;
    }
  // The cloth gets the whole ring again, since clearing a slot here does not by itself tell it.
  if (changed) playerNet->SetSphereColliders(playerNetColliders.data(), playerNetColliders.size());
}

// The slots fill in the order 0, 1, 2, 0, so a fourth ball replaces the oldest. The ring gets its
// size on first use, which the modulo below needs to be non-zero.
void PlayerController::RegisterNetCollider(SphereCollider* c) {
  if (playerNetColliders.empty()) playerNetColliders.resize(kNetColliders);
  playerNetColliders[size_t(currentNetCollider)].first = c;
  playerNet->SetSphereColliders(playerNetColliders.data(), playerNetColliders.size());
  currentNetCollider = (currentNetCollider + 1) % int(playerNetColliders.size());
}

}  // namespace hf
