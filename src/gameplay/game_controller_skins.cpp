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

void GameController::NotePerfectStreak() {
  int kinds = shop->RecordPerfectStreak(streak_, &unlockedThisRun_);
  for (ItemType type : {ItemType::BALL, ItemType::HOOP, ItemType::NET})
    if (kinds & (1 << int(type))) UI->ShowSkinAttention(type);
}

void GameController::ApplyBall() {
  Scene& scene = Engine::Get().scene;
  for (BallController* b : balls) {
    b->disabled = true;
    player->ForgetNetCollider(b->ballCollider);
    scene.Destroy(b->node());
  }
  balls.clear();
  Node* skin = shop->selectedBall;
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
    ball->run = this;
    balls.push_back(ball);
    // A copy of a hidden skin object wakes when shown, runs its creation step and parks
    // itself hidden; a copy of a shown one has done so already.
    if (!ball->awoken()) copy->SetActive(true);
  }
  if (BallController* source = skin->GetComponent<BallController>()) {
    player->defaultFlashColor = source->defaultFlashColor;
    player->defaultBallFlashColor = source->fireFlashColor;
    player->useGradientFlash = source->useGradientFlashColor;
    player->gradientFlash = source->gradientFlashColor;
  }
  UI->ApplyBallToLogo();
}

void GameController::ApplyHoop() {
  if (!shop->selectedHoop) return;
  MeshRenderer* from = shop->selectedHoop->GetComponent<MeshRenderer>();
  MeshRenderer* to = player->hoop->GetComponent<MeshRenderer>();
  if (!from || !to) return;
  to->SetSharedMaterial(from->sharedMaterial());
  to->mesh = from->mesh;
  if (from->sharedMaterial()) player->perfectRingColor = from->sharedMaterial()->color;
}

void GameController::ApplyNet() {
  if (!shop->selectedNet) return;
  if (MeshRenderer* from = shop->selectedNet->GetComponent<MeshRenderer>())
    player->net->SetSharedMaterial(from->sharedMaterial());
}

}  // namespace hf

namespace hf {

bool GameController::WearTryCandidate() {
  ShopController* sc = shop;
  // Wearing no skin, or a skin of another kind, would leave the run without balls or hoop.
  if (!sc->Holds(sc->tryCandidate, sc->tryCandidateType)) return false;
  // The candidate goes into the kind's field only while it is applied: the selection stays.
  auto wear = [&](Node*& field, void (GameController::*apply)()) {
    Node* kept = field;
    field = sc->tryCandidate;
    (this->*apply)();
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
  return true;
}

void GameController::TakeOffTriedSkin() {
  if (shop->tryState != TryAttemptState::FINISHED) return;
  ApplyBall();
  ApplyHoop();
  ApplyNet();
  shop->tryState = TryAttemptState::NONE;
}

}  // namespace hf
