#pragma once
// ApiServer: the one HTTP server of the game: the site's files and the API, each answer with
// the site's security headers and a Date (the web game's clock). Rate limits per address and
// per player, bounded bodies, no cross-origin access. Routes:
//   GET  /api/health                  {"status", "engine", "queued", "verifying"}
//   GET  /api/config                  the remote configuration (the operator's file)
//   POST /api/events                  a batch of analytics events
//   GET  /api/stats                   operator only: events a day, the challenge funnel
//   POST /api/players                 {"id", "token"}: a new anonymous player
//   PUT  /api/players/me              {"name"}: the display name (player's token)
//   POST /api/runs?score=N            the replay's bytes (player's token) -> 202 {"id"}
//   GET  /api/runs/ID                 {"status", "score", "reason"}
//   GET  /api/runs/ID/replay          the replay
//   GET  /api/leaderboard?period=day|week|all&limit=N&around=RUN
#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "server/json_log.h"
#include "server/leaderboard_cache.h"
#include "server/rate_limiter.h"
#include "server/server_config.h"
#include "server/site_files.h"
#include "server/store.h"

namespace hf::server {

class VerificationPool;

struct ApiLimits {
  size_t maxReplayBytes = 8u << 20;
  size_t maxEventsBytes = 64u << 10;
  size_t maxEventsPerBatch = 100;
  size_t maxSmallBody = 1024;  // player routes' JSON bodies
  int maxBoardLimit = 100;
};

class ApiServer {
 public:
  ApiServer(Store& store, ServerConfig& config, VerificationPool& pool, JsonLog& log,
            std::string siteDir, int threads);
  // Binds (port 0: a free one); false with *error. Then Listen() serves until Stop().
  bool Bind(const std::string& host, int port, std::string* error);
  int port() const { return port_; }
  void Listen();
  void Stop();
  LeaderboardCache& boards() { return boards_; }
  ApiLimits limits;

 private:
  using Req = httplib::Request;
  using Res = httplib::Response;
  void Dispatch(const Req& q, Res& r);
  bool Admit(const Req& q, Res& r);  // origin and the address's rate; false: answered
  // Calls `body`; a store that cannot be reached becomes 503 with Retry-After.
  void WithStore(Res& r, const std::function<void()>& body);
  // The player of the request's bearer token, or an answer (401, 429) and none.
  std::optional<PlayerRecord> Player(const Req& q, Res& r);
  bool Operator(const Req& q, Res& r);

  void Health(const Req& q, Res& r);
  void Config(const Req& q, Res& r);
  void Events(const Req& q, Res& r);
  void StatsRoute(const Req& q, Res& r);
  void NewPlayer(const Req& q, Res& r);
  void RenamePlayer(const Req& q, Res& r);
  void SubmitRun(const Req& q, Res& r);
  void RunStatus(const Req& q, Res& r, const std::string& id);
  void RunReplay(const Req& q, Res& r, const std::string& id);
  void Leaderboard(const Req& q, Res& r);
  void Site(const Req& q, Res& r);

  Store& store_;
  ServerConfig& config_;
  VerificationPool& pool_;
  JsonLog& log_;
  SiteFiles site_;
  LeaderboardCache boards_;
  RateLimiter limiter_;
  httplib::Server http_;
  int port_ = 0;
};

// Answers with a JSON body and status.
void JsonAnswer(httplib::Response& r, int status, const std::string& body);
void ErrorAnswer(httplib::Response& r, int status, const std::string& message);

}  // namespace hf::server
