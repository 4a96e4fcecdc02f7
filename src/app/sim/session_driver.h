#pragma once
// SessionDriver: plays a session of the game for any of the three programs: the headless
// program's frames, bot runs, scripts, recordings and replays, the trace and the JSON report;
// on the desktop and the web, the bot that steers during the player's runs.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/sim/autoplay_bot.h"
#include "app/sim/challenge_route.h"
#include "app/sim/input_script.h"
#include "app/sim/replay_log.h"
#include "app/sim/sim_options.h"
#include "gameplay/run_observer.h"

namespace hf::app {

struct RunReport {
  int score = 0, perfects = 0, longestStreak = 0, ballsThrown = 0, catches = 0;
  int64_t frames = 0, gameoverFrame = -1;
  int challenge = 0;   // 0: a default run
  int completed = -1;  // challenge runs: 1 completed, 0 not; -1 for a default run
};

class SessionDriver : public RunObserver {
 public:
  SessionDriver(const SimOptions& options, GameApp& app, std::FILE* out);
  // Plays the session the options ask for; false with *error for a bad script or replay.
  bool Run(std::string* error);
  std::string ReportJson() const;
  // Writes the --record file (nothing without one); false with *error when it did not land.
  bool SaveRecording(std::string* error) const;
  // Called after every frame (a host with a screen draws it); false stops the session.
  std::function<bool()> afterFrame;
  // The headless program's bot starts its own runs; on a host with a screen starting a run
  // stays the player's and the bot only steers.
  bool botStartsRuns = true;
  // Hosts that run on real time call this before each batch of frames. While a real finger is
  // down (`playerFinger`) the bot lets go and the player steers; it takes over again after.
  void SteerDuringRuns(bool playerFinger = false);
  const std::vector<RunReport>& runs() const { return runs_; }
  // Plays a replay to its end (the options' --replay goes here); false with *error for a
  // binary replay of another rules version.
  bool PlayReplay(const AnyReplay& r, std::string* error);
  // Notes the run in play or just ended (Run does it at its end).
  void FinishRuns() { FinishRun(); }

  // RunObserver: the trace.
  void OnThrow(int64_t frame, float z) override;
  void OnScore(int64_t frame, int points, bool perfect) override;
  void OnMiss(int64_t frame, float x, float y, float z) override;
  void OnGameover(int64_t frame, int score) override;
  void OnChallengeStart(int64_t frame, int number) override;
  void OnChallengeComplete(int64_t frame, int number) override;
  void OnChallengeFail(int64_t frame, int number) override;
  void OnClock(int64_t frame, const char* display) override;

 private:
  void Apply(const InputEvent& e);  // applies now and records
  void Frame();
  bool WaitForScreen(const char* screen, int64_t maxFrames);
  // `until connected` / `until ready` and `clock`: false with *error.
  bool WaitForTimer(const ScriptCommand& c, std::string* error);
  bool MoveDeviceClock(const ScriptCommand& c, std::string* error);
  bool StartRun();
  void PlayBotRuns();
  bool PlayScript(const std::vector<ScriptCommand>& script, std::string* error);
  void PlayReplay(const ReplayLog& log);     // the older text form
  void PlayReplay(const replay::Replay& r);  // the binary form
  void ApplyRecorded(const replay::ReplayEvent& e);
  void FinishRun();  // records the run in play or just ended, once
  void FollowRun();  // notices a new run
  float PixelX(float fraction) const;
  bool Press(const std::string& name);
  // Challenge sessions (sim_challenges.cpp).
  bool StartChallengeRun();  // the bot's: walks the way to the challenge, frame by frame
  void StepRoute();          // hosts' and scripts': one step of the way before a frame
  bool RunEnded() const;     // the run's game over came and its end screen shows
  void NoteChallenge(RunReport& r) const;
  std::unique_ptr<ChallengeRoute> route_;

  const SimOptions& o_;
  GameApp& app_;
  std::FILE* out_;
  std::vector<RunReport> runs_;
  bool pointerDown_ = false;
  bool stopped_ = false;
  bool botFinger_ = false;                 // the finger down is the steering bot's
  std::unique_ptr<AutoplayBot> steering_;  // with --script: the bot steers while a run plays
  int catches_ = 0;                        // catches of the current run
  int64_t currentStart_ = -1;              // start frame of the run the catches belong to
  int64_t recordedStart_ = -1;             // start frame of the last run recorded
};

}  // namespace hf::app
