/*
 * Spends one token per admitted request from a bucket per key that starts full and refills with
 * elapsed time, all under one mutex.
 */
#include "server/rate_limiter.h"

#include <algorithm>

namespace hf::server {

namespace {
constexpr size_t kMaxKeys = 100000;
}

bool RateLimiter::Allow(const std::string& key, double rate, int64_t nowMs) {
  // The floor of 1 keeps slow rates usable: at 0.2 a second the burst is 1, where 0.4 could never
  // pay for a request.
  const double burst = std::max(1.0, 2 * rate);
  std::lock_guard lock(mu_);
  if (buckets_.size() >= kMaxKeys) {
    // Forget every bucket that has refilled: those keys have been quiet.
    for (auto it = buckets_.begin(); it != buckets_.end();) {
      double t = it->second.tokens + double(nowMs - it->second.at) * rate / 1000;
      it = t >= burst ? buckets_.erase(it) : std::next(it);
    }
    if (buckets_.size() >= kMaxKeys) return false;
  }
  auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst, nowMs});
  Bucket& b = it->second;
  b.tokens = std::min(burst, b.tokens + double(std::max<int64_t>(0, nowMs - b.at)) * rate / 1000);
  b.at = nowMs;
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

}  // namespace hf::server
