#pragma once
// GameController: the run controller, reached as GameController::instance. It wires the game
// together at creation, owns the ball pool, begins and resets runs and throws balls on a
// frame-counted cadence that speeds up along the difficulty curve, with now and then a burst
// of two or three balls. Scoring, combos, misses and game over (game_controller_scoring.cpp),
// revive, rewarded-video targets and ad breaks (game_controller_ads.cpp), skin application
// (game_controller_skins.cpp) and the challenge rules (game_controller_challenge.cpp) are
// further operations of the same component.
//
// Scene wiring: UI (the moves between screens), runScreens (the run's texts and panels), shop,
// prizeMachine, player, difficulty. soundController is the SoundController on the same node,
// found at creation; all are checked at assembly (CheckWiring) and trusted after. The run
// installs its hooks into the rig and the catalogue at creation.
// Social links default to the publisher's pages and may be rewired.
// The working state of a run is private: others read it through stats() (the combo, the
// perfects, whether the run was revived) and the run observer's events.
#include <string>
#include <vector>

#include "challenges/challenge.h"
#include "gameplay/game_types.h"
#include "gameplay/run_observer.h"
#include "platform/core/behaviour.h"
#include "platform/core/curve.h"
#include "platform/core/math.h"
#include "platform/core/time.h"

namespace hf {

class BallController;
class FirstMinuteTips;
class PlayerController;
class PrizeMachineController;
class RunScreens;
class ShopController;
class SoundController;
class UIController;

class GameController : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(GameController)
  ~GameController() override;

  static GameController* instance;
  UIController* UI = nullptr;
  RunScreens* runScreens = nullptr;
  ShopController* shop = nullptr;
  PrizeMachineController* prizeMachine = nullptr;
  SoundController* soundController = nullptr;
  PlayerController* player = nullptr;
  std::vector<BallController*> balls;
  static constexpr int BALLS_POOL_SIZE = 10;
  int score = 0;
  bool newRecord = false;
  bool playing = false;
  AnimationCurve difficulty;
  GameMode gameMode = GameMode::DEFAULT;
  bool shouldRequestReview = false;
  bool reviewRequestApproved = false;

  // Social links of the game-over screen.
  std::string facebookAppLink = "fb://page/quorvale";
  std::string facebookWebLink = "https://www.facebook.com/quorvale";
  std::string instagramAppLink = "instagram://user?username=quorvale";
  std::string instagramWebLink = "https://www.instagram.com/quorvale";

  static constexpr float kBurstSpacingSeconds = 0.13f;
  static constexpr float kSquareDelaySeconds = 0.8f;

  // Rule events for the headless trace and tests; not owned.
  RunObserver* observer = nullptr;
  // The first minute's tips (wired at assembly; none in bare tests).
  FirstMinuteTips* tips = nullptr;
  const RunStats& stats() const { return stats_; }
  // Catches walked along the difficulty curve (a burst takes its size off).
  int ballsThrown() const { return ballsThrown_; }
  int gameoverCount() const { return gameoverCount_; }
  VideoAdTarget currentVideoAdTarget() const { return videoTarget_; }

  void Awake() override;
  void CheckWiring(WiringReport& report) const override;
  void Update() override;
  // A delayed call made during a frame is advanced by that frame's tween step too: the ends of
  // a challenge add it back, so 3 s after a completion is 180 frames after it, not 179.
  static constexpr float kMadeThisFrame = float(Time::kFrameSeconds);

  // Leaving to the background stores the records play held in memory.
  void OnApplicationPause(bool paused) override;

  // Runs. A challenge run plays the challenge given with its number; a challenge run without
  // one goes back to the challenge screen.
  void StartGame(GameMode mode, const Challenge* challenge = nullptr, int challengeNumber = 0);
  int challengeNumber() const { return challengeNumber_; }  // 0 outside challenge runs
  bool challengeCompleted() const { return challengeCompleted_; }
  void ResetGame();
  void ResetAllEffects();
  void Restart();
  // The player left the run in play (the pause screen's restart and menu buttons): it ends
  // without a game over (game_controller_pause.cpp).
  void AbandonRun();
  // The pause screen's restart: the run in play left, a new one of the same kind (the same
  // challenge) begun.
  void RestartRun();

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
  // The shop's try candidate worn for one run (the selection stays); false when it is not a
  // skin of its kind in the catalogue. TakeOffTriedSkin puts the selection back after that run.
  bool WearTryCandidate();
  void TakeOffTriedSkin();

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
  void SetupChallenge(const Challenge* picked);
  void RefreshChallengeProgress();
  // How far a challenge run got towards its goal: "28/33", or the clock left to survive.
  std::string ChallengeProgressText() const;
  bool CheckPerfectGoal();
  void CheckScoreGoals();
  void ChallengeMissSteps();
  void ChallengeClockStep();
  void RestartChallengeClock();
  float PlayPlaneDistance() const;  // where the score and clock stand in front of the camera

  RunStats stats_;  // also holds the combo, the perfects and whether the run was revived
  int streak_ = 0;
  int ballsThrown_ = 0;
  int gameoverCount_ = 0;
  VideoAdTarget videoTarget_ = VideoAdTarget::NONE;
  int dt = 0;  // per-frame steps since the last throw; held far below zero during a revive
  bool skipNextSpawn = false;  // a burst is under way: its balls come from one place
  int spawnQueueSize = 0;      // balls of the burst still to come
  float prevBallPosition = 0;

  // The picked challenge and its effects on this run.
  Challenge challengeCache;
  int challengeNumber_ = 0;
  bool challengeCompleted_ = false;
  std::vector<std::string> unlockedThisRun_;  // skin ids a streak of this run unlocked
  bool needExactScore = false;
  bool onlyPerfects = false;
  bool onlyBursts = false;
  bool flippedView = false;
  int challengeSpeed = 1;
  // The challenge clock: seconds left (-1 while stopped), frames to the next second, the
  // limit it started from and where it stood at the counted miss.
  bool hasTimeLimit = false;
  int timeLimit = -1;
  int challengeTimeDt = 0;
  int timeLimitValueCache = 0;
  int timeLimitBeforeRevive = 0;
  int quorvaleSquareGameoverCount = 0;  // the game over that next shows the square
};

}  // namespace hf
