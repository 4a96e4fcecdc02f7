#pragma once
// Dates as they cross the game's borders: the Date header of a web server's answer and the
// stored form of a moment in the settings. Both readers fail safe: they say no and give the
// reason, never a half-read moment. All moments are UTC microseconds since the Unix epoch.
#include <cstdint>
#include <string>
#include <string_view>

namespace hf {

// An HTTP date in any of its three forms: "Sun, 06 Nov 1994 08:49:37 GMT",
// "Sunday, 06-Nov-94 08:49:37 GMT" and "Sun Nov  6 08:49:37 1994". Names in any case; text
// after a comma that follows a whole date is ignored (repeated headers are joined with ", ").
// A two-digit year is the latest whose date is not more than 50 years ahead of `nowMicros`.
// The zone, like the names, is read in any case.
bool ParseHttpDate(std::string_view text, int64_t nowMicros, int64_t* outMicros, std::string* why);

// The stored form: a signed 64-bit integer whose low 62 bits count 100 ns ticks since
// 0001-01-01 00:00:00 UTC and whose top two bits give the kind (10: local time, the form the
// game writes; 01: UTC; 11: local, in a repeated daylight-saving hour; 00: a wall-clock time
// of unknown zone, read on the device's zone).
int64_t EncodeBinaryDateTime(int64_t unixMicros);
bool DecodeBinaryDateTime(int64_t binary, int64_t utcOffsetSeconds, int64_t* outMicros,
                          std::string* why);

// The decimal text of the stored form. "0" (and nothing at all) mean no moment stored:
// *stored becomes false and the answer is true.
bool ReadStoredDateTime(std::string_view text, int64_t utcOffsetSeconds, bool* stored,
                        int64_t* outMicros, std::string* why);
std::string WriteStoredDateTime(int64_t unixMicros);

// Microseconds of a civil UTC date (year 1 to 9999), no range checks.
int64_t CivilToUnixMicros(int year, int month, int day, int hour, int minute, int second);

}  // namespace hf
