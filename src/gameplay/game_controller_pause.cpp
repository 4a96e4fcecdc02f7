// GameController: leaving a run from the pause screen, or starting it again. No game over is
// counted, no best score kept: the balls go back to the pool, the burst under way is dropped and
// the challenge's effects are undone, as if the run had never begun.
#include "gameplay/ball_controller.h"
#include "gameplay/game_controller.h"
#include "platform/core/engine.h"
#include "rig/player_controller.h"

namespace hf {

void GameController::AbandonRun() {
  if (!playing) return;
  playing = false;
  Engine::Get().tweens.Kill(this);  // the rest of a burst
  for (BallController* b : balls) b->Idle();
  player->ResetComboEffects();
  ResetGame();
}

void GameController::RestartRun() {
  if (!playing) return;
  const GameMode mode = gameMode;
  const Challenge challenge = challengeCache;  // the same challenge again, from the start
  const int number = challengeNumber_;
  AbandonRun();
  StartGame(mode, &challenge, number);
}

}  // namespace hf
