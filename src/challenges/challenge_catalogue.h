#pragma once
// The fixed list of challenges, in their numbered order (challenge n is entry n - 1).
#include <vector>

#include "challenges/challenge.h"

namespace hf {

constexpr int kChallengeCount = 42;

// kChallengeCount challenges.
std::vector<Challenge> BuildChallengeCatalogue();

}  // namespace hf
