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

struct Particle {
  Vec3 position{0};
  Vec3 velocity{0};
  float age = 0;
  float lifetime = 1;
  float size = 1;
  float rotation = 0;
  float angularVelocity = 0;
  Color startColor;
  Color color;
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
  MinMax startRotation{0, 0};       // degrees
  MinMax angularVelocity{0, 0};     // degrees per second
  Color startColor;                 // set by code (the perfect ring takes the hoop's colour)
  float gravityModifier = 0;
  ParticleSpace simulationSpace = ParticleSpace::World;
  int maxParticles = 200;
  // Emission.
  float rateOverTime = 10;
  // Shape, in the node's local space.
  EmitterShape shape = EmitterShape::Cone;
  float shapeRadius = 0.1f;
  float shapeAngle = 25;  // degrees, cone
  Vec3 shapeBox{1, 1, 1};
  // Over lifetime.
  Gradient colorOverLifetime;   // multiplies the start colour; empty: white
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
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_; }
  size_t particleCount() const { return count_; }
  const Particle* particles() const { return pool_.data(); }

  // Called by the system once per frame.
  void Simulate(float dt, Random& random);

 protected:
  void OnAttach() override;
  void OnDetach() override;
  void OnActiveChanged(bool active) override;

 private:
  void SpawnOne(Random& random);
  std::vector<Particle> pool_;  // maxParticles, allocated once
  size_t count_ = 0;
  bool playing_ = false;
  float emitAccumulator_ = 0;
  float time_ = 0;
};

class ParticleSystemRunner : public EngineSystem {
 public:
  explicit ParticleSystemRunner(Engine& engine);
  ~ParticleSystemRunner() override;
  void OnLateFrame(Engine& e, float dt) override;

 private:
  Engine& engine_;
};

}  // namespace hf
