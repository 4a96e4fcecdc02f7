// Cost of one fixed physics step of a busy moment of play (ten balls in flight around the
// rim, the court's trigger volumes and the floor, the rim moving sideways) and of one step
// of the net, with the heap allocations each makes once warmed up (target: none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/cloth.h"
#include "platform/physics/physics.h"

namespace {
std::atomic<long> g_allocations{0};
void* Allocate(std::size_t n) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
}  // namespace

// Every heap allocation of the program is counted.
void* operator new(std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace hf {
namespace {

constexpr float kStep = 1.0f / 120.0f;
constexpr int kBalls = 10;

struct Court {
  Engine engine;
  PhysicsWorld world{engine};
  ClothSystem cloths{engine};
  Node* hoop = nullptr;
  Node* balls[kBalls] = {};
  SphereCollider* ballColliders[kBalls] = {};
  int steps = 0;

  Court() {
    world.gravity = Vec3(0, -20, 0);
    hoop = engine.scene.CreateNode("Hoop");
    hoop->SetTag("Hoop");
    auto& rim = hoop->AddComponent<TorusCollider>();
    rim.majorRadius = 1;
    rim.minorRadius = 0.04f;
    auto& net = hoop->AddComponent<Cloth>();
    Node* score = engine.scene.CreateNode("Score", hoop);
    score->SetTag("Score");
    score->SetLocalPosition(Vec3(0, -0.6f, 0));
    auto& scoreBox = score->AddComponent<BoxCollider>();
    scoreBox.size = Vec3(1.2f, 0.1f, 1.2f);
    scoreBox.isTrigger = true;
    Trigger("Miss", Vec3(-3, -3, 0), Vec3(0.1f, 8, 12));
    Trigger("Die", Vec3(-6, -5, 0), Vec3(0.1f, 12, 16));
    Trigger("Zone", Vec3(0, 4, 0), Vec3(6, 0.1f, 8));
    Node* floor = engine.scene.CreateNode("Floor");
    floor->SetPosition(Vec3(0, -10.5f, 0));
    floor->AddComponent<BoxCollider>().size = Vec3(60, 1, 60);
    for (int i = 0; i < kBalls; ++i) {
      Node* b = balls[i] = engine.scene.CreateNode("Ball");
      b->SetLocalScale(Vec3(2));
      ballColliders[i] = &b->AddComponent<SphereCollider>();
      ballColliders[i]->radius = 0.25f;
      auto& body = b->AddComponent<RigidBody>();
      body.maxAngularVelocity = 20;
      body.SetCollisionDetection(CollisionDetection::Continuous);
      Throw(i);
    }
    ClothSphereColliderPair pairs[3] = {
        {ballColliders[0], nullptr}, {ballColliders[1], nullptr}, {ballColliders[2], nullptr}};
    net.SetSphereColliders(pairs, 3);
    engine.scene.Load();
  }
  void Trigger(const char* tag, Vec3 pos, Vec3 size) {
    Node* n = engine.scene.CreateNode(tag);
    n->SetTag(tag);
    n->SetPosition(pos);
    auto& box = n->AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = true;
  }
  // Each ball comes down on a different part of the rim, some straight through the hoop.
  void Throw(int i) {
    auto& body = *balls[i]->GetComponent<RigidBody>();
    float a = 0.63f * float(i);
    float reach = i % 3 == 0 ? 0.3f : 1.1f;
    body.SetPosition(Vec3(reach * std::cos(a), 3 + 0.2f * float(i), reach * std::sin(a)));
    body.velocity = Vec3(-1, -12 - float(i), 0.5f);
    body.angularVelocity = Vec3(0, 0, -4);
  }
  void Step() {
    // The rig drags the hoop sideways at the fastest a finger can move it: two units a
    // frame, one a step.
    hoop->SetPosition(Vec3(0, 0, steps % 2 ? 0.5f : -0.5f));
    world.OnFixedStep(engine, kStep);
    if (++steps % 150 == 0)
      for (int i = 0; i < kBalls; ++i) Throw(i);
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Court court;
  for (int i = 0; i < 600; ++i) court.Step();  // warm up: every buffer at its working size
  long contacts = 0, substeps = 0;
  long before = g_allocations.load();
  for (auto _ : state) {
    court.Step();
    contacts += court.world.lastStepContacts;
    substeps += court.world.lastStepSubsteps;
  }
  double n = double(state.iterations());
  state.counters["allocs_per_step"] = double(g_allocations.load() - before) / n;
  state.counters["contacts_per_step"] = double(contacts) / n;
  state.counters["substeps_per_step"] = double(substeps) / n;
}
BENCHMARK(BM_PhysicsStep);

void BM_ClothStep(benchmark::State& state) {
  Court court;
  for (int i = 0; i < 120; ++i) {
    court.Step();
    court.cloths.OnLateFrame(court.engine, 1.0f / 60.0f);
  }
  long before = g_allocations.load();
  for (auto _ : state) {
    court.hoop->SetPosition(court.hoop->position() * -1.0f);
    court.cloths.OnLateFrame(court.engine, 1.0f / 60.0f);
  }
  state.counters["allocs_per_step"] =
      double(g_allocations.load() - before) / double(state.iterations());
}
BENCHMARK(BM_ClothStep);

// The effects of a fire combo: smoke, hard smoke and fire on the ball, a perfect ring burst.
void BM_EffectsFrame(benchmark::State& state) {
  Engine engine;
  ParticleSystemRunner runner(engine);
  Node* ball = engine.scene.CreateNode("Ball");
  ParticleSystem* effects[4] = {};
  for (int i = 0; i < 4; ++i) {
    Node* n = engine.scene.CreateNode("Effect", ball);
    auto& ps = n->AddComponent<ParticleSystem>();
    ps.maxParticles = 200;
    ps.rateOverTime = 60;
    ps.startLifetime = {0.5f, 1.2f};
    ps.gravityModifier = -0.2f;
    ps.drag = 1;
    ps.colorOverLifetime =
        Gradient({{0, Color(1, 0.8f, 0.2f)}, {1, Color(0.3f, 0.3f, 0.3f)}}, {{0, 1}, {1, 0}});
    ps.sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0.2f);
    ps.Play();
    effects[i] = &ps;
  }
  effects[3]->shape = EmitterShape::Ring;
  engine.scene.Load();
  for (int i = 0; i < 120; ++i) engine.RunFrame();
  long before = g_allocations.load();
  int frames = 0;
  for (auto _ : state) {
    ball->SetPosition(Vec3(0, 0, float(frames % 60) * 0.1f));
    if (++frames % 30 == 0) effects[3]->Emit(40);
    runner.OnLateFrame(engine, 1.0f / 60.0f);
  }
  state.counters["allocs_per_frame"] =
      double(g_allocations.load() - before) / double(state.iterations());
}
BENCHMARK(BM_EffectsFrame);

}  // namespace
}  // namespace hf

BENCHMARK_MAIN();
