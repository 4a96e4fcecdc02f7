// Challenge frames: a challenge run upside down with its clock blinking (ten balls in the
// air at fire, as the busy run frame), and the challenge screen's 42 buttons while a finger
// drags the list up and down (the game frame plus building what the screen draws).
#include <benchmark/benchmark.h>

#include <cmath>

#include "alloc_counter.h"
#include "challenges/challenges_controller.h"
#include "platform/graphics/camera.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/widgets.h"
#include "support/busy_run.h"
#include "ui/run_screens.h"
#include "ui/ui_controller.h"

using namespace hf;

namespace {

// The game on the challenge screen.
struct Game : hf::test::BusyRun {
  Game() { ui->MenuToChallenges(); }
};

void BM_ChallengeRunFrame(benchmark::State& state) {
  Game game;
  GameController* g = game.g;
  // Challenge 7 (flipped, reversed) with a clock that stays under ten seconds: it blinks.
  game.ui->challenges->challenges[6].effects.push_back({ChallengeEffectType::TIME_LIMIT, 9});
  hf::test::HoldThrows(game.ui->challenges->challenges[6]);  // the step throws
  game.ui->challenges->challengeNumberCandidate = 7;
  game.ui->ChallengesToGameplay();
  // The hoop sways at the court's edge (reversed: on the other side), clear of the balls:
  // nothing is caught or hit, so nothing is missed either (at no points a miss does not
  // count) and the run goes on. The clock never runs out.
  game.firstBallZ = -0.5f;
  game.ballSpacing = 0.35f;
  game.hoopCentre = 3.6f;
  game.hoopSway = 0.3f;
  game.shake = false;
  // Near its end the clock's run starts again, outside the timing and the count: the run
  // never ends and its clock keeps blinking.
  const Text* clock = game.ui->runScreens->parts().gameplayChallengeTimeField;
  long long restartAllocs = 0;
  auto step = [&](int frame) {
    if (clock->text == "00:02") {
      long long at = bench::g_allocations.load();
      g->StartGame(GameMode::CHALLENGE, game.ui->challenges->Candidate(), 7);
      game.Fire();
      restartAllocs += bench::g_allocations.load() - at;
    }
    game.Step(frame);
  };
  int frame = 0;
  for (int i = 0; i < 600; ++i) step(frame++);  // warm every pool and every clock text
  long long before = bench::g_allocations.load();
  restartAllocs = 0;
  long long frames = 0;
  for (auto _ : state) {
    if (clock->text == "00:02") {
      state.PauseTiming();
      step(frame++);
      state.ResumeTiming();
    } else {
      step(frame++);
    }
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      double(bench::g_allocations.load() - before - restartAllocs) / double(frames);
  state.counters["playing"] = g->playing;
  state.counters["flipped"] =
      std::fabs(g->player->cam->node()->eulerAngles().z) > 90;  // upside down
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
  state.counters["buttons"] = double(game.ui->challenges->container->childCount());
}
BENCHMARK(BM_ChallengeScreenScrollFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
