/*
 * Parses the operator's JSON into a read-only snapshot and swaps it in under a mutex. Load reports
 * a failure to its caller, while Refresh logs it and leaves the current snapshot in place. Reading
 * and parsing happen outside the lock, so values() never waits for the disk. Callers share
 * ownership of the snapshot they got, which stays valid after a newer one replaces it.
 */
#include "server/server_config.h"

#include <nlohmann/json.hpp>

#include "platform/core/file_read.h"
#include "server/json_log.h"

namespace hf::server {

bool ParseServerConfig(const std::string& text, ConfigValues* out, std::string* why) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    *why = "not a JSON object";
    return false;
  }
  // Built aside and moved out at the end, so a refused text leaves *out as it was.
  ConfigValues v;
  for (auto& [key, value] : j.items()) {
    if (key == "operatorToken") {
      if (!value.is_string() || value.get<std::string>().size() < 32) {
        *why = "operatorToken must be a string of at least 32 characters";
        return false;
      }
      v.operatorToken = value.get<std::string>();
    } else if (key == "remote") {
      if (!value.is_object()) {
        *why = "remote must be an object of keys to values";
        return false;
      }
      for (auto& [k, item] : value.items()) {
        if (!item.is_string() && !item.is_number()) {
          *why = "remote." + k + " must be a string or a number";
          return false;
        }
      }
      v.remoteJson = value.dump();
    } else if (key == "limits") {
      if (!value.is_object()) {
        *why = "limits must be an object";
        return false;
      }
      // A limit left out keeps its default: with only perToken given, perAddress stays at 30. A
      // zero rate is refused, as is a negative one.
      for (auto& [k, item] : value.items()) {
        if ((k != "perAddress" && k != "perToken") || !item.is_number() ||
            item.get<double>() <= 0) {
          *why = "limits." + k + " is not a known limit with a positive rate";
          return false;
        }
        (k == "perAddress" ? v.perAddress : v.perToken) = item.get<double>();
      }
    } else {
      *why = "unknown key '" + key + "'";
      return false;
    }
  }
  *out = std::move(v);
  return true;
}

bool ServerConfig::Load(std::string* why) {
  // The stamp is taken before the read: if the file changes in between, the older stamp is kept
  // and the next Refresh reads it again.
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) {
    *why = path_ + ": cannot be read";
    return false;
  }
  std::string text, error;
  ConfigValues v;
  if (!ReadRegularFile(path_, kRemoteConfigFileCap, &text, &error)) {
    *why = error;
    return false;
  }
  if (!ParseServerConfig(text, &v, &error)) {
    *why = path_ + ": " + error;
    return false;
  }
  std::lock_guard lock(mu_);
  values_ = std::make_shared<const ConfigValues>(std::move(v));
  mtime_ = st.st_mtim;
  size_ = st.st_size;
  inode_ = st.st_ino;
  return true;
}

void ServerConfig::Refresh() {
  struct stat st {};
  // A file that is gone for a moment, say while it is being replaced, changes nothing and logs
  // nothing.
  if (::stat(path_.c_str(), &st) != 0) return;
  {
    std::lock_guard lock(mu_);
    // The inode tells apart a file renamed over the old one even when size and time agree.
    if (st.st_mtim.tv_sec == mtime_.tv_sec && st.st_mtim.tv_nsec == mtime_.tv_nsec &&
        st.st_size == size_ && st.st_ino == inode_)
      return;
    // Noted before reading, so a bad version is reported once, not at every look.
    mtime_ = st.st_mtim;
    size_ = st.st_size;
    inode_ = st.st_ino;
  }
  std::string text, error;
  ConfigValues v;
  if (!ReadRegularFile(path_, kRemoteConfigFileCap, &text, &error) ||
      !ParseServerConfig(text, &v, &error)) {
    if (log_)
      log_->Warn("configuration refused, the last good one stays",
                 {{"file", path_}, {"error", error}});
    return;
  }
  std::lock_guard lock(mu_);
  values_ = std::make_shared<const ConfigValues>(std::move(v));
  if (log_) log_->Info("configuration read", {{"file", path_}});
}

std::shared_ptr<const ConfigValues> ServerConfig::values() const {
  std::lock_guard lock(mu_);
  return values_;
}

}  // namespace hf::server
