#pragma once
// The game's own settings keys as the stores must treat them: which hold integers, and which
// only ever grow. Growing keys: "bestScore", "bestStreak", "tipsShown" (bits only gained), the
// completion flags "challengeN", the unlocks "challenge_unlocked_N" and the skins (each skin id
// holds 1 once unlocked).
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/settings_rules.h"

namespace hf {

class SettingsKeyRules : public SettingsRules {
 public:
  explicit SettingsKeyRules(std::vector<std::string> skinIds = {});

  bool IsInteger(std::string_view key) const override;
  bool OnlyGrows(std::string_view key) const override;
  bool IsFlag(std::string_view key) const override;

 private:
  std::set<std::string, std::less<>> skins_;
};

}  // namespace hf
