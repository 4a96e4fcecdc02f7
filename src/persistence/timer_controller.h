#pragma once
// TimerController: a countdown that survives restarts and cannot be shortened by moving the
// device clock. The end is stored in server time under `id`; the offset between the device
// clock and a server's clock is measured at every start and every return to the foreground.
// Between two server readings the countdown runs on the engine's monotonic clock, which a
// player cannot move and which counts every stall of the frame loop in full. Until a server time
// arrives the timer is not connected: it is never ready, ignores Reset and its displays read
// "connecting". Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/small_function.h"

namespace hf {

class Text;
class ServerTimeSource;

enum class TimerFormat { H_MM_SS = 0, MM_SS = 1 };

struct TimerObserver {
  TimerFormat format = TimerFormat::H_MM_SS;
  Text* textField = nullptr;
};

// Listeners, called in the order they were added (wired when the scene is assembled).
class TimerEvent {
 public:
  void AddListener(Callback listener) { listeners_.push_back(std::move(listener)); }
  void Invoke() const {
    for (const Callback& l : listeners_) l();
  }
  size_t listenerCount() const { return listeners_.size(); }

 private:
  std::vector<Callback> listeners_;
};

class TimerController : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(TimerController)
  TimerController() = default;
  TimerController(const TimerController& o);  // listeners and readings are not copied
  ~TimerController() override;

  std::string id;  // settings key of the stored end
  TimerEvent onReady;
  TimerEvent onConnected;
  // Raised each time a reading fails while not connected (no answer, or none to believe).
  TimerEvent onUnreachable;
  std::vector<TimerObserver> observers;
  int observerRefreshRate = 60;
  // The longest countdown Reset is ever given (0: no bound): a stored end further ahead of the
  // server's time than this (an edited file, a server that once said 9999) is brought back.
  int64_t longestSeconds = 0;
  // Waits between readings that failed, on the monotonic clock: the first, then doubling.
  static constexpr double kFirstRetrySeconds = 5;
  static constexpr double kLongestRetrySeconds = 300;

  bool IsReady() const;
  bool IsConnected() const { return connected_; }
  // Not connected, and the last reading since the return to the foreground failed: no time
  // can be had now (free spins wait for the network; the timer keeps asking).
  bool Unreachable() const { return !connected_ && unreachable_; }
  // A new countdown of `seconds`; dropped while not connected.
  void Reset(int seconds);
  // Reads the stored end again (another tab may have spun), laid onto the last server time;
  // raises onConnected when it changed. True when it did.
  bool Reread();

  // The time source; none: the engine's (see server_time_source.h). For tests.
  void SetTimeSource(ServerTimeSource* source) { source_ = source; }

  // Remaining microseconds (may be negative); 0 while not connected. For state reports.
  int64_t RemainingMicros() const;
  // The text the displays show now ("connecting" or the remaining time).
  std::string DisplayText(TimerFormat format) const;

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void StartFetch();
  void PollFetches();
  void TimeReceived(int64_t serverMicros);
  // The stored end as a device-clock end, given the server's time now.
  int64_t EndFromStore(int64_t deviceMicros, int64_t serverMicros) const;
  // Lays the stored end, as it is now, onto the last server time; true when it moved.
  bool TakeStoredEnd();
  void Refresh();
  int64_t NowMicros() const;  // device time, advanced on the monotonic clock since the reading
  ServerTimeSource& source() const;

  bool connected_ = false;
  bool readyCallbackFired_ = false;
  bool unreachable_ = false;
  int dt_ = 0;
  int64_t endMicros_ = 0;             // device-clock end, UTC microseconds
  int64_t timeDifferenceMicros_ = 0;  // device minus server at the last reading
  int64_t syncDeviceMicros_ = 0;      // device clock at the last reading
  int64_t syncRealMicros_ = 0;        // monotonic clock at the last reading
  int64_t retryAtMicros_ = -1;        // monotonic time of the next reading after a failure
  double retrySeconds_ = kFirstRetrySeconds;
  std::vector<uint32_t> fetches_;  // readings under way, oldest first
  ServerTimeSource* source_ = nullptr;
  mutable std::string str_;
};

}  // namespace hf
