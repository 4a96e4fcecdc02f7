#pragma once
// WebSettingsStore: the browser's localStorage. Keys are prefixed "hoopfall." so the game
// shares an origin politely, and values carry their type: "i:123" or "s:text". The entries
// are read once at start; values live in memory and every change is written through, so a
// refused write (private mode, quota) is logged and the value still holds for this run.
// Two tabs share one localStorage: before an only-growing key is written its stored entry is
// read again, so a tab with an older best never lowers the other's (see settings_rules.h).
// Writes held back (SetIntLater, a batch) go out together in one turn of the page's script,
// which no other tab's script can interleave with.
// Other tabs' changes arrive as the page's storage events; the store keeps their keys until
// SyncOutsideChanges reads them again.
// Text under an integer key is copied aside to "hoopfall.KEY.corrupt" and reported.
// Built only for the web.
#ifdef __EMSCRIPTEN__
#include <set>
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
  void BeginBatch() override { batchDepth_++; }
  void EndBatch() override;
  void SetIntLater(const std::string& key, int32_t value) override;
  void Flush() override;
  bool Reread(const std::string& key) override;
  bool SyncOutsideChanges() override;

  // "i:<decimal int32>" or "s:<text>"; false for anything else.
  static bool Decode(const std::string& text, SettingsValue* value);
  static std::string Encode(const SettingsValue& value);

 private:
  // `later`: held until the next Flush (SetIntLater, or inside a batch).
  void Write(const std::string& key, SettingsValue value, bool later);
  // The raw entry of `key` in localStorage, decoded; false when there is none or it is damaged.
  bool ReadEntry(const std::string& key, SettingsValue* value) const;
  // Writes one held key to localStorage; false when the browser refused it.
  bool Store(const std::string& key);

  MemorySettingsStore values_;
  std::set<std::string> pending_;  // written here, not yet in localStorage
  int batchDepth_ = 0;
  bool batchWrote_ = false;  // a batch in progress has a write to save
  const SettingsRules* rules_ = nullptr;
  bool saveFailing_ = false;
};

}  // namespace hf
#endif
