#pragma once
// The game's own settings keys as the stores must treat them, after the kinds of the key table
// (persistence/settings_keys.h) and the skin ids of the scene, each a flag.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/settings_keys.h"
#include "platform/storage/settings_rules.h"

namespace hf {

class SettingsKeyRules : public SettingsRules {
 public:
  explicit SettingsKeyRules(std::vector<std::string> skinIds = {});

  bool IsInteger(std::string_view key) const override;
  bool OnlyGrows(std::string_view key) const override;
  bool IsFlag(std::string_view key) const override;

 private:
  keys::Kind KindOf(std::string_view key) const;
  std::set<std::string, std::less<>> skins_;
};

}  // namespace hf
