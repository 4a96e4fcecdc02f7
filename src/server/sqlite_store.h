#pragma once
// SqliteStore: the embedded engine. One file in the data folder in WAL mode, one connection
// behind a lock, every statement prepared once. The file belongs to one server process (a lock
// file beside it says so), which is what lets a restart put runs that were being verified
// back in the queue.
#include <sqlite3.h>

#include <map>
#include <mutex>
#include <string>

#include "server/store.h"

namespace hf::server {

class SqliteStore : public Store {
 public:
  // Throws std::runtime_error with one line when the file cannot be opened or is held.
  explicit SqliteStore(const std::string& path);
  ~SqliteStore() override;

  void CreatePlayer(const PlayerRecord& player, int64_t now) override;
  std::optional<PlayerRecord> FindPlayer(const std::string& tokenHash) override;
  void SetPlayerName(const std::string& playerId, const std::string& name) override;
  bool SubmitRun(const RunSubmission& run) override;
  std::optional<RunRecord> GetRun(const std::string& id) override;
  std::optional<std::string> GetReplay(const std::string& id) override;
  std::vector<BoardEntry> Board(int64_t since, int64_t cap) override;
  void AddEvents(const std::vector<EventRecord>& events) override;
  Stats GetStats() override;
  int64_t QueuedRuns() override;
  std::unique_ptr<QueueSession> OpenQueue() override;
  bool Healthy() override;
  std::string Engine() const override { return "sqlite"; }

  // An online copy of the whole database into `path` (the server may go on writing).
  static void Backup(const std::string& databasePath, const std::string& path);

  // The queue's own steps, for its sessions.
  std::unique_ptr<QueueClaim> ClaimNext();
  void FinishRun(const std::string& id, const Verdict& verdict);
  void Requeue(const std::string& id);

 private:
  class Statement;
  sqlite3_stmt* Prepared(const char* sql);  // with mu_ held
  void Exec(const char* sql);
  void Migrate();

  std::mutex mu_;
  sqlite3* db_ = nullptr;
  int lockFd_ = -1;
  std::map<const char*, sqlite3_stmt*> statements_;
};

}  // namespace hf::server
