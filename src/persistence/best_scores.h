#pragma once
// BestScores: the player's own list of best scores, kept in the settings store under
// keys::kBestScores as "SCORE@UNIXSECONDS" entries joined by ";", newest best first. It stands in
// for a leaderboard on hosts that have no game service. At most kKept entries are kept; a
// stored value that does not read as such entries is left out entry by entry, never fatal.
#include <cstdint>
#include <string>
#include <vector>

namespace hf {

class BestScores {
 public:
  static constexpr size_t kKept = 10;

  struct Entry {
    int score = 0;
    int64_t unixSeconds = 0;  // when it was set, by the device clock
  };

  // A new best: put in front (the oldest falls off past kKept) and stored.
  static void Record(int score, int64_t unixSeconds);
  // Newest first.
  static std::vector<Entry> List();

  static std::vector<Entry> Parse(const std::string& stored);
  static std::string Format(const std::vector<Entry>& entries);
  // "2026-12-23": the entry's day in UTC.
  static std::string Date(int64_t unixSeconds);
};

}  // namespace hf
