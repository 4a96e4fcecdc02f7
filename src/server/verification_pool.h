#pragma once
// VerificationPool: a bounded number of workers that take runs from the store's queue, have
// the verifier replay them and write the verdicts. A submission wakes one worker; idle
// workers look again every half second (another process may have queued runs). Stop()
// lets every worker finish the run in its hands, then returns.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "server/run_verifier.h"
#include "server/store.h"

namespace hf::server {

class JsonLog;

class VerificationPool {
 public:
  VerificationPool(Store& store, RunVerifier& verifier, JsonLog& log, int workers);
  ~VerificationPool();
  void Start();
  void Wake();
  void Stop();
  // Called after each verdict is stored (the leaderboard cache listens).
  std::function<void(const RunRecord&, const Verdict&)> onVerdict;
  int64_t verdicts() const { return verdicts_; }
  int busy() const { return busy_; }

 private:
  void Work();

  Store& store_;
  RunVerifier& verifier_;
  JsonLog& log_;
  int workers_;
  std::vector<std::thread> threads_;
  std::mutex mu_;
  std::condition_variable wake_;
  int pending_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int64_t> verdicts_{0};
  std::atomic<int> busy_{0};
};

}  // namespace hf::server
