/*
 * Looks settings up in an in-memory map, where a value of the other type reads like a missing key.
 */
#include "platform/storage/memory_settings_store.h"

namespace hf {

int32_t MemorySettingsStore::GetInt(const std::string& key, int32_t defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // get_if gives null for text stored under the key, so the default is returned and nothing
  // throws.
  const int32_t* v = std::get_if<int32_t>(&it->second);
  return v ? *v : defaultValue;
}

std::string MemorySettingsStore::GetString(const std::string& key,
                                           const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : defaultValue;
}

void MemorySettingsStore::SetInt(const std::string& key, int32_t value) { Set(key, value); }

void MemorySettingsStore::SetString(const std::string& key, const std::string& value) {
  Set(key, value);
}

bool MemorySettingsStore::HasKey(const std::string& key) const {
  return values_.find(key) != values_.end();
}

bool MemorySettingsStore::Holds(const std::string& key, const SettingsValue& value) const {
  auto it = values_.find(key);
  // Variants compare type before content, so the number 1 and the text "1" differ.
  return it != values_.end() && it->second == value;
}

}  // namespace hf
