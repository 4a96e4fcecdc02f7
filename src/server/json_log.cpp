/*
 * Formats times and writes the log. Write() builds a complete line first and takes the mutex only
 * to put it out, so lines from several threads do not mix. Once() and Recovered() share a list of
 * raised keys under that same mutex, which turns a run of like failures into one error line and
 * one recovery line.
 */
#include "server/json_log.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace hf::server {

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// 1500 gives 1970-01-01T00:00:01.500Z.
std::string IsoTime(int64_t ms) {
  std::time_t t = std::time_t(ms / 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, int(ms % 1000));
  return buf;
}

std::string HttpDate(int64_t ms) {
  // Fixed English names, because the HTTP form must not follow the process's locale.
  static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t t = std::time_t(ms / 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[tm.tm_wday],
                tm.tm_mday, months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

void JsonLog::Write(const char* level, const std::string& msg, nlohmann::json fields) {
  // Ordered, so the time, level and message lead the line; a field of the same name replaces their
  // value.
  nlohmann::ordered_json j;
  j["at"] = IsoTime(NowMs());
  j["level"] = level;
  j["msg"] = msg;
  if (fields.is_object())
    for (auto& [k, v] : fields.items()) j[k] = v;
  // Broken UTF-8 in a field is replaced, where the default handler would throw from inside
  // logging.
  std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::lock_guard lock(mu_);
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fflush(out_);
}

void JsonLog::Once(const std::string& key, const std::string& msg, nlohmann::json fields) {
  {
    // Released before Write(), which locks the same non-recursive mutex.
    std::lock_guard lock(mu_);
    if (std::find(raised_.begin(), raised_.end(), key) != raised_.end()) return;
    raised_.push_back(key);
    ++raisedCount_;
  }
  Write("error", msg, std::move(fields));
}

void JsonLog::Recovered(const std::string& key, const std::string& msg) {
  // Only a shortcut: a key raised at this moment may be missed, and a later call finds it. The
  // list under the lock decides.
  if (raisedCount_.load(std::memory_order_relaxed) == 0) return;
  {
    std::lock_guard lock(mu_);
    auto it = std::find(raised_.begin(), raised_.end(), key);
    if (it == raised_.end()) return;
    raised_.erase(it);
    --raisedCount_;
  }
  Write("info", msg);
}

}  // namespace hf::server
