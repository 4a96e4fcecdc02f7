/*
 * Passes a touch-down straight to UIController::MenuToGameplay, if a game controller exists.
 */
#include "ui/widgets/start_game_button.h"

#include "gameplay/game_controller.h"
#include "ui/ui_controller.h"

namespace hf {

void StartGameButton::OnPointerDown() {
  GameController* gc = GameController::instance;
  if (gc) gc->UI->MenuToGameplay();
}

}  // namespace hf
