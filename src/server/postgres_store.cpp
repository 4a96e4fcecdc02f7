/*
 * Keeps players, runs, replays and events in PostgreSQL through libpqxx. Ordinary calls go through
 * WithWork(), which borrows a pooled connection, runs one transaction, commits it, returns the
 * connection and sorts failures into StoreUnavailable or other errors. Workers use OpenQueue()
 * instead: a session has its own connection outside the pool, and a claimed run stays locked by an
 * open transaction until its verdict is committed. The idle list and the lent count are shared
 * under one mutex, and a condition variable wakes callers waiting for a connection.
 */
#include "server/postgres_store.h"

#include <chrono>
#include <pqxx/pqxx>

#include "server/store_schema.h"

namespace hf::server {

namespace {

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Every statement the store runs, prepared on each connection as it opens.
const std::vector<std::pair<const char*, const char*>>& Statements() {
  // Callers use the name on the left and pass values in the order $1, $2 and so on. In submit_run
  // a repeated id inserts nothing, which SubmitRun() sees in the row count. In claim, SKIP LOCKED
  // lets workers take different runs without waiting for one another, oldest first, with the id
  // settling equal times.
  static const std::vector<std::pair<const char*, const char*>> all = {
      {"create_player",
       "INSERT INTO players(id, token_hash, name, created_at) VALUES($1,$2,$3,$4)"},
      {"find_player", "SELECT id, token_hash, name FROM players WHERE token_hash=$1"},
      {"set_name", "UPDATE players SET name=$1 WHERE id=$2"},
      {"submit_run",
       "INSERT INTO runs(id, player_id, claimed, replay, status, submitted_at) "
       "VALUES($1,$2,$3,$4,'queued',$5) ON CONFLICT(id) DO NOTHING"},
      {"get_run",
       "SELECT id, player_id, status, claimed, score, frames, submitted_at, reason FROM runs "
       "WHERE id=$1"},
      {"get_replay", "SELECT replay FROM runs WHERE id=$1"},
      {"board", kBoardPostgres},
      {"add_event",
       "INSERT INTO events(day, name, kind, level, value, at) "
       "VALUES(to_char(to_timestamp($1 / 1000.0) AT TIME ZONE 'UTC', "
       "'YYYY-MM-DD'),$2,$3,$4,$5,$1)"},
      {"events_per_day", kEventsPerDaySql},
      {"funnel", kFunnelSql},
      {"queued", "SELECT count(*) FROM runs WHERE status='queued'"},
      {"claim",
       "SELECT id, player_id, claimed, submitted_at, replay FROM runs WHERE status='queued' "
       "ORDER BY submitted_at, id FOR UPDATE SKIP LOCKED LIMIT 1"},
      {"finish",
       "UPDATE runs SET status=$1, score=$2, frames=$3, reason=$4, verified_at=$5 "
       "WHERE id=$6 AND status='queued'"},
      {"ping", "SELECT 1"},
  };
  return all;
}

// Copied by length, since binary data may hold zero bytes.
std::string Bytes(const pqxx::field& f) {
  pqxx::binarystring b(f);
  return std::string(b.get(), b.size());
}

// Null counts as broken, so a connection not opened yet and one already dropped take the same
// path.
bool Broken(const pqxx::connection* c) { return !c || !c->is_open(); }

// A run held locked by one worker's open transaction until its verdict is written.
class PostgresClaim : public QueueClaim {
 public:
  PostgresClaim(std::unique_ptr<pqxx::work> work, RunRecord run, std::string replay)
      : work_(std::move(work)) {
    // These two belong to the base class, so they cannot go in the initializer list.
    run_ = std::move(run);
    replay_ = std::move(replay);
  }
  // Writes the verdict in the transaction that holds the lock, so the new status and the unlocking
  // become visible together. It works once, as the transaction is over after the commit. A claim
  // destroyed without it rolls back, and the run, still queued, can be claimed again.
  void Finish(const Verdict& v) override {
    try {
      work_->exec_prepared("finish", v.verified ? "verified" : "rejected", v.score, v.frames,
                           v.reason, NowMs(), run_.id);
      work_->commit();
    } catch (const pqxx::broken_connection& e) {
      throw StoreUnavailable(std::string("postgresql: ") + e.what());
    }
  }

 private:
  std::unique_ptr<pqxx::work> work_;
};

// One worker's session on one connection. libpqxx allows one open transaction per connection, so a
// claim must be gone before the next Claim() and before the session itself.
class PostgresQueue : public QueueSession {
 public:
  explicit PostgresQueue(PostgresStore& store) : store_(store) {}
  std::unique_ptr<QueueClaim> Claim() override {
    try {
      // Opened on first use, and again when the last claim left the connection closed.
      if (Broken(conn_.get())) conn_ = store_.Connect();
      auto work = std::make_unique<pqxx::work>(*conn_);
      pqxx::result r = work->exec_prepared("claim");
      // Nothing to take: the queue is empty or other workers hold its runs. The transaction is
      // rolled back as `work` goes out of scope.
      if (r.empty()) return nullptr;
      RunRecord run;
      run.id = r[0][0].as<std::string>();
      run.playerId = r[0][1].as<std::string>();
      run.status = "queued";
      run.claimed = r[0][2].as<int64_t>();
      run.submittedAt = r[0][3].as<int64_t>();
      std::string replay = Bytes(r[0][4]);
      // Handing over the transaction is what keeps the row locked after this method returns.
      return std::make_unique<PostgresClaim>(std::move(work), std::move(run), std::move(replay));
    } catch (const pqxx::broken_connection& e) {
      // The local transaction is already destroyed here, so the connection can go; the next
      // Claim() opens a new one.
      conn_.reset();
      throw StoreUnavailable(std::string("postgresql: ") + e.what());
    }
  }

 private:
  PostgresStore& store_;
  std::unique_ptr<pqxx::connection> conn_;
};

}  // namespace

// At least one slot is kept, since with none Acquire() could not open a connection. A failed
// migration throws out of the constructor, so no store exists on an unprepared schema.
PostgresStore::PostgresStore(const std::string& address, int poolSize)
    : address_(address), poolSize_(std::max(1, poolSize)) {
  try {
    Migrate();
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("postgresql: ") + e.what());
  }
}

PostgresStore::~PostgresStore() = default;

// Used by the pool, the migration and the queue sessions alike; it does not touch the lent count.
// Only a lost or refused connection becomes StoreUnavailable, and other errors pass through.
std::unique_ptr<pqxx::connection> PostgresStore::Connect() {
  try {
    auto c = std::make_unique<pqxx::connection>(address_);
    for (const auto& [name, sql] : Statements()) c->prepare(name, sql);
    return c;
  } catch (const pqxx::broken_connection& e) {
    throw StoreUnavailable(std::string("postgresql: ") + e.what());
  }
}

// Runs the missing steps in one transaction, so a failure in any of them leaves the schema as it
// was. The advisory lock belongs to that transaction and ends with it.
void PostgresStore::Migrate() {
  std::unique_ptr<pqxx::connection> c = Connect();
  pqxx::work w(*c);
  // Several processes may start at once: one migrates, the others wait and find it done.
  w.exec("SELECT pg_advisory_xact_lock(7231)");
  w.exec(
      "CREATE TABLE IF NOT EXISTS schema_migrations(version INTEGER PRIMARY KEY, applied_at "
      "BIGINT NOT NULL)");
  int64_t version =
      w.exec("SELECT coalesce(max(version), 0) FROM schema_migrations")[0][0].as<int64_t>();
  const std::vector<const char*>& steps = PostgresMigrations();
  // More steps recorded than this program knows means it would run against tables it does not
  // understand, so it refuses to start.
  if (version > int64_t(steps.size()))
    throw std::runtime_error("the database is from a newer server (schema " +
                             std::to_string(version) + ")");
  // The version is the number of steps already done, so it is also the index of the next one: at
  // version 2 of 5, steps[2] to steps[4] run and are recorded as 3 to 5.
  for (size_t v = size_t(version); v < steps.size(); ++v) {
    w.exec(steps[v]);
    w.exec_params("INSERT INTO schema_migrations(version, applied_at) VALUES($1,$2)",
                  int64_t(v + 1), NowMs());
  }
  w.commit();
  // This connection did not come from Acquire(), so it was not counted as lent; the test for zero
  // in Release() keeps the count right.
  Release(std::move(c));
}

// Lends an idle connection or opens one while fewer than poolSize_ are lent, and otherwise waits.
// Each successful call must be matched by one Release(), or a slot is lost.
std::unique_ptr<pqxx::connection> PostgresStore::Acquire() {
  std::unique_lock lock(mu_);
  freed_.wait(lock, [&] { return !idle_.empty() || lent_ < poolSize_; });
  // Counted before the lock is dropped, which reserves the slot while the connection is still
  // being opened.
  ++lent_;
  if (!idle_.empty()) {
    auto c = std::move(idle_.back());
    idle_.pop_back();
    return c;
  }
  // Connecting can be slow, so other callers may use the pool meanwhile.
  lock.unlock();
  try {
    return Connect();
  } catch (...) {
    // Opening failed, so the reserved slot is given back and a waiter gets its chance.
    std::lock_guard again(mu_);
    --lent_;
    freed_.notify_one();
    throw;
  }
}

// Frees the slot in any case but keeps only a working connection. Passing null gives back the slot
// of a connection that was dropped.
void PostgresStore::Release(std::unique_ptr<pqxx::connection> c) {
  std::lock_guard lock(mu_);
  if (lent_ > 0) --lent_;
  if (!Broken(c.get())) idle_.push_back(std::move(c));
  freed_.notify_one();
}

// The return type is deduced, so this definition has to stand above its callers. The body may run
// twice, so it should build its result inside itself and change nothing it captured.
template <typename F>
auto PostgresStore::WithWork(F&& body) {
  for (int attempt = 0;; ++attempt) {
    // Outside the try block: a failure to connect goes straight to the caller, with no slot to
    // return and no second attempt.
    std::unique_ptr<pqxx::connection> c = Acquire();
    try {
      pqxx::work w(*c);
      auto result = body(w);
      w.commit();
      Release(std::move(c));
      return result;
    } catch (const pqxx::broken_connection& e) {
      // A pooled connection may have died while idle (the database restarted): one fresh try.
      c.reset();
      // Returns the slot before the loop acquires again; keeping it could block a pool of one on
      // itself.
      Release(nullptr);
      if (attempt > 0) throw StoreUnavailable(std::string("postgresql: ") + e.what());
    } catch (const pqxx::sql_error& e) {
      // Class 08 (connection) and 57P (the server shutting down): unavailable, not wrong.
      const std::string state = e.sqlstate();
      // State 57P01 counts as down, so the connection is dropped. A duplicate key, 23505, is the
      // caller's error: the connection goes back to the pool and the exception passes on
      // unchanged.
      bool down = state.rfind("08", 0) == 0 || state.rfind("57P", 0) == 0;
      if (down) c.reset();
      Release(std::move(c));
      if (down) throw StoreUnavailable(std::string("postgresql: ") + e.what());
      throw;
    } catch (...) {
      Release(std::move(c));
      throw;
    }
  }
}

void PostgresStore::CreatePlayer(const PlayerRecord& p, int64_t now) {
  WithWork([&](pqxx::work& w) {
    w.exec_prepared("create_player", p.id, p.tokenHash, p.name, now);
    // WithWork() stores the body's result, so a body with nothing to report still returns a value.
    return 0;
  });
}

std::optional<PlayerRecord> PostgresStore::FindPlayer(const std::string& tokenHash) {
  return WithWork([&](pqxx::work& w) -> std::optional<PlayerRecord> {
    pqxx::result r = w.exec_prepared("find_player", tokenHash);
    if (r.empty()) return std::nullopt;
    return PlayerRecord{r[0][0].as<std::string>(), r[0][1].as<std::string>(),
                        r[0][2].as<std::string>()};
  });
}

void PostgresStore::SetPlayerName(const std::string& playerId, const std::string& name) {
  WithWork([&](pqxx::work& w) {
    w.exec_prepared("set_name", name, playerId);
    return 0;
  });
}

// True only when a row was inserted. For an id already present it returns false and the earlier
// run keeps its replay.
bool PostgresStore::SubmitRun(const RunSubmission& r) {
  return WithWork([&](pqxx::work& w) {
    // Passed as binary with its length; a plain string parameter would be taken as text.
    pqxx::binarystring replay(r.replay.data(), r.replay.size());
    return w.exec_prepared("submit_run", r.id, r.playerId, r.claimed, replay, r.submittedAt)
               .affected_rows() == 1;
  });
}

std::optional<RunRecord> PostgresStore::GetRun(const std::string& id) {
  return WithWork([&](pqxx::work& w) -> std::optional<RunRecord> {
    pqxx::result r = w.exec_prepared("get_run", id);
    if (r.empty()) return std::nullopt;
    RunRecord run;
    run.id = r[0][0].as<std::string>();
    run.playerId = r[0][1].as<std::string>();
    run.status = r[0][2].as<std::string>();
    run.claimed = r[0][3].as<int64_t>();
    run.score = r[0][4].as<int64_t>();
    run.frames = r[0][5].as<int64_t>();
    run.submittedAt = r[0][6].as<int64_t>();
    run.reason = r[0][7].as<std::string>();
    return run;
  });
}

std::optional<std::string> PostgresStore::GetReplay(const std::string& id) {
  return WithWork([&](pqxx::work& w) -> std::optional<std::string> {
    pqxx::result r = w.exec_prepared("get_replay", id);
    if (r.empty()) return std::nullopt;
    return Bytes(r[0][0]);
  });
}

// Ranks are places in the order the query returns, so two equal scores still get different ranks.
std::vector<BoardEntry> PostgresStore::Board(int64_t since, int64_t cap) {
  return WithWork([&](pqxx::work& w) {
    std::vector<BoardEntry> out;
    for (const pqxx::row& row : w.exec_prepared("board", since, cap)) {
      BoardEntry e;
      e.rank = int64_t(out.size()) + 1;
      e.run = row[0].as<std::string>();
      e.playerId = row[1].as<std::string>();
      e.name = row[2].as<std::string>();
      e.score = row[3].as<int64_t>();
      e.at = row[4].as<int64_t>();
      out.push_back(std::move(e));
    }
    return out;
  });
}

// The batch is one transaction: if one event fails, none of them is stored.
void PostgresStore::AddEvents(const std::vector<EventRecord>& events) {
  WithWork([&](pqxx::work& w) {
    for (const EventRecord& e : events)
      w.exec_prepared("add_event", e.at, e.name, e.kind, e.level, e.value);
    return 0;
  });
}

Stats PostgresStore::GetStats() {
  return WithWork([&](pqxx::work& w) {
    Stats st;
    for (const pqxx::row& row : w.exec_prepared("events_per_day"))
      st.eventsPerDay.emplace_back(row[0].as<std::string>(), row[1].as<int64_t>());
    for (const pqxx::row& row : w.exec_prepared("funnel")) {
      // Creates the entry on first sight of the key in the first column.
      Funnel& f = st.funnel[row[0].as<int>()];
      f.started = row[1].as<int64_t>();
      f.passed = row[2].as<int64_t>();
      f.failed = row[3].as<int64_t>();
    }
    return st;
  });
}

// Includes runs that workers are verifying now, since a claimed run keeps the status queued until
// its verdict is committed.
int64_t PostgresStore::QueuedRuns() {
  return WithWork([&](pqxx::work& w) { return w.exec_prepared("queued")[0][0].as<int64_t>(); });
}

// No connection is opened yet, so this succeeds while the database is away. The session refers to
// this store and must not outlive it.
std::unique_ptr<QueueSession> PostgresStore::OpenQueue() {
  return std::make_unique<PostgresQueue>(*this);
}

// Goes through the pool like other calls, so it may wait for a free connection. Only
// StoreUnavailable becomes false; other errors reach the caller.
bool PostgresStore::Healthy() {
  try {
    return WithWork([&](pqxx::work& w) { return !w.exec_prepared("ping").empty(); });
  } catch (const StoreUnavailable&) {
    return false;
  }
}

}  // namespace hf::server
