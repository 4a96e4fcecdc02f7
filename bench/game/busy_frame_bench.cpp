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
#include "gameplay/game_controller.h"
#include "rig/player_controller.h"
#include "support/temp_folder.h"
#include "ui/ui_controller.h"

using namespace hf;
using namespace hf::app;

namespace {

struct BusyRun {
  hf::test::TempFolder dir{"hoopfall-bench"};
  std::unique_ptr<GameApp> app;
  GameController* g = nullptr;
  BusyRun() {
    GameAppOptions o;
    o.settingsDir = dir.path();
    o.ads = "never";
    app = std::make_unique<GameApp>(o);
    std::string err;
    if (!app->Start(&err)) {
      std::fprintf(stderr, "%s\n", err.c_str());
      std::abort();
    }
    for (int i = 0; i < 600 && app->ScreenName() != "menu"; ++i) app->RunFrame();
    app->scene().ui->MenuToGameplay();
    g = GameController::instance;
  }
  ~BusyRun() { app.reset(); }
  // Keeps ten balls in flight at fire, with a perfect's effects retriggered now and then.
  void Step(int frame) {
    g->dt = -1000000;
    g->combo = 3;
    g->comboExtra = 2;
    for (size_t i = 0; i < g->balls.size(); ++i) {
      BallController* b = g->balls[i];
      if (b->dead) b->SpawnAtZ(GameComboState::FIRE, -2.5f + 0.5f * float(i));
    }
    if (frame % 20 == 0) {
      g->player->PlayComboEffect(GameComboState::FIRE);
      g->player->ShowPerfectRing();
      g->player->PlayScoreEffect(GameComboState::FIRE, 2);
      g->player->ShakeCamera();
    }
    g->player->targetX = 2.0f * std::sin(float(frame) * 0.05f);
    app->RunFrame();
  }
};

void BM_BusyFrame(benchmark::State& state) {
  BusyRun run;
  int frame = 0;
  for (int i = 0; i < 600; ++i) run.Step(frame++);  // warm every pool
  long long before = bench::g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    run.Step(frame++);
    ++frames;
  }
  state.counters["allocs_per_frame"] = double(bench::g_allocations.load() - before) / double(frames);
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
  if (!app.Start(&err)) std::abort();
  for (int i = 0; i < 600 && app.ScreenName() != "menu"; ++i) app.RunFrame();
  for (int i = 0; i < 120; ++i) app.RunFrame();  // ads load
  app.publisher().ShowBanner();
  UiDrawList list;
  long long frames = 0, before = 0;
  for (auto _ : state) {
    if (frames % 240 == 0 && app.publisher().IsInterstitialReady()) app.publisher().ShowInterstitial();
    app.RunFrame();
    BuildUiDrawList(app.engine(), 1080, 1920, list);
    if (++frames == 600) before = bench::g_allocations.load();
  }
  if (frames > 600) state.counters["allocs_per_frame"] = double(bench::g_allocations.load() - before) / double(frames - 600);
}
BENCHMARK(BM_MenuWithOverlayFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
