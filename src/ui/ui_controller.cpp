// UIController: start-up, the canvases' fit, and every move between screens.
#include "ui/ui_controller.h"

#include <algorithm>

#include "challenges/challenges_controller.h"
#include "customization/prize_machine_controller.h"
#include "customization/shop_controller.h"
#include "gameplay/game_controller.h"
#include "persistence/timer_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/wiring.h"
#include "platform/graphics/camera.h"
#include "platform/ui/canvas.h"
#include "rig/player_controller.h"
#include "services/custom_utils.h"
#include "ui/challenges_screen.h"
#include "ui/info_panel.h"
#include "ui/menu_screen.h"
#include "ui/prize_screen.h"
#include "ui/run_screens.h"
#include "ui/screen_effects.h"
#include "ui/shop_screen.h"

namespace hf {

void UIController::CheckWiring(WiringReport& report) const {
  report.Require("UIController's Canvas (the root canvas)", node()->GetComponent<Canvas>());
  report.Require("UIController.menu", menu);
  report.Require("UIController.runScreens", runScreens);
  report.Require("UIController.shopScreen", shopScreen);
  report.Require("UIController.challengesScreen", challengesScreen);
  report.Require("UIController.prizeScreen", prizeScreen);
  report.Require("UIController.info", info);
  report.Require("UIController.run", run);
  report.Require("UIController.rig", rig);
  report.Require("UIController.sounds", sounds);
  report.Require("UIController.shop", shop);
  report.Require("UIController.challenges", challenges);
  report.Require("UIController.prizeMachine", prizeMachine);
}

void UIController::SetRootShown(bool shown) { SetShown(node(), shown); }

// The lambdas keep raw pointers to this controller and the run, so both must outlive the objects
// holding the hooks. The plain hooks are assigned, but the timer's listeners are added, so this
// belongs to start-up and runs once, from Init.
void UIController::InstallHooks() {
  challenges->openInfo = [this] { OpenInfo(InfoType::UNLOCKED_CHALLENGE); };
  shop->hooks.leaveShop = [this] { ShopToMenu(); };
  shop->hooks.openInfo = [this](InfoType type) { OpenInfo(type); };
  info->showWonMarks = [this](ItemType kind) { ShowSkinAttention(kind); };
  PrizeMachineHooks& h = prizeMachine->hooks;
  h.refreshPrize = [this] { RefreshPrize(); };
  h.openWonItemInfo = [this] { OpenInfo(InfoType::UNLOCKED_ITEM); };
  // The lambda captures a copy of the pointer, so a run assigned to the field later would not be
  // followed.
  GameController* r = run;
  h.skinWon = [r] { r->shouldRequestReview = true; };
  // An earned spin may launch only with the prize screen in view and no info panel over it.
  h.canLaunchEarned = [this] { return prizeScreen->Shown() && !info->IsOpen(); };
  // The mark and the buttons follow the timer as soon as it connects or runs out.
  prizeMachine->prizeMachineTimer->onReady.AddListener([this] { RefreshPrize(); });
  prizeMachine->prizeMachineTimer->onConnected.AddListener([this] { RefreshPrize(); });
  prizeMachine->prizeMachineTimer->onUnreachable.AddListener([this] { RefreshPrize(); });
}

// The first fit records each canvas's own scaling, so it has to run before anything else changes
// matchWidthOrHeight. The hooks go in ahead of the screens' Init calls, so that a call made from
// there finds its handler. The rig stays inactive until ProceedToGame.
void UIController::Init() {
  FitCanvasesToScreen();
  InstallHooks();
  challengesScreen->Init();
  shop->Init();
  prizeScreen->Init();
  info->Close();
  SetRootShown(true);
  shopScreen->Hide();
  prizeScreen->Hide();
  runScreens->HideAll();
  rig->node()->SetActive(false);
  rig->node()->SetPosition(Vec3(0));
  menu->ShowLoading();
}

// The test is width over height: 1536 by 2048 gives 0.75, above 0.5625, and matches the height;
// 1080 by 2400 gives 0.45 and keeps the design scaling. A height of zero counts as not wide, which
// also avoids the division.
void UIController::FitCanvasesToScreen() {
  const Input& in = Engine::Get().input;
  // Wider than 9:16 (tablets, a turned phone): fit the height so nothing falls off the top
  // and bottom. A screen turned back gets the design-time scaling again.
  bool wide = in.screenHeight() > 0 &&
              float(in.screenWidth()) / float(in.screenHeight()) > PlayerController::kNineBySixteen;
  for (Canvas* c :
       {node()->GetComponent<Canvas>(), runScreens->gameplayCanvas(), shopScreen->canvas(),
        challengesScreen->canvas(), info->canvas(), prizeScreen->canvas()}) {
    auto kept = std::find_if(designMatch_.begin(), designMatch_.end(),
                             [c](const auto& d) { return d.first == c; });
    // The first visit stores the value before line-up with the height overwrites it; later visits
    // only read it. The insertion may move the vector's storage, so the iterator it returns
    // replaces the old one.
    if (kept == designMatch_.end()) kept = designMatch_.insert(kept, {c, c->matchWidthOrHeight});
    c->matchWidthOrHeight = wide ? 1 : kept->second;
  }
}

void UIController::ProceedToGame() {
  menu->ProceedToGame();
  rig->node()->SetActive(true);
  menu->RevealMenu();
  menu->Show();
}

// The run starts last, once the menu is gone and the run's own canvas is up.
void UIController::MenuToGameplay() {
  menu->Hide();
  menu->SetMenuShown(false);
  SetRootShown(false);
  runScreens->ShowRun();
  run->StartGame(GameMode::DEFAULT);
}

// Expects the root canvas to be showing already: after a game over GameplayToGameOverVisual has
// shown it, and LeaveRun shows it itself. The tried skin comes off here, which ends its single
// run.
void UIController::GameoverToMenu() {
  CustomUtils::RemoveQuorvaleSquare();
  run->TakeOffTriedSkin();
  runScreens->HideGameover();
  menu->SetMenuShown(true);
  rig->PutAside(2);
  menu->Show();
}

// A challenge's run returns early because GameplayToChallenges hides the run and leaves the root
// canvas hidden for the challenge screen.
void UIController::LeaveRun() {
  if (run->gameMode == GameMode::CHALLENGE) {
    GameplayToChallenges();
    return;
  }
  runScreens->HideRun();
  SetRootShown(true);
  GameoverToMenu();
}

void UIController::GameplayToRevive() { runScreens->StartReviveCountdown(); }

void UIController::ReviveToGameplay() { runScreens->StartRestartCountdown(); }

// Ends the run's play only; the root canvas and the game-over screen come with
// GameplayToGameOverVisual. `revive` tells that the revive screen is up and has to go.
void UIController::GameplayToGameover(bool revive) {
  run->Gameover();
  if (revive) runScreens->HideRevive();
}

void UIController::GameplayToGameOverVisual() {
  SetRootShown(true);
  runScreens->ShowGameover();
}

void UIController::SetGameCameraOrthographic(bool orthographic) {
  rig->cam->orthographic = orthographic;
}

// The shop draws with an orthographic camera and without the rig; ShopToMenu undoes both, so a
// change to one needs its counterpart in the other. Opening the balls tab on entry also clears
// that tab's attention mark.
void UIController::MenuToShop() {
  SetRootShown(false);
  shopScreen->Show();
  menu->Hide();
  rig->PutAside(0);
  SetGameCameraOrthographic(true);
  rig->node()->SetActive(false);
  ShopBallsTab();
  shopScreen->Refresh();
}

void UIController::ShopToMenu() {
  SetRootShown(true);
  shopScreen->Hide();
  menu->Show();
  rig->PutAside(2);
  SetGameCameraOrthographic(false);
  rig->node()->SetActive(true);
}

// The customization mark goes with the open tab's once no other tab calls for attention.
void UIController::OpenShopTab(ItemType type) {
  // With marks on balls and nets, opening balls returns false because nets still calls, and the
  // menu's mark stays; opening nets next returns true and clears it.
  if (shopScreen->OpenTab(type)) menu->SetCustomizationMark(false);
}

void UIController::ShopBallsTab() { OpenShopTab(ItemType::BALL); }
void UIController::ShopHoopsTab() { OpenShopTab(ItemType::HOOP); }
void UIController::ShopNetsTab() { OpenShopTab(ItemType::NET); }

// If no candidate can be worn, the panel and the shop stay as they are. A worn one is taken off
// again by GameoverToMenu or GameplayToChallenges.
void UIController::Try() {
  if (!run->WearTryCandidate()) return;
  info->Close();
  ShopToMenu();
}

void UIController::ApplyBallToLogo() { menu->ApplyBallToLogo(); }

// Both marks are set together, since the button's mark is cleared only by opening a tab.
void UIController::ShowSkinAttention(ItemType kind) {
  menu->SetCustomizationMark(true);
  shopScreen->ShowTabMark(kind);
}

void UIController::MenuToPrize() {
  // With nothing left to win the machine is not offered: the all-unlocked page says so.
  if (!prizeScreen->HasPrizeLeft()) {
    RefreshPrize();  // the mark goes too
    OpenInfo(InfoType::ALL_UNLOCKED);
    return;
  }
  menu->Hide();
  SetRootShown(false);
  rig->node()->SetActive(false);
  prizeScreen->Show();
  RefreshPrize();
  prizeScreen->Enter();
}

// A timer event that arrives mid-spin is dropped here, leaving the show undisturbed; a later call
// brings the screen and the menu's mark up to date together.
void UIController::RefreshPrize() {
  if (prizeScreen->Spinning()) return;
  menu->SetPrizeMark(prizeScreen->Refresh());
}

void UIController::VideoGaveNothing(VideoAdTarget target) {
  switch (target) {
    case VideoAdTarget::REVIVE:
      runScreens->SayNotice(kNoRewardText);  // over the game-over screen that follows
      break;
    case VideoAdTarget::TRY:
      // The player may have closed the panel meanwhile, and then there is no place left for the
      // notice.
      if (info->IsOpen()) info->SayNoReward(kNoRewardText);
      break;
    case VideoAdTarget::SPIN:
      if (prizeMachine) prizeMachine->SayNoReward("NO SPIN:\nTHE VIDEO WAS CLOSED");
      break;
    case VideoAdTarget::NONE:
      break;
  }
}

void UIController::PrizeToMenu() {
  if (prizeMachine) prizeMachine->Abandon();  // mid-spin: the outcome stands, the show stops
  prizeScreen->Hide();
  SetRootShown(true);
  rig->node()->SetActive(true);
  menu->Show();
}

void UIController::MenuToChallenges() {
  menu->Hide();
  SetRootShown(false);
  menu->SetMenuShown(false);
  rig->node()->SetActive(false);
  challengesScreen->Show(true);
  menu->SetChallengesMark(false);
}

void UIController::ChallengesToMenu() {
  challengesScreen->Hide();
  SetRootShown(true);
  menu->SetMenuShown(true);
  menu->Show();
  rig->node()->SetActive(true);
  rig->PutAside(2);
}

void UIController::ChallengesToGameplay() {
  // A candidate outside the list starts nothing: the player stays on the challenge screen.
  const Challenge* picked = challenges->Candidate();
  if (!picked) {
    HF_LOG("challenges: no challenge %d to start", challenges->challengeNumberCandidate);
    return;
  }
  // MenuToChallenges switched the rig off, so it must be active again before StartGame uses it.
  rig->node()->SetActive(true);
  runScreens->ShowRun();
  challengesScreen->Hide();
  info->Close();
  run->StartGame(GameMode::CHALLENGE, picked, challenges->challengeNumberCandidate);
}

// The completed state is read after ResetGameFromChallenge, so that reset must leave it intact.
// The flag is set before Show(false), so the challenge screen already finds it when it appears.
void UIController::GameplayToChallenges() {
  run->TakeOffTriedSkin();
  runScreens->HideRun();
  rig->Reset();
  run->ResetGameFromChallenge();
  rig->node()->SetActive(false);
  if (run->challengeCompleted()) challenges->challengeCandidateCompleted = true;
  // A failed run offers the same challenge again.
  challengesScreen->Show(false);
  if (!challenges->challengeCandidateCompleted) OpenInfo(InfoType::UNLOCKED_CHALLENGE);
}

void UIController::OpenInfo(InfoType type) { info->Open(type); }
void UIController::CloseInfo() { info->Close(); }

}  // namespace hf
