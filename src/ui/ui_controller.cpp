// UIController: the loading state, loading to menu, menu to run, game over to menu, the logo
// ball, and the pop-in and feature punch every screen uses.
#include "ui/ui_controller.h"

#include <algorithm>

#include "customization/shop_controller.h"
#include "gameplay/ball_controller.h"
#include "gameplay/game_controller.h"
#include "gameplay/sound_controller.h"
#include "platform/core/engine.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/particles/particle_system.h"
#include "platform/services/haptics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "rig/player_controller.h"
#include "services/custom_utils.h"

namespace hf {

namespace {
constexpr float kNineBySixteen = 0.5625f;
const Vec3 kLogoBallRest{-78.85f, -15.5f, 0};
const Vec2 kLogoMenuPosition{0, 284.71f};

PlayerController* Rig() {
  GameController* gc = GameController::instance;
  return gc ? gc->player : nullptr;
}

void SetAnchored(Node* n, Vec2 p) {
  if (!n) return;
  if (auto* rt = n->GetComponent<RectTransform>()) rt->SetAnchoredPosition(p);
}
}  // namespace

UIController::~UIController() {
  if (Engine* e = Engine::TryGet()) e->tweens.Kill(this);
}

void UIController::RemapReferences(const CloneContext& ctx) {
  menu = ctx.Map(menu);
  tutorialFinger = ctx.Map(tutorialFinger);
  soundOff = ctx.Map(soundOff);
  vibrationOff = ctx.Map(vibrationOff);
  vibrationOffSlash = ctx.Map(vibrationOffSlash);
  soundButton = ctx.Map(soundButton);
  vibrationButton = ctx.Map(vibrationButton);
  gdprButton = ctx.Map(gdprButton);
  settingsButton = ctx.Map(settingsButton);
  settingsButtonGear = ctx.Map(settingsButtonGear);
  customizationButton = ctx.Map(customizationButton);
  challengesButton = ctx.Map(challengesButton);
  prizeMachineButton = ctx.Map(prizeMachineButton);
  customizationButtonAttention = ctx.Map(customizationButtonAttention);
  challengesButtonAttention = ctx.Map(challengesButtonAttention);
  prizeMachineAttention = ctx.Map(prizeMachineAttention);
  logo = ctx.Map(logo);
  logoBall = ctx.Map(logoBall);
  customizationProgressBar = ctx.Map(customizationProgressBar);
  challengesProgressBar = ctx.Map(challengesProgressBar);
  gameplay = ctx.Map(gameplay);
  gameplayScoreField = ctx.Map(gameplayScoreField);
  gameplayTemporaryInfoField = ctx.Map(gameplayTemporaryInfoField);
  gameplayChallengeTimeField = ctx.Map(gameplayChallengeTimeField);
  reviveContainer = ctx.Map(reviveContainer);
  startFromReviveCounter = ctx.Map(startFromReviveCounter);
  reviveButton = ctx.Map(reviveButton);
  reviveCounter = ctx.Map(reviveCounter);
  gameover = ctx.Map(gameover);
  bestScoreText = ctx.Map(bestScoreText);
  bestScoreIcon = ctx.Map(bestScoreIcon);
  socialIcon = ctx.Map(socialIcon);
  socialGlyph = ctx.Map(socialGlyph);
  socialButton = ctx.Map(socialButton);
  restartButton = ctx.Map(restartButton);
  leaderboardButton = ctx.Map(leaderboardButton);
  backToChallengesButton = ctx.Map(backToChallengesButton);
  backToMenuChallengesButton = ctx.Map(backToMenuChallengesButton);
  confettiParticles = ctx.Map(confettiParticles);
  newBestText = ctx.Map(newBestText);
  menuBestScoreText = ctx.Map(menuBestScoreText);
  bestScoresPanel = ctx.Map(bestScoresPanel);
  bestScoresList = ctx.Map(bestScoresList);
  shop = ctx.Map(shop);
  shopController = ctx.Map(shopController);
  shopBackButton = ctx.Map(shopBackButton);
  info = ctx.Map(info);
  infoCloseButton = ctx.Map(infoCloseButton);
  shopInfo = ctx.Map(shopInfo);
  shopInfoText = ctx.Map(shopInfoText);
  shopInfoModel = ctx.Map(shopInfoModel);
  shopInfoButtonTry = ctx.Map(shopInfoButtonTry);
  shopInfoButtonEquip = ctx.Map(shopInfoButtonEquip);
  shopInfoProgressBar = ctx.Map(shopInfoProgressBar);
  challengeInfo = ctx.Map(challengeInfo);
  challengeInfoNumberText = ctx.Map(challengeInfoNumberText);
  challengeInfoText = ctx.Map(challengeInfoText);
  challengeInfoButtonUnlock = ctx.Map(challengeInfoButtonUnlock);
  challengeInfoButtonGo = ctx.Map(challengeInfoButtonGo);
  allUnlockedInfo = ctx.Map(allUnlockedInfo);
  prize = ctx.Map(prize);
  prizeBackButton = ctx.Map(prizeBackButton);
  challenges = ctx.Map(challenges);
  challengesController = ctx.Map(challengesController);
  challengesBackButton = ctx.Map(challengesBackButton);
  challengesScreenProgressBar = ctx.Map(challengesScreenProgressBar);
  quorvaleSquarePic = ctx.Map(quorvaleSquarePic);
  for (auto& d : designMatch_) d.first = ctx.Map(d.first);
}

void UIController::SetShown(Node* n, bool shown) {
  if (n) n->SetActive(shown);
}
void UIController::SetShown(Text* t, bool shown) {
  if (t) t->node()->SetActive(shown);
}

Node* UIController::RootCanvasNode() const { return node(); }

void UIController::Init() {
  TweenEngine& tw = Engine::Get().tweens;
  FitCanvasesToScreen();
  if (challenges) {
    SetShown(challenges->node(), false);
    InitChallenges();
  }
  if (shop)
    if (auto* sc = shop->node()->GetComponent<ShopController>()) shopController = sc;
  CloseInfo();
  SetShown(RootCanvasNode(), true);
  for (Canvas* c : {shop, prize, gameplay})
    if (c) SetShown(c->node(), false);
  SetShown(gameover, false);
  SetShown(reviveContainer, false);
  SetAnchored(logo, Vec2(0));
  if (PlayerController* rig = Rig()) {
    rig->node()->SetActive(false);
    rig->node()->SetPosition(Vec3(0));
  }
  // Loading: only the logo group ("Logo..." children, case-sensitive) stays on the menu.
  if (menu)
    for (size_t i = 0; i < menu->childCount(); ++i) {
      Node* c = menu->child(i);
      if (c->name().rfind("Logo", 0) != 0) c->SetActive(false);
    }
  if (logo) tw.Scale(logo, 1.1f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::PingPong);
  if (logoBall)
    tw.LocalRotate(logoBall->node(), Vec3(-360, 0, 0), 0.5f, RotateMode::LocalAxisAdd)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
}

void UIController::FitCanvasesToScreen() {
  const Input& in = Engine::Get().input;
  // Wider than 9:16 (tablets, a turned phone): fit the height so nothing falls off the top
  // and bottom. A screen turned back gets the design-time scaling again.
  bool wide =
      in.screenHeight() > 0 && float(in.screenWidth()) / float(in.screenHeight()) > kNineBySixteen;
  for (Canvas* c : {node()->GetComponent<Canvas>(), gameplay, shop, challenges, info, prize}) {
    if (!c) continue;
    auto kept = std::find_if(designMatch_.begin(), designMatch_.end(),
                             [c](const auto& d) { return d.first == c; });
    if (kept == designMatch_.end()) kept = designMatch_.insert(kept, {c, c->matchWidthOrHeight});
    c->matchWidthOrHeight = wide ? 1 : kept->second;
  }
}

void UIController::Update() {
  if (gameover && gameover->activeInHierarchy())
    CustomUtils::FollowQuorvaleSquare(quorvaleSquarePic);
}

void UIController::ProceedToGame() {
  TweenEngine& tw = Engine::Get().tweens;
  if (logoBall) {
    tw.Kill(logoBall->node());
    logoBall->node()->SetLocalEulerAngles(kLogoBallRest);
  }
  if (logo) {
    tw.Kill(logo);
    SetAnchored(logo, kLogoMenuPosition);
  }
  if (PlayerController* rig = Rig()) rig->node()->SetActive(true);
  if (menu)
    for (size_t i = 0; i < menu->childCount(); ++i) menu->child(i)->SetActive(true);
  InitMenu();
}

void UIController::MenuToGameplay() {
  ResetMenu();
  SetShown(menu, false);
  SetShown(RootCanvasNode(), false);
  if (gameplay) {
    gameplay->node()->SetActive(true);
    gameplay->planeDistance = kPlayPlaneDistance;
  }
  if (GameController* gc = GameController::instance) gc->StartGame(GameMode::DEFAULT);
}

void UIController::GameoverToMenu() {
  CustomUtils::RemoveQuorvaleSquare();
  ResetGameover();
  if (confettiParticles) {
    confettiParticles->Stop(true);  // the record was this game-over's, not the menu's
    SetShown(confettiParticles->node(), false);
  }
  CloseBestScores();
  SetShown(gameover, false);
  if (gameplay) SetShown(gameplay->node(), false);
  SetShown(menu, true);
  if (PlayerController* rig = Rig()) rig->PutAside(2);
  InitMenu();
}

void UIController::ApplyBallToLogo() {
  Node* skin = shopController ? shopController->selectedBall : nullptr;
  if (!logoBall || !skin) return;
  if (auto* r = skin->GetComponent<MeshRenderer>()) {
    logoBall->SetSharedMaterial(r->sharedMaterial());
    logoBall->mesh = r->mesh;
  }
  if (auto* ball = skin->GetComponent<BallController>()) {
    Vec3 e = ball->idleRotation;
    logoBall->node()->SetLocalEulerAngles(Vec3(e.x + 30, e.y, e.z));
  }
}

void UIController::ShowUIElement(Node* obj, float delay) {
  if (!obj) return;
  obj->SetLocalScale(Vec3(0));
  Engine::Get().tweens.Scale(obj, 1.0f, 0.5f).SetEase(Ease::OutBack).SetDelay(delay);
}

void UIController::FeatureUIElement(Node* obj, float delay) {
  if (!obj) return;
  TweenEngine& tw = Engine::Get().tweens;
  tw.Kill(obj, true);
  tw.PunchScale(obj, Vec3(0.1f), 0.5f, 5, 1).SetDelay(delay);
  tw.DelayedCall(delay, [] {
      if (GameController* gc = GameController::instance)
        if (gc->soundController) gc->soundController->PlayPitch(Sounds::STARTUP, 0.85f, 1.0f);
      GetHaptics().Play(HapticKind::LightImpact);
    }).SetTarget(this);
}

void UIController::Try() {
  ShopController* shop = shopController;
  GameController* gc = GameController::instance;
  if (!shop || !gc) return;
  switch (shop->tryCandidateType) {
    case ItemType::NET: {
      Node* kept = shop->selectedNet;
      shop->selectedNet = shop->tryCandidate;
      gc->ApplyNet();
      shop->selectedNet = kept;
      break;
    }
    case ItemType::HOOP: {
      Node* kept = shop->selectedHoop;
      shop->selectedHoop = shop->tryCandidate;
      gc->ApplyHoop();
      shop->selectedHoop = kept;
      break;
    }
    case ItemType::BALL: {
      Node* kept = shop->selectedBall;
      shop->selectedBall = shop->tryCandidate;
      gc->ApplyBall();
      shop->selectedBall = kept;
      break;
    }
  }
  shop->tryState = TryAttemptState::STARTED;
  // Closing the info panel and the way back to the menu join with the shop screen.
}

}  // namespace hf
