#pragma once
// Rigid spheres against static or node-carried colliders, with triggers.
//
// Bodies: a RigidBody with a SphereCollider on the same node is simulated (gravity, drag,
// forces taken up in the next fixed step, torque, an angular-velocity limit). Colliders
// without a body, or on a kinematic body, are obstacles that follow their node: a node moved
// between physics phases (the hoop, every frame) carries its colliders, and the relative
// velocity of a contact includes that motion. Sphere bodies do not collide with each other.
//
// Triggers (isTrigger) raise OnTriggerEnter on the behaviours of the body's node once per
// entry; solid contacts raise OnCollisionEnter with the other collider and the relative
// velocity. Continuous detection sweeps the sphere over each step so that a fast ball never
// tunnels through the rim or skips a thin trigger.
//
// Each fixed step: forces added since the last step are taken up (v += F/m*dt for Force,
// F/m for Impulse, F for VelocityChange, F*dt for Acceleration; torques against a solid
// sphere's inertia 2/5 m r^2), then gravity and drag; the sphere is moved, in substeps for
// continuous bodies, against every obstacle; the angular speed is limited; the node gets the
// new pose. Obstacles moved by game code since the last frame's steps are spread over this
// frame's steps, so a rim carried two units sideways in a frame sweeps through both steps and
// its contacts carry its speed. A node more than 10 units away from where it was is taken as
// placed, not moved. Handlers may hide or move the ball or destroy colliders: a ball hidden
// or made kinematic by a handler stops for the rest of the step.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace hf {

class Collider;
class RigidBody;

enum class CollisionDetection { Discrete, Continuous, ContinuousSpeculative };
enum class ColliderShape { Sphere, Box, Capsule, Torus };
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

struct Collision {
  Collider* collider = nullptr;  // the other collider
  RigidBody* body = nullptr;     // the body that was hit (this one)
  Vec3 relativeVelocity{0};      // velocity of this body relative to the other collider
  Vec3 point{0};
  Vec3 normal{0};  // pointing from the other collider towards this body
};

// A node's world pose as the physics phases see it (lossy scale included).
struct ColliderPose {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1};
};

struct PhysicMaterial {
  float bounciness = 0.5f;
  float friction = 0.3f;
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  PhysicMaterial material;
  RigidBody* attachedRigidbody() const;  // on this node or an ancestor
  const std::string& tag() const;        // the node's tag
  virtual ColliderShape shape() const = 0;

  // Internal state, public for the simulation: where the node was at the last physics phase
  // (prev), where it is now (cur) and the pose the last step used. Never copied.
  struct Track {
    ColliderPose prev, cur, used;
    uint64_t phase = 0;
    Track() = default;
    Track(const Track&) {}
    Track& operator=(const Track&) { return *this; }
  };
  Track track_;

 protected:
  void OnAttach() override;
  void OnDetach() override;
};

class SphereCollider : public Collider {
 public:
  HF_COMPONENT_CLONE(SphereCollider)
  ColliderShape shape() const override { return ColliderShape::Sphere; }
  Vec3 center{0};
  float radius = 0.5f;
};

class BoxCollider : public Collider {
 public:
  HF_COMPONENT_CLONE(BoxCollider)
  ColliderShape shape() const override { return ColliderShape::Box; }
  Vec3 center{0};
  Vec3 size{1};
};

// Capsule along the local axis `direction` (0 x, 1 y, 2 z); height includes the caps.
class CapsuleCollider : public Collider {
 public:
  HF_COMPONENT_CLONE(CapsuleCollider)
  ColliderShape shape() const override { return ColliderShape::Capsule; }
  Vec3 center{0};
  float radius = 0.5f;
  float height = 2;
  int direction = 1;
};

// A ring in the node's local xz plane (axis = local y): the rim of the hoop.
class TorusCollider : public Collider {
 public:
  HF_COMPONENT_CLONE(TorusCollider)
  ColliderShape shape() const override { return ColliderShape::Torus; }
  Vec3 center{0};
  float majorRadius = 1;
  float minorRadius = 0.1f;
};

class RigidBody : public Component {
 public:
  HF_COMPONENT_CLONE(RigidBody)
  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  float maxAngularVelocity = 7;  // radians per second
  Vec3 velocity{0};
  Vec3 angularVelocity{0};

  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool k);
  CollisionDetection collisionDetection() const { return detection_; }
  void SetCollisionDetection(CollisionDetection d) { detection_ = d; }
  // Taken up in the next fixed step.
  void AddForce(Vec3 f, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 t, ForceMode mode = ForceMode::Force);
  // Teleports the body and its node, with no sweep in between.
  void SetPosition(Vec3 p);

  // Accumulated by AddForce/AddTorque, cleared by the step.
  Vec3 pendingForce{0}, pendingImpulse{0}, pendingTorque{0}, pendingAngularImpulse{0};
  Vec3 pendingAngularAcceleration{0}, pendingAngularVelocityChange{0};  // inertia-free modes

  // Internal state, public for the simulation: the colliders touched and the triggers
  // overlapped in the last step (so events fire once per entry). A teleport or a kinematic
  // switch bumps epoch and forgets them. Never copied.
  struct Contacts {
    std::vector<Collider*> solid, triggers;
    uint32_t epoch = 0;
    Contacts();
    Contacts(const Contacts&) : Contacts() {}
    Contacts& operator=(const Contacts&) { return *this; }
    void Forget();
  };
  Contacts contacts_;

 protected:
  void OnAttach() override;
  void OnDetach() override;

 private:
  bool kinematic_ = false;
  CollisionDetection detection_ = CollisionDetection::Discrete;
};

// The simulation; one per engine. The constructor adds it as an engine system and as the
// engine's PhysicsWorld service (Engine::Service<PhysicsWorld>()); the destructor undoes both.
class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  Vec3 gravity{0, -9.81f, 0};
  void OnFixedStep(Engine& e, float dt) override;
  // Stats of the last step, for the benchmarks.
  int lastStepContacts = 0;
  int lastStepSubsteps = 0;

  // Called by components as they leave the scene, so a step in progress never touches them.
  void Forget(Collider* c);
  void Forget(RigidBody* b);

 private:
  struct Impl;
  Impl* impl_;
  Engine& engine_;
};

}  // namespace hf
