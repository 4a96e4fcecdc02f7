/*
 * Load starts up to two requests for each period, and Update polls them without blocking and files
 * the rows under their board. The set succeeds or fails as one: the first bad answer cancels the
 * rest, and Ready needs them all answered. A replay download runs beside this with its own request
 * and state, though both write the same error text.
 */
#include "online/leaderboards.h"

#include <nlohmann/json.hpp>

namespace hf::online {

using nlohmann::json;

namespace {
constexpr const char* kPeriods[] = {"day", "week", "all"};
}

std::string HttpFailureText(const HttpResponse& r) {
  if (r.status == 0) return "the server did not answer";
  if (r.status == 503 || r.status == 429) return "the server is busy; try again in a moment";
  return "the server answered HTTP " + std::to_string(r.status);
}

// The rows are built aside and handed over only when the whole array reads, so one bad row leaves
// *rows as it was.
bool ParseBoardRows(const std::string& body, const std::string& ownRun, const std::string& ownName,
                    std::vector<BoardRow>* rows) {
  json a = json::parse(body, nullptr, false);
  if (!a.is_array()) return false;
  std::vector<BoardRow> out;
  for (const json& e : a) {
    // A missing key comes back as null and fails its type test, so the plain lookups below find
    // what they expect.
    if (!e.is_object() || !e.value("rank", json()).is_number_integer() ||
        !e.value("name", json()).is_string() || !e.value("score", json()).is_number_integer() ||
        !e.value("run", json()).is_string())
      return false;
    BoardRow r;
    r.rank = e["rank"].get<int>();
    r.name = e["name"];
    r.score = e["score"].get<int>();
    r.run = e["run"];
    // Empty identifiers are left out of the match, otherwise a row with an empty name would count
    // as the player's.
    r.own = (!ownRun.empty() && r.run == ownRun) || (!ownName.empty() && r.name == ownName);
    out.push_back(std::move(r));
  }
  *rows = std::move(out);
  return true;
}

Leaderboards::Leaderboards(Http& http, std::string server)
    : http_(http), server_(std::move(server)) {
  // Periods are fixed here by index; Load uses the same index to build the query.
  for (size_t i = 0; i < boards_.size(); ++i) boards_[i].period = kPeriods[i];
}

Leaderboards::~Leaderboards() {
  for (const Pending& p : pending_) http_.Cancel(p.id);
  if (replayRequest_) http_.Cancel(replayRequest_);
}

void Leaderboards::Load(const std::string& ownRun, const std::string& ownName) {
  // Cancelled first, so that an answer to the earlier load cannot land in the cleared boards.
  for (const Pending& p : pending_) http_.Cancel(p.id);
  pending_.clear();
  ownRun_ = ownRun;
  ownName_ = ownName;
  error_.clear();
  loaded_ = 0;
  for (size_t i = 0; i < boards_.size(); ++i) {
    boards_[i].top.clear();
    boards_[i].around.clear();
    std::string base = server_ + "/api/leaderboard?period=" + kPeriods[i];
    pending_.push_back({http_.Get(base + "&limit=" + std::to_string(kTop), kTimeout), i, false});
    if (!ownRun_.empty())
      pending_.push_back(
          {http_.Get(base + "&limit=" + std::to_string(kAround) + "&around=" + ownRun_, kTimeout),
           i, true});
  }
  // Six requests with a run of the player's own, three without.
  asked_ = int(pending_.size());
  state_ = State::Loading;
}

void Leaderboards::Fail(std::string why) {
  for (const Pending& p : pending_) http_.Cancel(p.id);
  pending_.clear();
  error_ = std::move(why);
  state_ = State::Failed;
}

void Leaderboards::Update() {
  for (size_t i = 0; i < pending_.size();) {
    HttpResponse r;
    if (!http_.Poll(pending_[i].id, &r)) {
      ++i;
      continue;
    }
    // Copied before the erase, which shifts the later entries down; for the same reason i stays
    // put.
    Pending p = pending_[i];
    pending_.erase(pending_.begin() + long(i));
    ++loaded_;
    Board& b = boards_[p.board];
    // The player's run may have no place on a board (not this week): no rows around, no fault.
    if (p.around && r.status == 404) continue;
    // Fail empties pending_, so the loop has to be left at once. A replay in progress is then
    // polled on the next call.
    if (r.status != 200) return Fail(HttpFailureText(r));
    if (!ParseBoardRows(r.body, ownRun_, ownName_, p.around ? &b.around : &b.top))
      return Fail("the server's answer does not read as a leaderboard");
  }
  // The Loading test keeps an idle or failed page, whose list is empty too, from turning Ready.
  if (state_ == State::Loading && pending_.empty()) state_ = State::Ready;
  if (replayRequest_) {
    HttpResponse r;
    if (!http_.Poll(replayRequest_, &r)) return;
    replayRequest_ = 0;
    if (r.status == 200 && !r.body.empty()) {
      replay_ = std::move(r.body);
      replayState_ = State::Ready;
    } else {
      error_ = HttpFailureText(r);
      replayState_ = State::Failed;
    }
  }
}

void Leaderboards::FetchReplay(const std::string& run) {
  // Only one replay is followed; asking for another drops the earlier request and its text.
  if (replayRequest_) http_.Cancel(replayRequest_);
  replay_.clear();
  replayRequest_ = http_.Get(server_ + "/api/runs/" + run + "/replay", kTimeout);
  replayState_ = State::Loading;
}

}  // namespace hf::online
