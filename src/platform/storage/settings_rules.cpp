/*
 * Applies the key rules to values: KeepsStored judges a single write against what is stored,
 * DropWrongTypes filters a whole set, and JoinKeys shortens key lists for logs.
 */
#include "platform/storage/settings_rules.h"

namespace hf {

bool KeepsStored(const SettingsRules* rules, const std::string& key, const SettingsValue* stored,
                 const SettingsValue& wanted) {
  if (!rules || !stored || !rules->OnlyGrows(key)) return false;
  const int32_t* have = std::get_if<int32_t>(stored);
  const int32_t* want = std::get_if<int32_t>(&wanted);
  // Stored text under a growing key has no number to protect, so the write goes ahead.
  if (!have) return false;
  // A flag stored as 1 refuses 0 and text, while one stored as 5 accepts 1 or 3.
  if (rules->IsFlag(key)) return *have == 1 && (!want || *want != 1);
  // An integer is never replaced by a smaller one nor by text.
  return !want || *want < *have;
}

void DropWrongTypes(const SettingsRules* rules, MemorySettingsStore::Values* values,
                    std::vector<std::string>* badKeys) {
  if (!rules) return;
  for (auto it = values->begin(); it != values->end();) {
    if (std::holds_alternative<std::string>(it->second) && rules->IsInteger(it->first)) {
      badKeys->push_back(it->first);
      it = values->erase(it);
    } else {
      ++it;
    }
  }
}

std::string JoinKeys(const std::vector<std::string>& keys) {
  std::string out;
  for (size_t i = 0; i < keys.size() && i < 5; i++) out += (i ? ", \"" : "\"") + keys[i] + "\"";
  if (keys.size() > 5) out += " and " + std::to_string(keys.size() - 5) + " more";
  return out;
}

}  // namespace hf
