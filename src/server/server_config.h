#pragma once
// ServerConfig: the operator's JSON file (--config FILE), read at start and again whenever it
// changes on disk. A version that does not read as a valid configuration is refused with one
// log line and the last good one stays in force.
//   {"operatorToken": "at least 32 characters",          (GET /api/stats; none: refused)
//    "remote": {"inter_timer": "30", "game_options": "0"}, (GET /api/config, as it stands)
//    "limits": {"perAddress": 30, "perToken": 10}}        (requests a second, twice that in bursts)
#include <sys/stat.h>

#include <memory>
#include <mutex>
#include <string>

namespace hf::server {

class JsonLog;

struct ConfigValues {
  std::string operatorToken;  // empty: no operator route answers
  std::string remoteJson = "{}";
  double perAddress = 30, perToken = 10;
};

// Parses a configuration file's text; false with *why.
bool ParseServerConfig(const std::string& text, ConfigValues* out, std::string* why);

class ServerConfig {
 public:
  explicit ServerConfig(std::string path, JsonLog* log = nullptr)
      : path_(std::move(path)), log_(log) {}
  // The first read: false with *why when the file is missing or invalid.
  bool Load(std::string* why);
  // Reads the file again if it changed; keeps the last good values if the new ones are bad.
  void Refresh();
  std::shared_ptr<const ConfigValues> values() const;

 private:
  std::string path_;
  JsonLog* log_;
  mutable std::mutex mu_;
  std::shared_ptr<const ConfigValues> values_ = std::make_shared<ConfigValues>();
  struct timespec mtime_ {};
  off_t size_ = -1;
  ino_t inode_ = 0;
};

}  // namespace hf::server
