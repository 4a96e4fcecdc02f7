// CPU per rendered frame of the shop screen: one game frame (the open tab's showcases turning)
// and the renderer building and issuing it, with the draw calls and the heap allocations per
// warm frame as counters. The balls tab is the fullest (19 turning balls). Run under xvfb-run.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "alloc_counter.h"
#include "drawn_game.h"
#include "platform/render/gl.h"
#include "ui/ui_controller.h"

using namespace hf;
using namespace hf::app;

namespace {

// The shop opened from the menu, the balls tab showing.
struct ShopScreen : bench::DrawnGame {
  ShopScreen() : DrawnGame("hoopfall-bench-shop") {
    if (!DrawnGame::ok()) return;
    app->scene().ui->MenuToShop();
    open = app->ScreenName() == "shop";
  }
  bool ok() const { return DrawnGame::ok() && open; }
  bool open = false;
};

void BM_ShopFrame(benchmark::State& state) {
  static ShopScreen s;
  if (!s.ok()) {
    state.SkipWithError(s.error.empty() ? "the shop did not open" : s.error.c_str());
    return;
  }
  for (int i = 0; i < 120; ++i) s.Frame();  // warm: pop-ins over, textures uploaded
  glFinish();
  long long allocs = 0, frames = 0;
  for (auto _ : state) {
    long long before = bench::g_allocations.load();
    s.Frame();
    state.PauseTiming();
    allocs += bench::g_allocations.load() - before;
    ++frames;
    glFinish();  // keep the GPU queue from backing up into the next measured frame
    state.ResumeTiming();
  }
  state.counters["draw_calls"] = s.renderer.stats().drawCalls;
  state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
}
BENCHMARK(BM_ShopFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
