#pragma once
// A game server of our own on 127.0.0.1 for the client's tests, on Debian's cpp-httplib: the
// routes the client uses, kept in memory. A run is verified unless its replay begins with
// "bad"; it reports "queued" once before its verdict, as a busy server would. The same replay
// from the same player (its Idempotency-Key) is one run, however often it comes.
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace hf::test {

class LoopbackGameServer {
 public:
  // port 0: any free port. A given port is taken again (a server coming back).
  explicit LoopbackGameServer(int port = 0);
  ~LoopbackGameServer();
  LoopbackGameServer(const LoopbackGameServer&) = delete;
  LoopbackGameServer& operator=(const LoopbackGameServer&) = delete;

  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  struct Run {
    std::string id, player, key, status;
    int score = 0;
    std::string reason;
    int checks = 0;
    std::string replay;
  };
  // Verified runs, best first.
  std::vector<Run> Board() const;
  int submissions() const { return submissions_; }  // POST /api/runs answered or not
  int players() const;
  int events() const { return events_; }
  std::string NameOf(const std::string& player) const;

  // GET /api/leaderboard answers this body instead of the board, when set.
  std::string garbledBoard;
  // Every route answers 503 with Retry-After: `seconds` while set.
  std::atomic<int> busySeconds{0};
  // POST /api/runs waits until Release(): the client may be killed in between.
  void HoldSubmissions() {
    std::lock_guard<std::mutex> lock(mutex_);
    hold_ = true;
  }
  void Release();
  // True once a held submission is waiting.
  bool SubmissionWaiting() const { return waiting_ > 0; }

 private:
  void Routes();
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::map<std::string, std::string> tokens_;  // token -> player id
  std::map<std::string, std::string> names_;   // player id -> name
  std::vector<Run> runs_;
  std::atomic<int> submissions_{0}, events_{0}, waiting_{0};
  bool hold_ = false;
};

}  // namespace hf::test
