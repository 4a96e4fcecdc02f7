// Challenge frames: a challenge run upside down with its clock blinking (ten balls in the
// air at fire, as the busy run frame), and the challenge screen's 42 buttons while a finger
// drags the list up and down (the game frame plus building what the screen draws).
#include <benchmark/benchmark.h>

#include <cmath>

#include "alloc_counter.h"
#include "app/game_app.h"
#include "challenges/challenges_controller.h"
#include "gameplay/ball_controller.h"
#include "gameplay/game_controller.h"
#include "platform/ui/ui_draw_list.h"
#include "rig/player_controller.h"
#include "support/temp_folder.h"
#include "ui/ui_controller.h"

using namespace hf;
using namespace hf::app;

namespace {

struct Game {
  hf::test::TempFolder dir{"hoopfall-bench"};
  std::unique_ptr<GameApp> app;
  GameController* g = nullptr;
  UIController* ui = nullptr;
  Game() {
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
    g = GameController::instance;
    ui = app->scene().ui;
    ui->MenuToChallenges();
  }
  ~Game() { app.reset(); }
};

void BM_ChallengeRunFrame(benchmark::State& state) {
  Game game;
  GameController* g = game.g;
  // Challenge 7 (flipped, reversed) with a clock that stays under ten seconds: it blinks.
  game.ui->challengesController->challenges[6].effects.push_back(
      {ChallengeEffectType::TIME_LIMIT, 9});
  game.ui->challengesController->challengeNumberCandidate = 7;
  game.ui->ChallengesToGameplay();
  auto step = [&](int frame) {
    g->dt = -1000000;
    g->combo = 3;
    g->comboExtra = 2;
    if (g->timeLimit < 3) g->timeLimit = 9;  // the clock never runs out
    for (size_t i = 0; i < g->balls.size(); ++i) {
      BallController* b = g->balls[i];
      if (b->dead) b->SpawnAtZ(GameComboState::FIRE, -0.5f + 0.35f * float(i));
    }
    if (frame % 20 == 0) {
      g->player->PlayComboEffect(GameComboState::FIRE);
      g->player->ShowPerfectRing();
      g->player->PlayScoreEffect(GameComboState::FIRE, 2);
    }
    // The hoop sways at the court's edge (reversed: on the other side), clear of the balls:
    // nothing is caught or hit, so nothing is missed either (at no points a miss does not
    // count) and the run goes on.
    g->player->targetX = 3.6f + 0.3f * std::sin(float(frame) * 0.05f);
    game.app->RunFrame();
  };
  int frame = 0;
  for (int i = 0; i < 600; ++i) step(frame++);  // warm every pool and every clock text
  long long before = bench::g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    step(frame++);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      double(bench::g_allocations.load() - before) / double(frames);
  state.counters["playing"] = g->playing;
  state.counters["flipped"] = g->flippedView;
}
BENCHMARK(BM_ChallengeRunFrame)->Unit(benchmark::kMicrosecond);

void BM_ChallengeScreenScrollFrame(benchmark::State& state) {
  Game game;
  Input& in = game.app->engine().input;
  const float w = float(in.screenWidth()), h = float(in.screenHeight());
  UiDrawList list;
  for (int i = 0; i < 120; ++i) game.app->RunFrame();
  // The finger stays down and sweeps the list up and down, a second each way.
  in.PushDown(Vec2(w / 2, h * 0.3f));
  long long frames = 0, before = 0;
  for (auto _ : state) {
    float t = float(frames % 120) / 120.0f;
    in.PushMove(Vec2(w / 2, h * (0.3f + 0.4f * (t < 0.5f ? 2 * t : 2 - 2 * t))));
    game.app->RunFrame();
    BuildUiDrawList(game.app->engine(), 1080, 1920, list);
    if (++frames == 240) before = bench::g_allocations.load();
  }
  if (frames > 240)
    state.counters["allocs_per_frame"] =
        double(bench::g_allocations.load() - before) / double(frames - 240);
  state.counters["buttons"] = double(game.ui->challengesController->container->childCount());
}
BENCHMARK(BM_ChallengeScreenScrollFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
