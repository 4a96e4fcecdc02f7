// GameController: revive, rewarded-video targets, ad breaks, the cross-promotion square, the
// social link and the end of start-up.
#include "customization/prize_machine_controller.h"
#include "gameplay/game_controller.h"
#include "gameplay/sound_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/particles/particle_system.h"
#include "platform/ui/canvas.h"
#include "rig/player_controller.h"
#include "services/custom_native.h"
#include "services/custom_utils.h"
#include "ui/run_screens.h"
#include "ui/ui_controller.h"

namespace hf {

namespace {
// Carries a run across the screens that interrupt it. Accepting an offer stores its purpose in
// videoTarget_ and shows a video; the completion or failure callback carries no purpose of its
// own, so it reads that field to choose what follows. A revive resumes in two steps: Revive makes
// the run live but holds throws back, and StartFromRevive releases them and the challenge clock.
// Gameover ends in OnInterstitielClosed, which picks the next screen and any celebration.
constexpr int kHeldBackDt = -10000;  // far longer than the restart countdown
constexpr int kSquareEvery = 3;
}  // namespace

// The target is not cleared here; it stays as set until another offer is accepted.
void GameController::OnVideoCompleted() {
  switch (videoTarget_) {
    case VideoAdTarget::REVIVE:
      Revive();
      break;
    case VideoAdTarget::TRY:
      UI->Try();
      break;
    case VideoAdTarget::SPIN:
      LaunchPrizeMachine();
      break;
    case VideoAdTarget::NONE:
      break;
  }
}

void GameController::OnVideoFailed() {
  if (videoTarget_ == VideoAdTarget::REVIVE) UI->GameplayToGameover(true);
  UI->VideoGaveNothing(videoTarget_);
}

void GameController::TryRevive() {
  CustomUtils::DesignEvent("Game:ReviveAccepted");
  runScreens->ResetRevive();
  videoTarget_ = VideoAdTarget::REVIVE;
  CustomUtils::ShowRewardedVideo();
}

void GameController::SkipRevive() {
  runScreens->ResetRevive();
  UI->GameplayToGameover(true);
}

void GameController::TryTry() {
  CustomUtils::DesignEvent("Game:TryAccepted");
  videoTarget_ = VideoAdTarget::TRY;
  CustomUtils::ShowRewardedVideo();
}

void GameController::TrySpin() {
  // A free spin for nothing would give every skin away: without a network there is no spin
  // by video, only the timed one.
  if (!CustomUtils::HasAdNetwork()) return;
  CustomUtils::DesignEvent("Game:TrySpin");
  videoTarget_ = VideoAdTarget::SPIN;
  CustomUtils::ShowRewardedVideo();
}

void GameController::Revive() {
  CustomUtils::DesignEvent("Game:ReviveCompleted");
  player->Reset();
  UI->ReviveToGameplay();
  playing = true;
  stats_.revived = true;
  stats_.comboExtra = 0;
  dt = kHeldBackDt;
  stats_.combo = 0;
  streak_ = 0;
  runScreens->SetPlaneDistance(PlayPlaneDistance());
}

void GameController::StartFromRevive() {
  // The first throw after a revive waits one full interval from here.
  dt = 0;
  if (gameMode == GameMode::CHALLENGE) {
    RestartChallengeClock();
    RefreshChallengeProgress();
  }
}

void GameController::AdBreak() {
  if (CustomUtils::CanShowAds() && CustomUtils::IsInterstitielReady())
    CustomUtils::ShowInterstitiel();
}

void GameController::OnInterstitielClosed() {
  if (gameMode == GameMode::CHALLENGE) {
    AdBreak();
    UI->GameplayToChallenges();
    return;
  }
  UI->GameplayToGameOverVisual();
  if (gameoverCount_ > 0 && gameoverCount_ >= quorvaleSquareGameoverCount) {
    Invoke("PresentQuorvaleSquare", kSquareDelaySeconds);
    quorvaleSquareGameoverCount = gameoverCount_ + kSquareEvery;
  }
  if (newRecord) {
    runScreens->PlayConfetti();
    soundController->Play(Sounds::COMPLETE, 1.0f);
    soundController->Play(Sounds::FIREWORK, 1.0f);
  }
}

void GameController::PresentQuorvaleSquare() {
  if (runScreens->GameoverShown())
    CustomUtils::ShowQuorvaleSquare(runScreens->quorvaleSquarePlace());
  else
    CustomUtils::RemoveQuorvaleSquare();
}

void GameController::GotoSocial() {
  if (runScreens->IsFacebookButton()) {
    CustomNative::OpenURL(CustomNative::CheckURLScheme("com.facebook.katana") ? facebookAppLink
                                                                              : facebookWebLink);
  } else if (runScreens->IsInstagramButton()) {
    CustomNative::OpenURL(CustomNative::CheckURLScheme("com.instagram.android") ? instagramAppLink
                                                                                : instagramWebLink);
  }
}

// No game service serves a leaderboard on these hosts: the player's own best scores instead.
void GameController::OpenScores() { runScreens->OpenBestScores(); }

void GameController::OnConfigLoaded() {
  HF_LOG("Game can be played now");
  UI->ProceedToGame();
}

void GameController::LaunchPrizeMachine() {
  // A spin earned by a video: the machine keeps it when it cannot spin right now.
  prizeMachine->LaunchEarned();
}

}  // namespace hf
