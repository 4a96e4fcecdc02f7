// The words of the challenge page and the clock.
#include "challenges/challenge_text.h"

#include <gtest/gtest.h>

#include "challenges/challenge_catalogue.h"

using namespace hf;

namespace {
using G = ChallengeGoalType;
using E = ChallengeEffectType;
}  // namespace

// The strings are compared whole, so the trailing space in "Make 5 perfects " and the space after
// a line break are part of what the page must produce. A tidied space in the text builder breaks
// this table.
TEST(ChallengeText, EveryShippedExample) {
  const std::vector<Challenge> list = BuildChallengeCatalogue();
  const std::vector<std::pair<int, std::string>> table = {
      {1, "Score 33 points"},
      {2, "Make 5 perfects "},
      {3, "Score exactly \n33 points"},
      {4, "Make 5 perfects \n- only perfects"},
      {7, "Score 33 points\n- flipped view"},
      {8, "Score 33 points\n- tiny"},
      {9, "Score 33 points\n in less than 00:20"},
      {10, "Survive for 00:30"},
      {11, "Survive for 00:10\n- inverse controls"},
      {12, "Make 5 perfects \nin a row\n- inverse controls"},
      {14, "Survive for 00:20\n- bursts only\n- only perfects"},
      {38, "Survive for 01:00"},
  };
  // Challenge numbers start at 1 and the vector at 0, so number 38 reads list[37]. The index is
  // not checked: a catalogue with fewer than 38 entries would be read past its end.
  for (const auto& [number, text] : table)
    EXPECT_EQ(ChallengeInfoText(list[size_t(number - 1)]), text) << "challenge " << number;
  EXPECT_EQ(ChallengeTitle(7), "challenge 7");
}

TEST(ChallengeText, MadeUpRecords) {
  struct Case {
    const char* what;
    Challenge challenge;
    std::string text;
  };
  // Effects are listed in the order the record holds them, and the first two cases differ in that
  // order alone. Swapping two entries of a record is therefore a change of input, not a matter of
  // style.
  const std::vector<Case> cases = {
      {"reversed before flipped: both lines",
       {{G::SCORE, 10}, {{E::REVERSED_CONTROLS, 0}, {E::FLIP_VIEW, 0}}},
       "Score 10 points\n- inverse controls\n- flipped view"},
      {"reversed after flipped: the flip line only",
       {{G::SCORE, 10}, {{E::FLIP_VIEW, 0}, {E::REVERSED_CONTROLS, 0}}},
       "Score 10 points\n- flipped view"},
      {"ten minutes or more: three minute digits",
       {{G::PERFECT_SCORE, 3}, {{E::TIME_LIMIT, 600}}},
       "Make 3 perfects  in less than 010:00"},
      {"a survival of ten minutes shows the last five characters",
       {{G::SURVIVAL, 0}, {{E::TIME_LIMIT, 600}}},
       "Survive for 10:00"},
      {"exact and timed score",
       {{G::SCORE, 20}, {{E::EXACT_MATCH, 0}, {E::TIME_LIMIT, 65}}},
       "Score exactly \n20 points\n in less than 01:05"},
      // Without a clock there is no span to name; the page still describes this challenge.
      {"survival without a clock",
       {{G::SURVIVAL, 0}, {{E::ONLY_BURSTS, 0}}},
       "Survive\n- bursts only"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChallengeInfoText(c.challenge), c.text) << c.what;
}

// Minutes and seconds are each padded to two digits: 90 is one minute and 30 seconds, so "01:30".
// The table stops at 599, the last value whose minutes have one digit; the record with a 600
// second limit above covers the longer form.
TEST(ChallengeText, Clock) {
  const std::vector<std::pair<int, std::string>> table = {
      {0, "00:00"},  {9, "00:09"},  {10, "00:10"}, {59, "00:59"},
      {60, "01:00"}, {90, "01:30"}, {599, "09:59"}};
  for (const auto& [seconds, text] : table) EXPECT_EQ(ClockText(seconds), text) << seconds;
}
