// CPU time of Renderer::Render for the demo scene (court, hoop and net, two balls with
// shadows and fire, sparks, 3D text, two canvases with a model), with the draw calls per frame
// and the heap allocations per warm frame as counters. glFinish is left out on purpose: the
// figure is the CPU cost of building and issuing a frame. Run under xvfb-run.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "alloc_counter.h"
#include "platform/render/demo/demo_scene.h"
#include "platform/render/gl.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"

using namespace hf;

namespace {

struct Setup {
  Window window;
  Renderer renderer;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<DemoScene> scene;
  bool ok = false;
  Setup() {
    std::string error;
    if (!window.Create(WindowOptions{}, &error) || !renderer.Init(&error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return;
    }
    engine = std::make_unique<Engine>();
    scene = std::make_unique<DemoScene>(*engine);
    ok = true;
  }
};

void BM_RenderDemoFrame(benchmark::State& state) {
  static Setup s;
  if (!s.ok) {
    state.SkipWithError("no display or GL ES 3.0 (run under xvfb-run)");
    return;
  }
  int w = s.window.framebufferWidth(), h = s.window.framebufferHeight();
  for (int i = 0; i < 120; ++i) {  // warm: buffers grown, textures uploaded
    s.engine->RunFrame();
    s.renderer.Render(*s.engine, w, h);
  }
  glFinish();
  long long allocs = 0, frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.engine->RunFrame();
    long long before = bench::g_allocations.load();
    state.ResumeTiming();
    s.renderer.Render(*s.engine, w, h);
    state.PauseTiming();
    allocs += bench::g_allocations.load() - before;
    ++frames;
    glFinish();  // keep the GPU queue from backing up into the next measured frame
    state.ResumeTiming();
  }
  state.counters["draw_calls"] = s.renderer.stats().drawCalls;
  state.counters["triangles"] = s.renderer.stats().triangles;
  state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
}
BENCHMARK(BM_RenderDemoFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
