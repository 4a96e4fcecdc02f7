#pragma once
// Where the countdowns learn the server's time. One reading at a time is asked for and polled
// once a frame; nothing ever blocks. The backends follow the `time` knob:
//   server   an HTTPS request; the answer's Date header is the reading
//   device   answers at once with the device clock (a server agreeing with it)
//   offline  never answers
//   ahead:S  answers at once with the device clock plus S seconds (negative: behind)
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hf {

class DeviceClock;
class Http;
class SettingsStore;

class ServerTimeSource {
 public:
  using RequestId = uint32_t;  // 0 is never a request
  virtual ~ServerTimeSource() = default;
  virtual RequestId Request() = 0;
  // True once the reading has finished; *serverMicros is the server's UTC time then, or empty
  // when there was no answer. An unknown id reports at once as no answer.
  virtual bool Poll(RequestId id, std::optional<int64_t>* serverMicros) = 0;
  virtual void Cancel(RequestId id) = 0;
  // The headless program's virtual time waits here for the readings in flight (at most
  // `seconds`), so a script meets the same answer on the same frame on a quiet and on a busy
  // machine. Sources that answer at once have nothing to wait for.
  virtual void AwaitReadings(double seconds) {}
};

// device, offline and ahead:S: the answer (or none) comes on the first poll. `synchronised`
// answers with the device clock only while the system reports it synchronised, else no
// answer (the desktop's source when no time server is set). `device` reads
// the device clock as it stands, moved or not; `ahead:S` is a server on true time: S seconds
// ahead of the device clock as it was at the first request, before any player moved it (on
// hosts with a real clock, the device clock itself).
class ClockTimeSource : public ServerTimeSource {
 public:
  enum class Mode { Device, Offline, Ahead, Synchronised };
  // `clock`: the clock the answers read (tests); none: the engine's device clock.
  explicit ClockTimeSource(Mode mode = Mode::Device, double aheadSeconds = 0,
                           const DeviceClock* clock = nullptr);
  RequestId Request() override;
  bool Poll(RequestId id, std::optional<int64_t>* serverMicros) override;
  void Cancel(RequestId id) override;

 private:
  int64_t TrueNow();
  Mode mode_;
  double aheadSeconds_;
  const DeviceClock* clock_;
  bool anchored_ = false;
  int64_t anchorDevice_ = 0, anchorReal_ = 0;
  std::map<RequestId, bool> requests_;
  RequestId next_ = 1;
};

// A GET of `url`; the Date header of an answer is the reading. An answer without a Date the
// game can read (none, garbled, in a trailer) or with a time no real clock shows (before the
// game was built, far ahead of it, or far from the last reading) counts as no answer: the
// timer asks again later, and never trusts the device clock for it. One log line per kind of
// failure, header bytes escaped. Where the system reports its clock synchronised (the
// kernel's NTP state) and no reading can be had, the device clock answers instead.
class HttpTimeSource : public ServerTimeSource {
 public:
  static constexpr double kTimeoutSeconds = 10;
  // `cacheBust`: a counter is added to the address's query, so no cache answers for the server.
  HttpTimeSource(Http& http, std::string url, const DeviceClock* clock, bool cacheBust = false,
                 double timeoutSeconds = kTimeoutSeconds);
  RequestId Request() override;
  bool Poll(RequestId id, std::optional<int64_t>* serverMicros) override;
  void Cancel(RequestId id) override;
  void AwaitReadings(double seconds) override;
  const std::string& url() const { return url_; }
  // Whether the device clock may stand in for a server that cannot be reached (none: never).
  void TrustSynchronisedClock(bool trust) { trustSynchronised_ = trust; }

  // No real server shows a time before this (the game's own making) ...
  static constexpr int64_t kEarliestMicros = 1767225600ll * 1000000;  // 2026-01-01 UTC
  // ... nor this far after it, nor this far from what the last reading and the monotonic clock
  // since then say.
  static constexpr int64_t kLatestAfterMicros = 60ll * 366 * 86400 * 1000000;
  static constexpr int64_t kDriftMicros = 86400ll * 1000000;
  // Refusal of an implausible reading; empty when it is plausible.
  std::string Implausible(int64_t serverMicros) const;

 private:
  // One line per kind of failure, until a reading succeeds again.
  void Say(const std::string& kind, const std::string& line);
  bool DeviceStandsIn(std::optional<int64_t>* serverMicros);

  Http& http_;
  std::string url_;
  const DeviceClock* clock_;
  bool cacheBust_;
  double timeout_;
  uint64_t requestsMade_ = 0;
  bool trustSynchronised_ = false;
  std::optional<int64_t> lastServer_, lastMonotonic_;  // the last trusted reading
  std::map<std::string, bool> said_;
  std::vector<RequestId> inFlight_;
};

// The `time` knob: a flag (or the page's query) wins, then the setting of the same name, then
// the host's default. A value that makes no sense becomes the default, with one error line.
struct TimeKnob {
  std::string mode = "server";  // server | device | offline | ahead:S
  double aheadSeconds = 0;      // for ahead:S

  static bool Parse(const std::string& text, TimeKnob* out);
  static TimeKnob Resolve(const std::string& flag, const SettingsStore& settings,
                          const std::string& hostDefault);
};

// The engine's time source; one answering with the device clock when the host set none.
ServerTimeSource& GetServerTimeSource();

}  // namespace hf
