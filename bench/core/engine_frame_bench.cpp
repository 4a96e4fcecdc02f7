// One engine frame with 1,000 nodes (200 of them with a behaviour that moves them),
// 300 running tweens and 50 pending delayed calls that re-arm themselves when they fire.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"

using namespace hf;

namespace {

struct Spinner : Behaviour {
  HF_COMPONENT_CLONE(Spinner)
  float t = 0;
  void Update() override {
    t += 1.0f / 60.0f;
    node()->SetLocalPosition(Vec3(std::sin(t), 0, std::cos(t)));
  }
};

struct World {
  Engine engine;
  std::vector<Node*> nodes;
  int fired = 0;
  World() {
    for (int i = 0; i < 1000; ++i) {
      // The first 100 nodes are roots and each later one hangs under root i % 100: node 250 goes
      // under node 50, and each root gets nine children.
      Node* parent = i >= 100 ? nodes[size_t(i % 100)] : nullptr;
      Node* n = engine.scene.CreateNode("n", parent);
      // As 100 is a multiple of 5, a child spins exactly when its root does: 20 roots and their
      // 180 children.
      if (i % 5 == 0) n->AddComponent<Spinner>();
      nodes.push_back(n);
    }
    engine.scene.Load();
    for (int i = 0; i < 300; ++i) {
      Node* n = nodes[size_t(i * 3)];
      engine.tweens.Scale(n, 1.2f, 0.25f + 0.01f * float(i % 50))
          .SetLoops(-1, LoopType::PingPong)
          .SetEase(Ease::InOutSine);
    }
    for (int i = 0; i < 50; ++i) Arm(0.5f + 0.1f * float(i));
  }
  // The callback arms the next call with the same delay, which keeps 50 pending. It captures this,
  // so a World must stay where it was built.
  void Arm(float delay) {
    engine.tweens.DelayedCall(delay, [this, delay] {
      ++fired;
      Arm(delay);
    });
  }
};

void BM_EngineFrame(benchmark::State& state) {
  World w;
  for (int i = 0; i < 600; ++i) w.engine.RunFrame();  // warm the pools
  // Read after the warm-up, so that building the World does not count towards the per-frame
  // figure.
  long long before = bench::g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    w.engine.RunFrame();
    ++frames;
  }
  long long allocs = bench::g_allocations.load() - before;
  state.counters["allocs_per_frame"] = double(allocs) / double(frames);
  state.counters["tweens"] = w.engine.tweens.activeCount();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
