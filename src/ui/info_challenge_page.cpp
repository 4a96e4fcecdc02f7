// UIController: the challenge page of the info panel.
#include "ui/ui_controller.h"

namespace hf {

bool UIController::FillChallengePage() { return false; }

}  // namespace hf
