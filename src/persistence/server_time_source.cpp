/*
 * Provides the readings of server time and parses the knob that names their mode. In both sources
 * Request hands out an id, and Poll clears its result first, then returns true once the reading is
 * over. ClockTimeSource tracks its ids in a map and answers from a clock; HttpTimeSource leaves
 * ids and waiting to Http and reads the answer's date with ParseHttpDate.
 */
#include "persistence/server_time_source.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "persistence/http_date.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/service_locator.h"
#include "platform/services/http.h"
#include "platform/storage/settings_store.h"

namespace hf {

namespace {

// Falls back from the given clock to the engine's, and to the system's when there is no engine.
int64_t DeviceNow(const DeviceClock* clock) {
  if (clock) return clock->NowMicros();
  Engine* engine = Engine::TryGet();
  return engine ? engine->deviceClock().NowMicros() : SystemDeviceClock().NowMicros();
}

// Ten years either way is more than any real clock error.
constexpr double kMaxAheadSeconds = 10.0 * 366 * 86400;

}  // namespace

ClockTimeSource::ClockTimeSource(Mode mode, double aheadSeconds, const DeviceClock* clock)
    : mode_(mode), aheadSeconds_(aheadSeconds), clock_(clock) {}

int64_t ClockTimeSource::TrueNow() {
  Engine* engine = Engine::TryGet();
  if (clock_ || !engine || !engine->virtualClock()) return DeviceNow(clock_);
  // A virtual device clock may be moved by a script: true time is the real-time clock's.
  int64_t real = int64_t(std::llround(engine->time.unscaledTime * 1e6));
  // Anchored once, at the first call; afterwards only real time elapsed is added. Anchored at
  // device time T with 5 s on the real-time clock, a call at 8 s gives T + 3 s, wherever the
  // device clock has been moved.
  if (!anchored_) {
    anchored_ = true;
    anchorDevice_ = engine->deviceClock().NowMicros();
    anchorReal_ = real;
  }
  return anchorDevice_ + (real - anchorReal_);
}

ServerTimeSource::RequestId ClockTimeSource::Request() {
  if (mode_ == Mode::Ahead) TrueNow();  // anchors before any move of the clock
  RequestId id = next_++;
  requests_[id] = true;
  return id;
}

bool ClockTimeSource::Poll(RequestId id, std::optional<int64_t>* serverMicros) {
  serverMicros->reset();
  auto it = requests_.find(id);
  if (it == requests_.end()) return true;
  // Tested before the erase, so an offline request stays pending until it is cancelled.
  if (mode_ == Mode::Offline) return false;  // the reading never finishes
  requests_.erase(it);
  if (mode_ == Mode::Device)
    *serverMicros = DeviceNow(clock_);
  else
    *serverMicros = TrueNow() + int64_t(std::llround(aheadSeconds_ * 1e6));
  return true;
}

void ClockTimeSource::Cancel(RequestId id) { requests_.erase(id); }

HttpTimeSource::HttpTimeSource(Http& http, std::string url, const DeviceClock* clock,
                               bool cacheBust, double timeoutSeconds)
    : http_(http),
      url_(std::move(url)),
      clock_(clock),
      cacheBust_(cacheBust),
      timeout_(timeoutSeconds) {}

ServerTimeSource::RequestId HttpTimeSource::Request() {
  std::string url = url_;
  if (cacheBust_) {
    url += url.find('?') == std::string::npos ? '?' : '&';
    // The counter separates requests made in the same microsecond; the time separates runs, as the
    // counter restarts with each source.
    url += "t=" + std::to_string(DeviceNow(clock_)) + "-" + std::to_string(++requestsMade_);
  }
  return http_.Get(url, timeout_);
}

bool HttpTimeSource::Poll(RequestId id, std::optional<int64_t>* serverMicros) {
  serverMicros->reset();
  HttpResponse response;
  if (!http_.Poll(id, &response)) return false;
  // No answer finishes with an empty result, whereas an answer without a usable date, further
  // down, yields the device time.
  if (!response.answered()) {
    HF_DEBUG("time: no answer from %s: %s", url_.c_str(), response.error.c_str());
    return true;
  }
  // Serves both as the reference for two-digit years and as the fallback reading.
  int64_t now = DeviceNow(clock_);
  const std::string* date = response.Header("DATE");
  std::string why;
  int64_t parsed = 0;
  if (!date) {
    why = "no Date header";
  } else if (ParseHttpDate(*date, now, &parsed, &why)) {
    *serverMicros = parsed;
    return true;
  } else {
    why = "Date \"" + date->substr(0, 64) + "\": " + why;
  }
  HF_LOG("time: %s in the answer of %s; trusting the device clock", why.c_str(), url_.c_str());
  *serverMicros = now;
  return true;
}

void HttpTimeSource::Cancel(RequestId id) { http_.Cancel(id); }

bool TimeKnob::Parse(const std::string& text, TimeKnob* out) {
  if (text == "server" || text == "device" || text == "offline") {
    out->mode = text;
    out->aheadSeconds = 0;
    return true;
  }
  // Size 6 is "ahead:" with nothing after it, which strtod would turn into 0 and the checks below
  // would accept.
  if (text.rfind("ahead:", 0) != 0 || text.size() == 6) return false;
  const char* begin = text.c_str() + 6;
  char* end = nullptr;
  errno = 0;
  double s = std::strtod(begin, &end);
  // strtod also reads "inf" and "nan", hence the finite test; the end test refuses trailing text
  // such as "5s".
  if (errno != 0 || *end != '\0' || !std::isfinite(s) || std::fabs(s) > kMaxAheadSeconds)
    return false;
  out->mode = "ahead";
  out->aheadSeconds = s;
  return true;
}

TimeKnob TimeKnob::Resolve(const std::string& flag, const SettingsStore& settings,
                           const std::string& hostDefault) {
  TimeKnob k;
  if (!Parse(hostDefault, &k)) k = TimeKnob{};
  std::string text = !flag.empty() ? flag : settings.GetString("time", "");
  // Parse writes to its target only on success, so after a bad value `k` still holds the host's
  // default, or server mode if that did not parse either.
  if (!text.empty() && !Parse(text, &k)) {
    HF_ERROR("time: \"%s\" is not server, device, offline or ahead:SECONDS; using %s", text.c_str(),
             hostDefault.c_str());
  }
  return k;
}

ServerTimeSource& GetServerTimeSource() {
  return ServiceOrDefault<ServerTimeSource, ClockTimeSource>();
}

}  // namespace hf
