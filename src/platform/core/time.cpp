/*
 * Reads the wall clock, zone offset, sync state and elapsed time straight from the system; nothing
 * is cached, so each call sees the current state.
 */
#include "platform/core/time.h"

#include <time.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/timex.h>
#endif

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
  return local.tm_gmtoff;
}

bool SystemDeviceClock::Synchronised() const {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  timex tx{};
  int state = ::ntp_adjtime(&tx);  // modes 0: only reads
  return state != -1 && state != TIME_ERROR && !(tx.status & STA_UNSYNC);
#else
  return false;
#endif
}

int64_t SystemMonotonicClock::NowMicros() const {
#ifdef CLOCK_BOOTTIME
  // The boot clock comes first because on Linux it also counts time spent suspended; if the call
  // fails, steady_clock below answers instead.
  timespec ts{};
  if (clock_gettime(CLOCK_BOOTTIME, &ts) == 0)
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
#endif
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace hf
