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

}  // namespace
}  // namespace hf
