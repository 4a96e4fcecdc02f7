// The two date readers that face the outside: the web server's Date header and the stored
// moment in the settings. Both must say no to anything they cannot read fully.
#include "persistence/http_date.h"

#include <gtest/gtest.h>

namespace hf {
namespace {

// Feeds tables of texts to ParseHttpDate, ReadStoredDateTime and WriteStoredDateTime and compares
// the microseconds, flags and reasons that come back. Expected moments are built by
// CivilToUnixMicros from plain calendar fields. kNow goes into the ParseHttpDate calls in place of
// a real clock, because two-digit years are resolved against it and the results must not change as
// time passes.
const int64_t kNow = CivilToUnixMicros(2027, 1, 1, 0, 0, 0);
const int64_t k1994 = CivilToUnixMicros(1994, 11, 6, 8, 49, 37);

TEST(HttpDateTest, ReadsTheThreeFormsAndOddButValidSpellings) {
  struct Case {
    const char* text;
    int64_t micros;
  } cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", k1994},
      {"Sunday, 06-Nov-94 08:49:37 GMT", k1994},
      {"Sun Nov  6 08:49:37 1994", k1994},
      {"Sun Nov 06 08:49:37 1994", k1994},
      {"  sun, 06 nov 1994 08:49:37 GMT  ", k1994},
      {"Sun, 6 Nov 1994 08:49:37 GMT", k1994},
      // Repeated headers come joined with ", ": the first date counts.
      {"Sun, 06 Nov 1994 08:49:37 GMT, Mon, 07 Nov 1994 08:49:37 GMT", k1994},
      {"Thu, 29 Feb 2024 23:59:59 GMT", CivilToUnixMicros(2024, 2, 29, 23, 59, 59)},
      {"Wed, 31 Dec 2025 23:59:60 GMT", CivilToUnixMicros(2025, 12, 31, 23, 59, 59)},
      // Two-digit years: the latest with those digits not more than 50 years ahead.
      {"Friday, 31-Dec-76 00:00:00 GMT", CivilToUnixMicros(2076, 12, 31, 0, 0, 0)},
      {"Friday, 01-Jan-77 00:00:00 GMT", CivilToUnixMicros(2077, 1, 1, 0, 0, 0)},
      {"Sunday, 01-Jan-78 00:00:00 GMT", CivilToUnixMicros(1978, 1, 1, 0, 0, 0)},
      {"Monday, 01-Jan-01 00:00:00 GMT", CivilToUnixMicros(2001, 1, 1, 0, 0, 0)},
      // ... by the whole date, not the year: a second past 50 years ahead is the past.
      {"Friday, 01-Jan-77 00:00:01 GMT", CivilToUnixMicros(1977, 1, 1, 0, 0, 1)},
      {"Sun, 06 Nov 1994 08:49:37 gmt", k1994},  // the zone in any case, as the names
      {"Fri, 31 Dec 9999 23:59:59 GMT", CivilToUnixMicros(9999, 12, 31, 23, 59, 59)},
  };
  for (const Case& c : cases) {
    int64_t got = 0;
    std::string why;
    EXPECT_TRUE(ParseHttpDate(c.text, kNow, &got, &why)) << c.text << ": " << why;
    EXPECT_EQ(got, c.micros) << c.text;
  }
}

TEST(HttpDateTest, RefusesAnythingNotWhollyADate) {
  // The forms may not be mixed: a two-digit year needs dashes and the full weekday name, a
  // four-digit one needs spaces and the short name. A one-digit day is accepted in the table
  // above, but a one-digit hour is not.
  const char* cases[] = {
      "",
      "garbage",
      "Sun, 32 Nov 1994 08:49:37 GMT",
      "Tue, 29 Feb 2022 08:49:37 GMT",
      "Sun, 00 Nov 1994 08:49:37 GMT",
      "Sun, 06 Nov 1994 25:49:37 GMT",
      "Sun, 06 Nov 1994 08:60:37 GMT",
      "Sun, 06 Nov 1994 08:49:61 GMT",
      "Sun, 06 Foo 1994 08:49:37 GMT",
      "Sun, 06 Nov 1994 08:49:37",
      "Sun, 06 Nov 1994 08:49:37 PST",
      "Sun, 06 Nov 94 08:49:37 GMT",
      "Sun, 06 Nov 0000 08:49:37 GMT",
      "Sun, 06 Nov 19945 08:49:37 GMT",
      "Sun, 06 Nov 1994 8:49:37 GMT",
      "Sunday, 06-Nov-1994 08:49:37 GMT",
      "Sunday, 06 Nov 1994 08:49:37 GMT",
      "Sun, 06-Nov-94 08:49:37 GMT",
      "Funday, 06-Nov-94 08:49:37 GMT",
      "Sun Nov  6 08:49:37",
      "Sun Nov 31 08:49:37 1994",
      "Sun, 06 Nov 1994 08:49:37 GMT trailing",
      "1994-11-06T08:49:37Z",
  };
  for (const char* text : cases) {
    // 42 is a marker: a refusal must leave the caller's value untouched.
    int64_t got = 42;
    std::string why;
    EXPECT_FALSE(ParseHttpDate(text, kNow, &got, &why)) << text;
    EXPECT_FALSE(why.empty()) << text;
    EXPECT_EQ(got, 42) << text;
  }
}

TEST(BinaryDateTimeTest, KnownValuesBothWays) {
  // The stored number is the count of 100 ns ticks since year 1 with bit 63 set, printed as
  // signed. For 2020 that is 637134336000000000 - 9223372036854775808 = -8586237700854775808; year
  // 1 has zero ticks, so only the bit remains.
  struct Case {
    const char* stored;
    int64_t micros;
  } cases[] = {
      {"-8586237700854775808", CivilToUnixMicros(2020, 1, 1, 0, 0, 0)},
      {"-9223372036854775808", CivilToUnixMicros(1, 1, 1, 0, 0, 0)},
      {"-6067993060864775808", CivilToUnixMicros(9999, 12, 31, 23, 59, 59)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteStoredDateTime(c.micros), c.stored);
    bool stored = false;
    int64_t got = 0;
    std::string why;
    // The one-hour offset must have no effect here: values with bit 63 set already hold UTC ticks.
    ASSERT_TRUE(ReadStoredDateTime(c.stored, 3600, &stored, &got, &why)) << c.stored << ": " << why;
    EXPECT_TRUE(stored);
    EXPECT_EQ(got, c.micros) << c.stored;
  }
}

TEST(BinaryDateTimeTest, OtherKindsAndNothingStored) {
  const int64_t t2020 = CivilToUnixMicros(2020, 1, 1, 0, 0, 0);
  const int64_t ticks = 637134336000000000;  // 2020-01-01 in 100 ns ticks since year 1
  struct Case {
    std::string stored;
    int64_t offsetSeconds;
    bool any;
    int64_t micros;
  } cases[] = {
      {std::to_string(ticks | (int64_t(1) << 62)), 3600, true, t2020},  // UTC kind
      {std::to_string(int64_t(uint64_t(ticks) | (uint64_t(3) << 62))), 3600, true,
       t2020},  // local, DST
      {std::to_string(ticks), 3600, true,
       t2020 - 3600ll * 1000000},  // wall clock of the device's zone
      {"0", 0, false, 0},
      {"", 0, false, 0},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected flag, so a reader that never writes it fails.
    bool any = !c.any;
    int64_t got = 0;
    std::string why;
    ASSERT_TRUE(ReadStoredDateTime(c.stored, c.offsetSeconds, &any, &got, &why))
        << c.stored << ": " << why;
    EXPECT_EQ(any, c.any) << c.stored;
    // "0" and empty text are successful reads of nothing, so no moment is compared for them.
    if (c.any) {
      EXPECT_EQ(got, c.micros) << c.stored;
    }
  }
}

TEST(BinaryDateTimeTest, GarbageIsRefusedWithAReason) {
  const std::string cases[] = {
      "abc",
      "12x",
      " -8586237700854775808",
      "-8586237700854775808 ",
      "+5",
      "1e9",
      "0x10",
      "99999999999999999999",  // beyond 64 bits
      "-1",                    // ticks beyond year 9999
      "4611686018427387903",   // the largest unspecified tick count
      std::to_string(int64_t(uint64_t(3155378975999999999 + 1) | (uint64_t(1) << 63))),
  };
  for (const std::string& text : cases) {
    // Starts true because a refusal has to clear the flag, or the caller would take the text for a
    // stored moment.
    bool any = true;
    int64_t got = 0;
    std::string why;
    EXPECT_FALSE(ReadStoredDateTime(text, 0, &any, &got, &why)) << text;
    EXPECT_FALSE(any) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
}

}  // namespace
}  // namespace hf
