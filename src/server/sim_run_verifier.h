#pragma once
// SimRunVerifier: each verification in a fresh child process (`PROGRAM verify-run`, the server
// program itself) that links the game's simulation. A process per run keeps the game's
// process-wide state apart between runs, lets the kernel hold the CPU budget (RLIMIT_CPU),
// and means a replay that upsets the simulation costs one child, never the server.
#include <string>

#include "server/run_verifier.h"

namespace hf::server {

struct SimVerifierOptions {
  std::string program;  // the server program; empty: this process's own
  int cpuSeconds = 60;  // the CPU budget of one verification
};

class SimRunVerifier : public RunVerifier {
 public:
  explicit SimRunVerifier(SimVerifierOptions options);
  // Throws std::runtime_error when no child could be started (the run stays queued).
  Verdict Verify(const std::string& replay, int64_t claimedScore) override;

 private:
  SimVerifierOptions o_;
};

}  // namespace hf::server
