// GameController: the rules of challenge runs: the set-up of the picked challenge and its
// effects, the progress text, the goal checks on catches and misses, the challenge clock,
// completion and failure, and the undoing of the view and control effects.
#include <algorithm>

#include "challenges/challenge_text.h"
#include "challenges/challenges_controller.h"
#include "customization/skin_names.h"
#include "gameplay/game_controller.h"
#include "gameplay/sound_controller.h"
#include "persistence/settings_keys.h"
#include "persistence/storage.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/graphics/camera.h"
#include "platform/particles/particle_system.h"
#include "platform/services/haptics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "rig/player_controller.h"
#include "services/custom_utils.h"
#include "ui/run_screens.h"
#include "ui/ui_controller.h"

namespace hf {

namespace {
// Lays the picked challenge's rules over a run that StartGame has just reset, then judges them
// from two sides: catches reach the goal checks through Score, and Update drives the clock once a
// frame. Either side ends in ChallengeCompleted, which schedules Gameover itself, or in
// ChallengeFailed, which goes through Miss and so may lead to a revive. Both ends depend on
// playing, so the first to arrive settles the run. The rules are read from challengeCache, a copy
// made at set-up.
const Vec3 kFailedChallengePoint{0, 4, 0};
constexpr int kChallengeFontSize = 80;
constexpr float kSmallFovShare = 0.625f;  // the view widens by 1 / this: everything looks smaller
constexpr float kFlippedRoll = 180;
constexpr int kFramesPerSecond = 60;
constexpr int kBlinkFrames = 30;
// Compared with timeLimit before it is lowered for the new second.
constexpr int kBlinkBelow = 9;  // the display blinks from 00:09 down
constexpr float kGameoverDelaySeconds = 3;

void Show(Text* t, bool shown) { t->node()->SetActive(shown); }
// The run's end in words, in place of the score and the clock.
void ShowEndNotice(RunScreens& screens, const char* text) {
  screens.noticeField()->SetText(text);
  Show(screens.noticeField(), true);
  Show(screens.scoreField(), false);
  Show(screens.clockField(), false);
}
}  // namespace

// Upside down, the top of the screen shows the floor right in front of the camera, which
// would hide the score and the clock standing 30 units away: they come to the front.
float GameController::PlayPlaneDistance() const {
  return flippedView ? RunScreens::kEndPlaneDistance : RunScreens::kPlayPlaneDistance;
}

void GameController::SetupChallenge(const Challenge* picked) {
  if (!picked) {
    // Only a challenge of the list can be played: back to the challenge screen.
    HF_LOG("challenges: no challenge %d to play", challengeNumber_);
    playing = false;
    UI->GameplayToChallenges();
    return;
  }
  const int number = challengeNumber_;
  CustomUtils::LevelStartEvent(number);
  if (observer) observer->OnChallengeStart(Engine::Get().time.frameCount, number);
  runScreens->scoreField()->fontSize = kChallengeFontSize;
  challengeCache = *picked;
  Camera* cam = player->cam;
  for (const ChallengeEffect& e : challengeCache.effects) {
    switch (e.type) {
      case ChallengeEffectType::NONE:
        break;
      case ChallengeEffectType::REVERSED_CONTROLS:
        player->inversedControls = true;
        break;
      case ChallengeEffectType::TIME_LIMIT:
        hasTimeLimit = true;
        timeLimit = e.value + 1;
        timeLimitValueCache = e.value + 1;
        challengeTimeDt = 0;
        Show(runScreens->clockField(), true);
        break;
      case ChallengeEffectType::ONLY_PERFECTS:
        onlyPerfects = true;
        break;
      case ChallengeEffectType::EXACT_MATCH:
        needExactScore = true;
        break;
      case ChallengeEffectType::SMALL:
        cam->fieldOfView /= kSmallFovShare;
        break;
      case ChallengeEffectType::ONLY_BURSTS:
        onlyBursts = true;
        break;
      case ChallengeEffectType::SPEED:
        challengeSpeed = e.value;
        break;
      case ChallengeEffectType::FLIP_VIEW: {
        flippedView = true;
        Vec3 angles = cam->node()->eulerAngles();
        cam->node()->SetEulerAngles(Vec3(angles.x, angles.y, kFlippedRoll));
        runScreens->SetPlaneDistance(PlayPlaneDistance());
        break;
      }
    }
  }
  RefreshChallengeProgress();
}

void GameController::RefreshChallengeProgress() {
  const ChallengeGoal& goal = challengeCache.goal;
  int progress = score;
  switch (goal.type) {
    case ChallengeGoalType::SURVIVAL:
      runScreens->scoreField()->SetText("SURVIVE");
      return;
    case ChallengeGoalType::PERFECT_SCORE:
      progress = needExactScore ? stats_.combo + stats_.comboExtra : stats_.perfects;
      break;
    case ChallengeGoalType::SCORE:
      break;
  }
  runScreens->scoreField()->SetText(std::to_string(progress) + "/" + std::to_string(goal.value));
}

std::string GameController::ChallengeProgressText() const {
  const ChallengeGoal& goal = challengeCache.goal;
  switch (goal.type) {
    case ChallengeGoalType::SURVIVAL:
      return hasTimeLimit && timeLimit > 0 ? ClockText(timeLimit) + " to go" : "";
    case ChallengeGoalType::PERFECT_SCORE: {
      int reached = needExactScore ? stats_.combo + stats_.comboExtra : stats_.perfects;
      return std::to_string(reached) + "/" + std::to_string(goal.value);
    }
    case ChallengeGoalType::SCORE:
      break;
  }
  return std::to_string(score) + "/" + std::to_string(goal.value);
}

// Score calls this before awarding points and returns at once on true, so the completing perfect
// adds nothing to the score.
bool GameController::CheckPerfectGoal() {
  const ChallengeGoal& goal = challengeCache.goal;
  if (goal.type != ChallengeGoalType::PERFECT_SCORE) return false;
  int reached = needExactScore ? stats_.combo + stats_.comboExtra : stats_.perfects;
  bool met = needExactScore ? reached == goal.value : reached >= goal.value;
  if (!met) return false;
  ChallengeCompleted();
  return true;
}

void GameController::CheckScoreGoals() {
  RefreshChallengeProgress();
  const ChallengeGoal& goal = challengeCache.goal;
  if (goal.type == ChallengeGoalType::SCORE) {
    // A catch can be worth several points and jump over an exact goal: at 8 of 10, a catch worth 4
    // makes 12 and fails the challenge.
    if (needExactScore) {
      if (score == goal.value)
        ChallengeCompleted();
      else if (score > goal.value)
        ChallengeFailed();
    } else if (score >= goal.value) {
      ChallengeCompleted();
    }
  }
  // A completion on this catch has already ended play; the failure then changes nothing.
  if (onlyPerfects && stats_.combo == 0) ChallengeFailed();
}

void GameController::ChallengeCompleted() {
  if (!playing) return;
  playing = false;
  const int number = challengeNumber_;
  if (Storage::vibration == 1) GetHaptics().Play(HapticKind::Success);
  CustomUtils::LevelCompleteEvent(number);
  // The skins a streak of this run unlocked, by name: the reward said where it was won.
  std::string notice = "challenge\ncomplete!";
  for (size_t i = 0; i < unlockedThisRun_.size(); ++i)
    notice += (i == 0 ? "\n" : ", ") + SkinDisplayName(unlockedThisRun_[i]);
  if (!unlockedThisRun_.empty()) notice += " unlocked!";
  ShowEndNotice(*runScreens, notice.c_str());
  runScreens->SetPlaneDistance(RunScreens::kEndPlaneDistance);
  challengeCompleted_ = true;
  runScreens->PlayConfetti();
  Engine::Get()
      .tweens
      .DelayedCall(
          kGameoverDelaySeconds + kMadeThisFrame, [this] { Gameover(); }, TimeBase::Real)
      .SetTarget(this);
  Storage::Save(keys::ChallengeKey(number), 1);
  soundController->Play(Sounds::COMPLETE, 1.0f);
  soundController->Play(Sounds::FIREWORK, 1.0f);
  if (observer) observer->OnChallengeComplete(Engine::Get().time.frameCount, number);
}

void GameController::ChallengeFailed() {
  runScreens->SetPlaneDistance(RunScreens::kEndPlaneDistance);
  Miss(kFailedChallengePoint, true);
}

// Undoes the view and controls but leaves score and statistics alone.
void GameController::ResetGameFromChallenge() { ResetAllEffects(); }

void GameController::ChallengeMissSteps() {
  const int number = challengeNumber_;
  CustomUtils::LevelFailEvent(number);
  // How close it came, before the challenge's page comes back.
  std::string notice = "Challenge\nfailed!\n" + ChallengeProgressText();
  ShowEndNotice(*runScreens, notice.c_str());
  // After an overshoot a revive resumes one point below the goal (never below nothing).
  const ChallengeGoal& goal = challengeCache.goal;
  if (goal.type == ChallengeGoalType::SCORE && needExactScore && score >= goal.value)
    score = std::max(0, goal.value - 1);
  if (hasTimeLimit) {
    timeLimitBeforeRevive = timeLimit + 1;
    timeLimit = -1;  // stopped until play resumes
  }
  if (observer) observer->OnChallengeFail(Engine::Get().time.frameCount, number);
}

void GameController::ChallengeClockStep() {
  if (!hasTimeLimit || timeLimit < 0 || gameMode != GameMode::CHALLENGE) return;
  if (runScreens->RestartCountdownShown()) return;
  Text* field = runScreens->clockField();
  if (challengeTimeDt % kBlinkFrames == 0 && timeLimit <= kBlinkBelow)
    field->node()->SetActive(!field->node()->activeSelf());
  if (challengeTimeDt == 0) {
    --timeLimit;
    challengeTimeDt = kFramesPerSecond;
    std::string display = ClockText(timeLimit);
    if (observer) observer->OnClock(Engine::Get().time.frameCount, display.c_str());
    field->SetText(std::move(display));
    if (timeLimit == 0) {
      if (challengeCache.goal.type == ChallengeGoalType::SURVIVAL)
        ChallengeCompleted();
      else
        ChallengeFailed();
    }
  }
  --challengeTimeDt;
}

void GameController::RestartChallengeClock() {
  if (gameMode != GameMode::CHALLENGE || !hasTimeLimit) return;
  challengeTimeDt = 0;
  timeLimit = challengeCache.goal.type == ChallengeGoalType::SURVIVAL ? timeLimitBeforeRevive
                                                                      : timeLimitValueCache / 2;
  Show(runScreens->clockField(), true);
}

}  // namespace hf
