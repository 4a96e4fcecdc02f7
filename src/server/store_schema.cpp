/*
 * Holds the SQL text for both engines: migrations that build the tables and queries that read them
 * back. A step's place in its list gives its schema version, which SqliteStore::Migrate compares
 * with the number stored in the file. SqliteStore reads results by column position, so a reordered
 * SELECT list needs its reader changed too.
 */
#include "server/store_schema.h"

namespace hf::server {

// Append only: a migration that shipped is never edited, a change is a new step.
const std::vector<const char*>& SqliteMigrations() {
  // Migrate wraps a step in its own transaction, so the text contains no BEGIN or COMMIT.
  // runs_waiting covers both statuses that QueuedRuns counts.
  static const std::vector<const char*> steps = {
      R"(CREATE TABLE players(
           id TEXT PRIMARY KEY, token_hash TEXT NOT NULL UNIQUE, name TEXT NOT NULL DEFAULT '',
           created_at INTEGER NOT NULL);
         CREATE TABLE runs(
           id TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id),
           claimed INTEGER NOT NULL, replay BLOB NOT NULL, status TEXT NOT NULL,
           score INTEGER NOT NULL DEFAULT 0, frames INTEGER NOT NULL DEFAULT 0,
           reason TEXT NOT NULL DEFAULT '', submitted_at INTEGER NOT NULL, verified_at INTEGER);
         CREATE INDEX runs_waiting ON runs(submitted_at) WHERE status IN ('queued', 'verifying');
         CREATE INDEX runs_verified ON runs(submitted_at, player_id, score) WHERE status = 'verified';
         CREATE TABLE events(
           id INTEGER PRIMARY KEY, day TEXT NOT NULL, name TEXT NOT NULL, kind TEXT NOT NULL,
           level INTEGER NOT NULL, value REAL NOT NULL, at INTEGER NOT NULL);
         CREATE INDEX events_day ON events(day);
         CREATE INDEX events_level ON events(level) WHERE level > 0;)",
  };
  return steps;
}

const std::vector<const char*>& PostgresMigrations() {
  // BIGINT, because INTEGER has 32 bits in PostgreSQL and a millisecond time such as 1700000000000
  // is past its limit of 2147483647.
  static const std::vector<const char*> steps = {
      R"(CREATE TABLE players(
           id TEXT PRIMARY KEY, token_hash TEXT NOT NULL UNIQUE, name TEXT NOT NULL DEFAULT '',
           created_at BIGINT NOT NULL);
         CREATE TABLE runs(
           id TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id),
           claimed BIGINT NOT NULL, replay BYTEA NOT NULL, status TEXT NOT NULL,
           score BIGINT NOT NULL DEFAULT 0, frames BIGINT NOT NULL DEFAULT 0,
           reason TEXT NOT NULL DEFAULT '', submitted_at BIGINT NOT NULL, verified_at BIGINT);
         CREATE INDEX runs_waiting ON runs(submitted_at) WHERE status = 'queued';
         CREATE INDEX runs_verified ON runs(submitted_at, player_id, score) WHERE status = 'verified';
         CREATE TABLE events(
           id BIGSERIAL PRIMARY KEY, day TEXT NOT NULL, name TEXT NOT NULL, kind TEXT NOT NULL,
           level INTEGER NOT NULL, value DOUBLE PRECISION NOT NULL, at BIGINT NOT NULL);
         CREATE INDEX events_day ON events(day);
         CREATE INDEX events_level ON events(level) WHERE level > 0;)",
  };
  return steps;
}

// Numbers a player's runs best first and keeps n = 1: scores 50, 90 and 90 leave the earlier 90.
// The time limit filters before the numbering, so an older, better run cannot hide a recent one.
// The id as last sort key makes the cut at LIMIT repeatable.
const char* const kBoardSqlite =
    "SELECT r.id, r.player_id, p.name, r.score, r.submitted_at FROM ("
    " SELECT id, player_id, score, submitted_at, ROW_NUMBER() OVER (PARTITION BY player_id"
    " ORDER BY score DESC, submitted_at, id) AS n FROM runs"
    " WHERE status = 'verified' AND submitted_at >= ?1) r"
    " JOIN players p ON p.id = r.player_id WHERE r.n = 1"
    " ORDER BY r.score DESC, r.submitted_at, r.id LIMIT ?2";

// The SQLite query with PostgreSQL's placeholders; change both together, or the engines rank
// differently.
const char* const kBoardPostgres =
    "SELECT r.id, r.player_id, p.name, r.score, r.submitted_at FROM ("
    " SELECT id, player_id, score, submitted_at, ROW_NUMBER() OVER (PARTITION BY player_id"
    " ORDER BY score DESC, submitted_at, id) AS n FROM runs"
    " WHERE status = 'verified' AND submitted_at >= $1) r"
    " JOIN players p ON p.id = r.player_id WHERE r.n = 1"
    " ORDER BY r.score DESC, r.submitted_at, r.id LIMIT $2";

// YYYY-MM-DD sorts as text in date order; days without events are absent.
const char* const kEventsPerDaySql = "SELECT day, count(*) FROM events GROUP BY day ORDER BY day";

// Counts events, not players: two starts and one failure on level 3 give the row 3, 2, 0, 1.
const char* const kFunnelSql =
    "SELECT level, sum(CASE WHEN kind = 'level_start' THEN 1 ELSE 0 END),"
    " sum(CASE WHEN kind = 'level_complete' THEN 1 ELSE 0 END),"
    " sum(CASE WHEN kind = 'level_fail' THEN 1 ELSE 0 END)"
    " FROM events WHERE level > 0 GROUP BY level ORDER BY level";

}  // namespace hf::server
