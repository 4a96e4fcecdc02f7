#pragma once
// The real game at the menu, for the run benchmarks and the steady-frame test, and a step that
// keeps ten balls in the air at fire with a perfect's effects retriggered now and then: the
// run controller's busiest frame (every ball smoking and burning, the combo effects and the
// perfect ring, the floating score and the flash, the net simulating and colliding).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/game_app.h"
#include "gameplay/ball_controller.h"
#include "gameplay/game_controller.h"
#include "rig/player_controller.h"
#include "support/held_throws.h"
#include "support/run_to_menu.h"
#include "support/temp_folder.h"
#include "ui/ui_controller.h"

namespace hf::test {

struct BusyRun {
  TempFolder dir{"hoopfall-bench"};
  std::unique_ptr<app::GameApp> app;
  GameController* g = nullptr;
  UIController* ui = nullptr;
  // Where the balls come from (the first, then one spacing apart) and the hoop's sway.
  float firstBallZ = -2.5f, ballSpacing = 0.5f;
  float hoopCentre = 0, hoopSway = 2.0f;
  bool shake = true;
  BusyRun() {
    app::GameAppOptions o;
    o.settingsDir = dir.path();
    o.ads = "never";
    app = std::make_unique<app::GameApp>(o);
    std::string err;
    if (!app->Start(&err)) {
      std::fprintf(stderr, "%s\n", err.c_str());
      std::abort();
    }
    if (!RunToMenu(*app)) {
      std::fprintf(stderr, "the game never reached its menu\n");
      std::abort();
    }
    g = GameController::instance;
    ui = app->scene().ui;
  }
  ~BusyRun() { app.reset(); }
  // Five perfects: at fire with two past it. The points are taken back, so that a ball
  // falling past the hoop is no miss (before the first point none counts), and the run's
  // cadence is held back: the step throws the balls itself.
  void Fire() {
    for (int i = 0; i < 5; ++i) g->Score(true);
    g->score = 0;
    HoldThrows(*g);
  }
  void Step(int frame) {
    if (g->stats().combo < 3) Fire();
    for (size_t i = 0; i < g->balls.size(); ++i) {
      BallController* b = g->balls[i];
      if (b->dead) b->SpawnAtZ(GameComboState::FIRE, firstBallZ + ballSpacing * float(i));
    }
    if (frame % 20 == 0) {
      g->player->PlayComboEffect(GameComboState::FIRE);
      g->player->ShowPerfectRing();
      g->player->PlayScoreEffect(GameComboState::FIRE, 2, 6);
      if (shake) g->player->ShakeCamera();
    }
    g->player->targetX = hoopCentre + hoopSway * std::sin(float(frame) * 0.05f);
    app->RunFrame();
  }
};

}  // namespace hf::test
