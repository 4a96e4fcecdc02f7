// Particle effects by look: the wiring names a look and a colour, this table gives the shape.
#include <iterator>
#include <string>

#include "app/scene/scene_assembler.h"
#include "platform/particles/particle_system.h"

namespace hf::app {

namespace {

// Alpha falls slowly at first and faster at the end: from startAlpha to 60% of it at 0.6 of the
// life, then to 0. Smoke, with 0.6, passes through 0.36 there, where a straight line would already
// be at 0.24.
Gradient Fade(Color a, Color b, float startAlpha) {
  return Gradient({{0, a}, {1, b}}, {{0, startAlpha}, {0.6f, startAlpha * 0.6f}, {1, 0}});
}

// What sets one look apart; anything left out keeps the particle system's own default.
struct Look {
  // Rows in the table use designated initialisers, which must follow the order of these fields, so
  // moving a field means reordering the rows too.
  const char* name;
  bool looping = false;
  float duration = 1;
  // Looks that leave this at 0, such as "ring", get no particles from the rate.
  float rate = 0;
  MinMax lifetime, speed, size;
  MinMax rotation{0, 0}, spin{0, 0};
  EmitterShape shape = EmitterShape::Sphere;
  float radius = 0.1f;
  float angle = 25;
  float gravity = 0, drag = 0;
  bool faceUp = false;
  Gradient colors;
  float sizeFrom = 1, sizeTo = 1;  // size over the particle's life
  ParticleBlend blend = ParticleBlend::Alpha;
  // This and maxParticles have no default of their own: a row that omits them would get a null
  // name and a limit of 0.
  const char* texture;
  // The limit should stay above rate times longest lifetime, or emission is cut short: confetti at
  // 90 a second, living up to 2.8 seconds, can reach about 252 at once, under its 300.
  int maxParticles;
};

// Returns a reference into a static table built on the first call, so it stays valid for the rest
// of the run.
const Look& LookNamed(const std::string& name) {
  static const Look kLooks[] = {
      {.name = "smoke",
       .looping = true,
       .rate = 35,
       .lifetime = {0.45f, 0.8f},
       .speed = {0.2f, 0.7f},
       .size = {0.35f, 0.65f},
       .rotation = {0, 360},
       .spin = {-90, 90},
       .radius = 0.15f,
       .colors = Fade(Color::White(), Color(0.8f, 0.8f, 0.8f), 0.6f),
       .sizeFrom = 0.8f,
       .sizeTo = 2.2f,
       .texture = "puff",
       .maxParticles = 80},
      {.name = "hardSmoke",
       .looping = true,
       .rate = 55,
       .lifetime = {0.45f, 0.8f},
       .speed = {0.2f, 0.7f},
       .size = {0.55f, 0.95f},
       .rotation = {0, 360},
       .spin = {-90, 90},
       .radius = 0.15f,
       .colors = Fade(Color::White(), Color(0.8f, 0.8f, 0.8f), 0.85f),
       .sizeFrom = 0.8f,
       .sizeTo = 2.2f,
       .texture = "puff",
       .maxParticles = 80},
      {.name = "fire",
       .looping = true,
       .rate = 70,
       .lifetime = {0.25f, 0.45f},
       .speed = {0.4f, 1.4f},
       .size = {0.45f, 0.85f},
       .rotation = {0, 360},
       .radius = 0.2f,
       .colors = Gradient({{0, Color(1, 0.95f, 0.6f)},
                           {0.4f, Color(1, 0.55f, 0.1f)},
                           {1, Color(0.8f, 0.1f, 0.05f)}},
                          {{0, 1}, {0.7f, 0.7f}, {1, 0}}),
       .sizeFrom = 1,
       .sizeTo = 0.3f,
       .blend = ParticleBlend::Additive,
       .texture = "puff",
       .maxParticles = 80},
      {.name = "ring",
       .duration = 0.6f,
       .lifetime = {0.55f, 0.55f},
       .speed = {0, 0},
       .size = {2.3f, 2.3f},
       .shape = EmitterShape::Point,
       .faceUp = true,
       .colors = Gradient({{0, Color::White()}, {1, Color::White()}}, {{0, 1}, {1, 0}}),
       .sizeFrom = 0.85f,
       .sizeTo = 2.1f,
       .blend = ParticleBlend::Additive,
       .texture = "ring",
       .maxParticles = 8},
      {.name = "confetti",
       .duration = 2.5f,
       .rate = 90,
       .lifetime = {1.8f, 2.8f},
       .speed = {5, 9},
       .size = {0.12f, 0.26f},
       .rotation = {0, 360},
       .spin = {-360, 360},
       .shape = EmitterShape::Cone,
       .radius = 1.5f,
       .angle = 35,
       .gravity = 0.35f,
       .drag = 0.6f,
       .colors = Gradient({{0, Color(1, 0.3f, 0.4f)},
                           {0.25f, Color(1, 0.85f, 0.2f)},
                           {0.5f, Color(0.3f, 0.9f, 0.5f)},
                           {0.75f, Color(0.3f, 0.6f, 1)},
                           {1, Color(0.8f, 0.4f, 1)}},
                          {{0, 1}, {0.85f, 1}, {1, 0}}),
       .texture = "confetti",
       .maxParticles = 300},
      {.name = "sparkle",
       .duration = 0.4f,
       .rate = 60,
       .lifetime = {0.3f, 0.6f},
       .speed = {2, 4},
       .size = {0.08f, 0.16f},
       .radius = 0.2f,
       .colors = Fade(Color::White(), Color(1, 0.8f, 0.3f), 1),
       .blend = ParticleBlend::Additive,
       .texture = "spark",
       .maxParticles = 60},
  };
  for (const Look& look : kLooks)
    if (name == look.name) return look;
  return kLooks[std::size(kLooks) - 1];  // the scene file's check names only known looks
}

}  // namespace

// An unknown name makes LookNamed fall back to the last row, whose name then differs from the one
// asked for; that difference is what gives false here.
bool IsEffectLook(const std::string& name) { return LookNamed(name).name == name; }

// Writes every Look field except the name, so a value omitted from a row sets the default declared
// in Look and replaces whatever `ps` held before. A field added to Look has no effect until it is
// copied here too.
void ConfigureEffect(ParticleSystem& ps, const EffectConfig& fx) {
  const Look& k = LookNamed(fx.look);
  // The colour comes from the wiring, apart from the look's own colours over life, so one look can
  // serve in several tints.
  ps.startColor = fx.color;
  ps.playOnAwake = false;
  ps.simulationSpace = ParticleSpace::World;
  ps.looping = k.looping;
  ps.duration = k.duration;
  ps.rateOverTime = k.rate;
  ps.startLifetime = k.lifetime;
  ps.startSpeed = k.speed;
  ps.startSize = k.size;
  ps.startRotation = k.rotation;
  ps.angularVelocity = k.spin;
  ps.shape = k.shape;
  ps.shapeRadius = k.radius;
  ps.shapeAngle = k.angle;
  ps.gravityModifier = k.gravity;
  ps.drag = k.drag;
  ps.faceUp = k.faceUp;
  ps.colorOverLifetime = k.colors;
  // Runs straight from sizeFrom at birth to sizeTo at death; the defaults of 1 and 1 give a flat
  // curve.
  ps.sizeOverLifetime = AnimationCurve::Linear(0, k.sizeFrom, 1, k.sizeTo);
  ps.blend = k.blend;
  ps.texture = SceneTexture(k.texture);
  ps.maxParticles = k.maxParticles;
}

}  // namespace hf::app
