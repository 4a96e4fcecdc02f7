#pragma once
// LeaderboardCache: the three boards (today, this week, all time; UTC days, weeks from
// Monday) kept in memory and built again from the store at most once a second, or at once
// after a verdict of this process. Reads never wait for a rebuild once a board exists.
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/store.h"

namespace hf::server {

enum class Period { Day, Week, All };
std::optional<Period> ParsePeriod(const std::string& text);
// The first moment of the period that holds `nowMs`.
int64_t PeriodStart(Period p, int64_t nowMs);

class LeaderboardCache {
 public:
  static constexpr int64_t kMaxEntries = 100000;
  explicit LeaderboardCache(Store& store, int64_t maxAgeMs = 1000)
      : store_(store), maxAgeMs_(maxAgeMs) {}
  // Throws StoreUnavailable when there is no board yet and the store cannot be reached.
  std::shared_ptr<const std::vector<BoardEntry>> Get(Period p, int64_t nowMs);
  void Invalidate() { dirty_ = true; }

 private:
  struct Board {
    std::shared_ptr<const std::vector<BoardEntry>> entries;
    int64_t builtAt = 0, since = 0;
    bool building = false;
  };
  Store& store_;
  int64_t maxAgeMs_;
  std::mutex mu_;
  std::array<Board, 3> boards_;
  std::atomic<bool> dirty_{false};
};

}  // namespace hf::server
