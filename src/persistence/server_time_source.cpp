/*
 * Answers the question of what time the server has, either from a device clock or from the Date
 * header of an HTTP answer, and parses the knob that chooses between them. A caller takes an id
 * from Request and polls it until Poll returns true, which ends that id whether or not a time came
 * with it. In the HTTP source an answer must have a header, parse and pass the plausibility check;
 * an accepted one becomes the reference for the next check, and a refused one may give way to the
 * device clock.
 */
#include "persistence/server_time_source.h"

#include <algorithm>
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

int64_t DeviceNow(const DeviceClock* clock) {
  // A clock passed in wins, then the engine's; the system clock serves while no engine exists.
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
  // The first call pairs the device clock with real time, and later calls add only the real time
  // since. Anchored at device 1000 s and real 5 s, a call at real 8 s gives 1003 s, even if a
  // script has moved the device clock by an hour.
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
  // Cancelled and already finished ids end here too, so a caller never waits on them.
  if (it == requests_.end()) return true;
  if (mode_ == Mode::Offline) return false;  // the reading never finishes
  requests_.erase(it);
  if (mode_ == Mode::Synchronised) {
    Engine* engine = Engine::TryGet();
    // Unlike DeviceNow this has no system clock to fall back on: without a given clock or an
    // engine the reading ends empty.
    const DeviceClock* clock = clock_ ? clock_ : engine ? &engine->deviceClock() : nullptr;
    if (clock && clock->Synchronised()) *serverMicros = clock->NowMicros();
    return true;
  }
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
    // An address that already has a query is extended with "&t=", others with "?t=". The counter
    // keeps two requests made in the same microsecond distinct.
    url += url.find('?') == std::string::npos ? '?' : '&';
    url += "t=" + std::to_string(DeviceNow(clock_)) + "-" + std::to_string(++requestsMade_);
  }
  RequestId id = http_.Get(url, timeout_);
  inFlight_.push_back(id);
  return id;
}

void HttpTimeSource::AwaitReadings(double seconds) {
  for (RequestId id : inFlight_) http_.Wait(id, seconds);
}

std::string HttpTimeSource::Implausible(int64_t server) const {
  if (server < kEarliestMicros) return "dated before the game was made";
  if (server > kEarliestMicros + kLatestAfterMicros) return "dated decades ahead";
  // lastMonotonic_ is set together with lastServer_, so this test covers both. If the last reading
  // was noon and 3600 s have passed, 13:00 is expected and anything within one day either side of
  // it is accepted.
  if (lastServer_) {
    Engine* engine = Engine::TryGet();
    int64_t elapsed = engine ? engine->MonotonicMicros() - *lastMonotonic_ : 0;
    int64_t expected = *lastServer_ + elapsed;
    if (server < expected - kDriftMicros || server > expected + kDriftMicros)
      return "a day or more away from the last reading";
  }
  return "";
}

// Repeats are judged by `kind` alone, so a changing error text does not log again; an accepted
// reading clears the record.
void HttpTimeSource::Say(const std::string& kind, const std::string& line) {
  if (said_[kind]) return;
  said_[kind] = true;
  HF_LOG("time: %s; asking again later", line.c_str());
}

bool HttpTimeSource::DeviceStandsIn(std::optional<int64_t>* serverMicros) {
  if (!trustSynchronised_) return false;
  Engine* engine = Engine::TryGet();
  const DeviceClock* clock = clock_ ? clock_ : engine ? &engine->deviceClock() : nullptr;
  if (!clock || !clock->Synchronised()) return false;
  *serverMicros = clock->NowMicros();
  Say("device", "the system reports its clock synchronised; using it until " + url_ + " answers");
  return true;
}

bool HttpTimeSource::Poll(RequestId id, std::optional<int64_t>* serverMicros) {
  serverMicros->reset();
  HttpResponse response;
  if (!http_.Poll(id, &response)) return false;
  inFlight_.erase(std::remove(inFlight_.begin(), inFlight_.end(), id), inFlight_.end());
  if (!response.answered()) {
    Say("no answer", "no answer from " + url_ + ": " + EscapeForLog(response.error));
    // The result can be ignored: if the device may not stand in, *serverMicros stays empty and the
    // reading ends as no answer.
    DeviceStandsIn(serverMicros);
    return true;
  }
  const std::string* date = response.Header("DATE");
  std::string why;
  int64_t parsed = 0;
  std::string kind;
  if (!date) {
    kind = "no Date header";
    why = kind;
  } else if (!ParseHttpDate(*date, DeviceNow(clock_), &parsed, &why)) {
    kind = "unreadable Date";
    why = "Date \"" + EscapeForLog(date->substr(0, 64)) + "\": " + why;
  } else if (std::string refusal = Implausible(parsed); !refusal.empty()) {
    kind = "implausible Date";
    why = "Date \"" + EscapeForLog(date->substr(0, 64)) + "\" is " + refusal;
  } else {
    *serverMicros = parsed;
    lastServer_ = parsed;
    Engine* engine = Engine::TryGet();
    lastMonotonic_ = engine ? engine->MonotonicMicros() : 0;
    said_.clear();
    return true;
  }
  Say(kind, why + " in the answer of " + url_);
  DeviceStandsIn(serverMicros);
  return true;
}

void HttpTimeSource::Cancel(RequestId id) {
  inFlight_.erase(std::remove(inFlight_.begin(), inFlight_.end(), id), inFlight_.end());
  http_.Cancel(id);
}

// *out is written only on success; Resolve relies on this to keep its default.
bool TimeKnob::Parse(const std::string& text, TimeKnob* out) {
  if (text == "server" || text == "device" || text == "offline") {
    out->mode = text;
    out->aheadSeconds = 0;
    return true;
  }
  if (text.rfind("ahead:", 0) != 0 || text.size() == 6) return false;
  const char* begin = text.c_str() + 6;
  char* end = nullptr;
  errno = 0;
  double s = std::strtod(begin, &end);
  // Refuses overflow ("1e999"), trailing or missing digits ("5x", "abc"), "inf" and "nan". The
  // bound also keeps the later conversion to microseconds well inside int64_t.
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
  // Only one text is tried: a malformed flag leads to the default, not to the setting.
  std::string text = !flag.empty() ? flag : settings.GetString("time", "");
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
