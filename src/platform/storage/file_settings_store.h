#pragma once
// FileSettingsStore: the desktop settings, one JSON file `settings.json` in the user's config
// folder. Values live in memory, so reads never touch the disk; every change rewrites the
// whole file atomically (see atomic_file.h), so a crash at any moment leaves either the old or
// the new value. Nothing stored is ever dropped silently: a file that cannot be read is moved
// aside to `settings.json.corrupt-YYYYMMDD-HHMMSS` and reported in one log line, and a write
// that fails is logged once and kept in memory, and saved with the next write that succeeds.
// One copy of the game at a time owns the folder (a lock on `settings.lock`); a second copy,
// or one that cannot take the lock at all, reads the settings but saves nothing, so it can
// never overwrite the first one's progress. A save that would make the file bigger than the
// reader accepts is refused and said, and the file keeps its last good content.
#include <string>

#include "platform/storage/memory_settings_store.h"
#include "platform/storage/settings_rules.h"

namespace hf {

// $XDG_CONFIG_HOME/hoopfall, else ~/.config/hoopfall; empty when there is no home either.
std::string DefaultSettingsFolder();

class FileSettingsStore : public SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.json";
  static constexpr const char* kLockName = "settings.lock";

  // `rules` (may be null) must outlive the store.
  explicit FileSettingsStore(std::string folder = DefaultSettingsFolder(),
                             const SettingsRules* rules = nullptr);
  ~FileSettingsStore() override;
  FileSettingsStore(const FileSettingsStore&) = delete;
  FileSettingsStore& operator=(const FileSettingsStore&) = delete;

  int32_t GetInt(const std::string& key, int32_t defaultValue) const override;
  std::string GetString(const std::string& key, const std::string& defaultValue) const override;
  void SetInt(const std::string& key, int32_t value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  void BeginBatch() override { batchDepth_++; }
  void EndBatch() override;
  void SetIntLater(const std::string& key, int32_t value) override;
  void Flush() override;

  const std::string& folder() const { return folder_; }
  std::string path() const { return folder_ + "/" + kFileName; }
  // False when the file is off limits this run (folder missing, or a damaged file that could
  // not be moved aside): values then stay in memory only.
  bool persistent() const { return persistent_; }
  bool SavingFails() const override { return !persistent_ || saveFailing_; }
  // Times the file was rewritten since the store opened (tests and benchmarks count them).
  int saves() const { return saves_; }

 private:
  void Open();
  bool Lock();
  // `later`: held in memory until the next save (SetIntLater).
  void Write(const std::string& key, SettingsValue value, bool later = false);
  bool Persist();
  // Moves the unreadable file aside; the new path, or empty on failure with *error set.
  std::string MoveAside(std::string* error);

  std::string folder_;
  MemorySettingsStore values_;
  bool persistent_ = true;
  bool synced_ = true;        // the file holds exactly values_
  bool saveFailing_ = false;  // the last save failed (said once until one succeeds)
  const SettingsRules* rules_ = nullptr;
  int lockFd_ = -1;
  int batchDepth_ = 0;
  bool batchWrote_ = false;  // a batch in progress has a write to save
  // What the file holds: a save that would grow past what the reader accepts goes back to it.
  MemorySettingsStore::Values saved_;
  bool tooBigSaid_ = false;
  int saves_ = 0;
};

}  // namespace hf
