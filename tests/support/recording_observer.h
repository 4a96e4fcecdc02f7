#pragma once
// Collects the rule events of runs, for tests to read back: throws, scores, misses (and where
// the last miss marker went), game overs, and a challenge's clock, completion and failure.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/run_observer.h"

namespace hf::test {

struct RecordingObserver : RunObserver {
  struct Clock {
    int64_t frame;
    std::string display;
  };
  std::vector<std::pair<int64_t, float>> throws;
  std::vector<std::pair<int, bool>> scores;
  int misses = 0;
  std::vector<float> missMarker;
  int gameovers = 0;
  std::vector<Clock> clocks;
  int64_t completedAt = -1, failedAt = -1;

  void OnThrow(int64_t frame, float z) override { throws.push_back({frame, z}); }
  void OnScore(int64_t, int points, bool perfect) override { scores.push_back({points, perfect}); }
  void OnMiss(int64_t, float x, float y, float z) override {
    ++misses;
    missMarker = {x, y, z};
  }
  void OnGameover(int64_t, int) override { ++gameovers; }
  void OnChallengeComplete(int64_t frame, int) override { completedAt = frame; }
  void OnChallengeFail(int64_t frame, int) override { failedAt = frame; }
  void OnClock(int64_t frame, const char* display) override { clocks.push_back({frame, display}); }
};

}  // namespace hf::test
