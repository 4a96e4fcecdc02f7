#pragma once
// Particle emitters: smoke, hard smoke and fire on the ball, combo effects and the perfect
// ring on the hoop, confetti, the miss marker's burst, launch sparks. Simulated headless in
// the late phase of the frame; drawn by the renderer as camera-facing quads.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/curve.h"
#include "platform/core/engine.h"
#include "platform/core/gradient.h"
#include "platform/core/math.h"

namespace hf {

class Texture;

enum class ParticleSpace { Local, World };
enum class ParticleBlend { Alpha, Additive };
enum class EmitterShape { Point, Sphere, Hemisphere, Cone, Circle, Box, Ring };

struct MinMax {
  float min = 1, max = 1;
};

// Positions and velocities are world space for a World system and node-local for a Local one.
struct Particle {
  Vec3 position{0};
  Vec3 velocity{0};
  float age = 0;
  float lifetime = 1;
  float size = 1;
  float rotation = 0;         // degrees
  float angularVelocity = 0;  // degrees per second
  Color startColor;
  Color color;
  float startSize = 1;
};

class ParticleSystem : public Component {
 public:
  HF_COMPONENT_CLONE(ParticleSystem)
  // Main.
  float duration = 1;
  bool looping = true;
  bool playOnAwake = false;
  MinMax startLifetime{1, 1};
  MinMax startSpeed{1, 1};
  MinMax startSize{1, 1};
  MinMax startRotation{0, 0};    // degrees
  MinMax angularVelocity{0, 0};  // degrees per second
  Color startColor;              // set by code (the perfect ring takes the hoop's colour)
  float gravityModifier = 0;     // times 9.81 downwards (world y)
  ParticleSpace simulationSpace = ParticleSpace::World;
  int maxParticles = 200;
  // Emission.
  float rateOverTime = 10;
  // Shape, in the node's local space. Point: from the origin in every direction; Sphere and
  // Hemisphere (y >= 0): inside the radius, outwards; Cone: from a disc of shapeRadius in the
  // xz plane, along +y, spreading up to shapeAngle at the rim; Circle: inside the disc,
  // outwards in its plane; Ring: on the circle's edge, outwards; Box: inside shapeBox, along +y.
  EmitterShape shape = EmitterShape::Cone;
  float shapeRadius = 0.1f;
  float shapeAngle = 25;  // degrees, cone
  Vec3 shapeBox{1, 1, 1};
  // Over lifetime.
  Gradient colorOverLifetime;       // multiplies the start colour; empty: white
  AnimationCurve sizeOverLifetime;  // multiplies the start size; empty: 1
  float drag = 0;
  // Look.
  ParticleBlend blend = ParticleBlend::Alpha;
  std::shared_ptr<Texture> texture;
  bool stretchWithVelocity = false;
  bool faceUp = false;  // lies flat facing world up instead of facing the camera (the ring)

  void Play();
  void Stop(bool clear = false);  // stops emitting; existing particles live on unless clear
  void Clear();
  void Emit(int count);
  // Playing means emitting: a system that is not looping stops by itself after duration.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_; }
  size_t particleCount() const { return count_; }
  // The live particles, particleCount() of them (see Particle for their space).
  const Particle* particles() const { return pool_.data(); }

  // Called by the system once per frame.
  void Simulate(float dt, Random& random);

 protected:
  void OnAttach() override;
  void OnDetach() override;
  void OnActiveChanged(bool active) override;

 private:
  void SpawnOne(Random& random);
  void EnsurePool();
  std::vector<Particle> pool_;  // maxParticles, allocated once
  size_t count_ = 0;
  bool playing_ = false;
  bool awoken_ = false;  // playOnAwake has been honoured
  float emitAccumulator_ = 0;
  float time_ = 0;
};

// Simulates every active system in the late phase of the frame; hidden systems stay frozen.
// The constructor adds it to the engine's systems and as its ParticleSystemRunner service.
// Effects draw from a random source of their own, never from the game's.
class ParticleSystemRunner : public EngineSystem {
 public:
  explicit ParticleSystemRunner(Engine& engine, uint64_t seed = 0x5eed);
  ~ParticleSystemRunner() override;
  ParticleSystemRunner(const ParticleSystemRunner&) = delete;
  ParticleSystemRunner& operator=(const ParticleSystemRunner&) = delete;
  void OnLateFrame(Engine& e, float dt) override;
  Random& random() { return random_; }

 private:
  Engine& engine_;
  Random random_;
};

}  // namespace hf
