/*
 * Steps each active, enabled particle system of the scene once per late frame, handing all of them
 * the one generator seeded at construction.
 */
#include "platform/core/scene.h"
#include "platform/particles/particle_system.h"

namespace hf {

ParticleSystemRunner::ParticleSystemRunner(Engine& engine, uint64_t seed)
    : engine_(engine), random_(seed) {
  engine.AddSystem(this);
  engine.SetService<ParticleSystemRunner>(this);
}

ParticleSystemRunner::~ParticleSystemRunner() {
  engine_.RemoveSystem(this);
  // Another runner may have taken over the service since, so only the one still registered clears
  // it.
  if (engine_.Service<ParticleSystemRunner>() == this)
    engine_.SetService<ParticleSystemRunner>(nullptr);
}

void ParticleSystemRunner::OnLateFrame(Engine& e, float dt) {
  auto& systems = e.scene.Registry<ParticleSystem>();
  for (size_t i = 0; i < systems.size(); ++i)
    if (systems[i]->isActiveAndEnabled()) systems[i]->Simulate(dt, random_);
}

}  // namespace hf
