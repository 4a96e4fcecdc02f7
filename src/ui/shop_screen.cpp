// UIController: the shop screen (in and out, its three tabs) and the two skin buttons of the
// info panel: Try wears a locked skin for one run, Equip puts on a skin just won.
#include "customization/shop_controller.h"
#include "gameplay/game_controller.h"
#include "platform/core/log.h"
#include "platform/graphics/camera.h"
#include "platform/ui/canvas.h"
#include "rig/player_controller.h"
#include "ui/ui_controller.h"
#include "ui/ui_wiring.h"
#include "ui/widgets/custom_progress_bar_controller.h"

namespace hf {

Node* (*UIController::PrizeWonItem)(ItemType* type) = nullptr;

namespace {
constexpr float kBackButtonDelay = 0.5f;

PlayerController* Rig() {
  GameController* gc = GameController::instance;
  return gc ? gc->player : nullptr;
}
}  // namespace

void UIController::CheckShopWiring(WiringReport& report) const {
  HF_UI_REQUIRE(report, shop);
  const ShopController* catalogue = WiredOrOnCanvas<ShopController>(shopController, shop);
  // Its tabs, which the screen opens and closes, are the catalogue's own to check.
  report.Require("UIController.shopController (or a ShopController on the shop canvas)", catalogue);
  HF_UI_REQUIRE(report, shopBallsTabActive);
  HF_UI_REQUIRE(report, shopHoopsTabActive);
  HF_UI_REQUIRE(report, shopNetsTabActive);
  HF_UI_REQUIRE(report, shopBallsTabAttention);
  HF_UI_REQUIRE(report, shopHoopsTabAttention);
  HF_UI_REQUIRE(report, shopNetsTabAttention);
  HF_UI_REQUIRE(report, shopBackButton);
  HF_UI_REQUIRE(report, customizationScreenProgressBar);
}

void UIController::SetGameCameraOrthographic(bool orthographic) {
  if (PlayerController* rig = Rig()) rig->cam->orthographic = orthographic;
}

void UIController::MenuToShop() {
  SetShown(RootCanvasNode(), false);
  SetShown(shop->node(), true);
  ResetMenu();
  if (PlayerController* rig = Rig()) rig->PutAside(0);
  SetGameCameraOrthographic(true);
  if (PlayerController* rig = Rig()) rig->node()->SetActive(false);
  ShopBallsTab();
  shopController->RefreshShop();
  customizationScreenProgressBar->Refresh(shopController->GetUnlockedSkinsCount(),
                                          shopController->GetTotalSkinsCount());
  ShowUIElement(shopBackButton, kBackButtonDelay);
}

void UIController::ShopToMenu() {
  SetShown(RootCanvasNode(), true);
  SetShown(shop->node(), false);
  InitMenu();
  if (PlayerController* rig = Rig()) rig->PutAside(2);
  SetGameCameraOrthographic(false);
  if (PlayerController* rig = Rig()) rig->node()->SetActive(true);
}

// One rule for the three tabs: open the tab and its marker, clear its attention mark, and the
// customization mark with it once no other tab calls for attention.
void UIController::OpenShopTab(ItemType type) {
  Node* tabs[3] = {shopController->ballsTab, shopController->hoopsTab, shopController->netsTab};
  Node* active[3] = {shopBallsTabActive, shopHoopsTabActive, shopNetsTabActive};
  Node* attention[3] = {shopBallsTabAttention, shopHoopsTabAttention, shopNetsTabAttention};
  const int open = int(type);
  bool othersCalm = true;
  for (int i = 0; i < 3; ++i) {
    SetShown(tabs[i], i == open);
    SetShown(active[i], i == open);
    if (i == open) {
      SetShown(attention[i], false);
    } else if (attention[i]->activeSelf()) {
      othersCalm = false;
    }
  }
  if (othersCalm) SetShown(customizationButtonAttention, false);
}

void UIController::ShopBallsTab() { OpenShopTab(ItemType::BALL); }
void UIController::ShopHoopsTab() { OpenShopTab(ItemType::HOOP); }
void UIController::ShopNetsTab() { OpenShopTab(ItemType::NET); }

void UIController::Equip() {
  CloseInfo();
  ItemType type = ItemType::BALL;
  Node* won = PrizeWonItem ? PrizeWonItem(&type) : nullptr;
  if (!won) {
    HF_LOG("Equip: no won skin to put on");
    return;
  }
  shopController->Apply(won->name(), type);
}

void UIController::Try() {
  ShopController* sc = shopController;
  GameController* gc = GameController::instance;
  if (!gc) return;
  // Wearing no skin, or a skin of another kind, would leave the run without balls or hoop.
  if (!sc->Holds(sc->tryCandidate, sc->tryCandidateType)) return;
  // The candidate goes into the kind's field only while it is applied: the selection stays.
  auto wear = [&](Node*& field, void (GameController::*apply)()) {
    Node* kept = field;
    field = sc->tryCandidate;
    (gc->*apply)();
    field = kept;
  };
  switch (sc->tryCandidateType) {
    case ItemType::NET:
      wear(sc->selectedNet, &GameController::ApplyNet);
      break;
    case ItemType::HOOP:
      wear(sc->selectedHoop, &GameController::ApplyHoop);
      break;
    case ItemType::BALL:
      wear(sc->selectedBall, &GameController::ApplyBall);
      break;
  }
  sc->tryState = TryAttemptState::STARTED;
  CloseInfo();
  ShopToMenu();
}

}  // namespace hf
