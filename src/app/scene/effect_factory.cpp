// Particle effects by look: the wiring names a look and a colour, this file gives the shape.
#include "app/scene/scene_assembler.h"
#include "platform/particles/particle_system.h"

namespace hf::app {

namespace {
Gradient Fade(Color a, Color b, float startAlpha) {
  return Gradient({{0, a}, {1, b}}, {{0, startAlpha}, {0.6f, startAlpha * 0.6f}, {1, 0}});
}
}  // namespace

void ConfigureEffect(ParticleSystem& ps, const EffectConfig& fx) {
  ps.startColor = fx.color;
  ps.playOnAwake = false;
  ps.simulationSpace = ParticleSpace::World;
  ps.sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 1);
  if (fx.look == "smoke" || fx.look == "hardSmoke") {
    bool hard = fx.look == "hardSmoke";
    ps.looping = true;
    ps.rateOverTime = hard ? 55 : 35;
    ps.startLifetime = {0.45f, 0.8f};
    ps.startSpeed = {0.2f, 0.7f};
    ps.startSize = hard ? MinMax{0.55f, 0.95f} : MinMax{0.35f, 0.65f};
    ps.startRotation = {0, 360};
    ps.angularVelocity = {-90, 90};
    ps.shape = EmitterShape::Sphere;
    ps.shapeRadius = 0.15f;
    ps.colorOverLifetime = Fade(Color::White(), Color(0.8f, 0.8f, 0.8f), hard ? 0.85f : 0.6f);
    ps.sizeOverLifetime = AnimationCurve::Linear(0, 0.8f, 1, 2.2f);
    ps.blend = ParticleBlend::Alpha;
    ps.texture = SceneTexture("puff");
    ps.maxParticles = 80;
  } else if (fx.look == "fire") {
    ps.looping = true;
    ps.rateOverTime = 70;
    ps.startLifetime = {0.25f, 0.45f};
    ps.startSpeed = {0.4f, 1.4f};
    ps.startSize = {0.45f, 0.85f};
    ps.startRotation = {0, 360};
    ps.shape = EmitterShape::Sphere;
    ps.shapeRadius = 0.2f;
    ps.colorOverLifetime = Gradient({{0, Color(1, 0.95f, 0.6f)}, {0.4f, Color(1, 0.55f, 0.1f)}, {1, Color(0.8f, 0.1f, 0.05f)}},
                                    {{0, 1}, {0.7f, 0.7f}, {1, 0}});
    ps.sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0.3f);
    ps.blend = ParticleBlend::Additive;
    ps.texture = SceneTexture("puff");
    ps.maxParticles = 80;
  } else if (fx.look == "ring") {
    ps.looping = false;
    ps.rateOverTime = 0;
    ps.duration = 0.6f;
    ps.startLifetime = {0.55f, 0.55f};
    ps.startSpeed = {0, 0};
    ps.startSize = {2.3f, 2.3f};
    ps.shape = EmitterShape::Point;
    ps.faceUp = true;
    ps.colorOverLifetime = Gradient({{0, Color::White()}, {1, Color::White()}}, {{0, 1}, {1, 0}});
    ps.sizeOverLifetime = AnimationCurve::Linear(0, 0.85f, 1, 2.1f);
    ps.blend = ParticleBlend::Additive;
    ps.texture = SceneTexture("ring");
    ps.maxParticles = 8;
  } else if (fx.look == "confetti") {
    ps.looping = false;
    ps.duration = 2.5f;
    ps.rateOverTime = 90;
    ps.startLifetime = {1.8f, 2.8f};
    ps.startSpeed = {5, 9};
    ps.startSize = {0.12f, 0.26f};
    ps.startRotation = {0, 360};
    ps.angularVelocity = {-360, 360};
    ps.shape = EmitterShape::Cone;
    ps.shapeAngle = 35;
    ps.shapeRadius = 1.5f;
    ps.gravityModifier = 0.35f;
    ps.drag = 0.6f;
    ps.colorOverLifetime = Gradient({{0, Color(1, 0.3f, 0.4f)}, {0.25f, Color(1, 0.85f, 0.2f)}, {0.5f, Color(0.3f, 0.9f, 0.5f)},
                                     {0.75f, Color(0.3f, 0.6f, 1)}, {1, Color(0.8f, 0.4f, 1)}},
                                    {{0, 1}, {0.85f, 1}, {1, 0}});
    ps.blend = ParticleBlend::Alpha;
    ps.texture = SceneTexture("confetti");
    ps.maxParticles = 300;
  } else {  // sparkle
    ps.looping = false;
    ps.duration = 0.4f;
    ps.rateOverTime = 60;
    ps.startLifetime = {0.3f, 0.6f};
    ps.startSpeed = {2, 4};
    ps.startSize = {0.08f, 0.16f};
    ps.shape = EmitterShape::Sphere;
    ps.shapeRadius = 0.2f;
    ps.colorOverLifetime = Fade(Color::White(), Color(1, 0.8f, 0.3f), 1);
    ps.blend = ParticleBlend::Additive;
    ps.texture = SceneTexture("spark");
    ps.maxParticles = 60;
  }
}

}  // namespace hf::app
