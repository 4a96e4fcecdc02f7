/*
 * Drives the traffic with the game server as a state machine with one request in flight at a time.
 * Callers only leave work behind (runs, events, a wanted name); Update polls the current request,
 * lets the handler for its step change the queues, then picks the next job. Work stays queued
 * until an answer settles it, so a failed request is repeated simply by choosing it again.
 * retryAt_ holds back new requests after trouble, and an optional probe at the start can switch
 * the client off altogether.
 */
#include "online/online_client.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "persistence/http_date.h"
#include "persistence/settings_keys.h"
#include "platform/core/log.h"
#include "platform/storage/settings_store.h"

namespace hf::online {

using nlohmann::json;

// A steady clock does not jump when the system time is changed; only differences between its
// values mean anything.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Request paths begin with a slash, so "host//" becomes "host"; an empty address stays empty.
std::string NormalizeServer(std::string address) {
  while (!address.empty() && address.back() == '/') address.pop_back();
  return address;
}

namespace {

bool Success(int status) { return status >= 200 && status < 300; }
// Worth trying again later: no answer, the server busy or down, or asking us to slow down.
bool Transient(int status) { return status == 0 || status == 429 || status >= 500; }

// The server's reason for a refusal: its JSON "error" or "reason", else its words, else the
// status.
std::string ReasonOf(const HttpResponse& r) {
  // A body that is not JSON gives a discarded value, which falls through to the plain text below.
  json j = json::parse(r.body, nullptr, false);
  if (j.is_object()) {
    for (const char* field : {"reason", "error", "message"})
      if (j.value(field, json()).is_string() && !j[field].get<std::string>().empty())
        return j[field];
  }
  // At most 200 bytes are shown. Text starting with '<' is taken for a web page and replaced by
  // the status.
  std::string text = r.body.substr(0, 200);
  bool printable = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    // The cast matters where char is signed: the bytes of non-ASCII UTF-8 letters would otherwise
    // be negative and count as control characters.
    return (unsigned char)c >= 0x20 || c == '\n';
  });
  return printable && text.front() != '<'
             ? text
             : "refused by the server (HTTP " + std::to_string(r.status) + ")";
}

// A JSON object's string field, or a number written as text; empty when neither.
std::string Field(const json& j, const char* name) {
  // An id sent as 42 or as "42" reads the same. Fractions, booleans and null give an empty string,
  // which callers treat as missing.
  if (!j.is_object() || !j.contains(name)) return {};
  const json& v = j[name];
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
  return {};
}

}  // namespace

OnlineClient::OnlineClient(Http& http, SettingsStore& store, std::string server,
                           std::function<double()> clock, bool probe)
    : http_(http),
      store_(store),
      server_(std::move(server)),
      clock_(std::move(clock)),
      runs_(store),
      events_(store),
      player_(OnlinePlayer::Load(store, server_)),
      probing_(probe) {}

// A zero id means that nothing is in flight.
OnlineClient::~OnlineClient() {
  if (request_) http_.Cancel(request_);
  if (probe_) http_.Cancel(probe_);
}

// False when the client is off or the queue does not take the run. Nothing is sent here; Update
// does that.
bool OnlineClient::SubmitRun(std::string replay, int score) {
  return !off_ && runs_.Add(std::move(replay), score);
}

void OnlineClient::AddEvent(std::string eventJson) {
  if (!off_) events_.Add(std::move(eventJson));
}

// Returns true while Update has to hold back: the health request is out, or its answer has just
// switched the client off. False lets the normal work begin, in the same call in which a good
// answer arrived.
bool OnlineClient::Probe() {
  if (!probing_) return false;
  if (!probe_) {
    probe_ = http_.Get(server_ + "/api/health", kRequestTimeout);
    return true;
  }
  HttpResponse r;
  if (!http_.Poll(probe_, &r)) return true;
  probe_ = 0;
  probing_ = false;
  json j = json::parse(r.body, nullptr, false);
  // Status 200 alone is not enough, since a plain web server may answer any path with a page; the
  // body must be a JSON object with a "status".
  if (r.status == 200 && j.is_object() && j.contains("status")) return false;
  // A plain web server (no answer there, or not the game's): offline, quietly, all session.
  off_ = true;
  HF_LOG("online: no game server at the page's origin; playing offline");
  return true;
}

// Only notes the wish. It stays in nameWanted_ until an answer settles it, so it survives the
// creation of a player that may have to come first.
void OnlineClient::SetName(const std::string& name) {
  nameWanted_ = name;
  nameState_ = NameState::Sending;
  nameMessage_.clear();
}

std::optional<std::string> OnlineClient::playerName() const {
  if (!player_.exists()) return std::nullopt;
  return player_.DisplayName();
}

// An offline client counts as idle even with runs still queued, because nothing will be sent this
// session.
bool OnlineClient::idle() const {
  if (off_) return true;
  return runs_.empty() && events_.empty() && !nameWanted_ && step_ == Step::None;
}

// The stored value goes from absent to 1 when a run is first verified, and to 2 once the page was
// shown.
bool OnlineClient::namePageDue() const { return store_.GetInt(keys::kOnlineNamePage, 0) == 1; }
void OnlineClient::MarkNamePageShown() { store_.SetInt(keys::kOnlineNamePage, 2); }

// Finds or creates the polling schedule of a run. A new entry has time 0, so a run restored from
// the store with a server id is due straight away. The pointer is into a vector and holds only
// until checks_ next grows or shrinks.
OnlineClient::Check* OnlineClient::CheckOf(const std::string& clientId) {
  for (auto& c : checks_)
    if (c.clientId == clientId) return &c;
  checks_.push_back({clientId, 0, 1});
  return &checks_.back();
}

HttpRequest OnlineClient::Request(const char* method, const std::string& path,
                                  std::string body) const {
  HttpRequest r;
  r.method = method;
  r.url = server_ + path;
  r.body = std::move(body);
  r.timeoutSeconds = kRequestTimeout;
  // Pushed before the authorization, so it is the first header of a POST; StartNext relies on that
  // place when it sends a replay.
  if (!r.body.empty() || r.method != "GET")
    r.headers.push_back({"Content-Type", "application/json"});
  if (player_.exists()) r.headers.push_back({"Authorization", "Bearer " + player_.token});
  return r;
}

// Overwrites the step and request id, so it may be called only when no request is in flight.
void OnlineClient::Start(Step step, HttpRequest request) {
  step_ = step;
  request_ = http_.Send(request);
}

// Called repeatedly and never waits: an unfinished request just ends the call. An answer and the
// start of the next request can fall in the same call.
void OnlineClient::Update() {
  if (off_ || Probe()) return;
  double now = clock_();
  if (step_ != Step::None) {
    HttpResponse r;
    if (!http_.Poll(request_, &r)) return;
    request_ = 0;
    // step_ is cleared only afterwards, because OnAnswer and the handlers choose by it.
    OnAnswer(r, now);
    step_ = Step::None;
  }
  // The handlers may have moved retryAt_ just now, so it is tested after them.
  if (now >= retryAt_) StartNext(now);
}

// Picks one job in order of urgency: a player if a run or name needs one, the name, unsent runs,
// due checks, then events. Returns false when there is nothing to do yet. Events alone do not
// create a player; without one they go out with no authorization.
bool OnlineClient::StartNext(double now) {
  if (!player_.exists() && (!runs_.empty() || nameWanted_)) {
    Start(Step::CreatePlayer, Request("POST", "/api/players", "{}"));
    return true;
  }
  if (nameWanted_) {
    json body = {{"name", *nameWanted_}};
    // By default dump throws on invalid UTF-8; here a typed name with broken bytes gets
    // replacement characters instead.
    Start(Step::SetName, Request("PUT", "/api/players/me",
                                 body.dump(-1, ' ', false, json::error_handler_t::replace)));
    return true;
  }
  for (const QueuedRun& run : runs_.runs()) {
    // A run with a server id was already accepted and needs only its check.
    if (!run.runId.empty()) continue;
    stepRun_ = run.clientId;
    HttpRequest r = Request("POST", "/api/runs?score=" + std::to_string(run.score), run.replay);
    // Replaces the JSON type that Request put first, as the body is the raw replay.
    r.headers[0] = {"Content-Type", "application/octet-stream"};
    // The same key goes with each attempt, so the server can recognise a run whose earlier answer
    // was lost.
    r.headers.push_back({"Idempotency-Key", run.clientId});
    Start(Step::SubmitRun, std::move(r));
    return true;
  }
  for (const QueuedRun& run : runs_.runs()) {
    Check* c = CheckOf(run.clientId);
    // One run that is not due does not hold up the others behind it, nor the events.
    if (run.runId.empty() || c->at > now) continue;
    stepRun_ = run.clientId;
    Start(Step::CheckRun, Request("GET", "/api/runs/" + run.runId));
    return true;
  }
  if (!events_.empty()) {
    // The batch size is remembered for OnEventsSent, which removes that many from the queue.
    std::string batch = events_.Batch(&stepEvents_);
    Start(Step::SendEvents, Request("POST", "/api/events", std::move(batch)));
    return true;
  }
  return false;
}

// Sorts out what is common to all steps before the step's own handler: trouble that may pass, an
// unknown player, a general refusal. Those three leave runs and events queued.
void OnlineClient::OnAnswer(const HttpResponse& r, double now) {
  if (Transient(r.status)) {
    if (step_ == Step::SetName) {
      // Someone waits on the name page: say so now instead of trying behind their back.
      nameWanted_.reset();
      nameState_ = NameState::Refused;
      nameMessage_ =
          r.status ? "the server is busy; try again in a moment" : "the server did not answer";
    }
    BackOff(r, now);
    return;
  }
  // Any answer that is not transient ends the run of failures, refusals included, so the next
  // back-off starts small again.
  failures_ = 0;
  lastError_.clear();
  if (r.status == 401) {
    // retryAt_ is not moved, so Update can go on at once to ask for a new player.
    DropPlayer();
    if (step_ == Step::SetName) nameState_ = NameState::Sending;  // asked again as the new one
    return;
  }
  if (r.status == 403) {
    // Refused as a whole (another origin, say): nothing of ours is at fault, nothing dropped.
    HF_ERROR("online: %s refuses this game (HTTP 403)", server_.c_str());
    lastError_ = "the server refuses this game";
    retryAt_ = now + kMaxBackoff;
    if (step_ == Step::SetName) {
      nameWanted_.reset();
      nameState_ = NameState::Refused;
      nameMessage_ = ReasonOf(r);
    }
    return;
  }
  switch (step_) {
    case Step::CreatePlayer:
      return OnPlayer(r);
    case Step::SubmitRun:
      return OnSubmitted(r, now);
    case Step::CheckRun:
      return OnChecked(r, now);
    case Step::SendEvents:
      return OnEventsSent(r);
    case Step::SetName:
      return OnNameSet(r);
    case Step::None:
      return;
  }
}

// Both id and token are required; without them no player is stored, and the queued work waits for
// kMaxBackoff before another try.
void OnlineClient::OnPlayer(const HttpResponse& r) {
  json j = json::parse(r.body, nullptr, false);
  OnlinePlayer p;
  p.server = server_;
  p.id = Field(j, "id");
  p.token = Field(j, "token");
  if (!Success(r.status) || p.id.empty() || p.token.empty()) {
    HF_ERROR("online: the server made no player (HTTP %d)", r.status);
    lastError_ = "the server could not make a player";
    retryAt_ = clock_() + kMaxBackoff;
    return;
  }
  // Once stored, the player survives a stop right after this point, and its runs stay with the
  // same identity.
  p.Save(store_);  // stored before it is ever used
  player_ = std::move(p);
  HF_LOG("online: playing as player %s", player_.id.c_str());
}

// An id in the answer settles the sending, even with a 409. A refusal gives up on the run, while
// an address that does not handle runs keeps it queued.
void OnlineClient::OnSubmitted(const HttpResponse& r, double now) {
  std::string id = Field(json::parse(r.body, nullptr, false), "id");
  if ((Success(r.status) || r.status == 409) && !id.empty()) {  // 409: already taken
    runs_.Accepted(stepRun_, id);
    Check* c = CheckOf(stepRun_);
    // The server gets a second to replay the run before the first check; this also resets the
    // schedule of a run sent again.
    c->at = now + 1;
    c->wait = 1;
    return;
  }
  if (Success(r.status) || r.status == 404 || r.status == 405) {
    // No game server at this address (a plain web server, an old one): the run waits.
    HF_ERROR("online: %s takes no runs (HTTP %d)", server_.c_str(), r.status);
    lastError_ = "the server does not take runs";
    retryAt_ = now + kMaxBackoff;
    return;
  }
  std::string reason = ReasonOf(r);
  HF_LOG("online: the server refused a run: %s", reason.c_str());
  runs_.Rejected(stepRun_, reason);
}

// Ends in one of four ways: lost and to be sent again, verified, rejected, or still open and asked
// about later.
void OnlineClient::OnChecked(const HttpResponse& r, double now) {
  json j = json::parse(r.body, nullptr, false);
  std::string status = Field(j, "status");
  Check* c = CheckOf(stepRun_);
  if (r.status == 404) {
    runs_.Forget(stepRun_);  // the server lost it: sent again, under the same client id
    return;
  }
  if (status == "verified") {
    // The server id is copied from the queue before Verified is called, and saved as the player's
    // run.
    for (const QueuedRun& run : runs_.runs())
      if (run.clientId == stepRun_ && player_.exists()) {
        player_.run = run.runId;
        player_.Save(store_);
      }
    runs_.Verified(stepRun_);
    // Set only if absent, so a page already shown (2) does not become due again.
    if (!store_.HasKey(keys::kOnlineNamePage)) store_.SetInt(keys::kOnlineNamePage, 1);
  } else if (status == "rejected") {
    std::string reason = Field(j, "reason");
    runs_.Rejected(stepRun_, reason.empty() ? "rejected by the server" : reason);
  } else {
    // Still waiting for its replay: ask again later, less and less often.
    c->at = now + c->wait;
    c->wait = std::min(c->wait * 2, 30.0);
    return;
  }
  // The run is settled, so its schedule goes; otherwise checks_ would grow with each run of the
  // session.
  checks_.erase(std::remove_if(checks_.begin(), checks_.end(),
                               [&](const Check& k) { return k.clientId == stepRun_; }),
                checks_.end());
}

void OnlineClient::OnEventsSent(const HttpResponse& r) {
  // Answered either way: a batch the server refuses would be refused again.
  if (!Success(r.status))
    HF_ERROR("online: the server refused %zu events (HTTP %d)", stepEvents_, r.status);
  events_.Sent(stepEvents_);
}

// StartNext sends this step only with a name set, which the dereference below depends on.
void OnlineClient::OnNameSet(const HttpResponse& r) {
  std::string wanted = *nameWanted_;
  nameWanted_.reset();
  if (!Success(r.status)) {
    nameState_ = NameState::Refused;
    nameMessage_ = ReasonOf(r);
    return;
  }
  std::string accepted = Field(json::parse(r.body, nullptr, false), "name");
  // The server may have altered the name; its version wins, and the requested one stands in when
  // the answer holds none.
  player_.name = accepted.empty() ? wanted : accepted;
  player_.Save(store_);
  nameState_ = NameState::Accepted;
}

// Sets the time before which no new request starts: a server's readable Retry-After if given, else
// a doubling delay.
void OnlineClient::BackOff(const HttpResponse& r, double now) {
  ++failures_;
  // The first failure waits 2 seconds, the second 4, the third 8, up to kMaxBackoff. The inner
  // limit keeps the power small however long the outage lasts.
  double wait = std::min(kMaxBackoff, std::pow(2.0, std::min(failures_, 16)));
  if (const std::string* after = r.Header("Retry-After")) {
    char* end = nullptr;
    double seconds = std::strtod(after->c_str(), &end);
    int64_t at = 0;
    std::string why;
    // The whole text must be a number: "120" is taken as seconds, subject to the cap, while "120x"
    // goes on to the date reading.
    if (end != after->c_str() && *end == '\0' && seconds >= 0) {
      wait = std::min(seconds, kMaxRetryAfter);
    } else if (const std::string* date = r.Header("Date");
               date && ParseHttpDate(*after, 0, &at, &why)) {
      int64_t server = 0;
      // Both dates come from the server, so a wrong clock on this machine does not matter. The
      // difference is in microseconds: 30000000 gives 30 seconds, and a moment already past gives
      // 0.
      if (ParseHttpDate(*date, 0, &server, &why))
        wait = std::clamp(double(at - server) / 1e6, 0.0, kMaxRetryAfter);
    }
  }
  lastError_ = r.status == 0 ? "the server did not answer" : "the server is busy";
  // Logged for the first failure in a row only, so a long outage does not fill the log.
  if (failures_ == 1) HF_LOG("online: %s; trying again in %.0f s", lastError_.c_str(), wait);
  retryAt_ = now + wait;
}

// Forgets the identity in memory and in the store, so that StartNext creates another when a run or
// name needs it.
void OnlineClient::DropPlayer() {
  HF_ERROR("online: the server no longer knows this player; a new one will be made");
  player_ = OnlinePlayer{};
  store_.SetString(keys::kOnlinePlayer, "");
  // Runs the server already took stay followed: sent again as another player, they would rank
  // twice.
}

}  // namespace hf::online
