/*
 * Takes each HTTP request from the library to one handler and turns failures into JSON answers.
 * The constructor points the request methods at Dispatch(), which first asks Admit(), then picks
 * an API handler by path and method or falls back to the site's files. Admit(), Player() and
 * Operator() write their own refusal, so a caller that gets a negative result just returns.
 * Database work runs inside WithStore(), which signals an unreachable store only through a 503
 * status. Bind() has to succeed before Listen(), which blocks its thread until Stop().
 */
#include "server/api_server.h"

#include <regex>

#include "server/secrets.h"
#include "server/verification_pool.h"

namespace hf::server {

void JsonAnswer(httplib::Response& r, int status, const std::string& body) {
  r.status = status;
  r.set_header("Cache-Control", "no-store");
  r.set_content(body, "application/json; charset=utf-8");
}

// The message has to be valid UTF-8, because dump() throws on broken text; it also escapes quotes,
// so callers pass plain sentences.
void ErrorAnswer(httplib::Response& r, int status, const std::string& message) {
  JsonAnswer(r, status, nlohmann::json{{"error", message}}.dump());
}

ApiServer::ApiServer(Store& store, ServerConfig& config, VerificationPool& pool, JsonLog& log,
                     std::string siteDir, int threads)
    : store_(store),
      config_(config),
      pool_(pool),
      log_(log),
      site_(std::move(siteDir)),
      boards_(store) {
  // The library calls this later and owns the pool it returns, so `threads` is captured by value:
  // the constructor's argument is gone by then.
  http_.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
  // One ceiling for the whole server, set to the largest body a route takes (8u << 20 is 8388608
  // bytes). It is read here once, so changing `limits` afterwards does not move it.
  http_.set_payload_max_length(limits.maxReplayBytes);
  http_.set_read_timeout(10, 0);
  http_.set_write_timeout(10, 0);
  http_.set_keep_alive_max_count(1000);
  http_.set_keep_alive_timeout(5);
  // HEAD needs no line of its own, as the library serves it through the Get handlers. The lambda
  // holds `this`, so the object must outlive the serving.
  auto all = [this](const Req& q, Res& r) { Dispatch(q, r); };
  http_.Get(".*", all);
  http_.Post(".*", all);
  http_.Put(".*", all);
  http_.Delete(".*", all);
  http_.Patch(".*", all);
  http_.Options(".*", all);
  // Every answer, the library's own (a bad request line, a body over the limit) included,
  // carries the headers and the time.
  http_.set_post_routing_handler([](const Req&, Res& r) {
    for (const auto& [k, v] : CommonHeaders()) r.set_header(k, v);
    r.set_header("Date", HttpDate(NowMs()));
  });
  // Runs for error statuses from the handlers too, so the text is filled in only when the body is
  // empty; otherwise it would replace their own messages.
  http_.set_error_handler([](const Req&, Res& r) {
    if (r.body.empty()) {
      std::string reason = r.status == 413   ? "the body is larger than this route takes"
                           : r.status == 400 ? "bad request"
                                             : "the request was refused";
      ErrorAnswer(r, r.status, reason);
    }
    for (const auto& [k, v] : CommonHeaders()) r.set_header(k, v);
    r.set_header("Date", HttpDate(NowMs()));
  });
  // Rethrowing is the way to read an exception_ptr; something that is not a std::exception stays
  // "unknown". The detail goes to the log and the client gets a general sentence.
  http_.set_exception_handler([this](const Req& q, Res& r, std::exception_ptr e) {
    std::string what = "unknown";
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      what = ex.what();
    } catch (...) {
    }
    log_.Error("request failed", {{"method", q.method}, {"path", q.path}, {"error", what}});
    ErrorAnswer(r, 500, "the server failed on this request");
  });
}

bool ApiServer::Bind(const std::string& host, int port, std::string* error) {
  // Both ways of binding end in -1 on failure, so one test covers them. With port 0 the library's
  // choice is kept, and port() reports it.
  port_ = port == 0 ? http_.bind_to_any_port(host) : (http_.bind_to_port(host, port) ? port : -1);
  if (port_ <= 0) {
    *error = "cannot listen on " + host + ":" + std::to_string(port);
    return false;
  }
  return true;
}

void ApiServer::Listen() { http_.listen_after_bind(); }
void ApiServer::Stop() { http_.stop(); }

// Only StoreUnavailable is handled here; other exceptions pass on to the exception handler and
// become a 500. There is no return value, so a caller with work left to do must check for status
// 503.
void ApiServer::WithStore(Res& r, const std::function<void()>& body) {
  try {
    body();
    log_.Recovered("database", "the database is reachable again");
  } catch (const StoreUnavailable& e) {
    log_.Once("database", "the database cannot be reached; answering 503 until it is back",
              {{"error", e.what()}});
    r.set_header("Retry-After", "5");
    ErrorAnswer(r, 503, "the server's database is unavailable; try again shortly");
  }
}

// The origin tests come before the limiter, so a refused cross-origin request uses up none of the
// address's allowance.
bool ApiServer::Admit(const Req& q, Res& r) {
  // No cross-origin access: a page of another site may not drive a player's browser here.
  std::string origin = q.get_header_value("Origin");
  // Requests without an Origin header skip this comparison.
  if (!origin.empty()) {
    std::string host = q.get_header_value("Host");
    size_t scheme = origin.find("://");
    // Only what follows "://" is compared with Host, port included and scheme left out. An Origin
    // of "null" has no "://" and is refused.
    if (scheme == std::string::npos || host.empty() || origin.substr(scheme + 3) != host) {
      ErrorAnswer(r, 403, "cross-origin requests are refused");
      return false;
    }
  }
  if (q.get_header_value("Sec-Fetch-Site") == "cross-site") {
    ErrorAnswer(r, 403, "cross-origin requests are refused");
    return false;
  }
  // The prefixes "a:" and "t:" keep addresses and token hashes apart in the one limiter.
  if (!limiter_.Allow("a:" + q.remote_addr, config_.values()->perAddress, NowMs())) {
    r.set_header("Retry-After", "1");
    ErrorAnswer(r, 429, "too many requests from this address; slow down");
    return false;
  }
  return true;
}

std::optional<PlayerRecord> ApiServer::Player(const Req& q, Res& r) {
  std::string token = BearerToken(q.get_header_value("Authorization"));
  // A malformed token is turned away before it is hashed, counted or looked up.
  if (!LooksLikeToken(token)) {
    ErrorAnswer(r, 401, "this route needs the player's token (Authorization: Bearer TOKEN)");
    return std::nullopt;
  }
  std::string hash = TokenHash(token);
  // Counted before the lookup, so a token over its rate costs no database query, whether or not it
  // belongs to a player.
  if (!limiter_.Allow("t:" + hash, config_.values()->perToken, NowMs())) {
    r.set_header("Retry-After", "1");
    ErrorAnswer(r, 429, "too many requests for this player; slow down");
    return std::nullopt;
  }
  std::optional<PlayerRecord> p;
  WithStore(r, [&] { p = store_.FindPlayer(hash); });
  // Without this check `p` would be empty after a store failure, and the 503 would be overwritten
  // by a 401 that calls a good token unknown.
  if (r.status == 503) return std::nullopt;
  if (!p || !ConstantTimeEqual(p->tokenHash, hash)) {
    ErrorAnswer(r, 401, "unknown player token");
    return std::nullopt;
  }
  return p;
}

bool ApiServer::Operator(const Req& q, Res& r) {
  // Holding the pointer keeps one set of values for the whole check, even if the configuration is
  // replaced meanwhile.
  std::shared_ptr<const ConfigValues> c = config_.values();
  // With no token configured the route stays closed; going on would compare the request's token
  // with the hash of an empty one.
  if (c->operatorToken.empty()) {
    ErrorAnswer(r, 403, "no operator token is configured");
    return false;
  }
  std::string token = BearerToken(q.get_header_value("Authorization"));
  // Hashed first, so the comparison's length says nothing about the token.
  if (!ConstantTimeEqual(TokenHash(token), TokenHash(c->operatorToken))) {
    ErrorAnswer(r, 401, "this route needs the operator's token");
    return false;
  }
  return true;
}

void ApiServer::Dispatch(const Req& q, Res& r) {
  const std::string& m = q.method;
  const std::string& path = q.path;
  if (!Admit(q, r)) return;
  // Static, so the pattern is compiled once. An id is exactly 32 lower-case hex digits; with
  // upper-case digits the path falls through to the 404 below.
  static const std::regex kRun(R"(^/api/runs/([0-9a-f]{32})(/replay)?$)");
  std::smatch run;
  // Runs the handler when the method fits, with HEAD accepted wherever GET is. A POST to
  // /api/health, for example, gets 405 with "Allow: GET, HEAD".
  auto only = [&](const char* method, auto handler) {
    if (m == method || (std::string_view(method) == "GET" && m == "HEAD")) {
      (this->*handler)(q, r);
    } else {
      r.set_header("Allow", std::string(method) == "GET" ? "GET, HEAD" : method);
      ErrorAnswer(r, 405, "method not allowed");
    }
  };
  if (path == "/api/health") return only("GET", &ApiServer::Health);
  if (path == "/api/config") return only("GET", &ApiServer::Config);
  if (path == "/api/events") return only("POST", &ApiServer::Events);
  if (path == "/api/stats") return only("GET", &ApiServer::StatsRoute);
  if (path == "/api/players") return only("POST", &ApiServer::NewPlayer);
  if (path == "/api/players/me") return only("PUT", &ApiServer::RenamePlayer);
  if (path == "/api/runs") return only("POST", &ApiServer::SubmitRun);
  if (path == "/api/leaderboard") return only("GET", &ApiServer::Leaderboard);
  if (std::regex_match(path, run, kRun)) {
    if (m != "GET" && m != "HEAD") {
      r.set_header("Allow", "GET, HEAD");
      return ErrorAnswer(r, 405, "method not allowed");
    }
    // Group 2 matched means the path ended in /replay.
    return run[2].matched ? RunReplay(q, r, run[1]) : RunStatus(q, r, run[1]);
  }
  // Unknown API paths end here with a JSON error instead of the site's plain-text 404. A path such
  // as /apix is not caught and goes on to the site.
  if (path.rfind("/api/", 0) == 0 || path == "/api") return ErrorAnswer(r, 404, "no such route");
  if (m != "GET" && m != "HEAD") {
    r.set_header("Allow", "GET, HEAD");
    return ErrorAnswer(r, 405, "method not allowed");
  }
  Site(q, r);
}

void ApiServer::Site(const Req& q, Res& r) {
  SiteAnswer a = site_.Get(q.path, q.get_header_value("Accept-Encoding"));
  // Set before the status is known, because caches must keep the encodings apart for either
  // outcome.
  r.set_header("Vary", "Accept-Encoding");
  if (a.status != 200) {
    r.status = 404;
    r.set_header("Cache-Control", "no-store");
    r.set_content("not found\n", "text/plain; charset=utf-8");
    return;
  }
  r.status = 200;
  r.set_header("Cache-Control", a.cacheControl);
  if (!a.encoding.empty()) r.set_header("Content-Encoding", a.encoding);
  // Given with its length, so the library sends the bytes as they are (it would otherwise
  // compress them again).
  auto body = std::make_shared<std::string>(std::move(a.body));
  // The library calls the provider after Site() has returned, so the lambda shares ownership of
  // the body. Only the body was moved out of `a`; its type is still whole here.
  r.set_content_provider(body->size(), a.type.c_str(),
                         [body](size_t offset, size_t length, httplib::DataSink& sink) {
                           return sink.write(body->data() + offset, length);
                         });
}

}  // namespace hf::server
