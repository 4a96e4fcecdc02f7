// The service routes of ApiServer: health, remote configuration, analytics events, stats.
#include <cmath>
#include <regex>

#include "server/api_server.h"
#include "server/verification_pool.h"

namespace hf::server {

namespace {

// One event as the game's analytics writes it: {"name", "value", "time", "kind"}.
bool ReadEvent(const nlohmann::json& j, int64_t now, EventRecord* out, std::string* why) {
  // Static, so the pattern is compiled once. It takes Level1 to Level999 and refuses Level0,
  // Level01 and Level1000.
  static const std::regex kLevel(R"(^Level([1-9][0-9]{0,2})$)");
  // The comma operator stores the reason and then returns false; the checks below use the same
  // form.
  if (!j.is_object()) return *why = "each event is an object", false;
  for (auto& [k, v] : j.items())
    if (k != "name" && k != "value" && k != "time" && k != "kind")
      return *why = "unknown event field '" + k + "'", false;
  if (!j.contains("name") || !j["name"].is_string()) return *why = "an event needs a name", false;
  std::string name = j["name"].get<std::string>();
  // The range leaves out the space. Bytes above 0x7e fail too: where char is signed they are
  // negative and fall under the lower bound.
  if (name.empty() || name.size() > 64 ||
      std::any_of(name.begin(), name.end(), [](char c) { return c < 0x21 || c > 0x7e; }))
    return *why = "an event's name is 1 to 64 printable characters", false;
  // A missing kind, or one that is not a string, counts as design rather than as an error.
  std::string kind =
      j.contains("kind") && j["kind"].is_string() ? j["kind"].get<std::string>() : "design";
  if (kind != "design" && kind != "level_start" && kind != "level_complete" && kind != "level_fail")
    return *why = "an event's kind is design, level_start, level_complete or level_fail", false;
  double value = 0;
  if (j.contains("value")) {
    if (!j["value"].is_number() || !std::isfinite(j["value"].get<double>()))
      return *why = "an event's value is a number", false;
    value = j["value"].get<double>();
  }
  // The sender's time is checked for type but not kept; the record carries the server's clock.
  if (j.contains("time") && !j["time"].is_number())
    return *why = "an event's time is a number", false;
  // Stays 0 for design events, which belong to no level.
  int level = 0;
  std::smatch m;
  if (kind != "design") {
    if (!std::regex_match(name, m, kLevel)) return *why = "a level report is named LevelN", false;
    // The pattern allows at most three digits, so stoi can neither fail nor overflow.
    level = std::stoi(m[1]);
  }
  *out = EventRecord{name, kind, value, level, now};
  // The record is filled only once every check has passed.
  return true;
}

}  // namespace

// Counting the queue doubles as the database probe: when the store cannot be reached, the
// exception becomes a 503 that still names the engine and asks for a retry in 5 seconds.
void ApiServer::Health(const Req& q, Res& r) {
  try {
    int64_t queued = store_.QueuedRuns();
    JsonAnswer(r, 200,
               nlohmann::json{{"status", "ok"},
                              {"engine", store_.Engine()},
                              {"queued", queued},
                              {"verifying", pool_.busy()}}
                   .dump());
  } catch (const StoreUnavailable&) {
    r.set_header("Retry-After", "5");
    JsonAnswer(r, 503,
               nlohmann::json{{"status", "unavailable"}, {"engine", store_.Engine()}}.dump());
  }
}

void ApiServer::Config(const Req& q, Res& r) {
  JsonAnswer(r, 200, config_.values()->remoteJson);
  // A client may keep a copy but must ask again before using it, so changed settings reach it.
  r.set_header("Cache-Control", "no-cache");
}

// A batch is stored whole or not at all: the first bad event ends the request before the store is
// touched.
void ApiServer::Events(const Req& q, Res& r) {
  if (q.body.size() > limits.maxEventsBytes) return ErrorAnswer(r, 413, "the batch is too large");
  // With exceptions off, broken JSON gives a discarded value, which is not an array and so gets
  // the 400 below.
  nlohmann::json j = nlohmann::json::parse(q.body, nullptr, false);
  if (!j.is_array() || j.empty()) return ErrorAnswer(r, 400, "the body is a JSON array of events");
  if (j.size() > limits.maxEventsPerBatch)
    return ErrorAnswer(r, 413,
                       "at most " + std::to_string(limits.maxEventsPerBatch) + " events a batch");
  std::vector<EventRecord> events;
  // Taken once, so all events of a batch share one time.
  const int64_t now = NowMs();
  for (const nlohmann::json& item : j) {
    EventRecord e;
    std::string why;
    if (!ReadEvent(item, now, &e, &why)) return ErrorAnswer(r, 400, why);
    events.push_back(std::move(e));
  }
  WithStore(r, [&] {
    store_.AddEvents(events);
    JsonAnswer(r, 200, nlohmann::json{{"stored", events.size()}}.dump());
  });
}

// The operator check comes first, so nobody else causes these store reads.
void ApiServer::StatsRoute(const Req& q, Res& r) {
  if (!Operator(q, r)) return;
  WithStore(r, [&] {
    Stats s = store_.GetStats();
    nlohmann::json days = nlohmann::json::array(), levels = nlohmann::json::array();
    for (const auto& [day, n] : s.eventsPerDay) days.push_back({{"day", day}, {"events", n}});
    // Each level's counts become one object, sent under the key "challenges".
    for (const auto& [level, f] : s.funnel)
      levels.push_back(
          {{"level", level}, {"started", f.started}, {"passed", f.passed}, {"failed", f.failed}});
    JsonAnswer(r, 200, nlohmann::json{{"eventsPerDay", days}, {"challenges", levels}}.dump());
  });
}

}  // namespace hf::server
