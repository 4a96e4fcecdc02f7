// UIController: the challenge screen: its set-up at start-up, the way in from the menu and
// back, the start of a challenge run from the info panel's Go and the return at the run's end.
#include "challenges/challenges_controller.h"
#include "gameplay/game_controller.h"
#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "rig/player_controller.h"
#include "ui/ui_controller.h"
#include "ui/ui_wiring.h"
#include "ui/widgets/custom_progress_bar_controller.h"

namespace hf {

namespace {
constexpr float kBackButtonDelay = 0.5f;
constexpr float kListTopY = -1000;  // where the list starts when entered from the menu

PlayerController* Rig() {
  GameController* gc = GameController::instance;
  return gc ? gc->player : nullptr;
}
}  // namespace

void UIController::CheckChallengesWiring(WiringReport& report) const {
  HF_UI_REQUIRE(report, challenges);
  report.Require(
      "UIController.challengesController (or a ChallengesController on the challenges "
      "canvas)",
      WiredOrOnCanvas<ChallengesController>(challengesController, challenges));
  HF_UI_REQUIRE(report, challengesBackButton);
  HF_UI_REQUIRE(report, challengesScreenProgressBar);
}

void UIController::InitChallenges() {
  if (auto* cc = challenges->node()->GetComponent<ChallengesController>())
    challengesController = cc;
  challengesController->openInfo = [this] { OpenInfo(InfoType::UNLOCKED_CHALLENGE); };
  challengesController->Init();
}

void UIController::RefreshChallengesProgress() {
  challengesScreenProgressBar->Refresh(challengesController->GetCompletedChallengesCount(),
                                       challengesController->GetTotalChallengesCount());
}

void UIController::MenuToChallenges() {
  ResetMenu();
  SetShown(RootCanvasNode(), false);
  SetShown(menu, false);
  SetShown(challenges->node(), true);
  if (PlayerController* rig = Rig()) rig->node()->SetActive(false);
  challengesController->Refresh();
  SetShown(challengesButtonAttention, false);
  ShowUIElement(challengesBackButton, kBackButtonDelay);
  if (Node* list = challengesController->container)
    if (auto* rt = list->GetComponent<RectTransform>())
      rt->SetAnchoredPosition(Vec2(rt->anchoredPosition().x, kListTopY));
  RefreshChallengesProgress();
}

void UIController::ChallengesToMenu() {
  SetShown(challenges->node(), false);
  SetShown(RootCanvasNode(), true);
  SetShown(menu, true);
  InitMenu();
  if (PlayerController* rig = Rig()) {
    rig->node()->SetActive(true);
    rig->PutAside(2);
  }
}

void UIController::ChallengesToGameplay() {
  GameController* gc = GameController::instance;
  // A candidate outside the list starts nothing: the player stays on the challenge screen.
  if (!challengesController->Candidate()) {
    HF_LOG("challenges: no challenge %d to start", challengesController->challengeNumberCandidate);
    return;
  }
  if (PlayerController* rig = Rig()) rig->node()->SetActive(true);
  SetShown(gameplay->node(), true);
  gameplay->planeDistance = kPlayPlaneDistance;
  SetShown(challenges->node(), false);
  CloseInfo();
  if (gc) gc->StartGame(GameMode::CHALLENGE);
}

void UIController::GameplayToChallenges() {
  ResetGameover();
  SetShown(gameplay->node(), false);
  if (PlayerController* rig = Rig()) rig->Reset();
  if (GameController* gc = GameController::instance) gc->ResetGameFromChallenge();
  if (PlayerController* rig = Rig()) rig->node()->SetActive(false);
  SetShown(challenges->node(), true);
  // A failed run offers the same challenge again.
  if (!challengesController->challengeCandidateCompleted) OpenInfo(InfoType::UNLOCKED_CHALLENGE);
  challengesController->Refresh();
  ShowUIElement(challengesBackButton, kBackButtonDelay);
  RefreshChallengesProgress();
}

}  // namespace hf
