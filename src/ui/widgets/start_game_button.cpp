/*
 * Passes a touch-down straight to the controller's menu-to-run move.
 */
#include "ui/widgets/start_game_button.h"

#include "ui/ui_controller.h"

namespace hf {

void StartGameButton::OnPointerDown() {
  if (screens) screens->MenuToGameplay();
}

}  // namespace hf
