#pragma once
// RateLimiter: a token bucket per key (an address, a player), refilled at `rate` a second up
// to twice that. Keys that went quiet are forgotten, so the table stays bounded.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace hf::server {

class RateLimiter {
 public:
  // True when `key` may make one more request at `nowMs` at `rate` a second.
  bool Allow(const std::string& key, double rate, int64_t nowMs);

 private:
  struct Bucket {
    double tokens;
    int64_t at;
  };
  std::mutex mu_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace hf::server
