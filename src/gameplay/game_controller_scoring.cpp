// GameController: catches, combos, misses, the revive decision and game over.
#include <algorithm>
#include <cmath>

#include "customization/shop_controller.h"
#include "gameplay/ball_controller.h"
#include "gameplay/first_minute_tips.h"
#include "gameplay/game_controller.h"
#include "gameplay/sound_controller.h"
#include "persistence/best_scores.h"
#include "persistence/settings_keys.h"
#include "persistence/storage.h"
#include "platform/core/engine.h"
#include "platform/services/haptics.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "rig/player_controller.h"
#include "services/custom_utils.h"
#include "ui/run_screens.h"
#include "ui/ui_controller.h"

namespace hf {

namespace {
// Ceiling of stats_.combo, so the casts to GameComboState in Score see 0 to 3; perfects beyond it
// are counted in stats_.comboExtra.
constexpr int kFireCombo = 3;
constexpr float kMarkerDepth = -1.2f;
constexpr float kMarkerSide = 4.0f;
constexpr float kDefaultPause = 1.0f;
constexpr float kChallengePause = 2.0f;
constexpr float kReviveMinShare = 0.2f;
}  // namespace

// Runs for a catch while play is on. Effects and the combo come first, then points, streak and
// observer, and the challenge checks last, because those can end the run.
void GameController::Score(bool perfect) {
  if (!playing) return;
  if (perfect) {
    ++stats_.combo;
    if (stats_.combo > kFireCombo)
      ++stats_.comboExtra;
    else
      SetAllBallsState(GameComboState(stats_.combo));
    // The fourth perfect in a row lifts combo to 4, adds 1 to comboExtra and is cut back to 3
    // here, so the pitch becomes 1.1 and the fire branch runs again.
    stats_.combo = std::min(kFireCombo, stats_.combo);
    float pitch = 1.0f + 0.1f * float(stats_.comboExtra);
    if (stats_.combo == kFireCombo) {
      soundController->Play(Sounds::FIRE2, 0.5f);
      soundController->Play(Sounds::FIRE_THROW, 1.0f);
      soundController->PlayPitch(Sounds::PERFECT, pitch, 0.4f);
      Vibrate();
      player->ShakeCamera();
    } else {
      GetHaptics().Play(HapticKind::HeavyImpact);
    }
    player->PlayComboEffect(GameComboState(stats_.combo));
    player->ShowPerfectRing();
    soundController->PlayPitch(Sounds::SWISH, pitch, 1.0f);
    ++stats_.perfects;
    // When this perfect meets a perfect goal, ChallengeCompleted has already stopped play, so the
    // catch adds no points.
    if (gameMode == GameMode::CHALLENGE && CheckPerfectGoal()) return;
  } else {
    stats_.combo = 0;
    stats_.comboExtra = 0;
    ResetAllBallsEffects();
    player->ResetComboEffects();  // the streak is over: so is its flame
    soundController->Play(Sounds::NET, 0.4f);
  }
  if (!playing) return;
  // A plain catch gives 1 point; perfects in a row give 2, 3, 4, then 5 (3 + 1 + 1), and so on.
  int points = stats_.combo + stats_.comboExtra + 1;
  player->PlayScoreEffect(GameComboState(stats_.combo), stats_.comboExtra, points);
  score += points;
  ShowScore();
  ++ballsThrown_;

  streak_ = perfect ? streak_ + 1 : 0;
  // Must precede CheckScoreGoals: a completion there builds its notice from the skins this call
  // may add to unlockedThisRun_.
  if (perfect) NotePerfectStreak();
  stats_.longestStreak = std::max(stats_.longestStreak, streak_);
  stats_.score = score;
  if (observer) observer->OnScore(Engine::Get().time.frameCount, points, perfect);
  if (tips) tips->Caught(perfect, streak_);

  if (gameMode == GameMode::CHALLENGE) CheckScoreGoals();
}

// Keeps the marker at x -1.2 or lower and within 4 units to either side: (0.5, 2, -7) becomes
// (-1.2, 2, -4).
Vec3 GameController::MissMarkerPosition(Vec3 p) {
  float side = p.z < 0 ? -1.0f : 1.0f;
  return Vec3(std::min(p.x, kMarkerDepth), p.y, side * std::min(kMarkerSide, std::fabs(p.z)));
}

// ChallengeFailed passes force, so a broken challenge rule ends the run even at score 0.
void GameController::Miss(Vec3 failedBallPos, bool force) {
  bool survival =
      gameMode == GameMode::CHALLENGE && challengeCache.goal.type == ChallengeGoalType::SURVIVAL;
  if (!survival && score == 0 && !force) {
    if (tips && playing) tips->FreeMiss();  // said once: why nothing happened
    return;
  }
  Vec3 marker = MissMarkerPosition(failedBallPos);
  // Only the first miss counts: later ones, or one after a completed challenge, find play stopped
  // and schedule no second decision.
  if (!playing) return;
  playing = false;
  Storage::Flush();  // the run's streak record, held in memory through play
  if (tips) tips->RunOver();
  if (Storage::vibration == 1) GetHaptics().Play(HapticKind::Error);
  player->ShowFail(marker);
  player->ResetComboEffects();  // no flame over the revive offer, the game-over or the menu
  soundController->Play(Sounds::FAIL, 1.0f);
  if (observer) observer->OnMiss(Engine::Get().time.frameCount, marker.x, marker.y, marker.z);
  float pause = kDefaultPause;
  if (gameMode == GameMode::CHALLENGE) {
    ChallengeMissSteps();
    pause = kChallengePause + kMadeThisFrame;
  }
  Engine::Get()
      .tweens
      .DelayedCall(
          pause, [this] { ReviveDecision(); }, TimeBase::Real)
      .SetTarget(this);
}

void GameController::ReviveDecision() {
  runScreens->SetPlaneDistance(RunScreens::kEndPlaneDistance);
  if (gameMode == GameMode::CHALLENGE) {
    ShowScore();
    runScreens->noticeField()->node()->SetActive(false);
  }
  bool ready = CustomUtils::IsRewardedVideoReady();
  // Challenge runs skip the score test below. In a default run with a best of 50, scores 11 to 50
  // qualify, while 10 and 51 do not.
  bool qualifies = true;
  if (gameMode == GameMode::DEFAULT) {
    // With no best score yet no run qualifies.
    float r = Storage::bestScore != 0 ? float(score) / float(Storage::bestScore) : 0.0f;
    qualifies = Storage::bestScore != 0 && r > kReviveMinShare && r <= 1.0f;
  }
  // Revive() sets stats_.revived, so the next miss of a revived run goes to game over.
  if (qualifies && ready && !stats_.revived) {
    CustomUtils::DesignEvent("Game:ReviveSuggested");
    UI->GameplayToRevive();
  } else {
    UI->GameplayToGameover(false);
  }
}

void GameController::Gameover() {
  SettingsBatch batch(GetSettings());  // the best, the list of bests, the streak: one write
  ++gameoverCount_;
  CustomUtils::DesignEvent("Game:Gameovers", float(gameoverCount_));
  // Equalling the best is no record, and challenge scores never touch it.
  if (gameMode == GameMode::DEFAULT && score > Storage::bestScore) {
    Storage::Save(keys::kBestScore, score);
    BestScores::Record(score, Engine::Get().deviceClock().NowMicros() / 1000000);
    CustomUtils::DesignEvent("Game:Score", float(score));
    newRecord = true;
  }
  // TakeOffTriedSkin acts only on FINISHED, so without this step the tried skin would stay on.
  if (shop->tryState == TryAttemptState::STARTED) shop->tryState = TryAttemptState::FINISHED;
  if (shouldRequestReview) reviewRequestApproved = true;
  // Copied again because ChallengeMissSteps may have lowered score since the last catch.
  stats_.score = score;
  stats_.gameoverFrame = Engine::Get().time.frameCount;
  if (observer) observer->OnGameover(stats_.gameoverFrame, score);
  // Comes last, as it reads the newRecord and gameoverCount_ set above to choose the confetti and
  // the square.
  OnInterstitielClosed();
}

void GameController::Vibrate() {
  if (Storage::vibration == 1) GetHaptics().Play(HapticKind::Success);
}

}  // namespace hf
