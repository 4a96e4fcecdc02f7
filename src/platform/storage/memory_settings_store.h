#pragma once
// MemorySettingsStore: the settings held in a map and nothing else. Tests use it directly;
// the file and web stores keep their values in one and mirror every change outwards.
#include <map>
#include <variant>

#include "platform/storage/settings_store.h"

namespace hf {

using SettingsValue = std::variant<int32_t, std::string>;

class MemorySettingsStore : public SettingsStore {
 public:
  using Values = std::map<std::string, SettingsValue, std::less<>>;

  int32_t GetInt(const std::string& key, int32_t defaultValue) const override;
  std::string GetString(const std::string& key, const std::string& defaultValue) const override;
  void SetInt(const std::string& key, int32_t value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;

  // True when the key already holds exactly this value (stores skip rewriting then).
  bool Holds(const std::string& key, const SettingsValue& value) const;
  void Set(const std::string& key, SettingsValue value) { values_[key] = std::move(value); }
  const Values& values() const { return values_; }
  void Clear() { values_.clear(); }

 private:
  Values values_;
};

}  // namespace hf
