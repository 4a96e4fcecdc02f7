#include "persistence/settings_key_rules.h"

#include <algorithm>
#include <cctype>

#include "persistence/settings_keys.h"

namespace hf {

namespace keys {

const KeyRow* Find(std::string_view key) {
  for (const KeyRow& row : kTable) {
    std::string_view name = row.key;
    if (!row.numbered) {
      if (key == name) return &row;
      continue;
    }
    // The prefix followed by a number.
    if (key.size() > name.size() && key.substr(0, name.size()) == name &&
        std::all_of(key.begin() + name.size(), key.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      return &row;
  }
  return nullptr;
}

}  // namespace keys

SettingsKeyRules::SettingsKeyRules(std::vector<std::string> skinIds)
    : skins_(skinIds.begin(), skinIds.end()) {}

keys::Kind SettingsKeyRules::KindOf(std::string_view key) const {
  if (skins_.count(key) > 0) return keys::Kind::Flag;
  const keys::KeyRow* row = keys::Find(key);
  return row ? row->kind : keys::Kind::Text;
}

bool SettingsKeyRules::OnlyGrows(std::string_view key) const {
  keys::Kind kind = KindOf(key);
  return kind == keys::Kind::GrowsOnly || kind == keys::Kind::Flag;
}

bool SettingsKeyRules::IsFlag(std::string_view key) const {
  return KindOf(key) == keys::Kind::Flag;
}

bool SettingsKeyRules::IsInteger(std::string_view key) const {
  keys::Kind kind = KindOf(key);
  return kind == keys::Kind::Integer || OnlyGrows(key);
}

}  // namespace hf
