#pragma once
// The words a challenge is shown with: its info page's title and description, and the clock's
// minutes-and-seconds.
#include <string>

#include "challenges/challenge.h"

namespace hf {

// "0" + whole minutes + ":" + two-digit seconds, as in 01:30 or 00:09; a single minute digit
// after the "0" fits every limit below ten minutes.
std::string ClockText(int seconds);
// "challenge 7".
std::string ChallengeTitle(int number);
// The goal, then one line per effect in list order ("Score 33 points\n- flipped view").
std::string ChallengeInfoText(const Challenge& challenge);

}  // namespace hf
