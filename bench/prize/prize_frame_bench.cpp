// The prize screen while the machine spins, one game frame and its rendering per iteration:
// three drums winding up and turning with blurred icons, the lamps, the lever, the sparks and
// the confetti, the countdown and the canvas over it. A new spin starts (untimed) whenever
// one has finished, so every timed frame is a frame of a spin or of its ending. Heap
// allocations are counted over the timed frames. Run under xvfb-run.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "alloc_counter.h"
#include "customization/prize_machine_controller.h"
#include "drawn_game.h"
#include "persistence/settings_keys.h"
#include "persistence/storage.h"
#include "platform/render/gl.h"
#include "ui/ui_controller.h"

using namespace hf;
using namespace hf::app;

namespace {

// Built and warmed once: the benchmark library calls the function again for each trial.
struct PrizeScreen : bench::DrawnGame {
  UIController* ui = nullptr;
  PrizeMachineController* m = nullptr;

  PrizeScreen() : DrawnGame("hoopfall-bench-prize") {
    if (!DrawnGame::ok()) return;
    ui = app->scene().ui;
    ui->MenuToPrize();
    m = ui->prizeMachine;
    // Warm every pool, texture and text: a whole jackpot (the first spin wins), then a whole
    // loss, then spins that win half the time.
    for (int i = 0; i < 540; ++i) SpinFrame();
    Storage::Save(keys::kPrizeStep, 1);
    app->engine().random.Script({0.2f, 0.1f, 0.1f, 0.5f});
    for (int i = 0; i < 1800; ++i) SpinFrame();
  }
  bool ok() const { return m != nullptr; }
  void SpinFrame() {
    if (!m->processing) m->Launch(false);
    Frame();
  }
};

void BM_PrizeFrame(benchmark::State& state) {
  static PrizeScreen s;
  if (!s.ok()) {
    state.SkipWithError(s.error.empty() ? "no display or GL ES 3.0 (run under xvfb-run)"
                                        : s.error.c_str());
    return;
  }
  PrizeMachineController* m = s.m;
  glFinish();
  long long allocs = 0, frames = 0, spinning = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!m->processing) m->Launch(false);  // the launch frame is not a steady frame
    long long before = bench::g_allocations.load();
    state.ResumeTiming();
    s.Frame();
    state.PauseTiming();
    allocs += bench::g_allocations.load() - before;
    ++frames;
    spinning += m->processing;
    glFinish();
    state.ResumeTiming();
  }
  state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
  state.counters["spinning_share"] = frames ? double(spinning) / double(frames) : 0;
  state.counters["draw_calls"] = s.renderer.stats().drawCalls;
}
BENCHMARK(BM_PrizeFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
