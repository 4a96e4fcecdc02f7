// Which of the game's keys hold integers and which only ever grow.
#include "persistence/settings_key_rules.h"

#include <gtest/gtest.h>

namespace hf {
namespace {

TEST(SettingsKeyRules, TheGrowingKeysAreTheBestsTheUnlocksAndTheCompletions) {
  const SettingsKeyRules rules({"Ball", "HoopGold"});
  const struct {
    const char* key;
    bool integer, grows;
  } cases[] = {
      {"bestScore", true, true},
      {"bestStreak", true, true},
      {"challenge7", true, true},
      {"challenge42", true, true},
      {"challenge_unlocked_3", true, true},
      {"Ball", true, true},
      {"HoopGold", true, true},
      {"sound", true, false},
      {"prizeStep", true, false},
      {"ads", false, false},  // the publisher's knob keeps its text there
      {"bestScores", false, false},
      {"vibration", true, false},
      {"challenge", false, false},
      {"challenge7x", false, false},
      {"ball", false, false},
      {"remoteConfig", false, false},
      {"NetRed", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rules.IsInteger(c.key), c.integer) << c.key;
    EXPECT_EQ(rules.OnlyGrows(c.key), c.grows) << c.key;
  }
}

// A best never goes down; a completion or unlock stored as 1 stays, yet a 2 (no completion)
// may still become the 1 of a real one.
TEST(SettingsKeyRules, WhatAWriteMayReplace) {
  const SettingsKeyRules rules({"Ball"});
  const struct {
    const char* key;
    SettingsValue stored, wanted;
    bool kept;
  } cases[] = {
      {"bestScore", 50, 40, true},
      {"bestScore", 50, 60, false},
      {"bestScore", 50, std::string("x"), true},
      {"challenge6", 1, 0, true},
      {"challenge6", 1, 2, true},
      {"challenge6", 2, 1, false},
      {"challenge6", 0, 1, false},
      {"bestStreak", 1, 5, false},  // a best, not a flag: it goes past 1
      {"bestStreak", 5, 4, true},
      {"Ball", 1, 0, true},
      {"sound", 1, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeepsStored(&rules, c.key, &c.stored, c.wanted), c.kept) << c.key;
}

}  // namespace
}  // namespace hf
