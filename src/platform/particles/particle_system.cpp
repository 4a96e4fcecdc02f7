/*
 * Steps one emitter's particles on the CPU. The live ones are packed at the front of pool_ and
 * count_ marks their end, so removal and Clear free nothing. Simulate first ages, moves and
 * removes what is alive and then emits, so a particle born there is not moved until the next call.
 * Play and Stop govern only emission over time; Emit adds particles to a stopped system too.
 */
#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/node.h"
#include "platform/core/portable_math.h"
#include "platform/core/scene.h"
#include "platform/particles/emitter_shape.h"

namespace hf {

namespace {
constexpr int kMaxPool = 100000;
constexpr float kGravity = 9.81f;

Random& EffectsRandom() {
  // Without an engine or a runner, the fallback is one generator shared by every system, and its
  // fixed seed repeats the same sequence on each run.
  if (Engine* e = Engine::TryGet())
    if (auto* runner = e->Service<ParticleSystemRunner>()) return runner->random();
  static Random fallback(0x5eed);
  return fallback;
}
}  // namespace

// Runs before each use of the pool because maxParticles may change at any time. Shrinking drops
// the tail: 120 live particles with a new limit of 50 leave the first 50. A resize can move the
// storage, so a pointer from particles() must not be kept across it.
void ParticleSystem::EnsurePool() {
  size_t want = size_t(std::clamp(maxParticles, 0, kMaxPool));
  if (pool_.size() == want) return;
  pool_.resize(want);
  count_ = std::min(count_, want);
}

void ParticleSystem::Play() {
  if (playing_) return;
  EnsurePool();
  playing_ = true;
  time_ = 0;
  emitAccumulator_ = 0;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { count_ = 0; }

void ParticleSystem::Emit(int count) {
  if (!node() || count <= 0) return;
  EnsurePool();
  Random& random = EffectsRandom();
  for (int i = 0; i < count && count_ < pool_.size(); ++i) SpawnOne(random);
}

void ParticleSystem::SpawnOne(Random& random) {
  if (count_ >= pool_.size()) return;
  EmitterSample s = SampleEmitterShape(*this, random);
  float speed = random.Range(startSpeed.min, startSpeed.max);
  Particle& p = pool_[count_++];
  if (simulationSpace == ParticleSpace::World) {
    p.position = node()->TransformPoint(s.position);
    p.velocity = node()->rotation() * s.direction * speed;
  } else {
    p.position = s.position;
    p.velocity = s.direction * speed;
  }
  p.age = 0;
  p.lifetime = std::max(1e-4f, random.Range(startLifetime.min, startLifetime.max));
  p.startSize = random.Range(startSize.min, startSize.max);
  p.size = p.startSize * (sizeOverLifetime.empty() ? 1.0f : sizeOverLifetime.Evaluate(0));
  p.rotation = random.Range(startRotation.min, startRotation.max);
  p.angularVelocity = random.Range(angularVelocity.min, angularVelocity.max);
  p.startColor = startColor;
  p.color = startColor * colorOverLifetime.Evaluate(0);
}

void ParticleSystem::Simulate(float dt, Random& random) {
  if (!node() || dt <= 0) return;
  EnsurePool();
  Vec3 g(0, -kGravity * gravityModifier, 0);
  // Only the node's rotation is undone, so local particles under a tilted node still fall along
  // world y.
  if (simulationSpace == ParticleSpace::Local) g = glm::inverse(node()->rotation()) * g;
  // Dividing keeps the factor between 0 and 1 for any step: drag 2 with dt 0.5 halves the speed,
  // where subtracting could reverse it.
  float slow = 1.0f / (1.0f + std::max(0.0f, drag) * dt);
  for (size_t i = 0; i < count_;) {
    Particle& p = pool_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = pool_[--count_];  // the last one takes its place and is visited next
      continue;
    }
    p.velocity = (p.velocity + g * dt) * slow;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    float t = p.age / p.lifetime;
    p.color = p.startColor * colorOverLifetime.Evaluate(t);
    p.size = p.startSize * (sizeOverLifetime.empty() ? 1.0f : sizeOverLifetime.Evaluate(t));
    ++i;
  }

  if (!playing_) return;
  float emitting = dt;
  time_ += dt;
  float length = std::max(duration, 1e-3f);
  if (time_ >= length) {
    if (looping) {
      time_ = math::Fmod(time_, length);
    } else {
      // A one-shot emits only for the part of dt before its end: length 1, time 0.9 and dt 0.3
      // leave 0.1.
      emitting = std::max(0.0f, dt - (time_ - length));
      playing_ = false;
    }
  }
  // The fraction carries over: rate 10 at dt 0.016 adds 0.16 a frame, so the seventh frame spawns
  // one.
  emitAccumulator_ += std::max(0.0f, rateOverTime) * emitting;
  while (emitAccumulator_ >= 1.0f) {
    emitAccumulator_ -= 1.0f;
    // Births that find the pool full are still counted off, so no backlog bursts out later.
    if (count_ < pool_.size()) SpawnOne(random);
  }
  if (count_ >= pool_.size()) emitAccumulator_ = std::min(emitAccumulator_, 1.0f);
}

void ParticleSystem::OnAttach() {
  if (Scene* s = scene()) s->Register<ParticleSystem>(this);
}

void ParticleSystem::OnDetach() {
  if (Scene* s = scene()) s->Unregister<ParticleSystem>(this);
}

void ParticleSystem::OnActiveChanged(bool active) {
  if (!active || awoken_) return;
  awoken_ = true;
  if (playOnAwake) Play();
}

}  // namespace hf
