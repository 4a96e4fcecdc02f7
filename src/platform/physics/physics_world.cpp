#include <algorithm>

#include "platform/core/node.h"
#include "platform/core/portable_math.h"
#include "platform/physics/body_stepper.h"
#include "platform/physics/physics.h"
#include "platform/physics/world_shape.h"

namespace hf {

namespace {
// A collider that moved further than this between two physics phases was placed, not moved:
// it does not sweep through the balls on the way.
constexpr float kTeleportDistance = 10.0f;
constexpr size_t kReserve = 64;

void Erase(std::vector<Collider*>& v, const Collider* c) {
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
}

Vec3 AngularVelocity(const Quat& from, const Quat& to, float dt) {
  Quat dq = to * glm::inverse(from);
  if (dq.w < 0) dq = -dq;
  Vec3 axis(dq.x, dq.y, dq.z);
  float s = glm::length(axis);
  if (s < 1e-7f || dt <= 0) return Vec3(0);
  float angle = 2.0f * math::Atan2(s, dq.w);
  return axis / s * (angle / dt);
}
}  // namespace

// A physics phase is the run of fixed steps inside one frame. Carried colliders move from
// where the last phase left them to where game code put them since, one share per step.
struct PhysicsWorld::Impl {
  std::vector<Obstacle> obstacles;
  std::vector<RigidBody*> bodies;
  std::vector<Collider*> newSolid, newTriggers;
  BodyStepper stepper{obstacles, newSolid, newTriggers};
  int64_t phaseFrame = -1;
  int stepInPhase = 0;
  int stepsInPhase = 1;
  uint64_t phase = 0;

  Impl() {
    obstacles.reserve(kReserve);
    bodies.reserve(kReserve);
    newSolid.reserve(kReserve);
    newTriggers.reserve(kReserve);
  }

  void BeginStep(const Engine& e) {
    if (e.time.frameCount != phaseFrame || stepInPhase >= stepsInPhase) {
      phaseFrame = e.time.frameCount;
      stepInPhase = 0;
      // Steps still due in this frame, this one included.
      double ahead = (e.time.time - e.time.fixedTime) / Time::kFixedSeconds;
      stepsInPhase = 1 + std::clamp(int(ahead + 1e-6), 0, 16);
      ++phase;
    }
    ++stepInPhase;
  }

  void Capture(Collider& c) {
    Collider::Track& t = c.track_;
    ColliderPose now = PoseOf(*c.node());
    bool continuing = t.phase != 0 && t.phase + 1 == phase;
    t.prev = continuing ? t.used : now;
    if (glm::length(now.position - t.prev.position) > kTeleportDistance) t.prev = now;
    t.cur = now;
    t.used = t.prev;
    t.phase = phase;
  }

  void CollectObstacles(Scene& scene, float dt) {
    obstacles.clear();
    float f0 = float(stepInPhase - 1) / float(stepsInPhase);
    float f1 = float(stepInPhase) / float(stepsInPhase);
    for (Collider* c : scene.Registry<Collider>()) {
      if (!c->isActiveAndEnabled()) continue;
      RigidBody* owner = c->attachedRigidbody();
      if (owner && !owner->isKinematic()) continue;  // a body's own shape, not an obstacle
      if (c->track_.phase != phase) Capture(*c);
      Collider::Track& t = c->track_;
      Obstacle o;
      o.collider = c;
      o.p0 = Interpolate(t.prev, t.cur, f0);
      o.p1 = Interpolate(t.prev, t.cur, f1);
      t.used = o.p1;
      o.linearVelocity = (o.p1.position - o.p0.position) / dt;
      o.angularVelocity = AngularVelocity(o.p0.rotation, o.p1.rotation, dt);
      WorldShape shape = MakeWorldShape(*c, o.p1);
      o.bound = glm::length(shape.centre - o.p1.position) + shape.bound;
      o.speed = glm::length(o.linearVelocity) + glm::length(o.angularVelocity) * o.bound;
      obstacles.push_back(o);
    }
  }
};

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(new Impl), engine_(engine) {
  engine.AddSystem(this);
  engine.SetService<PhysicsWorld>(this);
}

PhysicsWorld::~PhysicsWorld() {
  engine_.RemoveSystem(this);
  if (engine_.Service<PhysicsWorld>() == this) engine_.SetService<PhysicsWorld>(nullptr);
  delete impl_;
}

void PhysicsWorld::OnFixedStep(Engine& e, float dt) {
  if (dt <= 0) return;
  Impl& m = *impl_;
  m.BeginStep(e);
  BodyStepper& stepper = m.stepper;
  stepper.dt = dt;
  stepper.gravity = gravity;
  m.CollectObstacles(e.scene, dt);
  stepper.contacts = 0;
  stepper.substeps = 0;
  // A snapshot: handlers may add or remove bodies while the step runs.
  m.bodies = e.scene.Registry<RigidBody>();
  for (size_t i = 0; i < m.bodies.size(); ++i) stepper.Step(&m.bodies[i]);
  lastStepContacts = stepper.contacts;
  lastStepSubsteps = stepper.substeps;
}

void PhysicsWorld::Forget(Collider* c) {
  for (auto& o : impl_->obstacles)
    if (o.collider == c) o.collider = nullptr;
  Erase(impl_->newSolid, c);
  Erase(impl_->newTriggers, c);
  for (RigidBody* b : engine_.scene.Registry<RigidBody>()) {
    Erase(b->contacts_.solid, c);
    Erase(b->contacts_.triggers, c);
  }
}

void PhysicsWorld::Forget(RigidBody* b) {
  for (auto& slot : impl_->bodies)
    if (slot == b) slot = nullptr;
}

}  // namespace hf
