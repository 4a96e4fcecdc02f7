/*
 * Enters colliders in the scene's registry and, when one leaves, clears the pointers to it that
 * the physics world and the cloths hold, so neither follows a dangling one.
 */
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/physics/cloth.h"
#include "platform/physics/physics.h"

namespace hf {

RigidBody* Collider::attachedRigidbody() const {
  // Starts at the collider's own node, so the nearest body wins.
  for (Node* n = node(); n; n = n->parent())
    if (RigidBody* b = n->GetComponent<RigidBody>()) return b;
  return nullptr;
}

const std::string& Collider::tag() const {
  // Static, because the caller gets a reference that has to outlive the call.
  static const std::string none;
  return node() ? node()->tag() : none;
}

void Collider::OnAttach() {
  if (Scene* s = scene()) s->Register<Collider>(this);
}

void Collider::OnDetach() {
  Scene* s = scene();
  if (!s) return;
  s->Unregister<Collider>(this);
  if (Engine* e = Engine::TryGet())
    if (PhysicsWorld* w = e->Service<PhysicsWorld>()) w->Forget(this);
  // A destroyed ball must not stay in a net's collider list.
  for (Cloth* cloth : s->Registry<Cloth>())
    for (auto& pair : cloth->colliders_) {
      if (pair.first == this) pair.first = nullptr;
      if (pair.second == this) pair.second = nullptr;
    }
}

}  // namespace hf
