#include "platform/storage/file_settings_store.h"

#include <pwd.h>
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

std::string JoinKeys(const std::vector<std::string>& keys) {
  std::string out;
  for (size_t i = 0; i < keys.size() && i < 5; i++) out += (i ? ", \"" : "\"") + keys[i] + "\"";
  if (keys.size() > 5) out += " and " + std::to_string(keys.size() - 5) + " more";
  return out;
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

FileSettingsStore::FileSettingsStore(std::string folder) : folder_(std::move(folder)) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  Open();
}

void FileSettingsStore::Open() {
  std::string error;
  if (!MakeFolders(folder_, &error)) {
    HF_ERROR("settings: %s; settings are kept in memory only this run", error.c_str());
    persistent_ = false;
    return;
  }
  RemoveAtomicLeftovers(folder_, kFileName);

  std::string bytes;
  bool missing = false;
  std::vector<std::string> badKeys;
  MemorySettingsStore::Values loaded;
  std::string problem;
  if (!ReadRegularFile(path(), kSettingsFileCap, &bytes, &error, &missing)) {
    if (missing) return;  // first launch
    problem = error;
  } else if (!DecodeSettingsFile(bytes, &loaded, &badKeys)) {
    problem = "not a valid settings file";
  } else if (!badKeys.empty()) {
    problem = "wrong type of value under " + JoinKeys(badKeys);
  }
  for (auto& [key, value] : loaded) values_.Set(key, std::move(value));
  if (problem.empty()) return;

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

void FileSettingsStore::Write(const std::string& key, SettingsValue value) {
  // The game rewrites unchanged values at every launch; the disk already has them.
  if (synced_ && values_.Holds(key, value)) return;
  values_.Set(key, std::move(value));
  synced_ = false;
  if (persistent_) Persist();
}

bool FileSettingsStore::Persist() {
  std::string error;
  if (!ReplaceFileAtomically(folder_, kFileName, EncodeSettingsFile(values_.values()), &error)) {
    HF_ERROR(
        "settings: could not save %s (%s); kept in memory, saved with the next write that succeeds",
        path().c_str(), error.c_str());
    return false;
  }
  synced_ = true;
  return true;
}

}  // namespace hf
