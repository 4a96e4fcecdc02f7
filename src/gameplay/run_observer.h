#pragma once
// A listener for the rule events of a run, for the headless program's trace and for tests.
// GameController calls it synchronously; a null observer costs nothing.
#include <cstdint>

namespace hf {

class RunObserver {
 public:
  virtual ~RunObserver() = default;
  virtual void OnThrow(int64_t frame, float z) {}
  virtual void OnScore(int64_t frame, int points, bool perfect) {}
  virtual void OnMiss(int64_t frame, float x, float y, float z) {}
  virtual void OnGameover(int64_t frame, int score) {}
  // Challenge runs: start, completion, failure (a counted miss), and the clock's display
  // each time it changes ("00:09").
  virtual void OnChallengeStart(int64_t frame, int number) {}
  virtual void OnChallengeComplete(int64_t frame, int number) {}
  virtual void OnChallengeFail(int64_t frame, int number) {}
  virtual void OnClock(int64_t frame, const char* display) {}
};

// Per-run figures GameController keeps whether or not an observer is set.
struct RunStats {
  int score = 0;
  int perfects = 0;
  int longestStreak = 0;
  int combo = 0;       // the streak's ball state: 0 plain up to 3 on fire
  int comboExtra = 0;  // perfects past fire, each worth a point more
  bool revived = false;
  int throws = 0;
  int64_t startFrame = -1;
  int64_t frames = 0;          // per-frame steps taken while playing
  int64_t gameoverFrame = -1;  // -1 until the run's game over
};

}  // namespace hf
