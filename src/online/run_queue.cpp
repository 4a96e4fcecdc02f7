/*
 * Holds the waiting runs and the refusals in memory and rewrites the whole stored JSON array of a
 * list whenever that list changes. The client id, a hash of the replay bytes, ties the steps
 * together: Add uses it to spot a duplicate, the answer handlers use it to find their run, and
 * Decode recomputes it to detect damaged bytes. Replays are stored as Base64, since a JSON string
 * cannot carry arbitrary bytes.
 */
#include "online/run_queue.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "online/base64.h"
#include "persistence/settings_keys.h"
#include "platform/core/log.h"
#include "platform/storage/settings_store.h"

namespace hf::online {

using nlohmann::json;

std::string ClientRunId(std::string_view replay) {
  uint64_t h = 14695981039346656037ull;
  for (char c : replay) {
    h ^= uint8_t(c);
    h *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

namespace {
// The elements of a stored JSON array, or none (logged) when the text is not one.
json StoredArray(const std::string& stored, const char* what) {
  if (stored.empty()) return json::array();
  // The `false` turns exceptions off: text that does not parse gives a discarded value, which is
  // not an array and so reaches the log line.
  json j = json::parse(stored, nullptr, false);
  if (j.is_array()) return j;
  HF_ERROR("online: the stored %s do not read; they are left out", what);
  return json::array();
}
}  // namespace

RunQueue::RunQueue(SettingsStore& store) : store_(store) {
  runs_ = Decode(store_.GetString(keys::kOnlineRuns, ""));
  rejected_ = DecodeRejected(store_.GetString(keys::kOnlineRejected, ""));
}

bool RunQueue::Add(std::string replay, int score) {
  std::string id = ClientRunId(replay);
  // The same bytes count as kept, and the entry already queued stays as it is, with its first
  // score and any server id.
  if (Find(id)) return true;
  if (replay.size() > kMaxStoredBytes) {
    HF_ERROR("online: a replay of %zu bytes is too large to queue", replay.size());
    return false;
  }
  // The trimming works on a copy, so a refusal below leaves both runs_ and the store untouched.
  std::vector<QueuedRun> kept = runs_;
  kept.push_back({std::move(id), score, std::move(replay), {}});
  auto bytes = [&] {
    size_t n = 0;
    for (const auto& r : kept) n += r.replay.size();
    return n;
  };
  // This ends at the latest when only the new run is left, because its size was checked above.
  // With ten runs queued, the lowest being two of 50, a new run of 60 pushes out the later 50,
  // while a new run of 50 is itself the newest of the lowest and is refused.
  while (kept.size() > kKept || bytes() > kMaxStoredBytes) {
    // The lowest score leaves, the newest of equals first: a better run never gives way.
    auto worst = std::min_element(kept.rbegin(), kept.rend(),
                                  [](const auto& a, const auto& b) { return a.score < b.score; });
    if (worst == kept.rbegin()) return false;  // the new run is the worst: not kept
    HF_LOG("online: the queue is full; a run of %d gives way", worst->score);
    // A reverse iterator's base() points one element past the one it refers to, so stepping on
    // once first gives the forward iterator of `worst` itself.
    kept.erase(std::next(worst).base());
  }
  runs_ = std::move(kept);
  Save();
  return true;
}

QueuedRun* RunQueue::Find(const std::string& clientId) {
  for (auto& r : runs_)
    if (r.clientId == clientId) return &r;
  return nullptr;
}

void RunQueue::Accepted(const std::string& clientId, const std::string& runId) {
  // An id that is already recorded causes no write to the store.
  if (QueuedRun* r = Find(clientId); r && r->runId != runId) {
    r->runId = runId;
    Save();
  }
}

// An empty runId is the state of a run not yet accepted.
void RunQueue::Forget(const std::string& clientId) { Accepted(clientId, ""); }

void RunQueue::Remove(const std::string& clientId) {
  auto it = std::find_if(runs_.begin(), runs_.end(),
                         [&](const QueuedRun& r) { return r.clientId == clientId; });
  if (it == runs_.end()) return;
  runs_.erase(it);
  Save();
}

void RunQueue::Verified(const std::string& clientId) { Remove(clientId); }

void RunQueue::Rejected(const std::string& clientId, const std::string& reason) {
  // `r` points into runs_, so its score must be read before Remove erases the entry. A second
  // answer for a run that has left adds no second refusal.
  const QueuedRun* r = Find(clientId);
  if (!r) return;
  // The refusal is stored before the run leaves: a kill between the two shows it, loses nothing.
  rejected_.push_back({r->score, reason});
  if (rejected_.size() > kRejectionsKept) rejected_.erase(rejected_.begin());
  SaveRejected();
  Remove(clientId);
}

std::vector<RejectedRun> RunQueue::TakeRejected() {
  std::vector<RejectedRun> out = std::move(rejected_);
  // A moved-from vector has unspecified contents; clearing it makes sure that an empty list is
  // what gets stored.
  rejected_.clear();
  if (!out.empty()) SaveRejected();
  return out;
}

void RunQueue::Save() { store_.SetString(keys::kOnlineRuns, Encode(runs_)); }
void RunQueue::SaveRejected() {
  store_.SetString(keys::kOnlineRejected, EncodeRejected(rejected_));
}

std::string RunQueue::Encode(const std::vector<QueuedRun>& runs) {
  json a = json::array();
  for (const auto& r : runs)
    a.push_back({{"id", r.clientId},
                 {"score", r.score},
                 {"run", r.runId},
                 {"replay", Base64Encode(r.replay)}});
  return a.dump();
}

std::vector<QueuedRun> RunQueue::Decode(const std::string& stored) {
  std::vector<QueuedRun> out;
  for (const json& e : StoredArray(stored, "queued runs")) {
    QueuedRun r;
    // The object test comes first because value() throws on other types. The null default makes a
    // missing key fail just like one of the wrong type.
    if (!e.is_object() || !e.value("id", json()).is_string() ||
        !e.value("score", json()).is_number_integer() || !e.value("run", json()).is_string() ||
        !e.value("replay", json()).is_string() ||
        !Base64Decode(e["replay"].get<std::string>(), &r.replay)) {
      HF_ERROR("online: a stored run does not read; it is left out");
      continue;
    }
    r.clientId = e["id"];
    r.score = e["score"];
    r.runId = e["run"];
    if (r.clientId != ClientRunId(r.replay)) {
      HF_ERROR("online: a stored run's bytes do not match its id; it is left out");
      continue;
    }
    // Entries beyond kKept are still read and checked, but the earliest good ones win.
    if (out.size() < kKept) out.push_back(std::move(r));
  }
  return out;
}

std::string RunQueue::EncodeRejected(const std::vector<RejectedRun>& rejected) {
  json a = json::array();
  for (const auto& r : rejected) a.push_back({{"score", r.score}, {"reason", r.reason}});
  return a.dump();
}

std::vector<RejectedRun> RunQueue::DecodeRejected(const std::string& stored) {
  std::vector<RejectedRun> out;
  for (const json& e : StoredArray(stored, "refusals")) {
    if (e.is_object() && e.value("score", json()).is_number_integer() &&
        e.value("reason", json()).is_string())
      out.push_back({e["score"], e["reason"]});
  }
  return out;
}

}  // namespace hf::online
