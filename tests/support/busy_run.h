#pragma once
// The run controller's busiest frame, held steady: ten balls in the air, the combo at fire
// (every ball smoking and burning), the combo effects and the perfect ring on the hoop, the
// floating score and the background flash running, the net simulating and colliding. The
// benchmark times it; a test checks it allocates nothing.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/game_app.h"
#include "gameplay/ball_controller.h"
#include "gameplay/game_controller.h"
#include "rig/player_controller.h"
#include "support/temp_folder.h"
#include "ui/ui_controller.h"

namespace hf::test {

struct BusyRun {
  TempFolder dir{"hoopfall-bench"};
  std::unique_ptr<app::GameApp> app;
  GameController* g = nullptr;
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
      g->player->PlayScoreEffect(GameComboState::FIRE, 2, 6);
      g->player->ShakeCamera();
    }
    g->player->targetX = 2.0f * std::sin(float(frame) * 0.05f);
    app->RunFrame();
  }
};

}  // namespace hf::test
