#pragma once
// OnlineClient: the game's side of its server, run a step a frame and never waiting. It sends
// the queued runs (RunQueue) and events (EventQueue) in the background, one request at a time,
// and follows each accepted run until the server has replayed it. The anonymous player is
// made at the first submission (or the first name chosen). While the server cannot be reached,
// or answers 503 or 429, it backs off (doubling up to kMaxBackoff, or the server's
// Retry-After) and tries again; nothing queued is dropped for it.
//
// Routes: POST /api/players, PUT /api/players/me, POST /api/runs?score=N (the replay as the
// body, the run's client id as the Idempotency-Key header), GET /api/runs/ID, POST /api/events.
#include <functional>
#include <optional>
#include <string>

#include "online/event_queue.h"
#include "online/online_player.h"
#include "online/run_queue.h"
#include "platform/services/http.h"

namespace hf::online {

// Seconds of a monotonic clock (the network runs on real time, even in the headless game).
double SteadySeconds();

// The address as the client uses it: no trailing slash. Empty stays empty (the web page's
// own origin, reached by relative addresses).
std::string NormalizeServer(std::string address);

class OnlineClient {
 public:
  static constexpr double kMaxBackoff = 300;      // seconds between attempts, at most
  static constexpr double kMaxRetryAfter = 3600;  // a longer Retry-After is taken as this
  static constexpr double kRequestTimeout = 15;   // seconds per request

  enum class NameState { None, Sending, Accepted, Refused };

  // `server`: NormalizeServer's form. `http` and `store` outlive the client. `probe`: first
  // ask GET /api/health whether a game server is there at all (the web page's own origin may
  // be a plain web server); until it says so nothing is sent, and if it does not, the client
  // stays off for the session and keeps nothing.
  OnlineClient(Http& http, SettingsStore& store, std::string server,
               std::function<double()> clock = SteadySeconds, bool probe = false);
  ~OnlineClient();
  OnlineClient(const OnlineClient&) = delete;
  OnlineClient& operator=(const OnlineClient&) = delete;

  // One step: takes an answer that came, or starts the next request that is due.
  void Update();

  // False once a probe found no game server: everything online is off.
  bool enabled() const { return !off_; }

  // A run ended: stored at once, sent later. False when the queue keeps better runs, or the
  // client is off.
  bool SubmitRun(std::string replay, int score);
  // One analytics event (a JSON object's text), stored and sent in batches.
  void AddEvent(std::string eventJson);
  // Asks the server to show this name; the answer comes as nameState() and nameMessage().
  void SetName(const std::string& name);
  NameState nameState() const { return nameState_; }
  // Why the name was refused, in the server's words (or why no answer came).
  const std::string& nameMessage() const { return nameMessage_; }

  const std::string& server() const { return server_; }
  Http& http() { return http_; }
  size_t queued() const { return runs_.size(); }
  size_t eventsQueued() const { return events_.size(); }
  // The player's display name; none until the server made the player.
  std::optional<std::string> playerName() const;
  const OnlinePlayer& player() const { return player_; }
  RunQueue& runs() { return runs_; }
  const RunQueue& runs() const { return runs_; }
  // Nothing waits: no run, no event, no name, no request in flight.
  bool idle() const;
  // The last failure in words ("the server did not answer"), empty after a success.
  const std::string& lastError() const { return lastError_; }
  // True once, after the first verified run, until MarkNamePageShown.
  bool namePageDue() const;
  void MarkNamePageShown();

 private:
  enum class Step { None, CreatePlayer, SubmitRun, CheckRun, SendEvents, SetName };
  bool StartNext(double now);
  void Start(Step step, HttpRequest request);
  void OnAnswer(const HttpResponse& r, double now);
  void OnPlayer(const HttpResponse& r);
  void OnSubmitted(const HttpResponse& r, double now);
  void OnChecked(const HttpResponse& r, double now);
  void OnEventsSent(const HttpResponse& r);
  void OnNameSet(const HttpResponse& r);
  // A failure worth trying again: waits, doubling, or as long as the server asks.
  void BackOff(const HttpResponse& r, double now);
  // The player's token was refused: a new player is made before the next submission.
  void DropPlayer();
  HttpRequest Request(const char* method, const std::string& path, std::string body = {}) const;

  Http& http_;
  SettingsStore& store_;
  std::string server_;
  std::function<double()> clock_;
  RunQueue runs_;
  EventQueue events_;
  OnlinePlayer player_;

  Step step_ = Step::None;
  Http::RequestId request_ = 0;
  std::string stepRun_;    // client id of the run the request is about
  size_t stepEvents_ = 0;  // events in the batch in flight
  double retryAt_ = 0;     // no request before this moment
  int failures_ = 0;       // in a row, for the back-off
  std::string lastError_;
  // When each accepted run is next asked about, and the wait after that.
  struct Check {
    std::string clientId;
    double at = 0, wait = 1;
  };
  std::vector<Check> checks_;
  Check* CheckOf(const std::string& clientId);

  Http::RequestId probe_ = 0;
  bool probing_ = false, off_ = false;
  bool Probe();  // true while the probe is out

  std::optional<std::string> nameWanted_;
  NameState nameState_ = NameState::None;
  std::string nameMessage_;
};

}  // namespace hf::online
