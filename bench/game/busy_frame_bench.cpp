// The run controller's busiest frame: ten balls in the air, the combo at fire (every ball
// smoking and burning), the combo effects and the perfect ring on the hoop, the floating
// score and the background flash running, the net simulating and colliding.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "alloc_counter.h"
#include "app/game_app.h"
#include "gameplay/ball_controller.h"
#include "platform/services/publisher.h"
#include "platform/ui/ui_draw_list.h"
#include "support/busy_run.h"
#include "support/run_to_menu.h"

using namespace hf;
using namespace hf::app;

namespace {

using hf::test::BusyRun;

void BM_BusyFrame(benchmark::State& state) {
  BusyRun run;
  run.ui->MenuToGameplay();
  int frame = 0;
  for (int i = 0; i < 600; ++i) run.Step(frame++);  // warm every pool
  long long before = bench::g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    run.Step(frame++);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      double(bench::g_allocations.load() - before) / double(frames);
  int flying = 0;
  for (BallController* b : run.g->balls) flying += !b->dead;
  state.counters["balls_in_flight"] = flying;
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

// The menu with its tweens (logo pulse, hint finger, pop-ins), the banner and an interstitial
// overlay all running: one game frame plus building what the screen draws of the canvases.
void BM_MenuWithOverlayFrame(benchmark::State& state) {
  hf::test::TempFolder dir("hoopfall-bench");
  GameAppOptions o;
  o.settingsDir = dir.path();
  o.ads = "always";
  GameApp app(o);
  std::string err;
  if (!app.Start(&err) || !hf::test::RunToMenu(app)) std::abort();
  for (int i = 0; i < 120; ++i) app.RunFrame();  // ads load
  app.publisher().ShowBanner();
  UiDrawList list;
  long long frames = 0, before = 0;
  for (auto _ : state) {
    if (frames % 240 == 0 && app.publisher().IsInterstitialReady())
      app.publisher().ShowInterstitial();
    app.RunFrame();
    BuildUiDrawList(app.engine(), 1080, 1920, list);
    if (++frames == 600) before = bench::g_allocations.load();
  }
  if (frames > 600)
    state.counters["allocs_per_frame"] =
        double(bench::g_allocations.load() - before) / double(frames - 600);
}
BENCHMARK(BM_MenuWithOverlayFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
