#pragma once
// JsonLog: the server's log, one JSON object a line ({"at", "level", "msg", ...fields}), on
// standard error or a file. Never given a token: callers pass only what they chose to show.
#include <atomic>
#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace hf::server {

class JsonLog {
 public:
  explicit JsonLog(std::FILE* out = stderr) : out_(out) {}
  void Write(const char* level, const std::string& msg, nlohmann::json fields = {});
  void Info(const std::string& msg, nlohmann::json fields = {}) {
    Write("info", msg, std::move(fields));
  }
  void Warn(const std::string& msg, nlohmann::json fields = {}) {
    Write("warn", msg, std::move(fields));
  }
  void Error(const std::string& msg, nlohmann::json fields = {}) {
    Write("error", msg, std::move(fields));
  }
  // Only the first of a series of like failures is written until Recovered(key) is called
  // (a database that is down for a minute is one line, not thousands).
  void Once(const std::string& key, const std::string& msg, nlohmann::json fields = {});
  void Recovered(const std::string& key, const std::string& msg);

 private:
  std::mutex mu_;
  std::FILE* out_;
  std::vector<std::string> raised_;
  std::atomic<int> raisedCount_{0};  // lets Recovered skip the lock while all is well
};

// RFC 3339 UTC with milliseconds, and the HTTP Date form, of a moment in ms since the epoch.
std::string IsoTime(int64_t ms);
std::string HttpDate(int64_t ms);
int64_t NowMs();

}  // namespace hf::server
