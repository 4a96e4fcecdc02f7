// UIController: the moves between the menu and the shop and prize screens, kept to
// the canvases, the rig and the back buttons until those screens fill their canvases.
#include "gameplay/game_controller.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "rig/player_controller.h"
#include "ui/ui_controller.h"

namespace hf {

namespace {
constexpr float kBackButtonDelay = 0.5f;

PlayerController* Rig() {
  GameController* gc = GameController::instance;
  return gc ? gc->player : nullptr;
}
void ShowRig(bool shown) {
  if (PlayerController* rig = Rig()) rig->node()->SetActive(shown);
}
void ShowCanvas(Canvas* c, bool shown) {
  if (c) c->node()->SetActive(shown);
}
}  // namespace

void UIController::MenuToShop() {
  SetShown(RootCanvasNode(), false);
  ShowCanvas(shop, true);
  ResetMenu();
  if (PlayerController* rig = Rig()) rig->PutAside(0);
  ShowRig(false);
  ShowUIElement(shopBackButton, kBackButtonDelay);
}

void UIController::ShopToMenu() {
  SetShown(RootCanvasNode(), true);
  ShowCanvas(shop, false);
  InitMenu();
  if (PlayerController* rig = Rig()) rig->PutAside(2);
  ShowRig(true);
}

void UIController::MenuToPrize() {
  ResetMenu();
  ShowCanvas(prize, true);
  SetShown(RootCanvasNode(), false);
  ShowRig(false);
  ShowUIElement(prizeBackButton, kBackButtonDelay);
}

void UIController::PrizeToMenu() {
  ShowCanvas(prize, false);
  SetShown(RootCanvasNode(), true);
  ShowRig(true);
  InitMenu();
}

}  // namespace hf
