/*
 * Keeps the list as a single text value and holds no copy in memory: Record reads the stored
 * entries, puts the new one in front, cuts the list to size and writes it all back. Parse skips
 * entries that do not read, so the next Record also drops them from the store.
 */
#include "persistence/best_scores.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "persistence/settings_keys.h"
#include "persistence/storage.h"
#include "platform/storage/settings_store.h"

namespace hf {

namespace {
// A whole decimal number filling [begin, end), within [lo, hi].
bool ReadNumber(const std::string& s, size_t begin, size_t end, long long lo, long long hi,
                long long* out) {
  if (begin >= end || end - begin > 18) return false;  // 18 digits never overflow
  long long v = 0;
  for (size_t i = begin; i < end; i++) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}
}  // namespace

std::vector<BestScores::Entry> BestScores::Parse(const std::string& stored) {
  std::vector<Entry> out;
  size_t at = 0;
  while (at < stored.size() && out.size() < kKept) {
    size_t end = stored.find(';', at);
    if (end == std::string::npos) end = stored.size();
    // Only within this entry: a search past it would make a long value quadratic.
    size_t sep = std::string_view(stored).substr(at, end - at).find('@');
    // find() counted from `at`, so its result is shifted to a position in `stored`. In
    // "120@5;80@9" the second entry starts at 6 and its '@' is found at 2, giving 8. Without an
    // '@', sep equals end and the entry is skipped.
    sep = sep == std::string_view::npos ? end : at + sep;
    long long score = 0, when = 0;
    if (sep < end && ReadNumber(stored, at, sep, 0, 2147483647, &score) &&
        ReadNumber(stored, sep + 1, end, 0, 253402300799, &when))  // up to the year 9999
      out.push_back({int(score), when});
    at = end + 1;
  }
  return out;
}

std::string BestScores::Format(const std::vector<Entry>& entries) {
  std::string s;
  for (const Entry& e : entries) {
    if (!s.empty()) s += ';';
    s += std::to_string(e.score) + "@" + std::to_string(e.unixSeconds);
  }
  return s;
}

void BestScores::Record(int score, int64_t unixSeconds) {
  std::vector<Entry> entries = List();
  // A time before 1970 is stored as 0, since ReadNumber takes no minus sign and the entry would be
  // lost on the next read.
  entries.insert(entries.begin(), Entry{score, unixSeconds < 0 ? 0 : unixSeconds});
  if (entries.size() > kKept) entries.resize(kKept);
  Storage::Save(keys::kBestScores, Format(entries));
}

std::vector<BestScores::Entry> BestScores::List() {
  return Parse(GetSettings().GetString(keys::kBestScores, ""));
}

std::string BestScores::Date(int64_t unixSeconds) {
  std::time_t t = std::time_t(unixSeconds);
  std::tm day{};
  // gmtime_r gives null when the year does not fit an int; the caller then gets an empty text.
  if (!gmtime_r(&t, &day)) return "";
  char buf[40];  // room for any year an int holds
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", day.tm_year + 1900, day.tm_mon + 1, day.tm_mday);
  return buf;
}

}  // namespace hf
