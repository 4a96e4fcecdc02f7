/*
 * Reads the host's wall time and time zone through the standard library.
 */
#include "platform/core/time.h"

#include <chrono>
#include <ctime>

namespace hf {

int64_t SystemDeviceClock::NowMicros() const {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemDeviceClock::UtcOffsetSeconds() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff counts seconds east of UTC, daylight saving included: 3600 for UTC+1.
  return local.tm_gmtoff;
}

}  // namespace hf
