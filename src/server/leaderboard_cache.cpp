/*
 * Serves leaderboards from memory and rebuilds them from the store when they are old, belong to a
 * past period or were invalidated. Get() decides under the mutex but queries the store outside it,
 * so readers can take the existing board meanwhile.
 */
#include "server/leaderboard_cache.h"

namespace hf::server {

std::optional<Period> ParsePeriod(const std::string& t) {
  if (t == "day") return Period::Day;
  if (t == "week") return Period::Week;
  if (t == "all") return Period::All;
  return std::nullopt;
}

int64_t PeriodStart(Period p, int64_t nowMs) {
  constexpr int64_t kDay = 86400000;
  int64_t day = nowMs / kDay * kDay;
  if (p == Period::Day) return day;
  if (p == Period::All) return 0;
  int64_t daysSinceEpoch = nowMs / kDay;           // 1970-01-01 was a Thursday
  // Day 4, 1970-01-05, gives (4 + 3) % 7 = 0, a Monday.
  int64_t sinceMonday = (daysSinceEpoch + 3) % 7;  // 0 on Mondays
  return day - sinceMonday * kDay;
}

std::shared_ptr<const std::vector<BoardEntry>> LeaderboardCache::Get(Period p, int64_t nowMs) {
  Board& b = boards_[size_t(p)];
  const int64_t since = PeriodStart(p, nowMs);
  {
    std::lock_guard lock(mu_);
    bool fresh = b.entries && b.since == since && nowMs - b.builtAt < maxAgeMs_ && !dirty_;
    // While one caller rebuilds, others take the old board, but only if it is for the current
    // period.
    if (fresh || (b.entries && b.since == since && b.building)) return b.entries;
    b.building = true;
  }
  // Cleared before the store is read, so a verdict that arrives during the query sets it again and
  // causes another rebuild.
  bool wasDirty = dirty_.exchange(false);
  try {
    auto built = std::make_shared<const std::vector<BoardEntry>>(store_.Board(since, kMaxEntries));
    std::lock_guard lock(mu_);
    b.entries = built;
    b.builtAt = nowMs;
    b.since = since;
    b.building = false;
    // The other boards are stale too after a verdict.
    if (wasDirty)
      for (Board& other : boards_)
        if (&other != &b) other.builtAt = 0;
    return built;
  } catch (...) {
    std::lock_guard lock(mu_);
    b.building = false;
    // The verdict is still not shown, so the mark goes back.
    if (wasDirty) dirty_ = true;
    if (b.entries && b.since == since) return b.entries;  // the last board, while the store is away
    throw;
  }
}

}  // namespace hf::server
