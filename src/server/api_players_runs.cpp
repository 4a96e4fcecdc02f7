// The players', runs' and leaderboards' routes of ApiServer.
#include <charconv>

#include "server/api_server.h"
#include "server/display_name.h"
#include "server/secrets.h"
#include "server/verification_pool.h"

namespace hf::server {

namespace {

// Answers the requests that create and rename players, take in runs and report on them, and cut a
// window out of a leaderboard. Each handler checks its input first and answers with an error
// before any store work; the store calls then run inside WithStore. A submitted run is only stored
// and queued here, with the verification pool woken for it, and its outcome is read later through
// RunStatus. Leaderboards come from a shared cache, which a rename has to invalidate because its
// entries carry names.
bool WholeNumber(const std::string& text, int64_t lo, int64_t hi, int64_t* out) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Comparing the end refuses text such as "12x", where from_chars stops at the x and reports no
  // error.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi)
    return false;
  *out = v;
  return true;
}

// An unnamed player appears as "Player " and the first six characters of the id.
std::string ShownName(const BoardEntry& e) {
  return e.name.empty() ? "Player " + e.playerId.substr(0, 6) : e.name;
}

}  // namespace

void ApiServer::NewPlayer(const Req& q, Res& r) {
  if (q.body.size() > limits.maxSmallBody) return ErrorAnswer(r, 413, "the body is too large");
  PlayerRecord p{NewPlayerId(), "", ""};
  const std::string token = NewToken();
  // The record gets only the hash; the token itself goes out in this answer, so the client has to
  // keep it.
  p.tokenHash = TokenHash(token);
  WithStore(r, [&] {
    store_.CreatePlayer(p, NowMs());
    log_.Info("player created", {{"player", p.id}});
    JsonAnswer(r, 201, nlohmann::json{{"id", p.id}, {"token", token}}.dump());
  });
}

void ApiServer::RenamePlayer(const Req& q, Res& r) {
  if (q.body.size() > limits.maxSmallBody) return ErrorAnswer(r, 413, "the body is too large");
  std::optional<PlayerRecord> p = Player(q, r);
  if (!p) return;
  nlohmann::json j = nlohmann::json::parse(q.body, nullptr, false);
  // Exactly one field is accepted, so a body with anything besides the name is refused.
  if (!j.is_object() || j.size() != 1 || !j.contains("name") || !j["name"].is_string())
    return ErrorAnswer(r, 400, "the body is {\"name\": \"...\"}");
  const std::string name = j["name"].get<std::string>();
  // An empty string means the name has no problem.
  if (std::string why = DisplayNameProblem(name); !why.empty()) return ErrorAnswer(r, 400, why);
  WithStore(r, [&] {
    store_.SetPlayerName(p->id, name);
    // Comes after the write: a board rebuilt between the two in the other order could keep the old
    // name.
    boards_.Invalidate();
    JsonAnswer(r, 200, nlohmann::json{{"id", p->id}, {"name", name}}.dump());
  });
}

void ApiServer::SubmitRun(const Req& q, Res& r) {
  std::optional<PlayerRecord> p = Player(q, r);
  if (!p) return;
  int64_t claimed = 0;
  // A missing score reads as an empty string, which WholeNumber refuses, so it gets the same 400.
  if (!WholeNumber(q.get_param_value("score"), 0, 1000000000, &claimed))
    return ErrorAnswer(r, 400, "the claimed score is ?score=N, a whole number from 0");
  if (q.body.empty()) return ErrorAnswer(r, 400, "the body is the run's replay");
  if (q.body.size() > limits.maxReplayBytes) return ErrorAnswer(r, 413, "the replay is too large");
  RunSubmission s;
  // The id is made from the player and the replay's bytes, so sending the same run again can be
  // recognised.
  s.id = RunIdFor(p->id, q.body);
  s.playerId = p->id;
  s.claimed = claimed;
  s.replay = q.body;
  s.submittedAt = NowMs();
  WithStore(r, [&] {
    // Stored before the answer: a run answered 202 is in the database whatever happens next.
    bool fresh = store_.SubmitRun(s);
    // A repeat adds nothing to the queue, so the pool is left alone; the sender still gets 202 and
    // the id.
    if (fresh) pool_.Wake();
    log_.Info(fresh ? "run queued" : "run sent again",
              {{"run", s.id}, {"player", p->id}, {"claimed", claimed}});
    r.set_header("Location", "/api/runs/" + s.id);
    JsonAnswer(r, 202, nlohmann::json{{"id", s.id}}.dump());
  });
}

void ApiServer::RunStatus(const Req& q, Res& r, const std::string& id) {
  WithStore(r, [&] {
    std::optional<RunRecord> run = store_.GetRun(id);
    if (!run) return ErrorAnswer(r, 404, "no such run");
    nlohmann::json j;
    j["status"] = run->status;
    // Until a run is verified, the score shown is the one the player claimed.
    j["score"] = run->status == "verified" ? run->score : run->claimed;
    // An empty reason is sent as JSON null.
    j["reason"] = run->reason.empty() ? nlohmann::json() : nlohmann::json(run->reason);
    JsonAnswer(r, 200, j.dump());
  });
}

void ApiServer::RunReplay(const Req& q, Res& r, const std::string& id) {
  WithStore(r, [&] {
    std::optional<std::string> replay = store_.GetReplay(id);
    if (!replay) return ErrorAnswer(r, 404, "no such run");
    r.status = 200;
    r.set_header("Cache-Control", "public, max-age=31536000, immutable");  // a run never changes
    // The provider runs after this handler has returned, so the bytes need an owner of their own;
    // the shared pointer captured below keeps them alive until the response is done.
    auto body = std::make_shared<std::string>(std::move(*replay));
    r.set_content_provider(body->size(), "application/octet-stream",
                           [body](size_t offset, size_t length, httplib::DataSink& sink) {
                             return sink.write(body->data() + offset, length);
                           });
  });
}

// Without "around" the window starts at the top; with it, the window is centred on that run's
// player.
void ApiServer::Leaderboard(const Req& q, Res& r) {
  std::optional<Period> period =
      ParsePeriod(q.has_param("period") ? q.get_param_value("period") : "all");
  if (!period) return ErrorAnswer(r, 400, "period is day, week or all");
  int64_t limit = 10;
  if (q.has_param("limit") &&
      !WholeNumber(q.get_param_value("limit"), 1, limits.maxBoardLimit, &limit))
    return ErrorAnswer(r, 400,
                       "limit is a number from 1 to " + std::to_string(limits.maxBoardLimit));
  std::string around = q.get_param_value("around");
  // A parameter that is present but empty is refused by the length test, while an absent one skips
  // the search below.
  if (q.has_param("around") &&
      (around.size() != 32 || around.find_first_not_of("0123456789abcdef") != std::string::npos))
    return ErrorAnswer(r, 400, "around is a run's id");
  WithStore(r, [&] {
    // The shared pointer holds one board for the whole request, even if the cache is invalidated
    // meanwhile.
    std::shared_ptr<const std::vector<BoardEntry>> board = boards_.Get(*period, NowMs());
    size_t first = 0;
    if (!around.empty()) {
      // The run's place, or its player's best run's place when it is not their best.
      std::string player;
      for (const BoardEntry& e : *board)
        if (e.run == around) player = e.playerId;
      // The run is not on the board itself, so the store is asked whose it is.
      if (player.empty()) {
        std::optional<RunRecord> run = store_.GetRun(around);
        if (run) player = run->playerId;
      }
      // The board's size stands for "not found"; the loop stops at the player's first entry.
      size_t at = board->size();
      for (size_t i = 0; i < board->size() && at == board->size(); ++i)
        if ((*board)[i].playerId == player) at = i;
      if (player.empty() || at == board->size())
        return ErrorAnswer(r, 404, "that run has no place on this board");
      // With limit 10 and the player at index 20, the window starts at 15. Near the top it starts
      // at 0, since the unsigned subtraction would wrap.
      first = at > size_t(limit / 2) ? at - size_t(limit / 2) : 0;
      // Near the end the window slides back to stay full: on a board of 22, a start of 15 becomes
      // 12. A board shorter than the limit starts at 0.
      if (first + size_t(limit) > board->size())
        first = board->size() > size_t(limit) ? board->size() - size_t(limit) : 0;
    }
    nlohmann::json out = nlohmann::json::array();
    for (size_t i = first; i < board->size() && i < first + size_t(limit); ++i) {
      const BoardEntry& e = (*board)[i];
      out.push_back({{"rank", e.rank},
                     {"name", ShownName(e)},
                     {"score", e.score},
                     {"run", e.run},
                     {"at", IsoTime(e.at)}});
    }
    // Invalid UTF-8 in a name is replaced here; the default handler would throw and lose the whole
    // answer.
    JsonAnswer(r, 200, out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  });
}

}  // namespace hf::server
