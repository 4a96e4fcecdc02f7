/*
 * Reads HTTP dates with a single left-to-right Reader and converts moments to and from a 64-bit
 * number of ticks with a kind in its top bits. ParseHttpDate tells the three forms apart by the
 * comma after the first word and by the length of the day name, gathers raw Fields, settles a
 * two-digit year, and checks the ranges after that. The outputs for a moment are written only once
 * the checks have passed; a failure goes through Fail, which takes a null `why`. DaysFromCivil and
 * YearOf carry the calendar arithmetic in opposite directions.
 */
#include "persistence/http_date.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace hf {

namespace {

constexpr int64_t kTicksPerMicro = 10;
constexpr int64_t kEpochTicks = 621355968000000000;  // 1970-01-01 in ticks since 0001-01-01
constexpr int64_t kMaxTicks = 3155378975999999999;   // 9999-12-31 23:59:59.9999999
constexpr uint64_t kTicksMask = (uint64_t(1) << 62) - 1;
constexpr int64_t kMicrosPerDay = 86400ll * 1000000ll;

constexpr std::array<const char*, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
constexpr std::array<const char*, 7> kDays = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
constexpr std::array<const char*, 7> kLongDays = {"monday", "tuesday",  "wednesday", "thursday",
                                                  "friday", "saturday", "sunday"};

// Only `a` is lowered, so `b` must be in lower case. The whole word has to match: neither "su" nor
// "sund" equals "sun".
bool SameLetters(std::string_view a, const char* b) {
  size_t i = 0;
  for (; b[i]; ++i)
    if (i >= a.size() || std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return i == a.size();
}

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// `m` must be 1 to 12, as it indexes the table; ParseHttpDate refuses month 0 before it gets here.
int DaysInMonth(int y, int m) {
  static constexpr int kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && LeapYear(y) ? 29 : kDaysIn[m - 1];
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February count as the end of the year before, which puts the leap day last in its
  // year.
  y -= m <= 2;
  // An era is 400 years, always 146097 days. Taking 399 off a negative year makes the division
  // round down instead of towards zero.
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  // Days since 1 March, with March as month 0. For 1970-01-01 the year is 1969, so era 4, yoe 369
  // and doy 306; doe is then 135080, and 4 * 146097 + 135080 - 719468 gives 0.
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, as far as the year. Days round down, so one microsecond before the
// epoch is day -1, in 1969, and not day 0.
int YearOf(int64_t unixMicros) {
  int64_t days = unixMicros >= 0 ? unixMicros / kMicrosPerDay
                                 : -((-unixMicros + kMicrosPerDay - 1) / kMicrosPerDay);
  int64_t z = days + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. The last term keeps the era's final day,
  // 146096, in year 399 instead of spilling into year 400.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int m = int(mp < 10 ? mp + 3 : mp - 9);
  // The counted year starts in March, so January and February belong to the next civil year.
  return int(yoe + era * 400 + (m <= 2));
}

// A left-to-right reader of one date; every step says whether it matched.
class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}
  bool End() const { return i_ >= s_.size(); }
  bool Char(char c) {
    if (End() || s_[i_] != c) return false;
    ++i_;
    return true;
  }
  void Spaces() {
    while (!End() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
  }
  std::string_view Word() {
    size_t b = i_;
    while (!End() && std::isalpha(static_cast<unsigned char>(s_[i_]))) ++i_;
    return s_.substr(b, i_ - b);
  }
  // Exactly `digits` digits (or 1 to `digits` when `upTo`).
  bool Number(int digits, int* out, bool upTo = false) {
    size_t b = i_;
    while (!End() && i_ - b < size_t(digits) && std::isdigit(static_cast<unsigned char>(s_[i_])))
      ++i_;
    size_t n = i_ - b;
    if (n == 0 || (!upTo && n != size_t(digits))) return false;
    if (!End() && std::isdigit(static_cast<unsigned char>(s_[i_]))) return false;  // too long
    // The range holds digits only and callers ask for at most four, so the conversion cannot fail
    // or overflow.
    std::from_chars(s_.data() + b, s_.data() + i_, *out);
    return true;
  }
  // The end of the date: nothing, or a comma starting whatever follows.
  bool Done() {
    Spaces();
    return End() || s_[i_] == ',';
  }

 private:
  std::string_view s_;
  size_t i_ = 0;
};

int MonthIndex(std::string_view w) {
  for (size_t m = 0; m < kMonths.size(); ++m)
    if (SameLetters(w, kMonths[m])) return int(m) + 1;
  return 0;
}

bool DayName(std::string_view w, bool longForm) {
  for (size_t d = 0; d < kDays.size(); ++d)
    if (SameLetters(w, longForm ? kLongDays[d] : kDays[d])) return true;
  return false;
}

struct Fields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

bool Fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

// Checks the shape only: 99:99:99 passes here and is refused by the range checks in ParseHttpDate.
bool Clock(Reader& r, Fields* f) {
  return r.Number(2, &f->hour) && r.Char(':') && r.Number(2, &f->minute) && r.Char(':') &&
         r.Number(2, &f->second);
}

bool Gmt(Reader& r, std::string* why) {
  r.Spaces();
  std::string_view zone = r.Word();
  if (zone.empty()) return Fail(why, "no time zone");
  if (!SameLetters(zone, "gmt")) return Fail(why, "time zone is not GMT");  // any case, as names
  return true;
}

}  // namespace

int64_t CivilToUnixMicros(int year, int month, int day, int hour, int minute, int second) {
  return (DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second) * 1000000ll;
}

bool ParseHttpDate(std::string_view text, int64_t nowMicros, int64_t* outMicros, std::string* why) {
  Reader r(text);
  r.Spaces();
  std::string_view weekday = r.Word();
  Fields f;
  bool twoDigitYear = false;
  // The first two forms have a comma after the day name, asctime has none. A failed Char consumes
  // nothing, so the asctime branch goes on from the same place.
  if (r.Char(',')) {
    r.Spaces();
    if (DayName(weekday, false)) {  // IMF-fixdate: 06 Nov 1994 08:49:37 GMT
      if (!r.Number(2, &f.day, true)) return Fail(why, "no day of the month");
      r.Spaces();
      f.month = MonthIndex(r.Word());
      r.Spaces();
      if (!r.Number(4, &f.year)) return Fail(why, "no four-digit year");
    } else if (DayName(weekday, true)) {  // RFC 850: 06-Nov-94 08:49:37 GMT
      if (!r.Number(2, &f.day) || !r.Char('-')) return Fail(why, "no day of the month");
      f.month = MonthIndex(r.Word());
      if (!r.Char('-') || !r.Number(2, &f.year)) return Fail(why, "no two-digit year");
      twoDigitYear = true;
    } else {
      return Fail(why, "unknown day name");
    }
    if (f.month == 0) return Fail(why, "unknown month");
    r.Spaces();
    if (!Clock(r, &f)) return Fail(why, "no time of day");
    if (!Gmt(r, why)) return false;
  } else {  // asctime: Nov  6 08:49:37 1994
    if (!DayName(weekday, false))
      return Fail(why, weekday.empty() ? "not a date" : "unknown day name");
    r.Spaces();
    f.month = MonthIndex(r.Word());
    if (f.month == 0) return Fail(why, "unknown month");
    r.Spaces();
    if (!r.Number(2, &f.day, true)) return Fail(why, "no day of the month");
    r.Spaces();
    if (!Clock(r, &f)) return Fail(why, "no time of day");
    r.Spaces();
    if (!r.Number(4, &f.year)) return Fail(why, "no four-digit year");
  }
  if (!r.Done()) return Fail(why, "unexpected text after the date");
  if (twoDigitYear) {
    // The latest year with these digits whose date is not more than 50 years ahead of now,
    // measured by the whole date: 31-Dec-77 read on 2027-01-03 is 1977, 01-Jan-77 is 2077.
    int nowYear = YearOf(nowMicros);
    int64_t nowInYear = nowMicros - CivilToUnixMicros(nowYear, 1, 1, 0, 0, 0);
    // Starts in the century after the present one and steps back. In 2027, "77" starts as 2177,
    // drops to 2077, and then stays or becomes 1977 depending on the day and time within the year.
    int year = nowYear - nowYear % 100 + f.year + 100;
    while (year > nowYear + 50 ||
           (year == nowYear + 50 && f.day <= DaysInMonth(year, f.month) &&
            CivilToUnixMicros(year, f.month, f.day, std::min(f.hour, 23), f.minute, f.second) -
                    CivilToUnixMicros(year, 1, 1, 0, 0, 0) >
                nowInYear))
      year -= 100;
    f.year = year;
  }
  if (f.year < 1 || f.year > 9999) return Fail(why, "year out of range");
  // Needs the final year, because 29 February depends on it; that is why the century is settled
  // first.
  if (f.day < 1 || f.day > DaysInMonth(f.year, f.month)) return Fail(why, "day out of range");
  if (f.hour > 23) return Fail(why, "hour out of range");
  if (f.minute > 59) return Fail(why, "minute out of range");
  if (f.second > 60) return Fail(why, "second out of range");  // 60: a leap second
  // Unix time has no leap seconds, so 23:59:60 is taken as 23:59:59.
  if (f.second == 60) f.second = 59;
  *outMicros = CivilToUnixMicros(f.year, f.month, f.day, f.hour, f.minute, f.second);
  return true;
}

int64_t EncodeBinaryDateTime(int64_t unixMicros) {
  int64_t ticks = unixMicros * kTicksPerMicro + kEpochTicks;
  // The clamps keep the ticks within years 1 to 9999 and so within the low 62 bits, clear of the
  // kind.
  if (ticks < 0) ticks = 0;
  if (ticks > kMaxTicks) ticks = kMaxTicks;
  // The top bit makes the stored number negative. The ticks themselves stay UTC, and
  // DecodeBinaryDateTime applies no offset to this kind.
  return int64_t(uint64_t(ticks) | (uint64_t(1) << 63));  // kind: local time
}

bool DecodeBinaryDateTime(int64_t binary, int64_t utcOffsetSeconds, int64_t* outMicros,
                          std::string* why) {
  uint64_t bits = uint64_t(binary);
  int64_t ticks = int64_t(bits & kTicksMask);
  unsigned kind = unsigned(bits >> 62);
  // With an offset of 3600, a stored 12:00 becomes 11:00 UTC. The other three kinds already count
  // in UTC.
  if (kind == 0) ticks -= utcOffsetSeconds * 10000000ll;  // a wall-clock time on this device
  // Checked after the shift, which can push a moment near either end out of range; 62 bits can
  // also hold more than kMaxTicks.
  if (ticks < 0 || ticks > kMaxTicks) return Fail(why, "moment outside years 1 to 9999");
  *outMicros = (ticks - kEpochTicks) / kTicksPerMicro;
  return true;
}

// There are three outcomes: true with *stored set and a moment, true with *stored false when there
// is none, and false with a reason. *outMicros is written only in the first.
bool ReadStoredDateTime(std::string_view text, int64_t utcOffsetSeconds, bool* stored,
                        int64_t* outMicros, std::string* why) {
  *stored = false;
  if (text.empty() || text == "0") return true;
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) return Fail(why, "number out of range");
  // from_chars stops at the first character that does not fit, so comparing `end` catches trailing
  // text such as "12x". It accepts a leading minus, which the game's own values have, but no plus
  // sign or space.
  if (ec != std::errc() || end != text.data() + text.size())
    return Fail(why, "not a decimal integer");
  // Catches other spellings of zero, such as "00" or "-0".
  if (value == 0) return true;
  if (!DecodeBinaryDateTime(value, utcOffsetSeconds, outMicros, why)) return false;
  *stored = true;
  return true;
}

// The kind bit is always set, so even the earliest moment is never written as "0", which would
// read back as nothing stored.
std::string WriteStoredDateTime(int64_t unixMicros) {
  return std::to_string(EncodeBinaryDateTime(unixMicros));
}

}  // namespace hf
