#include "platform/storage/file_settings_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/core/file_read.h"
#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/settings_file_format.h"

namespace hf {

namespace {

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  if (passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
    return pw->pw_dir;
  return "";
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string DefaultSettingsFolder() {
  // Relative values are not valid for XDG_CONFIG_HOME and are ignored.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/hoopfall";
  std::string home = HomeFolder();
  if (home.empty()) return "";
  return home + "/.config/hoopfall";
}

FileSettingsStore::FileSettingsStore(std::string folder, const SettingsRules* rules)
    : folder_(std::move(folder)), rules_(rules) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  Open();
}

FileSettingsStore::~FileSettingsStore() {
  batchDepth_ = 0;
  Flush();                             // quitting keeps what play held back
  if (lockFd_ >= 0) ::close(lockFd_);  // releases the lock
}

bool FileSettingsStore::Lock() {
  const std::string lockPath = folder_ + "/" + kLockName;
  lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  // A read-only folder still locks through a lock file made earlier.
  if (lockFd_ < 0) lockFd_ = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (lockFd_ < 0) {
    // A lock file that is there but cannot be opened (a link, a file of another user, mode
    // 000) may be guarding another copy's saves: saving now could undo them.
    if (Exists(lockPath)) {
      HF_ERROR("settings: cannot take the lock %s (%s); this copy runs without saving",
               lockPath.c_str(), std::strerror(errno));
      return false;
    }
    // No lock file and none can be made: no copy can save here either, so there is nothing
    // to guard; the saves fail, are said once and retried.
    return true;
  }
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return true;
  HF_ERROR("settings: another copy of Hoopfall is using %s; this one runs without saving",
           folder_.c_str());
  ::close(lockFd_);
  lockFd_ = -1;
  return false;
}

void FileSettingsStore::Open() {
  std::string error;
  if (!MakeFolders(folder_, &error)) {
    HF_ERROR("settings: %s; settings are kept in memory only this run", error.c_str());
    persistent_ = false;
    return;
  }
  // Without the lock the settings are still read, but nothing is written nor removed: the
  // temporary files there may be the other copy's save in progress.
  persistent_ = Lock();
  if (persistent_) RemoveAtomicLeftovers(folder_, kFileName);

  std::string bytes;
  bool missing = false;
  std::vector<std::string> badKeys, duplicates;
  MemorySettingsStore::Values loaded;
  std::string problem;
  if (!ReadRegularFile(path(), kSettingsFileCap, &bytes, &error, &missing)) {
    if (missing) return;  // first launch
    problem = error;
  } else if (!DecodeSettingsFile(bytes, &loaded, &badKeys, &duplicates)) {
    problem = "not a valid settings file";
  } else if (DropWrongTypes(rules_, &loaded, &badKeys); !badKeys.empty()) {
    problem = "wrong type of value under " + JoinKeys(badKeys);
  }
  for (auto& [key, value] : loaded) values_.Set(key, std::move(value));
  if (problem.empty()) saved_ = values_.values();
  if (!duplicates.empty())
    HF_ERROR("settings: %s names %s more than once; the last value of each is kept", path().c_str(),
             JoinKeys(duplicates).c_str());
  if (problem.empty() || !persistent_) {
    if (!problem.empty())
      HF_ERROR("settings: %s could not be read (%s); left as it is", path().c_str(),
               problem.c_str());
    return;
  }

  std::string aside = MoveAside(&error);
  if (aside.empty()) {
    HF_ERROR(
        "settings: %s could not be read (%s) nor moved aside (%s); settings are kept in "
        "memory only this run",
        path().c_str(), problem.c_str(), error.c_str());
    persistent_ = false;
    return;
  }
  HF_ERROR("settings: %s could not be read (%s); moved it to %s and started with %s",
           path().c_str(), problem.c_str(), aside.c_str(),
           values_.values().empty() ? "defaults" : "the keys that were valid");
  // The valid keys go back on disk at once, so they survive even if nothing is written.
  synced_ = values_.values().empty();
  if (!synced_) Persist();
}

std::string FileSettingsStore::MoveAside(std::string* error) {
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path() + ".corrupt-" + stamp;
  for (int n = 0; n < 1000; n++) {
    std::string target = n == 0 ? base : base + "-" + std::to_string(n);
    if (Exists(target)) continue;
    if (::rename(path().c_str(), target.c_str()) == 0) return target;
    *error = std::strerror(errno);
    return "";
  }
  *error = "too many files already moved aside";
  return "";
}

int32_t FileSettingsStore::GetInt(const std::string& key, int32_t defaultValue) const {
  return values_.GetInt(key, defaultValue);
}

std::string FileSettingsStore::GetString(const std::string& key,
                                         const std::string& defaultValue) const {
  return values_.GetString(key, defaultValue);
}

bool FileSettingsStore::HasKey(const std::string& key) const { return values_.HasKey(key); }

void FileSettingsStore::SetInt(const std::string& key, int32_t value) { Write(key, value); }

void FileSettingsStore::SetString(const std::string& key, const std::string& value) {
  Write(key, value);
}

void FileSettingsStore::SetIntLater(const std::string& key, int32_t value) {
  Write(key, value, /*later=*/true);
}

void FileSettingsStore::Write(const std::string& key, SettingsValue value, bool later) {
  // The game rewrites unchanged values at every launch; the disk already has them.
  if (synced_ && values_.Holds(key, value)) return;
  auto stored = values_.values().find(key);
  if (KeepsStored(rules_, key, stored == values_.values().end() ? nullptr : &stored->second, value))
    return;
  values_.Set(key, std::move(value));
  synced_ = false;
  if (later) return;
  batchWrote_ |= batchDepth_ > 0;
  if (persistent_ && batchDepth_ == 0) Persist();
}

void FileSettingsStore::EndBatch() {
  // A batch saves only when it wrote: what SetIntLater holds waits for its own moment.
  if (batchDepth_ > 0 && --batchDepth_ == 0 && batchWrote_) Flush();
  if (batchDepth_ == 0) batchWrote_ = false;
}

void FileSettingsStore::Flush() {
  if (!synced_ && persistent_ && batchDepth_ == 0) Persist();
}

bool FileSettingsStore::Persist() {
  std::string bytes = EncodeSettingsFile(values_.values());
  if (bytes.size() > kSettingsFileCap) {
    // The next launch would refuse such a file and start from defaults: keep the last file
    // and undo what made it too big.
    if (!tooBigSaid_)
      HF_ERROR(
          "settings: not saved: %s would grow to %zu bytes, more than the %zu the game reads "
          "back; the file is kept as it was and the changes since its last save are undone",
          path().c_str(), bytes.size(), kSettingsFileCap);
    tooBigSaid_ = true;
    values_.Clear();
    for (const auto& [key, value] : saved_) values_.Set(key, value);
    synced_ = true;
    return false;
  }
  std::string error;
  bool replaced = false;
  saves_++;
  if (ReplaceFileAtomically(folder_, kFileName, bytes, &error, &replaced)) {
    saved_ = values_.values();
    if (saveFailing_) HF_LOG("settings: saved %s again", path().c_str());
    saveFailing_ = false;
    synced_ = true;
    return true;
  }
  if (replaced) {
    // The new file is in place; only its survival of a power cut is in doubt.
    HF_ERROR("settings: saved %s, but %s; a power cut now could undo the save", path().c_str(),
             error.c_str());
    saved_ = values_.values();
    saveFailing_ = false;
    synced_ = true;
    return true;
  }
  // Said once: a full disk fails every write until space is freed.
  if (!saveFailing_)
    HF_ERROR(
        "settings: could not save %s (%s); progress is kept in memory and saved with the next "
        "write that succeeds",
        path().c_str(), error.c_str());
  saveFailing_ = true;
  return false;
}

}  // namespace hf
