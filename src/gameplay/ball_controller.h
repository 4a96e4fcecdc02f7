#pragma once
// BallController: one ball of the pool. It waits hidden until thrown from the far end of the
// court, reports its catch or miss through the trigger volumes it enters ("Score", "Miss",
// "Die"), loses its perfect on touching the hoop, places its flat shadow under itself every
// frame and goes back to the pool at the end of its flight. Each ball skin is such an object;
// the pool holds ten copies of the selected one.
//
// Scene wiring (on the ball skin object): throwForce, effects (0 smoke, 1 hard smoke, 2 fire),
// defaultTex, fireTex, defaultFlashColor, fireFlashColor, shadow (a node of its own),
// idleRotation, useGradientFlashColor, gradientFlashColor. The node also carries a RigidBody,
// a SphereCollider and a MeshRenderer; the references and those components are checked at
// assembly (CheckWiring) and trusted after. The textures may be left empty (no texture swap).
#include <memory>
#include <vector>

#include "gameplay/game_types.h"
#include "platform/core/behaviour.h"
#include "platform/core/gradient.h"
#include "platform/core/math.h"

namespace hf {

class Material;
class Node;
class ParticleSystem;
class RigidBody;
class SphereCollider;
class Texture;

class GameController;

class BallController : public Behaviour {
 public:
  HF_COMPONENT_CLONE(BallController)
  void RemapReferences(const CloneContext& ctx) override;

  // The run whose pool holds this copy, set by the run as it fills the pool; the skin object
  // itself has none and plays, scores and misses nothing.
  GameController* run = nullptr;
  Node* ballTransform = nullptr;
  RigidBody* ballBody = nullptr;
  SphereCollider* ballCollider = nullptr;
  Vec3 throwForce{0};
  bool success = false;
  bool dead = true;
  bool disabled = false;  // set just before the copy is destroyed: the ball does nothing more
  bool perfect = true;
  std::vector<ParticleSystem*> effects;
  std::shared_ptr<Texture> defaultTex;
  std::shared_ptr<Texture> fireTex;
  Color defaultFlashColor;
  Color fireFlashColor;
  Node* shadow = nullptr;
  Vec3 shadowPos{0};
  Vec3 shadowScale{0};
  Quat shadowRotation{1, 0, 0, 0};
  int hits = 0;
  Material* material = nullptr;
  Vec3 idleRotation{0};
  bool useGradientFlashColor = false;
  Gradient gradientFlashColor;

  static constexpr float kThrowX = 17.7f;
  static constexpr float kFloorY = -10.0f;
  // Where balls wait and are thrown from (z spread across the strip): a rule of play, not
  // scene wiring.
  static Vec3 ThrowPoint() { return Vec3(kThrowX, kFloorY, 0); }

  void Awake() override;
  void CheckWiring(WiringReport& report) const override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;

  void Spawn(GameComboState gameState);
  void SpawnAtZ(GameComboState gameState, float zPos);
  void Idle();
  void SetBallState(GameComboState gameState);
  void ResetEffects();

 private:
  void PlaceShadow();
};

}  // namespace hf
