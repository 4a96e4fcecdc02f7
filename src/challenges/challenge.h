#pragma once
// Challenge records: a goal plus an ordered list of effects. Plain values, copied whole into
// the run controller when a challenge run starts.
#include <cstdint>
#include <vector>

namespace hf {

enum class ChallengeGoalType : int32_t { SCORE = 0, PERFECT_SCORE = 1, SURVIVAL = 2 };

enum class ChallengeEffectType : int32_t {
  NONE = 0,
  REVERSED_CONTROLS = 1,
  TIME_LIMIT = 2,
  ONLY_PERFECTS = 3,
  EXACT_MATCH = 4,
  SMALL = 5,
  ONLY_BURSTS = 6,
  SPEED = 7,
  FLIP_VIEW = 8
};

struct ChallengeGoal {
  ChallengeGoalType type = ChallengeGoalType::SCORE;
  int32_t value = 0;
};

struct ChallengeEffect {
  ChallengeEffectType type = ChallengeEffectType::NONE;
  int32_t value = 0;
};

struct Challenge {
  ChallengeGoal goal;
  std::vector<ChallengeEffect> effects;
};

}  // namespace hf
