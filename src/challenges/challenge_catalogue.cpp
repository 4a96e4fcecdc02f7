// The challenge list as data. Rows that look out of step with their neighbours (33, 35 and
// 37 ask for fewer points, 18 and 32 run slower, 26 and 40 ask for other perfect counts) are
// meant that way.
#include "challenges/challenge_catalogue.h"

namespace hf {

namespace {
using G = ChallengeGoalType;
using E = ChallengeEffectType;

// Makes one challenge. The effects are copied into its own vector in the order written, so the row
// does not depend on the shared constants once it is built. The value is the target for SCORE and
// PERFECT_SCORE rows; SURVIVAL rows pass 0.
Challenge Row(G goal, int value, std::initializer_list<ChallengeEffect> effects) {
  return Challenge{ChallengeGoal{goal, value}, std::vector<ChallengeEffect>(effects)};
}
// The value stays 0 for effects that are simply on or off; TIME_LIMIT and SPEED are given a
// number.
constexpr ChallengeEffect Fx(E type, int value = 0) { return ChallengeEffect{type, value}; }
}  // namespace

// Builds a new list on each call, which the caller owns. A challenge is known by its position:
// number N sits at index N - 1, so challenge 1 is at index 0 and 42 at index 41. Inserting or
// removing a row renumbers those after it, and the trailing numbers and the 1..42 range of
// --challenge must then follow.
std::vector<Challenge> BuildChallengeCatalogue() {
  // Effects without a number are made once and reused by the rows. NONE is an effect of its own:
  // rows 1 and 2 list it, so no challenge here has an empty effect list.
  const ChallengeEffect none = Fx(E::NONE), reversed = Fx(E::REVERSED_CONTROLS),
                        perfects = Fx(E::ONLY_PERFECTS), exact = Fx(E::EXACT_MATCH),
                        small = Fx(E::SMALL), bursts = Fx(E::ONLY_BURSTS), flip = Fx(E::FLIP_VIEW);
  // Every SURVIVAL row includes one of these, as its goal value of 0 gives no length. Row 10, for
  // example, pairs the goal with 30 seconds.
  auto time = [](int seconds) { return Fx(E::TIME_LIMIT, seconds); };
  // The rows use levels 2 to 4. Rows 1 to 9 carry no SPEED effect at all, which is not the same as
  // listing a level of 0.
  auto speed = [](int level) { return Fx(E::SPEED, level); };
  // The rows form three rounds of 14 with the same goal types and the same effects apart from
  // speed, so row N matches N + 14 and N + 28. Rows 6, 20 and 34 all ask for bursts: 33 points
  // with no speed effect, 101 at level 3, then 505 at level 4. Keep the rounds aligned when
  // editing a row.
  return {
      Row(G::SCORE, 33, {none}),                                    // 1
      Row(G::PERFECT_SCORE, 5, {none}),                             // 2
      Row(G::SCORE, 33, {exact}),                                   // 3
      Row(G::PERFECT_SCORE, 5, {perfects}),                         // 4
      Row(G::SCORE, 33, {reversed}),                                // 5
      Row(G::SCORE, 33, {bursts}),                                  // 6
      Row(G::SCORE, 33, {flip, reversed}),                          // 7
      Row(G::SCORE, 33, {small}),                                   // 8
      Row(G::SCORE, 33, {time(20)}),                                // 9
      Row(G::SURVIVAL, 0, {time(30), speed(3)}),                    // 10
      Row(G::SURVIVAL, 0, {speed(2), reversed, time(10)}),          // 11
      Row(G::PERFECT_SCORE, 5, {speed(2), reversed, exact}),        // 12
      Row(G::SCORE, 33, {speed(2), flip, exact, reversed}),         // 13
      Row(G::SURVIVAL, 0, {speed(3), bursts, perfects, time(20)}),  // 14
      Row(G::SCORE, 101, {speed(3)}),                               // 15
      Row(G::PERFECT_SCORE, 15, {speed(3)}),                        // 16
      Row(G::SCORE, 101, {exact, speed(3)}),                        // 17
      Row(G::PERFECT_SCORE, 15, {perfects, speed(2)}),              // 18
      Row(G::SCORE, 101, {reversed, speed(3)}),                     // 19
      Row(G::SCORE, 101, {bursts, speed(3)}),                       // 20
      Row(G::SCORE, 101, {flip, reversed, speed(3)}),               // 21
      Row(G::SCORE, 101, {small, speed(3)}),                        // 22
      Row(G::SCORE, 101, {time(20), speed(3)}),                     // 23
      Row(G::SURVIVAL, 0, {time(45), speed(4)}),                    // 24
      Row(G::SURVIVAL, 0, {speed(3), reversed, time(25)}),          // 25
      Row(G::PERFECT_SCORE, 7, {speed(3), reversed, exact}),        // 26
      Row(G::SCORE, 101, {speed(3), flip, exact, reversed}),        // 27
      Row(G::SURVIVAL, 0, {speed(4), bursts, perfects, time(20)}),  // 28
      Row(G::SCORE, 505, {speed(4)}),                               // 29
      Row(G::PERFECT_SCORE, 25, {speed(4)}),                        // 30
      Row(G::SCORE, 505, {exact, speed(4)}),                        // 31
      Row(G::PERFECT_SCORE, 25, {perfects, speed(2)}),              // 32
      Row(G::SCORE, 33, {reversed, speed(4)}),                      // 33
      Row(G::SCORE, 505, {bursts, speed(4)}),                       // 34
      Row(G::SCORE, 101, {flip, reversed, speed(4)}),               // 35
      Row(G::SCORE, 505, {small, speed(4)}),                        // 36
      Row(G::SCORE, 101, {time(15), speed(4)}),                     // 37
      Row(G::SURVIVAL, 0, {time(60), speed(4)}),                    // 38
      Row(G::SURVIVAL, 0, {speed(4), reversed, time(20)}),          // 39
      Row(G::PERFECT_SCORE, 10, {speed(3), reversed, exact}),       // 40
      Row(G::SCORE, 101, {speed(4), flip, exact, reversed}),        // 41
      Row(G::SURVIVAL, 0, {speed(4), bursts, perfects, time(30)}),  // 42
  };
}

}  // namespace hf
