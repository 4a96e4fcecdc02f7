#pragma once
// Store: everything the game server keeps (players, runs and their replays, the queue of runs
// to verify, analytics events), behind one interface with two engines: SQLite, one file in the
// data folder, for one server process; PostgreSQL, shared by several stateless processes, the
// queue in the database itself so any process verifies a run and none does twice.
//
// Every call may throw StoreUnavailable when the database cannot be reached; callers answer
// 503 and try again later. Calls are safe from any thread.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace hf::server {

struct StoreUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct PlayerRecord {
  std::string id;
  std::string tokenHash;  // SHA-256 of the token, 64 hex digits; the token itself is never kept
  std::string name;
};

struct RunSubmission {
  std::string id;  // derived from the player and the replay's bytes (see RunIdFor)
  std::string playerId;
  int64_t claimed = 0;
  std::string replay;
  int64_t submittedAt = 0;  // ms since the epoch
};

struct RunRecord {
  std::string id, playerId;
  std::string status;  // "queued", "verified", "rejected"
  int64_t claimed = 0, score = 0, frames = 0, submittedAt = 0;
  std::string reason;
};

struct Verdict {
  bool verified = false;
  int64_t score = 0, frames = 0;
  std::string reason;  // why it was rejected
};

struct BoardEntry {
  int64_t rank = 0;
  std::string name, run, playerId;
  int64_t score = 0, at = 0;
};

struct EventRecord {
  std::string name, kind;
  double value = 0;
  int level = 0;  // the challenge number of a level report, else 0
  int64_t at = 0;
};

struct Funnel {
  int64_t started = 0, passed = 0, failed = 0;
};

struct Stats {
  std::vector<std::pair<std::string, int64_t>> eventsPerDay;  // "YYYY-MM-DD", oldest first
  std::map<int, Funnel> funnel;                               // per challenge number
};

// A run taken from the queue by one worker. Finish records the verdict; a claim dropped
// without Finish (the process died, a fault) leaves the run to be verified again.
class QueueClaim {
 public:
  virtual ~QueueClaim() = default;
  const RunRecord& run() const { return run_; }
  const std::string& replay() const { return replay_; }
  virtual void Finish(const Verdict& verdict) = 0;

 protected:
  RunRecord run_;
  std::string replay_;
};

// One worker's way into the queue (PostgreSQL: a connection of its own).
class QueueSession {
 public:
  virtual ~QueueSession() = default;
  virtual std::unique_ptr<QueueClaim> Claim() = 0;  // null when nothing waits
};

class Store {
 public:
  virtual ~Store() = default;
  virtual void CreatePlayer(const PlayerRecord& player, int64_t now) = 0;
  virtual std::optional<PlayerRecord> FindPlayer(const std::string& tokenHash) = 0;
  virtual void SetPlayerName(const std::string& playerId, const std::string& name) = 0;
  // Inserts the run unless one of that id exists; true when it was new.
  virtual bool SubmitRun(const RunSubmission& run) = 0;
  virtual std::optional<RunRecord> GetRun(const std::string& id) = 0;
  virtual std::optional<std::string> GetReplay(const std::string& id) = 0;
  // Every player's best verified run submitted at or after `since`, best first, ties to the
  // earlier run; at most `cap` entries.
  virtual std::vector<BoardEntry> Board(int64_t since, int64_t cap) = 0;
  virtual void AddEvents(const std::vector<EventRecord>& events) = 0;
  virtual Stats GetStats() = 0;
  virtual int64_t QueuedRuns() = 0;
  virtual std::unique_ptr<QueueSession> OpenQueue() = 0;
  virtual bool Healthy() = 0;
  virtual std::string Engine() const = 0;  // "sqlite" or "postgresql"
};

// Opens "sqlite:PATH" or "postgresql://..." and brings its schema up to date. Throws
// std::runtime_error with one line on a bad address or a database that refuses.
std::unique_ptr<Store> OpenStore(const std::string& address);

// The run id: the first 128 bits of SHA-256 over the player id and the replay's bytes, so the
// same replay from the same player is the same run however often it is sent.
std::string RunIdFor(const std::string& playerId, const std::string& replay);
std::string Sha256Hex(const std::string& bytes);

}  // namespace hf::server
