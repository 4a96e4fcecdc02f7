// GameController: creation, run start and reset, the per-frame cadence and the throwing of
// balls.
#include "gameplay/game_controller.h"

#include <algorithm>

#include "customization/shop_controller.h"
#include "gameplay/ball_controller.h"
#include "gameplay/sound_controller.h"
#include "persistence/storage.h"
#include "platform/core/engine.h"
#include "platform/core/wiring.h"
#include "platform/graphics/camera.h"
#include "platform/particles/particle_system.h"
#include "platform/ui/widgets.h"
#include "rig/player_controller.h"
#include "services/custom_utils.h"
#include "ui/run_screens.h"
#include "ui/ui_controller.h"

namespace hf {

GameController* GameController::instance = nullptr;

namespace {
constexpr float kBaseInterval = 90.0f;    // frames between throws at the slowest cadence
// At the top a throw comes every 90 - 65 = 25 frames.
constexpr float kSpeedUpFrames = 65.0f;   // frames the curve (or SPEED) takes off at its top
constexpr float kProgressThrows = 95.0f;  // catches over which the curve is walked
constexpr float kBurstChance = 0.95f;
constexpr int kBurstMinThrown = 10;
constexpr int kAfterBurstDt = -45;
constexpr int kDefaultFontSize = 140;
}  // namespace

// Only the current instance clears the pointer, so a controller destroyed late does not wipe out
// its successor. Killing the tweens aimed at this object cancels a pending burst throw, whose
// callback holds this. The engine may already be gone at shutdown, hence TryGet.
GameController::~GameController() {
  if (instance == this) instance = nullptr;
  if (Engine* e = Engine::TryGet()) e->tweens.Kill(this);
}

void GameController::CheckWiring(WiringReport& report) const {
  report.Require("GameController.UI", UI);
  report.Require("GameController.runScreens", runScreens);
  report.Require("GameController.shop", shop);
  report.Require("GameController.prizeMachine", prizeMachine);
  report.Require("GameController.player", player);
  report.Require("GameController.soundController (a SoundController on its node)",
                 node()->GetComponent<SoundController>());
}

// The order matters: the shop's hooks are set and Storage::Init has run before the stored ball,
// hoop and net are applied at the end.
void GameController::Awake() {
  instance = this;
  // The layers below reach the run through their own hooks.
  player->isRunPlaying = [this] { return playing; };
  shop->hooks.skinApplied = [this](ItemType type) { ApplySkin(type); };
  shop->hooks.idleRotationOf = [](const Node& skin) {
    const auto* ball = skin.GetComponent<BallController>();
    return ball ? ball->idleRotation : Vec3(0);
  };
  RegisterMethod("PresentQuorvaleSquare", [this] { PresentQuorvaleSquare(); });
  soundController = node()->GetComponent<SoundController>();
  Storage::Init();
  CustomUtils::InstallVideoCallbacks([this] { OnVideoCompleted(); }, [this] { OnVideoFailed(); });
  Engine::Get().input.multiTouchEnabled = false;
  // The frame rate is the engine's: 60 game frames a second on every host.
  balls.clear();
  balls.reserve(BALLS_POOL_SIZE);
  CustomUtils::RequestQuorvaleSquare();
  player->node()->SetActive(true);
  UI->Init();
  shop->Apply(Storage::ball, ItemType::BALL);
  shop->Apply(Storage::hoop, ItemType::HOOP);
  shop->Apply(Storage::net, ItemType::NET);
}

void GameController::StartGame(GameMode mode, const Challenge* challenge, int number) {
  gameMode = mode;
  challengeNumber_ = mode == GameMode::CHALLENGE ? number : 0;
  challengeCompleted_ = false;
  unlockedThisRun_.clear();
  // Has to run while flippedView still holds the last run's value, since ResetAllEffects uses it
  // to decide whether to turn the camera back. Clearing the flag first would leave the view upside
  // down.
  ResetGame();
  playing = true;
  player->PutBack();
  soundController->Play(Sounds::STARTUP, 0.8f);
  runScreens->scoreField()->fontSize = kDefaultFontSize;
  needExactScore = false;
  onlyPerfects = false;
  onlyBursts = false;
  timeLimit = -1;
  timeLimitValueCache = -1;
  hasTimeLimit = false;
  flippedView = false;
  challengeSpeed = 1;
  stats_ = RunStats{};
  stats_.startFrame = Engine::Get().time.frameCount;
  streak_ = 0;
  // Last, so the defaults above cannot overwrite what the challenge sets.
  if (gameMode == GameMode::CHALLENGE) SetupChallenge(challenge);
}

void GameController::ResetGame() {
  ResetAllEffects();
  Reset();
  player->Reset();
}

void GameController::ResetAllEffects() {
  Node* camNode = player->cam->node();
  if (flippedView) {
    Vec3 e = camNode->eulerAngles();
    // Only the roll about z is taken out; the camera keeps its pitch and heading.
    camNode->SetEulerAngles(Vec3(e.x, e.y, 0));
    flippedView = false;
  }
  player->cam->fieldOfView = player->fov;
  player->inversedControls = false;
}

void GameController::Reset() {
  ballsThrown_ = 0;
  stats_.revived = false;
  dt = 0;
  stats_.combo = 0;
  stats_.comboExtra = 0;
  score = 0;
  ResetAllBallsEffects();
  ShowScore();
  skipNextSpawn = false;
  spawnQueueSize = 0;
  runScreens->ResetHud();
  newRecord = false;
}

void GameController::Restart() {
  AdBreak();
  player->Reset();
  UI->GameoverToMenu();
}

void GameController::Update() {
  // A paused run's clocks stand: the throwing cadence and the challenge clock count frames.
  if (!playing || Engine::Get().gamePaused()) return;
  ++stats_.frames;
  // Progress runs from 0 to 1 and stays at 1 from a count of 95 on.
  float t = std::min(float(ballsThrown_) / kProgressThrows, 1.0f);
  float c = difficulty.Evaluate(t);
  // A challenge has a fixed cadence instead of the curve: challengeSpeed 1 takes nothing off the
  // 90 frames, 2 takes off about 21.7, so a throw comes on the 69th, and 4 takes off the full 65.
  float s = gameMode == GameMode::CHALLENGE ? float(challengeSpeed - 1) * kSpeedUpFrames / 3.0f
                                            : c * kSpeedUpFrames;
  if (float(dt) >= kBaseInterval - s) {
    // Zeroed before the throw, because SpawnBall may set dt itself.
    dt = 0;
    SpawnBall();
  }
  ++dt;
  ChallengeClockStep();
}

// Settings and progress are written out when the app goes to the background, as it may be ended
// there without further notice.
void GameController::OnApplicationPause(bool paused) {
  if (paused) Storage::Flush();
}

// Throws one ball, and for a burst calls itself again after a delay until the queue is empty. A
// burst of 3 is this call plus two delayed ones, all at the same z.
void GameController::SpawnBall() {
  Random& random = Engine::Get().random;
  // About one throw in twenty starts a burst, once the count is above 10.
  bool burst = random.Value() > kBurstChance && ballsThrown_ > kBurstMinThrown;
  if (gameMode == GameMode::CHALLENGE) burst = burst || onlyBursts;
  // The queue test keeps a throw inside a running burst from starting another.
  if (burst && spawnQueueSize == 0) {
    int n = random.Range(2, 4);
    spawnQueueSize = n;
    // Lowers the count the cadence is read from: at 40, a burst of 3 leaves 37, so the pace eases
    // a little.
    ballsThrown_ -= n;
    // While this is set, balls are still thrown, but at prevBallPosition instead of a random
    // place.
    skipNextSpawn = true;
    if (gameMode == GameMode::CHALLENGE && onlyBursts)
      prevBallPosition = random.Range(-kSpawnSpread, kSpawnSpread);
  }
  if (balls.empty()) return;  // a run without a pool is a wiring fault
  // If no ball is free, the first of the pool is thrown again, even in mid-flight.
  BallController* ball = balls.front();
  for (BallController* b : balls)
    if (b->dead) {
      ball = b;
      break;
    }
  GameComboState state = GameComboState(stats_.combo);
  if (skipNextSpawn) {
    ball->SpawnAtZ(state, prevBallPosition);
    if (--spawnQueueSize == 0) {
      skipNextSpawn = false;
      // Starting below zero adds 45 frames of rest after a burst: 135 instead of 90 at the slowest
      // cadence.
      dt = kAfterBurstDt;
    } else {
      Engine::Get()
          .tweens
          .DelayedCall(
              kBurstSpacingSeconds, [this] { SpawnBall(); }, TimeBase::Fixed)
          .SetTarget(this);
    }
  } else {
    ball->Spawn(state);
  }
  // Read back from the ball because Spawn picks its z itself; a burst that starts next lands on
  // this spot.
  prevBallPosition = ball->node()->position().z;
  NoteThrow(prevBallPosition);
}

void GameController::NoteThrow(float z) {
  ++stats_.throws;
  if (observer) observer->OnThrow(Engine::Get().time.frameCount, z);
}

void GameController::SetAllBallsState(GameComboState state) {
  for (BallController* b : balls) b->SetBallState(state);
}

void GameController::ResetAllBallsEffects() {
  for (BallController* b : balls) b->ResetEffects();
}

void GameController::ShowScore() { runScreens->scoreField()->SetText(std::to_string(score)); }

}  // namespace hf
