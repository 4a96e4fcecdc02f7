#pragma once
// PostgresStore: the shared engine, for several stateless server processes behind one load
// balancer. Request threads borrow connections from a small pool; each verification worker has
// a connection of its own and holds the run it verifies locked (FOR UPDATE SKIP LOCKED) for
// the length of one transaction, so no two processes verify the same run, and a process that
// dies mid-way gives its run back when its connection drops. A lost connection is replaced
// on the next call; meanwhile calls throw StoreUnavailable.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <pqxx/pqxx>
#include <string>
#include <vector>

#include "server/store.h"

namespace hf::server {

class PostgresStore : public Store {
 public:
  // Throws std::runtime_error with one line when the database refuses.
  PostgresStore(const std::string& address, int poolSize);
  ~PostgresStore() override;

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
  std::string Engine() const override { return "postgresql"; }

  // A new connection with every statement prepared; throws StoreUnavailable.
  std::unique_ptr<pqxx::connection> Connect();

 private:
  // Runs `body` in a transaction on a pooled connection; a connection found dead is replaced
  // once before giving up.
  template <typename F>
  auto WithWork(F&& body);
  std::unique_ptr<pqxx::connection> Acquire();
  void Release(std::unique_ptr<pqxx::connection> c);
  void Migrate();

  std::string address_;
  int poolSize_;
  std::mutex mu_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<pqxx::connection>> idle_;
  int lent_ = 0;
};

}  // namespace hf::server
