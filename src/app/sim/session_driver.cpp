/*
 * Runs a game session from a replay, a script or the bot, in that order of preference, and then
 * runs any frames still asked for. Scripts, text replays and the bot feed pointer input through
 * Apply, and Frame then advances the game one step; binary replays put their events in through
 * ReplayPlayer instead. When afterFrame returns false, stopped_ is set and later Frame calls do
 * nothing. The game reports back through the observer callbacks, and FinishRun turns its
 * statistics into one RunReport per run for ReportJson.
 */
#include "app/sim/session_driver.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/replay_session.h"
#include "app/sim/replay_player.h"
#include "gameplay/game_controller.h"
#include "persistence/storage.h"
#include "persistence/timer_controller.h"
#include "platform/core/node.h"
#include "platform/ui/button_list.h"
#include "platform/ui/widgets.h"
#include "ui/ui_controller.h"

namespace hf::app {

namespace {
constexpr int64_t kMenuWaitFrames = 60 * 30;  // start-up may wait up to 3 s; be generous
constexpr int64_t kGameoverLookFrames = 90;   // the bot looks at the game-over screen
}  // namespace

SessionDriver::SessionDriver(const SimOptions& o, GameApp& app, std::FILE* out)
    : o_(o), app_(app), out_(out) {
  if (GameController::instance) GameController::instance->observer = this;
}

// 0.5 on a screen 1080 pixels wide gives 540. Scripts need this; bot and replay positions are in
// pixels already.
float SessionDriver::PixelX(float fraction) const {
  return fraction * float(app_.engine().input.screenWidth());
}

// Acts at once and does not read e.frame: choosing the moment is left to the caller, such as the
// replay loop.
void SessionDriver::Apply(const InputEvent& e) {
  Engine& engine = app_.engine();
  // The pointer reaches the recording through the input; the direct commands are noted here.
  if (e.kind == InputEvent::Start || e.kind == InputEvent::Restart) {
    replay::ReplayEvent c;
    c.kind =
        e.kind == InputEvent::Start ? replay::ReplayEvent::Start : replay::ReplayEvent::Restart;
    app_.recorder().Command(c);
  }
  // A negative y stands for the usual finger height, 35% of the screen height: 672 on a height of
  // 1920.
  Vec2 at(e.x, e.y >= 0 ? e.y : float(engine.input.screenHeight()) * 0.35f);
  switch (e.kind) {
    case InputEvent::Start:
      if (app_.scene().ui) app_.scene().ui->MenuToGameplay();
      break;
    case InputEvent::Restart:
      if (GameController::instance) GameController::instance->Restart();
      break;
    case InputEvent::Down:
      engine.input.PushDown(at);
      pointerDown_ = true;
      break;
    case InputEvent::Move:
      engine.input.PushMove(at);
      break;
    case InputEvent::Up:
      engine.input.PushUp(at);
      pointerDown_ = false;
      break;
  }
}

// Through the same input path as the host's key and pad events.
void SessionDriver::ApplyKeyOrPad(const ScriptCommand& c) {
  Input& in = app_.engine().input;
  if (c.kind == ScriptCommand::Key) in.PushKey(Key(c.code), c.down);
  if (c.kind == ScriptCommand::PadButton) in.PushPadButton(PadButton(c.code), c.down);
  if (c.kind == ScriptCommand::PadStick) in.SetPadStick(c.x, c.y);
}

// A route is stepped first, with or without a bot. After that steering_ acts only while a run is
// on, and playerFinger tells that the player's own press has taken over the pointer.
void SessionDriver::SteerDuringRuns(bool playerFinger) {
  if (route_) StepRoute();
  GameController* g = GameController::instance;
  if (!steering_ || !g) return;
  if (playerFinger) {
    // The player's press replaced the bot's in the input; its release lifts the pointer.
    if (botFinger_) {
      pointerDown_ = botFinger_ = false;
      steering_->Reset();
    }
    return;
  }
  // The bot lifts only a finger it put down itself: a script's press is the script's.
  if (g->playing && (!pointerDown_ || botFinger_)) {
    float x = steering_->Steer(app_.engine(), *g);
    // A negative x means no finger on the screen. Otherwise the first frame presses and the
    // following ones move: -1, 300, 320 from an idle pointer gives nothing, Down, Move.
    if (x < 0) {
      if (pointerDown_) Apply({InputEvent::Up, 0, 0});
    } else {
      Apply({pointerDown_ ? InputEvent::Move : InputEvent::Down, 0, x});
    }
    // Set even when x is negative and no pointer is down: it marks that the bot has this run,
    // which is why the branch below still tests pointerDown_ before lifting.
    botFinger_ = true;
  } else if (!g->playing && botFinger_) {
    if (pointerDown_) Apply({InputEvent::Up, 0, 0});
    botFinger_ = false;
    steering_->Reset();
  }
}

// Steering comes before RunFrame so that its input is there for this frame. Once stopped_ is set
// frameCount stands still, so a loop that waits for frameCount must test stopped_ as well.
void SessionDriver::Frame() {
  if (stopped_) return;
  SteerDuringRuns();
  app_.RunFrame();
  if (afterFrame && !afterFrame()) stopped_ = true;
}

// Presses the first reachable button with that name, skipping unreachable ones of the same name.
// One frame runs between press and release; the release is seen only by the next frame the caller
// runs.
bool SessionDriver::Press(const std::string& name) {
  std::vector<ButtonInfo> buttons;
  ListPressableButtons(app_.engine(), buttons);
  for (const ButtonInfo& b : buttons) {
    if (b.name != name || !b.reachable) continue;
    Vec2 centre(b.pixels.x + b.pixels.width / 2, b.pixels.y + b.pixels.height / 2);
    // Through the same input path a finger uses: down this frame, up the next.
    Apply({InputEvent::Down, 0, centre.x, centre.y});
    Frame();
    Apply({InputEvent::Up, 0, centre.x, centre.y});
    return true;
  }
  return false;
}

// A screen with no listed button does not count as ready, nor does one with a single unreachable
// button: a wait for it goes on until the whole list can be pressed.
bool SessionDriver::TakesPresses() {
  std::vector<ButtonInfo> listed;
  ListPressableButtons(app_.engine(), listed);
  if (listed.empty()) return false;
  for (const ButtonInfo& b : listed)
    if (!b.reachable) return false;  // under a cover that is still fading
  // No shown button, nor anything above it, is still on its way in (a pop-in waits for its
  // delay at scale 0, a list slides).
  const TweenEngine& tweens = app_.engine().tweens;
  Scene& scene = app_.engine().scene;
  std::vector<Button*> buttons;
  for (size_t i = 0; i < scene.rootCount(); ++i) scene.root(i)->GetComponentsInChildren(buttons);
  for (Button* b : buttons) {
    if (!b->isActiveAndEnabled() || !b->interactable) continue;
    // The walk goes up to the root because a moving parent carries the button with it.
    for (const Node* n = b->node(); n; n = n->parent())
      if (tweens.IsSettling(n)) return false;
  }
  return true;
}

// Looks before each frame and once more after the last, so a screen that is already up costs no
// frame, and with maxFrames 2 there are up to three looks and two frames. A stop ends the loop
// early, and the result then tells whether the condition holds at that point.
bool SessionDriver::WaitForScreen(const char* screen, int64_t maxFrames, bool takingPresses) {
  for (int64_t i = 0; i < maxFrames && !stopped_; ++i) {
    if (app_.ScreenName() == screen && (!takingPresses || TakesPresses())) return true;
    Frame();
  }
  return app_.ScreenName() == screen && (!takingPresses || TakesPresses());
}

// c.name is 'connected' or 'ready'. The timer is found once and its pointer is used across frames,
// so it must live through the wait.
bool SessionDriver::WaitForTimer(const ScriptCommand& c, std::string* error) {
  std::string where = o_.scriptPath + ":" + std::to_string(c.line) + ": ";
  const TimerController* timer = nullptr;
  Scene& scene = app_.engine().scene;
  for (size_t i = 0; i < scene.rootCount() && !timer; ++i)
    timer = scene.root(i)->GetComponentInChildren<TimerController>(true);
  if (!timer) {
    *error = where + "'until " + c.name + "' needs a countdown timer, and the scene has none";
    return false;
  }
  bool wantReady = c.name == "ready";
  for (int64_t i = 0; i < c.frames && !stopped_; ++i) {
    if (wantReady ? timer->IsReady() : timer->IsConnected()) return true;
    Frame();
  }
  if (wantReady ? timer->IsReady() : timer->IsConnected()) return true;
  *error = where + "the timer was not " + c.name + " after " + std::to_string(c.frames) + " frames";
  return false;
}

bool SessionDriver::MoveDeviceClock(const ScriptCommand& c, std::string* error) {
  VirtualDeviceClock* clock = app_.engine().virtualClock();
  if (!clock) {
    *error = o_.scriptPath + ":" + std::to_string(c.line) +
             ": this program runs on the real device clock";
    return false;
  }
  // 'clock +1.5' advances by 1,500,000 microseconds, and a negative value goes back. The parser's
  // bound on seconds keeps the product within int64_t.
  clock->Advance(int64_t(c.seconds * 1e6));
  return true;
}

bool SessionDriver::StartRun() {
  if (o_.challenge) return StartChallengeRun();
  if (!WaitForScreen("menu", kMenuWaitFrames)) return false;
  Apply({InputEvent::Start, 0, 0});
  return true;
}

// A changed startFrame is the sign of a new run. OnScore calls this before counting, so the first
// catch of a run gives 1; FinishRun calls it so that a run without catches gives 0, not the count
// of the run before.
void SessionDriver::FollowRun() {
  const GameController* g = GameController::instance;
  if (g && g->stats().startFrame != currentStart_) {
    currentStart_ = g->stats().startFrame;
    catches_ = 0;
  }
}

// Called from OnGameover and again at the end of Run. recordedStart_ makes a second call for the
// same run do nothing, so a run is reported once, and one still going when the session ends is
// reported too. A negative startFrame means there is no run to report.
void SessionDriver::FinishRun() {
  const GameController* g = GameController::instance;
  if (!g || g->stats().startFrame < 0 || g->stats().startFrame == recordedStart_) return;
  FollowRun();
  const RunStats& s = g->stats();
  recordedStart_ = s.startFrame;
  RunReport r;
  r.score = s.score;
  r.perfects = s.perfects;
  r.longestStreak = s.longestStreak;
  r.ballsThrown = s.throws;
  r.frames = s.frames;
  r.gameoverFrame = s.gameoverFrame;
  r.catches = catches_;
  NoteChallenge(r);
  // All kept for the report only: a session without one does not grow with its runs.
  if (!o_.json) runs_.clear();
  runs_.push_back(r);
  ++runsPlayed_;
}

void SessionDriver::PlayBotRuns() {
  AutoplayBot bot(*o_.autoplaySkill, o_.seed);
  for (int run = 0; run < o_.runs && !stopped_; ++run) {
    if (!StartRun()) break;
    bot.Reset();
    GameController* g = GameController::instance;
    int64_t started = app_.engine().time.frameCount;
    int64_t limit = started + 60ll * 60 * 60 * 4;  // even a capped run ends long before this
    while (app_.engine().time.frameCount < limit) {
      // maxFrames counts from this run's start, not from the session's. With a start at frame 200
      // and a cap of 1000 the bot steers while frameCount is at most 1199.
      bool steering = g->playing && app_.engine().time.frameCount - started < o_.maxFrames;
      if (steering) {
        float x = bot.Steer(app_.engine(), *g);
        if (x < 0) {
          if (pointerDown_) Apply({InputEvent::Up, 0, 0});  // the bot lifts its finger
        } else {
          Apply({pointerDown_ ? InputEvent::Move : InputEvent::Down, 0, x});
        }
      } else if (pointerDown_) {
        Apply({InputEvent::Up, 0, 0});  // past the cap the bot lets go, and the run ends
      }
      Frame();
      if (stopped_ || RunEnded()) break;
    }
    if (pointerDown_) Apply({InputEvent::Up, 0, 0});
    for (int64_t i = 0; i < kGameoverLookFrames; ++i) Frame();
    if (app_.ScreenName() == "gameover") Apply({InputEvent::Restart, 0, 0});
    Frame();
  }
}

// Pointer, key and pad commands run no frame themselves; 'start', 'wait', 'until' and 'press' may.
// So 'down 0.4' followed directly by 'move 0.6' goes in before the same frame. A stop found
// between two commands counts as success.
bool SessionDriver::PlayScript(const std::vector<ScriptCommand>& script, std::string* error) {
  for (const ScriptCommand& c : script) {
    if (stopped_) return true;  // the host ended the session
    switch (c.kind) {
      case ScriptCommand::Start:
        if (!StartRun()) {
          *error = o_.scriptPath + ":" + std::to_string(c.line) + ": the menu never came";
          return false;
        }
        break;
      case ScriptCommand::Restart:
        Apply({InputEvent::Restart, 0, 0});
        break;
      case ScriptCommand::Down:
        Apply({InputEvent::Down, 0, PixelX(c.x)});
        break;
      case ScriptCommand::Move:
        Apply({InputEvent::Move, 0, PixelX(c.x)});
        break;
      case ScriptCommand::Up:
        Apply({InputEvent::Up, 0, 0});
        break;
      case ScriptCommand::Wait:
        for (long long i = 0; i < c.frames && !stopped_; ++i) Frame();
        break;
      case ScriptCommand::Background:
        app_.SetPaused(true);
        break;
      case ScriptCommand::Foreground:
        app_.SetPaused(false);
        break;
      case ScriptCommand::Resize:
        app_.OnScreenResized(c.width, c.height);
        break;
      case ScriptCommand::Clock:
        if (!MoveDeviceClock(c, error)) return false;
        break;
      case ScriptCommand::Until:
        if (c.name == "connected" || c.name == "ready") {
          if (!WaitForTimer(c, error)) return false;
          break;
        }
        // A stop during this wait is no error. The message tells a wrong screen from the right one
        // whose buttons did not become pressable in time.
        if (!WaitForScreen(c.name.c_str(), c.frames, c.whenReady) && !stopped_) {
          const std::string where = o_.scriptPath + ":" + std::to_string(c.line) + ": ";
          *error = app_.ScreenName() == c.name
                       ? where + "the screen '" + c.name + "' took no presses after " +
                             std::to_string(c.frames) + " frames"
                       : where + "the screen was still '" + app_.ScreenName() + "' after " +
                             std::to_string(c.frames) + " frames, not '" + c.name + "'";
          return false;
        }
        break;
      case ScriptCommand::Key:
      case ScriptCommand::PadButton:
      case ScriptCommand::PadStick:
        ApplyKeyOrPad(c);
        break;
      case ScriptCommand::Press:
        if (!Press(c.name)) {
          *error = o_.scriptPath + ":" + std::to_string(c.line) + ": no button '" + c.name +
                   "' can be pressed now";
          return false;
        }
        break;
    }
  }
  return true;
}

void SessionDriver::PlayReplay(const ReplayLog& log) {
  size_t next = 0;
  while (app_.engine().time.frameCount < log.endFrame && !stopped_) {
    // With frameCount 130 the next frame is 131, so events stamped 131 or earlier go in now. The
    // game must have been started from the log's seed and best score to repeat the session.
    int64_t coming = app_.engine().time.frameCount + 1;
    while (next < log.events.size() && log.events[next].frame <= coming) Apply(log.events[next++]);
    Frame();
  }
}

void SessionDriver::PlayReplay(const replay::Replay& r) {
  ReplayPlayer player(app_, r);
  while (!stopped_ && player.ApplyDue()) Frame();
}

bool SessionDriver::PlayReplay(const AnyReplay& r, std::string* error) {
  if (!r.binary) {
    PlayReplay(r.text);
    return true;
  }
  // A text log has no rules version to compare, so only the binary form is checked: other rules
  // could compute a different session from the same input.
  if (r.bin.header.rulesVersion != app_.rulesVersion()) {
    *error = RulesMismatch(r.bin.header.rulesVersion, app_.rulesVersion());
    return false;
  }
  PlayReplay(r.bin);
  return true;
}

bool SessionDriver::Run(std::string* error) {
  // A challenge the bot does not reach by itself is walked to before the frames that follow.
  if (o_.challenge && !(o_.autoplaySkill && botStartsRuns && o_.scriptPath.empty()))
    route_ =
        std::make_unique<ChallengeRoute>(o_.challenge, [this](const InputEvent& e) { Apply(e); });
  if (!o_.replayPath.empty()) {
    AnyReplay r;
    if (!AnyReplay::Load(o_.replayPath, &r, error)) return false;
    if (!PlayReplay(r, error)) {
      *error = o_.replayPath + ": " + *error;
      return false;
    }
  } else if (!o_.scriptPath.empty()) {
    if (o_.autoplaySkill) steering_ = std::make_unique<AutoplayBot>(*o_.autoplaySkill, o_.seed);
    std::vector<ScriptCommand> script;
    if (!LoadInputScript(o_.scriptPath, &script, error)) return false;
    if (!PlayScript(script, error)) return false;
  } else if (o_.autoplaySkill && botStartsRuns) {
    PlayBotRuns();
  } else if (o_.autoplaySkill) {
    steering_ = std::make_unique<AutoplayBot>(*o_.autoplaySkill, o_.seed);
  }
  // --frames: the session lasts that many frames in all (or that many more when nothing else ran).
  if (o_.frames >= 0) {
    bool onlyFrames = o_.replayPath.empty() && o_.scriptPath.empty() && !o_.autoplaySkill;
    int64_t until =
        onlyFrames ? o_.frames : std::max<int64_t>(o_.frames, app_.engine().time.frameCount);
    while (app_.engine().time.frameCount < until && !stopped_) Frame();
  }
  FinishRun();
  return true;
}

bool SessionDriver::SaveRecording(std::string* error) const {
  return o_.recordPath.empty() || WriteWholeFile(o_.recordPath, app_.recorder().Session(), error);
}

void SessionDriver::OnThrow(int64_t frame, float z) {
  if (o_.trace) std::fprintf(out_, "%lld throw %.3f\n", (long long)frame, double(z));
}
void SessionDriver::OnScore(int64_t frame, int points, bool perfect) {
  FollowRun();
  ++catches_;
  if (o_.trace)
    std::fprintf(out_, "%lld %s %d\n", (long long)frame, perfect ? "perfect" : "score", points);
}
void SessionDriver::OnMiss(int64_t frame, float x, float y, float z) {
  if (o_.trace)
    std::fprintf(out_, "%lld miss %.3f,%.3f,%.3f\n", (long long)frame, double(x), double(y),
                 double(z));
}
void SessionDriver::OnGameover(int64_t frame, int score) {
  FinishRun();
  if (o_.trace) std::fprintf(out_, "%lld gameover %d\n", (long long)frame, score);
}

// The list of runs is complete only with o_.json set, since FinishRun otherwise keeps the last one
// alone. The result is one line, as -1 turns off indenting, and the replace handler substitutes
// invalid UTF-8 where the default would throw.
std::string SessionDriver::ReportJson() const {
  nlohmann::ordered_json runs = nlohmann::ordered_json::array();
  for (const RunReport& r : runs_) {
    // completed becomes null for a negative value, false for 0 and true for the rest.
    runs.push_back({{"score", r.score},
                    {"perfects", r.perfects},
                    {"longestStreak", r.longestStreak},
                    {"ballsThrown", r.ballsThrown},
                    {"catches", r.catches},
                    {"frames", r.frames},
                    {"gameoverFrame", r.gameoverFrame},
                    {"challenge", r.challenge},
                    {"completed", r.completed < 0 ? nlohmann::ordered_json()
                                                  : nlohmann::ordered_json(r.completed != 0)}});
  }
  nlohmann::ordered_json j;
  j["runs"] = std::move(runs);
  j["bestScore"] = Storage::bestScore;
  j["seed"] = o_.seed;
  j["frames"] = app_.engine().time.frameCount;
  j["state"] = nlohmann::ordered_json::parse(app_.StateJson());
  j["online"] = j["state"]["online"];
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace hf::app
