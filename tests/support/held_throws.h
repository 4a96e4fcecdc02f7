#pragma once
// Runs whose balls a test throws by hand: a cadence so slow that it never comes round to a
// throw of its own. A run's difficulty curve takes frames off the interval between throws and
// a challenge's speed does so in a challenge run; large negative values add them instead.
#include "challenges/challenge.h"
#include "gameplay/game_controller.h"
#include "platform/core/curve.h"

namespace hf::test {

inline void HoldThrows(GameController& g) { g.difficulty = AnimationCurve::Constant(-1e7f); }
inline void HoldThrows(Challenge& c) {
  c.effects.push_back({ChallengeEffectType::SPEED, -100000000});
}

}  // namespace hf::test
