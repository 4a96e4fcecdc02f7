// Emitters: bursts, emission over time, looping and one-shot durations, lifetimes, spaces
// and hidden systems.
#include "platform/particles/particle_system.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/node.h"

namespace hf::test {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  Engine engine;
  // Declared after the engine it is built on, so it is destroyed first.
  ParticleSystemRunner runner{engine};
  Node* node = nullptr;
  ParticleSystem* ps = nullptr;

  void SetUp() override {
    node = engine.scene.CreateNode("Effect");
    ps = &node->AddComponent<ParticleSystem>();
    // Ten seconds outlast the longest run here, 120 frames, so no particle expires unless a test
    // shortens the lifetime.
    ps->startLifetime = {10, 10};
    engine.scene.Load();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame();
  }
};

TEST_F(ParticleSystemTest, EmitStopAndClear) {
  ps->maxParticles = 50;
  ps->Emit(20);
  EXPECT_EQ(ps->particleCount(), 20u);
  EXPECT_FALSE(ps->isPlaying()) << "a burst does not start emission";
  // 20 are live and 100 are asked for: only 30 more fit.
  ps->Emit(100);
  EXPECT_EQ(ps->particleCount(), 50u) << "the pool is full";
  // A negative count adds nothing and removes nothing.
  ps->Emit(-3);
  EXPECT_EQ(ps->particleCount(), 50u);
  ps->Play();
  ps->Stop();
  Frames(3);
  EXPECT_EQ(ps->particleCount(), 50u) << "stopping keeps the live ones";
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0u);
  ps->Emit(5);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0u);
}

TEST_F(ParticleSystemTest, EmissionOverTimeLoopingOrOnce) {
  struct Case {
    bool looping;
    int frames;
    // The range allows for one particle still due: at 60 a second, 120 frames of looping give 119
    // or 120.
    size_t min, max;
    bool playingAfter;
  } cases[] = {
      {true, 60, 59, 60, true},     // 60 a second for a second
      {true, 120, 119, 120, true},  // a loop of half a second goes on
      {false, 120, 29, 30, false},  // a one-shot stops after its half second
  };
  for (const Case& c : cases) {
    // Clears the particles of the case before, which would otherwise add to the count.
    ps->Stop(true);
    ps->duration = 0.5f;
    ps->looping = c.looping;
    ps->rateOverTime = 60;
    ps->maxParticles = 1000;
    ps->Play();
    Frames(c.frames);
    EXPECT_GE(ps->particleCount(), c.min) << c.looping << " " << c.frames;
    EXPECT_LE(ps->particleCount(), c.max) << c.looping << " " << c.frames;
    EXPECT_EQ(ps->isPlaying(), c.playingAfter);
  }
}

TEST_F(ParticleSystemTest, ParticlesExpireAtTheirLifetimeAndFade) {
  ps->startLifetime = {0.5f, 1.0f};
  ps->startColor = Color(1, 0, 0, 1);
  // Colour keys first, then alpha keys. The result multiplies the start colour, so white keeps it
  // red while alpha falls from 1 to 0.
  ps->colorOverLifetime = Gradient({{0, Color::White()}}, {{0, 1}, {1, 0}});
  ps->sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
  ps->Emit(40);
  // A third of a second, less than the shortest lifetime of 0.5, so all 40 should still be alive.
  Frames(20);
  ASSERT_GT(ps->particleCount(), 0u);
  for (size_t i = 0; i < ps->particleCount(); ++i) {
    const Particle& p = ps->particles()[i];
    EXPECT_LT(p.age, p.lifetime);
    EXPECT_NEAR(p.color.a, 1 - p.age / p.lifetime, 1e-4f);
    EXPECT_EQ(p.color.r, 1.0f);
    EXPECT_EQ(p.color.g, 0.0f);
    EXPECT_NEAR(p.size, p.startSize * (1 - p.age / p.lifetime), 1e-4f);
  }
  Frames(41);  // past the longest lifetime
  EXPECT_EQ(ps->particleCount(), 0u);
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindLocalOnesFollowTheNode) {
  for (ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
    ps->Stop(true);
    ps->simulationSpace = space;
    // Born at one point without speed, so only the node's move can separate the two spaces.
    ps->shape = EmitterShape::Point;
    ps->startSpeed = {0, 0};
    node->SetPosition(Vec3(5, 0, 0));
    ps->Emit(1);
    node->SetPosition(Vec3(-5, 0, 0));
    Frames(2);
    // Positions are kept in the simulation space: a local particle stays at zero although its node
    // is at -5.
    Vec3 expected = space == ParticleSpace::World ? Vec3(5, 0, 0) : Vec3(0);
    EXPECT_NEAR(glm::length(ps->particles()[0].position - expected), 0.0f, 1e-5f) << int(space);
  }
}

TEST_F(ParticleSystemTest, GravityModifierAndShapesAlongLocalUp) {
  ps->gravityModifier = 1;
  ps->shape = EmitterShape::Cone;
  ps->shapeAngle = 20;
  ps->shapeRadius = 0.3f;
  ps->startSpeed = {4, 4};
  node->SetEulerAngles(Vec3(0, 0, 90));  // local +y points along world -x
  ps->Emit(30);
  for (size_t i = 0; i < ps->particleCount(); ++i) {
    const Particle& p = ps->particles()[i];
    // Half a degree of slack on the cone's 20: the speed along -x must exceed 4 * cos 20.5, about
    // 3.75.
    EXPECT_LT(p.velocity.x, -4 * std::cos(20.5f * kDeg2Rad)) << "inside the cone";
    EXPECT_NEAR(glm::length(p.velocity), 4, 1e-4f);
  }
  Vec3 before = ps->particles()[0].velocity;
  Frames(1);
  // One frame of gravity is 9.81 / 60, about 0.16, along world y even though the node is turned.
  EXPECT_NEAR(ps->particles()[0].velocity.y - before.y, -9.81f / 60, 1e-4f);
  EXPECT_NEAR(ps->particles()[0].velocity.x, before.x, 1e-5f);
}

TEST_F(ParticleSystemTest, HiddenSystemIsFrozenAndPlayOnAwakeWaitsForActivation) {
  ps->Emit(10);
  node->SetActive(false);
  float age = ps->particles()[0].age;
  Frames(30);
  EXPECT_EQ(ps->particles()[0].age, age);

  Node* later = engine.scene.CreateNode("Later");
  // Inactive before the component is added, so playOnAwake can be set before it wakes.
  later->SetActive(false);
  auto& sparks = later->AddComponent<ParticleSystem>();
  sparks.playOnAwake = true;
  Frames(2);
  EXPECT_FALSE(sparks.isPlaying());
  later->SetActive(true);
  // Playing starts inside SetActive, before another frame runs.
  EXPECT_TRUE(sparks.isPlaying());
  Frames(30);
  EXPECT_GT(sparks.particleCount(), 0u);
}

}  // namespace
}  // namespace hf::test
