#pragma once
// What the game knows about some of its settings keys, handed to the stores that keep them:
// the keys that must hold an integer (text under one is damage, not a value), and the keys
// whose value only ever grows (a best score, an unlock, a completion flag). A write that would
// take such a key below what is stored keeps what is stored, whoever asked for it: a second
// copy of the game, another browser tab, a stale cache.
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/memory_settings_store.h"

namespace hf {

class SettingsRules {
 public:
  virtual ~SettingsRules() = default;
  virtual bool IsInteger(std::string_view key) const = 0;
  virtual bool OnlyGrows(std::string_view key) const = 0;
  // Among the growing keys, the truths (an unlock, a completion): stored as 1 they stay 1, but
  // any other value may still become 1; a number above 1 is no completion to keep.
  virtual bool IsFlag(std::string_view key) const { return false; }
};

// True when `wanted` must not replace `stored` (null: nothing stored) under the rules.
bool KeepsStored(const SettingsRules* rules, const std::string& key, const SettingsValue* stored,
                 const SettingsValue& wanted);

// Moves text found under an integer key out of *values and appends its key to *badKeys.
void DropWrongTypes(const SettingsRules* rules, MemorySettingsStore::Values* values,
                    std::vector<std::string>* badKeys);

// "\"a\", \"b\" and 3 more": key names for a log line.
std::string JoinKeys(const std::vector<std::string>& keys);

}  // namespace hf
