/*
 * Carries a pooled ball through its flight: SpawnAtZ places and throws it, the trigger and
 * collision callbacks report to the run and keep the success and perfect flags, and Idle hides it
 * again. The dead flag is how the run finds a ball free to throw. Awake must come first, as it
 * caches the body and material the other methods use. Once disabled is set, the throws, callbacks
 * and frame updates return at once.
 */
#include "gameplay/ball_controller.h"

#include <algorithm>

#include "gameplay/game_controller.h"
#include "gameplay/sound_controller.h"
#include "gameplay/trigger_tags.h"
#include "platform/core/engine.h"
#include "platform/core/wiring.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/physics.h"
#include "platform/services/haptics.h"
#include "rig/player_controller.h"

namespace hf {

namespace {
constexpr float kMaxSpin = 20.0f;         // radians per second
// Squared to spare a square root: the relative speed has to pass about 8.9.
constexpr float kHardHitSpeedSq = 80.0f;  // squared relative speed of a hit that is heard
const Vec3 kSpinTorque{0, 0, -200};
const Vec3 kFlightScale{2, 2, 2};

}  // namespace

void BallController::RemapReferences(const CloneContext& ctx) {
  ballTransform = ctx.Map(ballTransform);
  ballBody = ctx.Map(ballBody);
  ballCollider = ctx.Map(ballCollider);
  for (auto*& e : effects) e = ctx.Map(e);
  shadow = ctx.Map(shadow);
  material = nullptr;  // each copy takes its own instance when it wakes
}

void BallController::CheckWiring(WiringReport& report) const {
  report.Require("BallController's RigidBody", node()->GetComponent<RigidBody>());
  report.Require("BallController's SphereCollider", node()->GetComponent<SphereCollider>());
  report.Require("BallController's MeshRenderer", node()->GetComponent<MeshRenderer>());
  report.Require("BallController.shadow", shadow);
  report.RequireThat(
      "BallController.effects (3)",
      effects.size() == 3 && std::find(effects.begin(), effects.end(), nullptr) == effects.end());
}

void BallController::Awake() {
  ballTransform = node();
  ballBody = node()->GetComponent<RigidBody>();
  ballCollider = node()->GetComponent<SphereCollider>();
  ballBody->maxAngularVelocity = kMaxSpin;
  shadowPos = Vec3(0);
  shadowScale = Vec3(0);
  shadowRotation = QuatFromEuler(Vec3(90, 0, 0));
  material = &node()->GetComponent<MeshRenderer>()->material();
  // Last, because Idle already needs ballBody and, through ResetEffects, the material.
  Idle();
}

void BallController::Update() {
  if (disabled) return;
  PlaceShadow();
}

void BallController::PlaceShadow() {
  Vec3 p = ballTransform->position();
  // Above the floor the shadow lies at kFloorY; a ball that drops below it takes the shadow down
  // with it.
  shadowPos = Vec3(p.x, std::min(kFloorY, p.y), p.z);
  shadow->SetPosition(shadowPos);
  // The shadow shrinks as the ball rises: scale 5 at the floor (y = -10), 2.5 at y = 7 and 0 at y
  // = 24.
  float s = ((p.y + 10.0f) / -17.0f + 1.0f) * 2.5f + 2.5f;
  shadowScale = Vec3(s);
  shadow->SetLocalScale(shadowScale);
  shadow->SetRotation(shadowRotation);
}

void BallController::Spawn(GameComboState gameState) {
  if (disabled) return;
  SpawnAtZ(gameState, Engine::Get().random.Range(-kSpawnSpread, kSpawnSpread));
}

void BallController::SpawnAtZ(GameComboState gameState, float zPos) {
  if (disabled) return;
  hits = 0;
  node()->SetActive(true);
  if (run) run->player->RegisterNetCollider(ballCollider);
  Vec3 start(kThrowX, kFloorY, zPos);
  ballBody->SetCollisionDetection(CollisionDetection::ContinuousSpeculative);
  // Held kinematic while it is placed, then released before the force and torque, which a
  // kinematic body would not respond to.
  ballBody->SetKinematic(true);
  ballBody->SetPosition(start);
  node()->SetPosition(start);
  ballBody->SetKinematic(false);
  ballBody->SetCollisionDetection(CollisionDetection::Continuous);
  ballBody->AddForce(throwForce, ForceMode::Force);
  ballBody->AddTorque(kSpinTorque);
  node()->SetLocalScale(kFlightScale);
  // The flags of the last flight are cleared here, or an old success would hide a miss and an old
  // touch would cost the perfect.
  success = false;
  dead = false;
  perfect = true;
  node()->SetRotation(Engine::Get().random.Rotation());
  SetBallState(gameState);
  if (SoundController* s = run ? run->soundController : nullptr) s->Play(Sounds::THROW, 0.75f);
}

void BallController::Idle() {
  if (disabled) return;
  ballBody->SetCollisionDetection(CollisionDetection::ContinuousSpeculative);
  // From here on SpawnBall may pick this ball for a new throw.
  dead = true;
  ballBody->SetKinematic(true);
  ResetEffects();
  node()->SetActive(false);
}

void BallController::SetBallState(GameComboState gameState) {
  if (disabled) return;
  ResetEffects();
  int s = int(gameState);
  if (gameState == GameComboState::FIRE) {
    // Fire plays the hard smoke as well as the effect its own value selects below.
    effects[1]->Play();
    material->mainTexture = fireTex;
  }
  // State value s plays effects[s - 1]: 1 plays the first, 0 plays none, and a value past the list
  // is ignored.
  if (s >= 1 && size_t(s - 1) < effects.size()) effects[size_t(s - 1)]->Play();
}

void BallController::ResetEffects() {
  if (disabled) return;
  for (ParticleSystem* e : effects) e->Stop();
  material->mainTexture = defaultTex;
}

void BallController::OnTriggerEnter(Collider& other) {
  if (disabled) return;
  GameController* gc = run;
  const std::string& tag = other.tag();
  if (tag == tags::kScore) {
    success = true;
    if (gc) gc->Score(perfect);
  } else if (tag == tags::kMiss) {
    // A ball that has scored may still enter the miss volume on its way down; success keeps that
    // from counting as a miss.
    if (!success && gc) gc->Miss(ballTransform->position(), false);
  } else if (tag == tags::kDie) {
    Idle();
  }
}

void BallController::OnCollisionEnter(const Collision& collision) {
  if (disabled || !collision.collider || collision.collider->tag() != tags::kHoop) return;
  const Vec3& v = collision.relativeVelocity;
  if (glm::dot(v, v) > kHardHitSpeedSq) {
    // The pitch climbs with each hard hit of the flight: 1.0, 1.1, 1.2. SpawnAtZ sets hits back to
    // 0.
    if (SoundController* s = run ? run->soundController : nullptr)
      s->PlayPitch(Sounds::BALL_HIT, 1.0f + 0.1f * float(hits), 1.0f);
    GetHaptics().Play(HapticKind::LightImpact);
    ++hits;
  }
  // Outside the speed test, so even a touch too soft to be heard costs the perfect.
  perfect = false;
}

}  // namespace hf
