/*
 * Steps the scene's active cloths each late frame under the physics world's gravity, or a default
 * without one, passing the frame count by which a cloth notices skipped frames.
 */
#include "platform/physics/cloth.h"
#include "platform/physics/physics.h"

namespace hf {

ClothSystem::ClothSystem(Engine& engine) : engine_(engine) { engine.AddSystem(this); }

ClothSystem::~ClothSystem() { engine_.RemoveSystem(this); }

void ClothSystem::OnLateFrame(Engine& e, float dt) {
  PhysicsWorld* world = e.Service<PhysicsWorld>();
  Vec3 gravity = world ? world->gravity : Vec3(0, -9.81f, 0);
  for (Cloth* c : e.scene.Registry<Cloth>())
    if (c->isActiveAndEnabled()) c->Simulate(dt, gravity, e.time.frameCount);
}

}  // namespace hf
