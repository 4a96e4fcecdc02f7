#include "loopback_game_server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

namespace hf::test {

using nlohmann::json;

// Port 0 takes any free port. A given port that cannot be bound leaves port_ at 0, which also
// skips the wait for the loop below.
LoopbackGameServer::LoopbackGameServer(int port) : server_(std::make_unique<httplib::Server>()) {
  // Routes are in place before the thread listens, so no request can arrive ahead of its handler.
  Routes();
  server_->set_keep_alive_max_count(1);  // no idle connection holds up a stop
  port_ = port ? (server_->bind_to_port("127.0.0.1", port) ? port : 0)
               : server_->bind_to_any_port("127.0.0.1");
  // Binding was done on the calling thread, so port_ is settled before the listener starts.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop before the loop runs would be lost, and the loop would never end.
  while (port_ && !server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackGameServer::~LoopbackGameServer() {
  // Held submissions must be let go first: their handlers would otherwise sleep on, and the
  // listening thread could not finish for the join.
  Release();
  server_->stop();
  thread_.join();
}

void LoopbackGameServer::Release() {
  // Changing hold_ under the mutex means a handler cannot check it, miss the notification and then
  // sleep.
  std::lock_guard<std::mutex> lock(mutex_);
  hold_ = false;
  released_.notify_all();
}

// Takes the mutex itself, so a caller must not already hold it. The result is a copy that stays
// valid as more runs come in.
std::vector<LoopbackGameServer::Run> LoopbackGameServer::Board() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Run> out;
  for (const Run& r : runs_)
    if (r.status == "verified") out.push_back(r);
  // A stable sort keeps equal scores in order of submission: 12, 30, 12 becomes 30, then the
  // earlier 12, then the later one.
  std::stable_sort(out.begin(), out.end(),
                   [](const Run& a, const Run& b) { return a.score > b.score; });
  return out;
}

int LoopbackGameServer::players() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return int(tokens_.size());
}

std::string LoopbackGameServer::NameOf(const std::string& player) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = names_.find(player);
  return it == names_.end() ? "" : it->second;
}

void LoopbackGameServer::Routes() {
  using httplib::Request;
  using httplib::Response;
  // The handlers outlive Routes, so they capture this helper and the next by value.
  auto reply = [](Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
  };
  // The player behind the request's token, or empty (and a 401 written).
  auto player = [this, reply](const Request& req, Response& res) {
    // Reads tokens_ without locking, so the calling handler must hold mutex_. For "Bearer token-2"
    // the first seven characters are cut off and "token-2" leads to player "2".
    std::string auth = req.get_header_value("Authorization");
    auto it = auth.rfind("Bearer ", 0) == 0 ? tokens_.find(auth.substr(7)) : tokens_.end();
    if (it == tokens_.end()) {
      reply(res, 401, {{"error", "unknown player"}});
      return std::string();
    }
    return it->second;
  };
  server_->set_pre_routing_handler([this](const Request&, Response& res) {
    // Read once, so the check and the header agree. A busy server answers before routing, so such
    // a submission is not counted.
    if (int s = busySeconds.load()) {
      res.status = 503;
      res.set_header("Retry-After", std::to_string(s));
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server_->Get("/api/health", [reply](const Request&, Response& res) {
    reply(res, 200, {{"status", "ok"}});
  });
  server_->Post("/api/players", [this, reply](const Request&, Response& res) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Tokens are not removed, so the count gives a new id each time: first "1" with "token-1",
    // then "2".
    std::string id = std::to_string(tokens_.size() + 1);
    tokens_["token-" + id] = id;
    reply(res, 201, {{"id", id}, {"token", "token-" + id}});
  });
  server_->Put("/api/players/me", [this, reply, player](const Request& req, Response& res) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string who = player(req, res);
    if (who.empty()) return;
    // With exceptions off, a malformed body yields a non-object, so the name is empty and gets the
    // 400.
    json j = json::parse(req.body, nullptr, false);
    std::string name = j.is_object() ? j.value("name", "") : "";
    if (name.size() < 3 || name.size() > 16)
      return reply(res, 400, {{"error", "a name has 3 to 16 characters"}});
    names_[who] = name;
    reply(res, 200, {{"name", name}});
  });
  server_->Post("/api/runs", [this, reply, player](const Request& req, Response& res) {
    // Counted ahead of the lock and the hold, so a test sees the arrival of held, repeated and
    // unauthorised submissions too.
    ++submissions_;
    std::unique_lock<std::mutex> lock(mutex_);
    ++waiting_;
    // The wait gives up the mutex while it sleeps, so other routes go on answering during a hold.
    // With hold_ false it passes straight through.
    released_.wait(lock, [this] { return !hold_; });
    --waiting_;
    std::string who = player(req, res);
    if (who.empty()) return;
    std::string key = req.get_header_value("Idempotency-Key");
    // A retry by the same player with the same key gets the first run's id back and stores
    // nothing, so a lost reply does not put a run on the board twice.
    for (const Run& r : runs_)
      if (r.player == who && r.key == key) return reply(res, 202, {{"id", r.id}});
    Run r;
    r.id = "run" + std::to_string(runs_.size() + 1);
    r.player = who;
    r.key = key;
    r.replay = req.body;
    r.score = std::stoi(req.get_param_value("score"));
    // The body's first bytes pick the verdict: "bad..." is rejected with a reason, anything else
    // is verified.
    bool bad = req.body.rfind("bad", 0) == 0;
    r.status = bad ? "rejected" : "verified";
    if (bad) r.reason = "the replay does not reach the claimed score";
    runs_.push_back(r);
    reply(res, 202, {{"id", r.id}});
  });
  server_->Get(R"(/api/runs/([a-z0-9]+))", [this, reply](const Request& req, Response& res) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Not const, because each status request advances the run's check count.
    for (Run& r : runs_) {
      if (r.id != req.matches[1]) continue;
      // Reported as queued at the first check: the client must ask again.
      std::string status = r.checks++ == 0 ? "queued" : r.status;
      return reply(res, 200, {{"status", status}, {"score", r.score}, {"reason", r.reason}});
    }
    reply(res, 404, {{"error", "no such run"}});
  });
  // All periods alike: the verified runs, best first; `around` centres on that run's row.
  server_->Get("/api/leaderboard", [this, reply](const Request& req, Response& res) {
    if (!garbledBoard.empty()) return res.set_content(garbledBoard, "application/json");
    // Board locks mutex_ on its own, so it is called before the lock here; the other way round
    // would deadlock.
    std::vector<Run> board = Board();
    std::lock_guard<std::mutex> lock(mutex_);
    size_t limit = std::stoul(req.get_param_value("limit")), first = 0;
    if (req.has_param("around")) {
      auto it = std::find_if(board.begin(), board.end(),
                             [&](const Run& r) { return r.id == req.get_param_value("around"); });
      // A rejected run is not on the board, so asking around it ends here as well.
      if (it == board.end()) return reply(res, 404, {{"error", "no place on this board"}});
      size_t at = size_t(it - board.begin());
      // With limit 5 and the run at index 7, first is 5 and ranks 6 to 10 are sent. Near the top,
      // at index 1, the unsigned subtraction would wrap, so the window starts at 0.
      first = at > limit / 2 ? at - limit / 2 : 0;
    }
    json out = json::array();
    for (size_t i = first; i < board.size() && i < first + limit; ++i) {
      auto name = names_.find(board[i].player);
      // The rank counts from the top of the whole board, not of the window.
      out.push_back({{"rank", i + 1},
                     {"name", name == names_.end() ? "Player " + board[i].player : name->second},
                     {"score", board[i].score},
                     {"run", board[i].id},
                     {"at", "2027-01-03T00:00:00Z"}});
    }
    reply(res, 200, out);
  });
  server_->Get(R"(/api/runs/([a-z0-9]+)/replay)", [this, reply](const Request& req, Response& res) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns the submitted bytes unchanged, whatever the verdict, and asks for no token.
    for (const Run& r : runs_)
      if (r.id == req.matches[1]) return res.set_content(r.replay, "application/octet-stream");
    reply(res, 404, {{"error", "no such run"}});
  });
  server_->Post("/api/events", [this, reply](const Request& req, Response& res) {
    json j = json::parse(req.body, nullptr, false);
    if (!j.is_array()) return reply(res, 400, {{"error", "a batch is an array"}});
    // Adds the events in the batch, not the batch: an array of three counts 3.
    events_ += int(j.size());
    reply(res, 202, json::object());
  });
}

}  // namespace hf::test
