#pragma once
// GameController: the run controller, reached as GameController::instance. It wires the game
// together at creation, owns the ball pool, begins and resets runs and throws balls on a
// frame-counted cadence that speeds up along the difficulty curve, with now and then a burst
// of two or three balls. Scoring, combos, misses and game over (game_controller_scoring.cpp),
// revive, rewarded-video targets and ad breaks (game_controller_ads.cpp), skin application
// (game_controller_skins.cpp) and the challenge rules (game_controller_challenge.cpp) are
// further operations of the same component.
//
// Scene wiring: UI, player, difficulty. soundController is the SoundController on the same
// node, found at creation; all three are checked at assembly (CheckWiring) and trusted after.
// Social links default to the publisher's pages and may be rewired.
#include <string>
#include <vector>

#include "challenges/challenge.h"
#include "gameplay/game_types.h"
#include "gameplay/run_observer.h"
#include "platform/core/behaviour.h"
#include "platform/core/curve.h"
#include "platform/core/math.h"

namespace hf {

class BallController;
class PlayerController;
class SoundController;
class UIController;

class GameController : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(GameController)
  ~GameController() override;

  static GameController* instance;
  UIController* UI = nullptr;
  SoundController* soundController = nullptr;
  PlayerController* player = nullptr;
  std::vector<BallController*> balls;
  static constexpr int BALLS_POOL_SIZE = 10;
  int dt = 0;
  int combo = 0;
  int comboExtra = 0;
  int score = 0;
  bool newRecord = false;
  int ballsThrown = 0;
  bool playing = false;
  bool reviveUsed = false;
  int gameoverCount = 0;
  AnimationCurve difficulty;
  VideoAdTarget currentVideoAdTarget = VideoAdTarget::NONE;
  GameMode gameMode = GameMode::DEFAULT;
  Challenge challengeCache;
  bool shouldRequestReview = false;
  bool reviewRequestApproved = false;
  bool needExactScore = false;
  int perfectCount = 0;
  bool onlyPerfects = false;
  bool onlyBursts = false;
  int timeLimit = -1;
  int timeLimitValueCache = 0;
  bool hasTimeLimit = false;
  int challengeTimeDt = 0;
  bool flippedView = false;
  int challengeSpeed = 1;
  int timeLimitBeforeRevive = 0;
  bool skipNextSpawn = false;
  int spawnQueueSize = 0;
  float prevBallPosition = 0;

  // Social links of the game-over screen.
  std::string facebookAppLink = "fb://page/quorvale";
  std::string facebookWebLink = "https://www.facebook.com/quorvale";
  std::string instagramAppLink = "instagram://user?username=quorvale";
  std::string instagramWebLink = "https://www.instagram.com/quorvale";

  static constexpr float kBurstSpacingSeconds = 0.13f;
  static constexpr float kSquareDelaySeconds = 0.8f;

  // Rule events for the headless trace and tests; not owned.
  RunObserver* observer = nullptr;
  const RunStats& stats() const { return stats_; }

  void Awake() override;
  void CheckWiring(WiringReport& report) const override;
  void Update() override;

  // Runs.
  void StartGame(GameMode mode);
  void ResetGame();
  void ResetAllEffects();
  void Restart();

  // Scoring, misses, game over.
  void Score(bool perfect);
  void Miss(Vec3 failedBallPos, bool force);
  void Gameover();
  void Vibrate();
  static Vec3 MissMarkerPosition(Vec3 failedBallPos);

  // Challenge runs.
  void ChallengeCompleted();
  void ChallengeFailed();
  void ResetGameFromChallenge();

  // Revive, videos, ad breaks, social links, start-up.
  void OnVideoCompleted();
  void OnVideoFailed();
  void TryRevive();
  void SkipRevive();
  void TryTry();
  void TrySpin();
  void StartFromRevive();
  void OnInterstitielClosed();
  void PresentQuorvaleSquare();
  void GotoSocial();
  void OpenScores();
  void OnConfigLoaded();

  // Skin application; ApplySkin picks the kind's one.
  void ApplySkin(ItemType type);
  // A perfect grew the streak: the shop keeps the best and may unlock its CHALLENGE skins.
  void NotePerfectStreak();
  void ApplyBall();
  void ApplyHoop();
  void ApplyNet();

 private:
  void Reset();
  void SpawnBall();
  void ReviveDecision();
  void Revive();
  void AdBreak();
  void SetAllBallsState(GameComboState state);
  void ResetAllBallsEffects();
  void ShowScore();
  void NoteThrow(float z);
  void LaunchPrizeMachine();

  // Challenge hooks of the run: set-up at start, progress text, goal checks and the clock.
  void SetupChallenge();
  void RefreshChallengeProgress();
  bool CheckPerfectGoal();
  void CheckScoreGoals();
  void ChallengeMissSteps();
  void ChallengeClockStep();
  void RestartChallengeClock();
  int ChallengeNumber() const;      // the picked challenge's number, 0 before any pick
  float PlayPlaneDistance() const;  // where the score and clock stand in front of the camera

  RunStats stats_;
  int streak_ = 0;
  int quorvaleSquareGameoverCount = 0;  // the game over that next shows the square
};

}  // namespace hf
