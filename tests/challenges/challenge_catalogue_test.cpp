// The challenge list as shipped: its shape by goal and effect, the rows that break the
// pattern of their neighbours, and the limits the clock and the exact-score rule rely on.
#include "challenges/challenge_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace hf;

namespace {
using G = ChallengeGoalType;
using E = ChallengeEffectType;

const std::vector<Challenge>& List() {
  static const std::vector<Challenge> list = BuildChallengeCatalogue();
  return list;
}
const ChallengeEffect* EffectOf(const Challenge& c, E type) {
  for (const ChallengeEffect& e : c.effects)
    if (e.type == type) return &e;
  return nullptr;
}
}  // namespace

TEST(ChallengeCatalogue, ShapeByGoalAndEffect) {
  ASSERT_EQ(List().size(), size_t(kChallengeCount));
  std::map<G, int> goals;
  std::vector<int> timed;
  for (size_t i = 0; i < List().size(); ++i) {
    ++goals[List()[i].goal.type];
    EXPECT_FALSE(List()[i].effects.empty()) << "challenge " << i + 1;
    if (EffectOf(List()[i], E::TIME_LIMIT)) timed.push_back(int(i) + 1);
  }
  EXPECT_EQ(goals[G::SCORE], 24);
  EXPECT_EQ(goals[G::PERFECT_SCORE], 9);
  EXPECT_EQ(goals[G::SURVIVAL], 9);
  EXPECT_EQ(timed, (std::vector<int>{9, 10, 11, 14, 23, 24, 25, 28, 37, 38, 39, 42}));
}

// Rows that look out of step are taken as listed; effects keep their order.
TEST(ChallengeCatalogue, RowsThatBreakThePattern) {
  struct Row {
    int number;
    G goal;
    int value;
    std::vector<ChallengeEffect> effects;
  };
  const std::vector<Row> rows = {
      {1, G::SCORE, 33, {{E::NONE, 0}}},
      {2, G::PERFECT_SCORE, 5, {{E::NONE, 0}}},
      {7, G::SCORE, 33, {{E::FLIP_VIEW, 0}, {E::REVERSED_CONTROLS, 0}}},
      {11, G::SURVIVAL, 0, {{E::SPEED, 2}, {E::REVERSED_CONTROLS, 0}, {E::TIME_LIMIT, 10}}},
      {18, G::PERFECT_SCORE, 15, {{E::ONLY_PERFECTS, 0}, {E::SPEED, 2}}},
      {26, G::PERFECT_SCORE, 7, {{E::SPEED, 3}, {E::REVERSED_CONTROLS, 0}, {E::EXACT_MATCH, 0}}},
      {32, G::PERFECT_SCORE, 25, {{E::ONLY_PERFECTS, 0}, {E::SPEED, 2}}},
      {33, G::SCORE, 33, {{E::REVERSED_CONTROLS, 0}, {E::SPEED, 4}}},
      {35, G::SCORE, 101, {{E::FLIP_VIEW, 0}, {E::REVERSED_CONTROLS, 0}, {E::SPEED, 4}}},
      {37, G::SCORE, 101, {{E::TIME_LIMIT, 15}, {E::SPEED, 4}}},
      {40, G::PERFECT_SCORE, 10, {{E::SPEED, 3}, {E::REVERSED_CONTROLS, 0}, {E::EXACT_MATCH, 0}}},
      {42,
       G::SURVIVAL,
       0,
       {{E::SPEED, 4}, {E::ONLY_BURSTS, 0}, {E::ONLY_PERFECTS, 0}, {E::TIME_LIMIT, 30}}},
  };
  for (const Row& r : rows) {
    const Challenge& c = List()[size_t(r.number - 1)];
    EXPECT_EQ(c.goal.type, r.goal) << r.number;
    EXPECT_EQ(c.goal.value, r.value) << r.number;
    ASSERT_EQ(c.effects.size(), r.effects.size()) << r.number;
    for (size_t k = 0; k < r.effects.size(); ++k) {
      EXPECT_EQ(c.effects[k].type, r.effects[k].type) << r.number << " effect " << k;
      EXPECT_EQ(c.effects[k].value, r.effects[k].value) << r.number << " effect " << k;
    }
  }
}

// What the rules rely on: a survival row can end (it has a clock), the clock's single minute
// digit fits (below ten minutes), and the pull-back after an exact overshoot stays at or
// above nothing (an exact score goal of at least 1).
TEST(ChallengeCatalogue, EveryRowFitsTheRules) {
  for (size_t i = 0; i < List().size(); ++i) {
    const Challenge& c = List()[i];
    const ChallengeEffect* limit = EffectOf(c, E::TIME_LIMIT);
    if (c.goal.type == G::SURVIVAL) {
      EXPECT_NE(limit, nullptr) << "challenge " << i + 1;
    }
    if (limit) {
      EXPECT_GT(limit->value, 0) << "challenge " << i + 1;
      EXPECT_LT(limit->value, 600) << "challenge " << i + 1;
    }
    if (c.goal.type == G::SCORE && EffectOf(c, E::EXACT_MATCH)) {
      EXPECT_GE(c.goal.value, 1) << "challenge " << i + 1;
    }
    if (const ChallengeEffect* speed = EffectOf(c, E::SPEED)) {
      EXPECT_GE(speed->value, 1) << "challenge " << i + 1;
      EXPECT_LE(speed->value, 4) << "challenge " << i + 1;
    }
  }
}
