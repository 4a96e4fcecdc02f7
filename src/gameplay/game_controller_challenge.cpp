// GameController: the rules of challenge runs. The challenge catalogue and its screen come in
// with the challenges folder; until then a challenge run plays as a plain run with the
// challenge state cleared, and these hooks sit where the rules call them.
#include "gameplay/game_controller.h"
#include "platform/ui/canvas.h"
#include "ui/ui_controller.h"

namespace hf {

namespace {
const Vec3 kFailedChallengePoint{0, 4, 0};
}  // namespace

void GameController::ChallengeCompleted() {
  // Challenge hook: completion (confetti, stored flag, game over 3 s later) lands here.
}

void GameController::ChallengeFailed() {
  if (UI && UI->gameplay) UI->gameplay->planeDistance = UIController::kEndPlaneDistance;
  Miss(kFailedChallengePoint, true);
}

void GameController::ResetGameFromChallenge() { ResetAllEffects(); }

// Challenge hook: copies the record and applies its effects at run start.
void GameController::SetupChallenge() {}

// Challenge hook: the progress text of the goal in the score field.
void GameController::RefreshChallengeProgress() {}

// Challenge hook: the perfect-count goal; true when it completed the challenge.
bool GameController::CheckPerfectGoal() { return false; }

// Challenge hook: the score goal and the only-perfects rule after a catch.
void GameController::CheckScoreGoals() {}

// Challenge hook: failed text, exact-score pull-back and clock stop of a counted miss.
void GameController::ChallengeMissSteps() {}

// Challenge hook: the challenge clock, once per frame after the throw check.
void GameController::ChallengeClockStep() {}

// Challenge hook: the clock's restart when play resumes after a revive.
void GameController::RestartChallengeClock() {}

}  // namespace hf
