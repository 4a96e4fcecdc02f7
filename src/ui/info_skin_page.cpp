// UIController: the skin pages of the info panel. Until the shop screen fills them, a skin
// page has nothing to show and the all-unlocked page is its wiring alone.
#include "ui/ui_controller.h"

namespace hf {

bool UIController::FillSkinPage(InfoType) { return false; }

void UIController::FillAllUnlockedPage() {}

}  // namespace hf
