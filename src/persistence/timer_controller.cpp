#include "persistence/timer_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "persistence/http_date.h"
#include "persistence/server_time_source.h"
#include "persistence/storage.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/node.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {

constexpr int64_t kMicros = 1000000;

// Between readings the countdown runs on the monotonic clock: no frame stall drops time from
// it, and no move of the wall clock adds any.
int64_t RealMicros() { return Engine::Get().MonotonicMicros(); }
int64_t DeviceMicros() { return Engine::Get().deviceClock().NowMicros(); }

// The remaining time as the displays write it; a passed end reads as zeros. H_MM_SS counts
// every hour (a two-day countdown reads 48:00:00, never a wrapped 23:59:59).
void FormatRemaining(int64_t remainingMicros, TimerFormat format, std::string* out) {
  int64_t s = remainingMicros > 0 ? remainingMicros / kMicros : 0;
  long long hours = s / 3600;
  int minutes = int(s / 60 % 60), seconds = int(s % 60);
  char buf[32];
  if (format == TimerFormat::MM_SS)
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
  else
    std::snprintf(buf, sizeof buf, "%lld:%02d:%02d", hours, minutes, seconds);
  out->assign(buf);
}

// The stored end under `key`, or `fallback` when none is stored or it cannot be read (which
// would otherwise keep the timer from ever connecting, and only a connected one rewrites it).
int64_t ReadStoredEnd(const std::string& key, int64_t fallback) {
  const SettingsStore& settings = GetSettings();
  std::string text = settings.GetString(key, "0");
  // "0" may be the default coming back or a real stored value. Asking again with another default
  // tells them apart: if the key exists and the answer changes, the value could not be read as
  // text.
  if (text == "0" && settings.HasKey(key) && settings.GetString(key, "") != "0") {
    HF_LOG("timer %s: stored end unreadable (not text); counting as none", key.c_str());
    return fallback;
  }
  bool any = false;
  int64_t end = 0;
  std::string why;
  if (!ReadStoredDateTime(text, Engine::Get().deviceClock().UtcOffsetSeconds(), &any, &end, &why)) {
    HF_LOG("timer %s: stored end \"%.40s\" unreadable (%s); counting as none", key.c_str(),
           text.c_str(), why.c_str());
    return fallback;
  }
  return any ? end : fallback;
}

}  // namespace

TimerController::TimerController(const TimerController& o)
    : Behaviour(o),
      id(o.id),
      observers(o.observers),
      observerRefreshRate(o.observerRefreshRate),
      source_(o.source_) {}

TimerController::~TimerController() = default;

ServerTimeSource& TimerController::source() const {
  return source_ ? *source_ : GetServerTimeSource();
}

void TimerController::Awake() {
  str_.reserve(20);
  StartFetch();
}

void TimerController::OnApplicationPause(bool paused) {
  retryAtMicros_ = -1;  // the return to the foreground asks at once
  retrySeconds_ = kFirstRetrySeconds;
  unreachable_ = false;
  if (paused) {
    // A reading taken while away says nothing about the clock on return.
    connected_ = false;
    for (uint32_t f : fetches_) source().Cancel(f);
    fetches_.clear();
  } else {
    StartFetch();
  }
}

void TimerController::OnDestroy() {
  for (uint32_t f : fetches_) source().Cancel(f);
  fetches_.clear();
}

void TimerController::StartFetch() { fetches_.push_back(source().Request()); }

void TimerController::PollFetches() {
  for (size_t i = 0; i < fetches_.size();) {
    std::optional<int64_t> server;
    if (!source().Poll(fetches_[i], &server)) {
      ++i;
      continue;
    }
    fetches_.erase(fetches_.begin() + ptrdiff_t(i));
    if (server) {
      TimeReceived(*server);
      retryAtMicros_ = -1;
      retrySeconds_ = kFirstRetrySeconds;
    } else if (!connected_ && fetches_.empty()) {
      // No answer: ask again later, and later still while it lasts.
      retryAtMicros_ = RealMicros() + int64_t(retrySeconds_ * kMicros);
      retrySeconds_ = std::min(retrySeconds_ * 2, kLongestRetrySeconds);
      unreachable_ = true;
      onUnreachable.Invoke();
    }
  }
  if (retryAtMicros_ >= 0 && fetches_.empty() && RealMicros() >= retryAtMicros_) {
    retryAtMicros_ = -1;
    StartFetch();
  }
}

void TimerController::TimeReceived(int64_t serverMicros) {
  int64_t device = DeviceMicros();
  connected_ = true;
  unreachable_ = false;
  syncDeviceMicros_ = device;
  syncRealMicros_ = RealMicros();
  timeDifferenceMicros_ = device - serverMicros;
  endMicros_ = EndFromStore(device, serverMicros);
  onConnected.Invoke();
}

int64_t TimerController::EndFromStore(int64_t device, int64_t serverMicros) const {
  int64_t stored = ReadStoredEnd(id, serverMicros);  // nothing stored: the countdown ends now
  int64_t remaining = stored - serverMicros;
  if (longestSeconds > 0 && remaining > longestSeconds * kMicros) {
    HF_LOG("timer %s: the stored end lies %lld s ahead, more than any countdown; waiting %lld s",
           id.c_str(), static_cast<long long>(remaining / kMicros),
           static_cast<long long>(longestSeconds));
    remaining = longestSeconds * kMicros;
  }
  return device + remaining;
}

bool TimerController::Reread() { return GetSettings().Reread(id) && TakeStoredEnd(); }

bool TimerController::TakeStoredEnd() {
  if (!connected_) return false;
  int64_t now = NowMicros();
  int64_t end = EndFromStore(now, now - timeDifferenceMicros_);
  if (end == endMicros_) return false;
  endMicros_ = end;
  if (!IsReady()) readyCallbackFired_ = false;
  dt_ = 0;
  onConnected.Invoke();
  return true;
}

int64_t TimerController::NowMicros() const {
  if (!connected_) return DeviceMicros();
  // The device clock is used once, as the anchor; only real time moves the result after that.
  return syncDeviceMicros_ + (RealMicros() - syncRealMicros_);
}

// The end must be strictly past: with 0 microseconds left the timer is not ready yet.
bool TimerController::IsReady() const { return connected_ && endMicros_ - NowMicros() < 0; }

int64_t TimerController::RemainingMicros() const {
  return connected_ ? endMicros_ - NowMicros() : 0;
}

std::string TimerController::DisplayText(TimerFormat format) const {
  if (!connected_) return "connecting";
  std::string out;
  FormatRemaining(RemainingMicros(), format, &out);
  return out;
}

void TimerController::Reset(int seconds) {
  // Without a measured difference there is no way to write the end in server time.
  if (!connected_) return;
  readyCallbackFired_ = false;
  int64_t now = NowMicros();
  int64_t length = int64_t(seconds) * kMicros;
  // Subtracting the difference turns the device-clock end back into server time, the reverse of
  // the step in TimeReceived.
  Storage::Save(id, WriteStoredDateTime(now + length - timeDifferenceMicros_));
  endMicros_ = now + length;
  // Makes the Refresh below act now instead of waiting out the current period.
  dt_ = 0;
  Refresh();
}

void TimerController::Update() {
  // Another tab's spin: its countdown is this one's too.
  if (GetSettings().SyncOutsideChanges()) TakeStoredEnd();
  PollFetches();
  Refresh();
}

void TimerController::Refresh() {
  // dt_ counts calls, not seconds: a rate of 60 does this work on one call in 60, and a rate of 0
  // or less on every call. onReady can therefore come up to one period after the end passes.
  if (dt_ <= 0) {
    dt_ = observerRefreshRate;
    for (const TimerObserver& o : observers) {
      if (!o.textField || !o.textField->isActiveAndEnabled()) continue;
      if (connected_)
        FormatRemaining(endMicros_ - NowMicros(), o.format, &str_);
      else
        str_.assign("connecting");
      if (o.textField->text != str_) o.textField->text.assign(str_);
    }
    if (IsReady() && !readyCallbackFired_) {
      // Set before the listeners run: one that calls Reset clears the flag again, and setting it
      // afterwards would undo that and silence the next countdown.
      readyCallbackFired_ = true;
      onReady.Invoke();
    }
  }
  --dt_;
}

}  // namespace hf
