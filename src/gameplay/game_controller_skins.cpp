// GameController: skin application. Puts whatever skin objects the shop holds as selected
// onto the play objects; reads nothing else and stores nothing, so a try can wear a skin for
// one run without recording it.
#include "customization/shop_controller.h"
#include "gameplay/ball_controller.h"
#include "gameplay/game_controller.h"
#include "platform/core/engine.h"
#include "platform/graphics/mesh_renderer.h"
#include "rig/player_controller.h"
#include "ui/ui_controller.h"

namespace hf {

void GameController::ApplySkin(ItemType type) {
  switch (type) {
    case ItemType::BALL:
      ApplyBall();
      break;
    case ItemType::HOOP:
      ApplyHoop();
      break;
    case ItemType::NET:
      ApplyNet();
      break;
  }
}

void GameController::ApplyBall() {
  ShopController* shop = UI ? UI->shopController : nullptr;
  Scene& scene = Engine::Get().scene;
  for (BallController* b : balls) {
    b->disabled = true;
    if (player) player->ForgetNetCollider(b->ballCollider);
    scene.Destroy(b->node());
  }
  balls.clear();
  Node* skin = shop ? shop->selectedBall : nullptr;
  if (!skin) return;
  for (int i = 0; i < BALLS_POOL_SIZE; ++i) {
    Node* copy = scene.Instantiate(*skin);
    copy->SetPosition(skin->position());
    copy->SetRotation(skin->rotation());
    BallController* ball = copy->GetComponent<BallController>();
    if (!ball) {
      scene.Destroy(copy);
      continue;
    }
    balls.push_back(ball);
    // A copy of a hidden skin object wakes when shown, runs its creation step and parks
    // itself hidden; a copy of a shown one has done so already.
    if (!ball->awoken()) copy->SetActive(true);
  }
  if (BallController* source = skin->GetComponent<BallController>(); source && player) {
    player->defaultFlashColor = source->defaultFlashColor;
    player->defaultBallFlashColor = source->fireFlashColor;
    player->useGradientFlash = source->useGradientFlashColor;
    player->gradientFlash = source->gradientFlashColor;
  }
  if (UI) UI->ApplyBallToLogo();
}

void GameController::ApplyHoop() {
  ShopController* shop = UI ? UI->shopController : nullptr;
  if (!shop || !shop->selectedHoop || !player || !player->hoop) return;
  MeshRenderer* from = shop->selectedHoop->GetComponent<MeshRenderer>();
  MeshRenderer* to = player->hoop->GetComponent<MeshRenderer>();
  if (!from || !to) return;
  to->SetSharedMaterial(from->sharedMaterial());
  to->mesh = from->mesh;
  if (from->sharedMaterial()) player->perfectRingColor = from->sharedMaterial()->color;
}

void GameController::ApplyNet() {
  ShopController* shop = UI ? UI->shopController : nullptr;
  if (!shop || !shop->selectedNet || !player || !player->net) return;
  if (MeshRenderer* from = shop->selectedNet->GetComponent<MeshRenderer>())
    player->net->SetSharedMaterial(from->sharedMaterial());
}

}  // namespace hf
