#pragma once
// WebSettingsStore: the browser's localStorage. Keys are prefixed "hoopfall." so the game
// shares an origin politely, and values carry their type: "i:123" or "s:text". The entries
// are read once at start; values live in memory and every change is written through, so a
// refused write (private mode, quota) is logged and the value still holds for this run.
// Two tabs share one localStorage: before an only-growing key is written its stored entry is
// read again, so a tab with an older best never lowers the other's (see settings_rules.h).
// Text under an integer key is copied aside to "hoopfall.KEY.corrupt" and reported.
// Built only for the web.
#ifdef __EMSCRIPTEN__
#include <string>

#include "platform/storage/memory_settings_store.h"
#include "platform/storage/settings_rules.h"

namespace hf {

class WebSettingsStore : public SettingsStore {
 public:
  static constexpr const char* kPrefix = "hoopfall.";

  // `rules` (may be null) must outlive the store.
  explicit WebSettingsStore(const SettingsRules* rules = nullptr);

  int32_t GetInt(const std::string& key, int32_t defaultValue) const override;
  std::string GetString(const std::string& key, const std::string& defaultValue) const override;
  void SetInt(const std::string& key, int32_t value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  bool SavingFails() const override { return saveFailing_; }

  // "i:<decimal int32>" or "s:<text>"; false for anything else.
  static bool Decode(const std::string& text, SettingsValue* value);
  static std::string Encode(const SettingsValue& value);

 private:
  void Write(const std::string& key, SettingsValue value);

  MemorySettingsStore values_;
  const SettingsRules* rules_ = nullptr;
  bool saveFailing_ = false;
};

}  // namespace hf
#endif
