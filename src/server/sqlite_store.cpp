/*
 * Runs the store's queries on one SQLite connection opened without locking of its own, so mu_
 * keeps the threads apart. A call takes mu_, then makes a Statement, which borrows a cached
 * sqlite3_stmt and resets it before the lock is released. A run goes from 'queued' to 'verifying'
 * in ClaimNext, then to 'verified' or 'rejected' in FinishRun, or back to 'queued' through Requeue
 * or the next start. mu_ is not recursive, so Prepared, Exec and Migrate leave locking to their
 * callers.
 */
#include "server/sqlite_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

#include "server/store_schema.h"

namespace hf::server {

namespace {

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// SQL NULL becomes an empty string. The bytes are copied because SQLite's pointer dies at the next
// step or reset, and the length is asked after the text so that it measures the UTF-8 form.
std::string Text(sqlite3_stmt* s, int col) {
  const unsigned char* t = sqlite3_column_text(s, col);
  return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(s, col)))
           : std::string();
}

}  // namespace

// A prepared statement in use: binds by position, steps, and resets itself at the end.
class SqliteStore::Statement {
 public:
  // Two live Statements of the same SQL would share one sqlite3_stmt and disturb each other, so
  // let one end before making the next.
  Statement(SqliteStore& store, const char* sql) : db_(store.db_), s_(store.Prepared(sql)) {}
  ~Statement() {
    // Ends a read that stopped at its first row, as in FindPlayer; an error code here only repeats
    // what Step already threw.
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  Statement& Bind(int i, const std::string& v) {
    // Positions count from 1. SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary may be
    // passed.
    Check(sqlite3_bind_text(s_, i, v.data(), int(v.size()), SQLITE_TRANSIENT));
    return *this;
  }
  Statement& BindBlob(int i, const std::string& v) {
    Check(sqlite3_bind_blob(s_, i, v.data(), int(v.size()), SQLITE_TRANSIENT));
    return *this;
  }
  Statement& Bind(int i, int64_t v) {
    Check(sqlite3_bind_int64(s_, i, v));
    return *this;
  }
  Statement& Bind(int i, double v) {
    Check(sqlite3_bind_double(s_, i, v));
    return *this;
  }
  // True while there is a row.
  bool Step() {
    int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw StoreUnavailable(std::string("sqlite: ") + sqlite3_errmsg(db_));
  }
  sqlite3_stmt* get() const { return s_; }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) throw StoreUnavailable(std::string("sqlite: ") + sqlite3_errmsg(db_));
  }
  sqlite3* db_;
  sqlite3_stmt* s_;
};

namespace {

// The queue's claim: the run is marked as being verified; a restart queues it again.
class SqliteClaim : public QueueClaim {
 public:
  SqliteClaim(SqliteStore& store, RunRecord run, std::string replay) : store_(store) {
    run_ = std::move(run);
    replay_ = std::move(replay);
  }
  // Finish sets finished_ only after the verdict is stored, so a FinishRun that throws still leads
  // to Requeue. No exception may escape a destructor, hence the catch.
  ~SqliteClaim() override {
    if (finished_) return;
    try {
      store_.Requeue(run_.id);
    } catch (const std::exception&) {
      // Still marked as being verified: the next start queues it again.
    }
  }
  void Finish(const Verdict& v) override {
    store_.FinishRun(run_.id, v);
    finished_ = true;
  }

 private:
  SqliteStore& store_;
  bool finished_ = false;
};

class SqliteQueue : public QueueSession {
 public:
  explicit SqliteQueue(SqliteStore& store) : store_(store) {}
  std::unique_ptr<QueueClaim> Claim() override { return store_.ClaimNext(); }

 private:
  SqliteStore& store_;
};

}  // namespace

// When a constructor throws, the destructor does not run, so each failure below closes what is
// open by itself.
SqliteStore::SqliteStore(const std::string& path) {
  // One process per file: the queue's recovery at start relies on nobody else verifying.
  std::string lockPath = path + ".lock";
  // O_CLOEXEC matters because a child that inherited the descriptor across exec would keep the
  // lock after the server ends.
  lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ < 0)
    throw std::runtime_error(lockPath + ": cannot be opened: " + std::strerror(errno));
  // Fails at once rather than waiting. The kernel drops the lock when the process dies, so a
  // leftover .lock file does not block a restart.
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    ::close(lockFd_);
    throw std::runtime_error(path + ": another server process uses this database");
  }
  int rc =
      sqlite3_open_v2(path.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still leaves a handle that holds the message and has to be closed; the
    // text is copied first.
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    ::close(lockFd_);
    throw std::runtime_error(path + ": cannot be opened: " + why);
  }
  sqlite3_busy_timeout(db_, 5000);
  try {
    // WAL: readers never wait for the writer. FULL: a run answered 202 is on the disk, not
    // just in the process, whatever happens next.
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    // SQLite ignores REFERENCES by default, connection by connection; with this on, a run for an
    // unknown player is refused.
    Exec("PRAGMA foreign_keys=ON");
    Migrate();
    // Runs a killed process was verifying go back in the queue.
    Exec("UPDATE runs SET status='queued' WHERE status='verifying'");
  } catch (const std::exception& e) {
    // sqlite3_close refuses to close while statements remain, and Migrate may already have cached
    // one.
    for (auto& [sql, s] : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
    ::close(lockFd_);
    throw std::runtime_error(path + ": " + e.what());
  }
}

SqliteStore::~SqliteStore() {
  for (auto& [sql, s] : statements_) sqlite3_finalize(s);
  sqlite3_close(db_);
  ::close(lockFd_);
}

// The cache is keyed by the pointer, not the text, so pass only literals or constants that live as
// long as the store; a reused buffer address would return the wrong statement.
sqlite3_stmt* SqliteStore::Prepared(const char* sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) return it->second;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
    throw StoreUnavailable(std::string("sqlite: ") + sqlite3_errmsg(db_));
  statements_[sql] = s;
  return s;
}

// Takes several statements separated by semicolons, which the migrations need and one prepared
// statement cannot hold.
void SqliteStore::Exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string why = err ? err : sqlite3_errmsg(db_);
    sqlite3_free(err);
    throw StoreUnavailable("sqlite: " + why);
  }
}

// user_version counts the steps already applied. A new file reads 0, so with one step the loop
// runs steps[0] and stores 1; the next start finds 1 and runs nothing.
void SqliteStore::Migrate() {
  int64_t version = 0;
  {
    Statement s(*this, "PRAGMA user_version");
    if (s.Step()) version = sqlite3_column_int64(s.get(), 0);
  }
  const std::vector<const char*>& steps = SqliteMigrations();
  if (version > int64_t(steps.size()))
    throw std::runtime_error("the database is from a newer server (schema " +
                             std::to_string(version) + ")");
  for (size_t v = size_t(version); v < steps.size(); ++v) {
    // The step and its version number commit together, so a crash between them cannot leave a step
    // applied but uncounted.
    Exec("BEGIN IMMEDIATE");
    try {
      Exec(steps[v]);
      Exec(("PRAGMA user_version=" + std::to_string(v + 1)).c_str());
      Exec("COMMIT");
    } catch (...) {
      // Called directly, because a throw from Exec would replace the error being reported.
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }
}

void SqliteStore::CreatePlayer(const PlayerRecord& p, int64_t now) {
  std::lock_guard lock(mu_);
  Statement s(*this, "INSERT INTO players(id, token_hash, name, created_at) VALUES(?,?,?,?)");
  s.Bind(1, p.id).Bind(2, p.tokenHash).Bind(3, p.name).Bind(4, now).Step();
}

std::optional<PlayerRecord> SqliteStore::FindPlayer(const std::string& tokenHash) {
  std::lock_guard lock(mu_);
  Statement s(*this, "SELECT id, token_hash, name FROM players WHERE token_hash=?");
  s.Bind(1, tokenHash);
  if (!s.Step()) return std::nullopt;
  return PlayerRecord{Text(s.get(), 0), Text(s.get(), 1), Text(s.get(), 2)};
}

void SqliteStore::SetPlayerName(const std::string& playerId, const std::string& name) {
  std::lock_guard lock(mu_);
  Statement s(*this, "UPDATE players SET name=? WHERE id=?");
  s.Bind(1, name).Bind(2, playerId).Step();
}

bool SqliteStore::SubmitRun(const RunSubmission& r) {
  std::lock_guard lock(mu_);
  Statement s(*this,
              "INSERT INTO runs(id, player_id, claimed, replay, status, submitted_at) "
              "VALUES(?,?,?,?,'queued',?) ON CONFLICT(id) DO NOTHING");
  s.Bind(1, r.id).Bind(2, r.playerId).Bind(3, r.claimed).BindBlob(4, r.replay);
  s.Bind(5, r.submittedAt).Step();
  // 0 when the id was already there; that row keeps its status and verdict. The count belongs to
  // the connection, so it must be read before mu_ is released.
  return sqlite3_changes(db_) == 1;
}

std::optional<RunRecord> SqliteStore::GetRun(const std::string& id) {
  std::lock_guard lock(mu_);
  Statement s(*this,
              "SELECT id, player_id, status, claimed, score, frames, submitted_at, reason "
              "FROM runs WHERE id=?");
  s.Bind(1, id);
  if (!s.Step()) return std::nullopt;
  RunRecord r;
  r.id = Text(s.get(), 0);
  r.playerId = Text(s.get(), 1);
  r.status = Text(s.get(), 2);
  if (r.status == "verifying") r.status = "queued";
  r.claimed = sqlite3_column_int64(s.get(), 3);
  r.score = sqlite3_column_int64(s.get(), 4);
  r.frames = sqlite3_column_int64(s.get(), 5);
  r.submittedAt = sqlite3_column_int64(s.get(), 6);
  r.reason = Text(s.get(), 7);
  return r;
}

std::optional<std::string> SqliteStore::GetReplay(const std::string& id) {
  std::lock_guard lock(mu_);
  Statement s(*this, "SELECT replay FROM runs WHERE id=?");
  s.Bind(1, id);
  if (!s.Step()) return std::nullopt;
  const void* b = sqlite3_column_blob(s.get(), 0);
  return std::string(static_cast<const char*>(b), size_t(sqlite3_column_bytes(s.get(), 0)));
}

std::vector<BoardEntry> SqliteStore::Board(int64_t since, int64_t cap) {
  std::lock_guard lock(mu_);
  Statement s(*this, kBoardSqlite);
  s.Bind(1, since).Bind(2, cap);
  std::vector<BoardEntry> out;
  while (s.Step()) {
    BoardEntry e;
    e.rank = int64_t(out.size()) + 1;
    e.run = Text(s.get(), 0);
    e.playerId = Text(s.get(), 1);
    e.name = Text(s.get(), 2);
    e.score = sqlite3_column_int64(s.get(), 3);
    e.at = sqlite3_column_int64(s.get(), 4);
    out.push_back(std::move(e));
  }
  return out;
}

void SqliteStore::AddEvents(const std::vector<EventRecord>& events) {
  std::lock_guard lock(mu_);
  // One transaction makes the batch all or nothing and spares a disk sync per event.
  Exec("BEGIN IMMEDIATE");
  try {
    for (const EventRecord& e : events) {
      // ?1 is used twice: as whole seconds for the UTC day and as the raw milliseconds. An `at` of
      // 86400000 gives 86400 and so '1970-01-02'.
      Statement s(*this,
                  "INSERT INTO events(day, name, kind, level, value, at) "
                  "VALUES(strftime('%Y-%m-%d', ?1 / 1000, 'unixepoch'),?2,?3,?4,?5,?1)");
      // The cast picks the int64_t overload; a plain int would be ambiguous with double.
      s.Bind(1, e.at).Bind(2, e.name).Bind(3, e.kind).Bind(4, int64_t(e.level));
      s.Bind(5, e.value).Step();
    }
    Exec("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

Stats SqliteStore::GetStats() {
  std::lock_guard lock(mu_);
  Stats st;
  {
    Statement s(*this, kEventsPerDaySql);
    while (s.Step())
      st.eventsPerDay.emplace_back(Text(s.get(), 0), sqlite3_column_int64(s.get(), 1));
  }
  Statement s(*this, kFunnelSql);
  while (s.Step()) {
    Funnel& f = st.funnel[int(sqlite3_column_int64(s.get(), 0))];
    f.started = sqlite3_column_int64(s.get(), 1);
    f.passed = sqlite3_column_int64(s.get(), 2);
    f.failed = sqlite3_column_int64(s.get(), 3);
  }
  return st;
}

int64_t SqliteStore::QueuedRuns() {
  std::lock_guard lock(mu_);
  // Counts claimed runs too, matching GetRun, which reports them as queued.
  Statement s(*this, "SELECT count(*) FROM runs WHERE status IN ('queued','verifying')");
  return s.Step() ? sqlite3_column_int64(s.get(), 0) : 0;
}

std::unique_ptr<QueueSession> SqliteStore::OpenQueue() {
  return std::make_unique<SqliteQueue>(*this);
}

// Picks and marks the oldest run in one statement, so two workers cannot get the same one; the id
// settles equal times.
std::unique_ptr<QueueClaim> SqliteStore::ClaimNext() {
  std::lock_guard lock(mu_);
  Statement s(*this,
              "UPDATE runs SET status='verifying' WHERE id=(SELECT id FROM runs WHERE "
              "status='queued' ORDER BY submitted_at, id LIMIT 1) "
              "RETURNING id, player_id, claimed, submitted_at, replay");
  if (!s.Step()) return nullptr;
  RunRecord r;
  r.id = Text(s.get(), 0);
  r.playerId = Text(s.get(), 1);
  r.status = "queued";
  r.claimed = sqlite3_column_int64(s.get(), 2);
  r.submittedAt = sqlite3_column_int64(s.get(), 3);
  const void* b = sqlite3_column_blob(s.get(), 4);
  std::string replay(static_cast<const char*>(b), size_t(sqlite3_column_bytes(s.get(), 4)));
  // Runs the UPDATE to its end so that a failure to commit throws here; the reset in ~Statement
  // would drop it. The replay is already copied, since another step invalidates its pointer.
  while (s.Step()) {
  }
  return std::make_unique<SqliteClaim>(*this, std::move(r), std::move(replay));
}

// The status test makes a verdict for a run that is no longer claimed change nothing.
void SqliteStore::FinishRun(const std::string& id, const Verdict& v) {
  std::lock_guard lock(mu_);
  Statement s(*this,
              "UPDATE runs SET status=?, score=?, frames=?, reason=?, verified_at=? "
              "WHERE id=? AND status='verifying'");
  s.Bind(1, std::string(v.verified ? "verified" : "rejected")).Bind(2, v.score).Bind(3, v.frames);
  s.Bind(4, v.reason).Bind(5, NowMs()).Bind(6, id).Step();
}

// submitted_at is untouched, so the run returns to its old place in the queue.
void SqliteStore::Requeue(const std::string& id) {
  std::lock_guard lock(mu_);
  Statement s(*this, "UPDATE runs SET status='queued' WHERE id=? AND status='verifying'");
  s.Bind(1, id).Step();
}

bool SqliteStore::Healthy() {
  try {
    std::lock_guard lock(mu_);
    Statement s(*this, "SELECT 1");
    return s.Step();
  } catch (const StoreUnavailable&) {
    return false;
  }
}

// Uses two connections of its own and neither mu_ nor the lock file, so it can run beside the
// server.
void SqliteStore::Backup(const std::string& databasePath, const std::string& path) {
  sqlite3 *from = nullptr, *to = nullptr;
  auto fail = [&](const std::string& why) {
    sqlite3_close(from);
    sqlite3_close(to);
    throw std::runtime_error(why);
  };
  if (sqlite3_open_v2(databasePath.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    fail(databasePath + ": cannot be opened: " + sqlite3_errmsg(from));
  sqlite3_busy_timeout(from, 5000);
  if (sqlite3_open_v2(path.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK)
    fail(path + ": cannot be written: " + sqlite3_errmsg(to));
  sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
  if (!b) fail(path + ": " + sqlite3_errmsg(to));
  // Pages in steps, so the live server's writers wait at most one step.
  int rc;
  // A busy or locked step is retried after 20 ms; SQLITE_DONE or another error ends the loop.
  while ((rc = sqlite3_backup_step(b, 256)) == SQLITE_OK || rc == SQLITE_BUSY ||
         rc == SQLITE_LOCKED)
    if (rc != SQLITE_OK) sqlite3_sleep(20);
  sqlite3_backup_finish(b);
  if (rc != SQLITE_DONE) fail(path + ": the copy failed: " + sqlite3_errmsg(to));
  sqlite3_close(from);
  sqlite3_close(to);
}

}  // namespace hf::server
