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
#include "ui/ui_wiring.h"

namespace hf {

namespace {
const Vec3 kLogoBallRest{-78.85f, -15.5f, 0};
const Vec2 kLogoMenuPosition{0, 284.71f};

// Null until the GameController exists; each caller tests it.
PlayerController* Rig() {
  GameController* gc = GameController::instance;
  return gc ? gc->player : nullptr;
}

// The node must have a RectTransform; CheckWiring requires one on the logo for this reason.
void SetAnchored(Node* n, Vec2 p) { n->GetComponent<RectTransform>()->SetAnchoredPosition(p); }
}  // namespace

// The delayed call in FeatureUIElement has this object as its target and is dropped here. TryGet
// covers an engine that is already gone.
UIController::~UIController() {
  if (Engine* e = Engine::TryGet()) e->tweens.Kill(this);
}

// Neither overload tests for null, so optional fields have to be tested by the caller.
void UIController::SetShown(Node* n, bool shown) { n->SetActive(shown); }
void UIController::SetShown(Text* t, bool shown) { t->node()->SetActive(shown); }

// The controller sits on the root canvas's own node, so hiding that canvas deactivates this node
// too.
Node* UIController::RootCanvasNode() const { return node(); }

void UIController::CheckWiring(WiringReport& report) const {
  report.Require("UIController's Canvas (the root canvas)", node()->GetComponent<Canvas>());
  HF_UI_REQUIRE(report, menu);
  HF_UI_REQUIRE(report, logo);
  if (logo)
    report.Require("UIController.logo's RectTransform", logo->GetComponent<RectTransform>());
  HF_UI_REQUIRE(report, logoBall);
  HF_UI_REQUIRE(report, quorvaleSquarePic);
  CheckMenuWiring(report);
  CheckRunScreensWiring(report);
  CheckShopWiring(report);
  CheckInfoWiring(report);
  CheckPrizeWiring(report);
  CheckChallengesWiring(report);
}

// Puts every screen in its loading state. The shop controller is settled before InitPrizeMachine,
// whose RefreshPrize listeners read it, and ProceedToGame later ends the loading state.
void UIController::Init() {
  TweenEngine& tw = Engine::Get().tweens;
  FitCanvasesToScreen();
  SetShown(challenges->node(), false);
  InitChallenges();
  // A ShopController on the shop canvas takes the place of the wired one; without it the wired one
  // stays.
  if (auto* sc = shop->node()->GetComponent<ShopController>()) shopController = sc;
  // The shop's callbacks hold no pointer to this object: they look up the current GameController
  // at each call and do nothing without one.
  ShopController::OnLeaveShop = [] {
    if (GameController* gc = GameController::instance) gc->UI->ShopToMenu();
  };
  ShopController::OnOpenInfo = [](InfoType type) {
    if (GameController* gc = GameController::instance) gc->UI->OpenInfo(type);
  };
  shopController->Init();
  InitPrizeMachine();
  CloseInfo();
  SetShown(RootCanvasNode(), true);
  for (Canvas* c : {shop, prize, gameplay}) SetShown(c->node(), false);
  SetShown(gameover, false);
  SetShown(reviveContainer, false);
  SetAnchored(logo, Vec2(0));
  if (PlayerController* rig = Rig()) {
    rig->node()->SetActive(false);
    rig->node()->SetPosition(Vec3(0));
  }
  // Loading: only the logo group ("Logo..." children, case-sensitive) stays on the menu.
  for (size_t i = 0; i < menu->childCount(); ++i) {
    Node* c = menu->child(i);
    // rfind with position 0 can match only at the start: "LogoBall" gives 0 and stays, "logo" does
    // not match and is hidden.
    if (c->name().rfind("Logo", 0) != 0) c->SetActive(false);
  }
  // Both logo tweens loop without end, until ProceedToGame kills them.
  tw.Scale(logo, 1.1f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::PingPong);
  tw.LocalRotate(logoBall->node(), Vec3(-360, 0, 0), 0.5f, RotateMode::LocalAxisAdd)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
}

// May be called again after the screen changes. A 1536 by 2048 screen gives 0.75, above 9:16, and
// matches height; 1080 by 2400 gives 0.45 and keeps the design value. A height of zero counts as
// not wide and avoids the division.
void UIController::FitCanvasesToScreen() {
  const Input& in = Engine::Get().input;
  // Wider than 9:16 (tablets, a turned phone): fit the height so nothing falls off the top
  // and bottom. A screen turned back gets the design-time scaling again.
  bool wide = in.screenHeight() > 0 &&
              float(in.screenWidth()) / float(in.screenHeight()) > PlayerController::kNineBySixteen;
  for (Canvas* c : {node()->GetComponent<Canvas>(), gameplay, shop, challenges, info, prize}) {
    auto kept = std::find_if(designMatch_.begin(), designMatch_.end(),
                             [c](const auto& d) { return d.first == c; });
    // The design value is saved only the first time a canvas is seen. Saving it on each call would
    // store the 1 written below and lose the original.
    if (kept == designMatch_.end()) kept = designMatch_.insert(kept, {c, c->matchWidthOrHeight});
    c->matchWidthOrHeight = wide ? 1 : kept->second;
  }
}

void UIController::Update() {
  if (gameover->activeInHierarchy()) CustomUtils::FollowQuorvaleSquare(quorvaleSquarePic);
}

// The endless tweens are killed before the pose and position are set, or they would go on changing
// the ball and logo. InitMenu runs last so that what it hides, such as the settings buttons, is
// not shown again by the loop.
void UIController::ProceedToGame() {
  TweenEngine& tw = Engine::Get().tweens;
  tw.Kill(logoBall->node());
  logoBall->node()->SetLocalEulerAngles(kLogoBallRest);
  tw.Kill(logo);
  SetAnchored(logo, kLogoMenuPosition);
  if (PlayerController* rig = Rig()) rig->node()->SetActive(true);
  for (size_t i = 0; i < menu->childCount(); ++i) menu->child(i)->SetActive(true);
  InitMenu();
}

void UIController::MenuToGameplay() {
  ResetMenu();
  // The menu is hidden apart from the root canvas, so it stays off when game over turns that
  // canvas back on.
  SetShown(menu, false);
  SetShown(RootCanvasNode(), false);
  gameplay->node()->SetActive(true);
  gameplay->planeDistance = kPlayPlaneDistance;
  if (GameController* gc = GameController::instance) gc->StartGame(GameMode::DEFAULT);
}

// ResetGameover puts the player's own skins back before the menu appears, and InitMenu comes last,
// once the menu is active again.
void UIController::GameoverToMenu() {
  CustomUtils::RemoveQuorvaleSquare();
  ResetGameover();
  confettiParticles->Stop(true);  // the record was this game-over's, not the menu's
  SetShown(confettiParticles->node(), false);
  CloseBestScores();
  SetShown(gameover, false);
  SetShown(gameplay->node(), false);
  SetShown(menu, true);
  if (PlayerController* rig = Rig()) rig->PutAside(2);
  InitMenu();
}

void UIController::ApplyBallToLogo() {
  Node* skin = shopController->selectedBall;
  // Without a selected ball the logo keeps its current look and pose.
  if (!skin) return;  // no ball applied yet
  if (auto* r = skin->GetComponent<MeshRenderer>()) {
    logoBall->SetSharedMaterial(r->sharedMaterial());
    logoBall->mesh = r->mesh;
  }
  if (auto* ball = skin->GetComponent<BallController>()) {
    Vec3 e = ball->idleRotation;
    // The logo's ball is tilted 30 degrees more about x than the skin's idle pose: (0, 90, 0)
    // becomes (30, 90, 0).
    logoBall->node()->SetLocalEulerAngles(Vec3(e.x + 30, e.y, e.z));
  }
}

// Does not activate the node, so callers must have shown it. It stays at scale zero through the
// delay and always ends at 1, whatever its scale was.
void UIController::ShowUIElement(Node* obj, float delay) {
  obj->SetLocalScale(Vec3(0));
  Engine::Get().tweens.Scale(obj, 1.0f, 0.5f).SetEase(Ease::OutBack).SetDelay(delay);
}

void UIController::FeatureUIElement(Node* obj, float delay) {
  TweenEngine& tw = Engine::Get().tweens;
  // Completing a running pop-in first lets the punch start from the element's full size, not from
  // partway.
  tw.Kill(obj, true);
  tw.PunchScale(obj, Vec3(0.1f), 0.5f, 5, 1).SetDelay(delay);
  // Sound and haptic wait as long as the punch does. The haptic plays even without a
  // GameController.
  tw.DelayedCall(delay, [] {
      if (GameController* gc = GameController::instance)
        gc->soundController->PlayPitch(Sounds::STARTUP, 0.85f, 1.0f);
      GetHaptics().Play(HapticKind::LightImpact);
    }).SetTarget(this);
}

}  // namespace hf
