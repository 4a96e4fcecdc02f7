// CPU per rendered frame of the shop screen: one game frame (the open tab's showcases turning)
// and the renderer building and issuing it, with the draw calls and the heap allocations per
// warm frame as counters. The balls tab is the fullest (19 turning balls). Run under xvfb-run.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "alloc_counter.h"
#include "app/game_app.h"
#include "platform/render/gl.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"
#include "support/temp_folder.h"
#include "ui/ui_controller.h"

using namespace hf;
using namespace hf::app;

namespace {

struct ShopScreen {
  hf::test::TempFolder dir{"hoopfall-bench-shop"};
  Window window;
  Renderer renderer;
  std::unique_ptr<GameApp> app;
  bool ok = false;
  ShopScreen() {
    std::string error;
    if (!window.Create(WindowOptions{}, &error) || !renderer.Init(&error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return;
    }
    GameAppOptions o;
    o.host = HostKind::Desktop;
    o.settingsDir = dir.path();
    o.ads = "never";
    o.screenWidth = window.framebufferWidth();
    o.screenHeight = window.framebufferHeight();
    app = std::make_unique<GameApp>(o);
    if (!app->Start(&error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return;
    }
    for (int i = 0; i < 600 && app->ScreenName() != "menu"; ++i) app->RunFrame();
    app->scene().ui->MenuToShop();
    ok = app->ScreenName() == "shop";
  }
  void Frame() {
    app->RunFrame();
    renderer.Render(app->engine(), window.framebufferWidth(), window.framebufferHeight());
  }
};

void BM_ShopFrame(benchmark::State& state) {
  static ShopScreen s;
  if (!s.ok) {
    state.SkipWithError("no display or GL ES 3.0 (run under xvfb-run)");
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
