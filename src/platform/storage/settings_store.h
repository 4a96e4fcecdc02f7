#pragma once
// SettingsStore: the persistent key-value store of 32-bit integers and strings that the game
// keeps its progress in. A key holds one value of one type; writing the other type replaces
// it, and reading a key as the type it does not hold answers the caller's default, exactly as
// for an absent key. Reads never fail. Hosts: a file in the user's config folder (desktop),
// localStorage (web), memory (tests and the fallback when the host set none).
#include <cstdint>
#include <string>

namespace hf {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual int32_t GetInt(const std::string& key, int32_t defaultValue) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  // Whatever type the key holds.
  virtual bool HasKey(const std::string& key) const = 0;
  // True while changes cannot be saved (a full or read-only disk, another copy of the game
  // owning the folder): the game plays on and may tell the player progress is not kept.
  virtual bool SavingFails() const { return false; }

  // What one game event changes (a won skin, the countdown's end and the next step) is saved
  // in one write, so a kill between them cannot keep half of it: the writes between
  // BeginBatch and the matching EndBatch reach the disk together when the outermost batch
  // ends. Use SettingsBatch rather than calling these by hand.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
  // A value that changes often in play (a streak record): held in memory, readable at once,
  // and saved with the next write or Flush, so play never waits for the disk for it.
  virtual void SetIntLater(const std::string& key, int32_t value) { SetInt(key, value); }
  // Saves what SetIntLater held back; nothing when everything is saved.
  virtual void Flush() {}

  // Where another copy of the game shares the store as it runs (another browser tab): reads
  // the key again from the shared store, true when it changed there. Elsewhere nothing.
  virtual bool Reread(const std::string& key) { return false; }
  // Takes over what another copy changed in the shared store since the last call (its change
  // events); true when anything changed. Nothing where the store is not shared.
  virtual bool SyncOutsideChanges() { return false; }
};

// One game event's writes, saved together when it goes out of scope.
class SettingsBatch {
 public:
  explicit SettingsBatch(SettingsStore& store) : store_(store) { store_.BeginBatch(); }
  ~SettingsBatch() { store_.EndBatch(); }
  SettingsBatch(const SettingsBatch&) = delete;
  SettingsBatch& operator=(const SettingsBatch&) = delete;

 private:
  SettingsStore& store_;
};

// The engine's settings store; a process-wide memory store when the host set none.
SettingsStore& GetSettings();

}  // namespace hf
