#pragma once
// The engine's clocks. Game frames are exactly 1/60 s; physics runs fixed steps of 1/120 s
// (two a frame). Game time and real time both advance by whole frames, so every run is
// reproducible; only the device wall clock may be the host's real clock.
#include <cstdint>

namespace hf {

struct Time {
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  static constexpr double kFixedSeconds = 1.0 / 120.0;

  int64_t frameCount = 0;   // game frames run since launch
  double time = 0;          // game time, seconds (scale 1: the game never changes it)
  double unscaledTime = 0;  // real time since start, seconds
  double fixedTime = 0;     // time of the last fixed physics step
  float deltaTime = float(kFrameSeconds);
  float fixedDeltaTime = float(kFixedSeconds);
};

// The device's wall clock in microseconds since the Unix epoch (UTC). Countdowns, ad pacing
// and the server-time offset read it; tests and the headless program set it.
class DeviceClock {
 public:
  virtual ~DeviceClock() = default;
  virtual int64_t NowMicros() const = 0;
  // Local time offset from UTC in seconds (the device's time zone).
  virtual int64_t UtcOffsetSeconds() const { return 0; }
  // True where the system reports the clock kept right (synchronised over the network).
  virtual bool Synchronised() const { return false; }
};

class SystemDeviceClock : public DeviceClock {
 public:
  int64_t NowMicros() const override;
  int64_t UtcOffsetSeconds() const override;
  // Linux: the kernel's NTP state (not STA_UNSYNC, no clock error); elsewhere false.
  bool Synchronised() const override;
};

// Advances only when told: by the engine, one frame at a time, or by a test.
class VirtualDeviceClock : public DeviceClock {
 public:
  explicit VirtualDeviceClock(int64_t startMicros = kDefaultStart) : now_(startMicros) {}
  int64_t NowMicros() const override { return now_; }
  bool Synchronised() const override { return synchronised; }
  bool synchronised = false;  // what the "system" reports, for tests
  void Set(int64_t micros) { now_ = micros; }
  void Advance(int64_t micros) { now_ += micros; }
  static constexpr int64_t kDefaultStart = 1798761600ll * 1000000ll;  // 2027-01-01 00:00:00 UTC

 private:
  int64_t now_;
};

// Elapsed real time that only moves forward: no move of the wall clock reaches it, and a stall
// of the frame loop (a suspended laptop, a debugger, a long hitch) counts in full, where the
// engine's real-time clock drops what its catch-up cap leaves out. Countdowns count on it
// between two server readings. Engines on virtual clocks have none and count frames instead.
class MonotonicClock {
 public:
  virtual ~MonotonicClock() = default;
  virtual int64_t NowMicros() const = 0;
};

// The system's: time since boot, suspends included where the system counts them.
class SystemMonotonicClock : public MonotonicClock {
 public:
  int64_t NowMicros() const override;
};

// Moves only when told (tests: a stall of any length in one step).
class VirtualMonotonicClock : public MonotonicClock {
 public:
  int64_t NowMicros() const override { return now_; }
  void Advance(int64_t micros) { now_ += micros; }

 private:
  int64_t now_ = 0;
};

}  // namespace hf
