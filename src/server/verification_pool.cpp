/*
 * Each worker thread opens its own queue session, claims one run at a time, has the verifier
 * replay it and finishes the claim with the verdict. Wake() counts submissions in pending_ under
 * mu_; a worker that got no claim sleeps until that count is above zero, the pool is stopping or a
 * timeout passes.
 */
#include "server/verification_pool.h"

#include "server/json_log.h"

namespace hf::server {

VerificationPool::VerificationPool(Store& store, RunVerifier& verifier, JsonLog& log, int workers)
    : store_(store), verifier_(verifier), log_(log), workers_(std::max(1, workers)) {}

VerificationPool::~VerificationPool() { Stop(); }

void VerificationPool::Start() {
  for (int i = 0; i < workers_; ++i) threads_.emplace_back([this] { Work(); });
}

void VerificationPool::Wake() {
  {
    std::lock_guard lock(mu_);
    ++pending_;
  }
  wake_.notify_one();
}

void VerificationPool::Stop() {
  stopping_ = true;
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
  // Emptied so that a second Stop(), such as the destructor's after an explicit one, has nothing
  // to join.
  threads_.clear();
}

void VerificationPool::Work() {
  std::unique_ptr<QueueSession> queue = store_.OpenQueue();
  while (!stopping_) {
    std::unique_ptr<QueueClaim> claim;
    try {
      claim = queue->Claim();
      log_.Recovered("database", "the database is reachable again");
    } catch (const std::exception& e) {
      log_.Once("database", "the database cannot be reached; answering 503 until it is back",
                {{"error", e.what()}});
    }
    if (!claim) {
      std::unique_lock lock(mu_);
      wake_.wait_for(lock, std::chrono::milliseconds(500),
                     [&] { return stopping_ || pending_ > 0; });
      // Counted down only here, so a wake-up that arrived while the workers were busy is kept and
      // costs one more look at the queue.
      if (pending_ > 0) --pending_;
      continue;
    }
    ++busy_;
    try {
      Verdict v = verifier_.Verify(claim->replay(), claim->run().claimed);
      claim->Finish(v);
      ++verdicts_;
      log_.Info(v.verified ? "run verified" : "run rejected", {{"run", claim->run().id},
                                                               {"score", v.score},
                                                               {"frames", v.frames},
                                                               {"reason", v.reason}});
      if (onVerdict) onVerdict(claim->run(), v);
    } catch (const std::exception& e) {
      // The run stays in the queue (its claim is dropped unfinished) and is tried again.
      log_.Error("a verification did not complete",
                 {{"run", claim->run().id}, {"error", e.what()}});
      // Let go before the pause, so the run is not held while this worker sleeps.
      claim.reset();
      --busy_;
      std::unique_lock lock(mu_);
      wake_.wait_for(lock, std::chrono::seconds(1), [&] { return bool(stopping_); });
      continue;
    }
    --busy_;
  }
}

}  // namespace hf::server
