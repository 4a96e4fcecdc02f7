// UIController: the challenge screen's moves: from the info panel's Go into a challenge run.
#include "gameplay/game_controller.h"
#include "platform/ui/canvas.h"
#include "rig/player_controller.h"
#include "ui/ui_controller.h"

namespace hf {

void UIController::ChallengesToGameplay() {
  GameController* gc = GameController::instance;
  if (gc && gc->player) gc->player->node()->SetActive(true);
  if (gameplay) {
    SetShown(gameplay->node(), true);
    gameplay->planeDistance = kPlayPlaneDistance;
  }
  if (challenges) SetShown(challenges->node(), false);
  CloseInfo();
  if (gc) gc->StartGame(GameMode::CHALLENGE);
}

}  // namespace hf
