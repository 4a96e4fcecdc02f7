#pragma once
// Where a new particle starts and which way it flies, in the emitter's local space, for each
// emitter shape (see ParticleSystem::shape).
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/particles/particle_system.h"

namespace hf {

struct EmitterSample {
  Vec3 position{0};
  Vec3 direction{0, 1, 0};  // unit
};

EmitterSample SampleEmitterShape(const ParticleSystem& ps, Random& random);

}  // namespace hf
