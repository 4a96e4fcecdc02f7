#pragma once
// The schema of both engines, as numbered migrations (each applied once, in order, in its own
// transaction), and the few queries whose text is long enough to want a name.
#include <vector>

namespace hf::server {

const std::vector<const char*>& SqliteMigrations();
const std::vector<const char*>& PostgresMigrations();

// Each player's best verified run since ?1 / $1, best first, ties to the earlier run; ?2 / $2 rows.
extern const char* const kBoardSqlite;
extern const char* const kBoardPostgres;
// Day, count: oldest first. Challenge number, started, passed, failed.
extern const char* const kEventsPerDaySql;
extern const char* const kFunnelSql;

}  // namespace hf::server
