/*
 * Adds up forces and torques in pending fields by mode, and drops the remembered contacts whenever
 * the body is teleported or switches to or from kinematic. Attaching registers the body with its
 * scene; detaching takes it out of both the scene and the physics world.
 */
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"

namespace hf {

namespace {
constexpr size_t kContactCapacity = 16;
}

RigidBody::Contacts::Contacts() {
  solid.reserve(kContactCapacity);
  triggers.reserve(kContactCapacity);
}

void RigidBody::Contacts::Forget() {
  solid.clear();
  triggers.clear();
  // The raised epoch lets a holder of an older value tell that the lists were emptied in between.
  ++epoch;
}

void RigidBody::SetKinematic(bool k) {
  if (k == kinematic_) return;
  kinematic_ = k;
  if (k) {
    // Everything queued goes along with the motion, so no push from before the switch is left to
    // act later.
    velocity = Vec3(0);
    angularVelocity = Vec3(0);
    pendingForce = pendingImpulse = pendingTorque = pendingAngularImpulse = Vec3(0);
    pendingAngularAcceleration = pendingAngularVelocityChange = Vec3(0);
  }
  contacts_.Forget();
}

void RigidBody::AddForce(Vec3 f, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pendingForce += f;
      break;
    case ForceMode::Acceleration:
      // Scaled by mass to share the force sum: 3 on a body of mass 2 adds 6.
      pendingForce += f * mass;
      break;
    case ForceMode::Impulse:
      pendingImpulse += f;
      break;
    case ForceMode::VelocityChange:
      pendingImpulse += f * mass;
      break;
  }
}

void RigidBody::AddTorque(Vec3 t, ForceMode mode) {
  // Force and Impulse act against the sphere's inertia; the other two ignore it.
  switch (mode) {
    case ForceMode::Force:
      pendingTorque += t;
      break;
    case ForceMode::Acceleration:
      pendingAngularAcceleration += t;
      break;
    case ForceMode::Impulse:
      pendingAngularImpulse += t;
      break;
    case ForceMode::VelocityChange:
      pendingAngularVelocityChange += t;
      break;
  }
}

void RigidBody::SetPosition(Vec3 p) {
  contacts_.Forget();
  Node* n = node();
  if (!n) return;
  n->SetPosition(p);
  // A kinematic body's colliders jump there too, without sweeping the way in between.
  for (auto& c : n->components())
    if (auto* col = dynamic_cast<Collider*>(c.get())) col->track_.phase = 0;
}

void RigidBody::OnAttach() {
  if (Scene* s = scene()) s->Register<RigidBody>(this);
}

void RigidBody::OnDetach() {
  if (Scene* s = scene()) s->Unregister<RigidBody>(this);
  // The engine or its physics service may be absent by now, so both are checked.
  if (Engine* e = Engine::TryGet())
    if (PhysicsWorld* w = e->Service<PhysicsWorld>()) w->Forget(this);
}

}  // namespace hf
