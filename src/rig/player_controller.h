#pragma once
// PlayerController: the player rig. It turns the horizontal drag into a smoothed sideways
// move of the hoop, places the camera every frame (a fixed base plus the shake offset), fits
// the field of view to narrow screens, lifts the hoop away while menus show and drops it when
// a run begins, keeps the net's cloth colliding with the last three balls thrown, and shows
// the feedback of play: floating score text, combo particles, perfect ring, background flash,
// camera shake and the miss marker (player_feedback.cpp).
//
// Scene wiring: cam, fail, playerNet, perfectRing, comboEffects (3: smoke, hard smoke, fire),
// scoreField, scoreFieldText (with a TextMesh and a MeshRenderer), dummyMaterial,
// defaultScoreTextColor, hoop (a node with a MeshRenderer), net. defaultFlashColor,
// defaultBallFlashColor, useGradientFlash, gradientFlash and perfectRingColor are written by
// skin application. The references are checked at assembly (CheckWiring) and trusted after.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/gradient.h"
#include "platform/core/math.h"
#include "platform/core/tween.h"
#include "platform/physics/cloth.h"
#include "rig/combo_state.h"

namespace hf {

class Camera;
class Material;
class MeshRenderer;
class Node;
class ParticleSystem;
class SphereCollider;
class TextMesh;

class PlayerController : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(PlayerController)
  ~PlayerController() override;

  // Whether a run is on: the hoop follows the pointer only then. The run controller installs
  // it; unset, the rig reads no pointer.
  std::function<bool()> isRunPlaying;

  // Drag and placement state.
  bool mouseDown = false;
  float targetX = 0;
  float posDiff = 0;
  float targetY = 0;
  float damping = 3.5f;
  Vec3 camPos{0};
  Vec3 playerPos{0};
  Camera* cam = nullptr;
  Node* camTransform = nullptr;
  Node* playerTransform = nullptr;
  Node* fail = nullptr;
  Cloth* playerNet = nullptr;
  int currentNetCollider = 0;
  std::vector<ClothSphereColliderPair> playerNetColliders;  // 3 pairs once the first ball registers
  ParticleSystem* perfectRing = nullptr;
  std::vector<ParticleSystem*> comboEffects;
  Node* scoreField = nullptr;
  Node* scoreFieldText = nullptr;
  TextMesh* scoreFieldTextText = nullptr;
  MeshRenderer* scoreFieldTextRenderer = nullptr;
  std::shared_ptr<Material> dummyMaterial;
  Color defaultBgColor;
  Color defaultFlashColor;
  Color defaultBallFlashColor;
  Color defaultScoreTextColor;
  float mousePositionDelta = 0;
  Node* hoop = nullptr;
  MeshRenderer* net = nullptr;
  bool inversedControls = false;
  bool useGradientFlash = false;
  Gradient gradientFlash;
  Color perfectRingColor;
  float designFOV = 60;
  float fov = 60;
  Vec3 shakeVector{0};
  TweenHandle shakeTweenId;

  static constexpr int kNetColliders = 3;
  // The portrait shape the game is laid out for: narrower screens widen the view, wider ones
  // fit the canvases by height.
  static constexpr float kNineBySixteen = 9.0f / 16.0f;
  static constexpr float kDragLimit = 4.0f;

  void Awake() override;
  void CheckWiring(WiringReport& report) const override;
  void Update() override;

  void Reset();
  void PutAside(float height);
  void PutBack();
  void LoadingAnim();
  void AdjustFOV();
  void RegisterNetCollider(SphereCollider* c);
  // Skin application destroys the pool's balls: their colliders must not stay in the ring.
  void ForgetNetCollider(const SphereCollider* c);

  // Feedback of play (player_feedback.cpp).
  // `points`: what the catch scored, as the run controller counted it.
  void PlayScoreEffect(GameComboState combo, int extra, int points);
  void PlayComboEffect(GameComboState combo);
  void ResetComboEffects();
  void ShowPerfectRing();
  void ShakeCamera();
  void ShowFail(Vec3 pos);
  void HideFail();

  // The fitted vertical field of view for a screen, at a design field of view.
  static float FitFOV(float designFov, int width, int height);

 private:
  void ReadPointer();
  void PlaceHoopAndCamera(float frameSeconds);
  void ResetScoreEffect();
  void UpdateBgAndFogColor();

  float cameraHeight_ = 0;   // the camera's rest height: where the scene placed it
  int dragScreenWidth_ = 0;  // the screen width the drag in progress is measured against
};

}  // namespace hf
