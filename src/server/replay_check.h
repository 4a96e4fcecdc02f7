#pragma once
// The verification itself, as it runs inside a child process of its own: the game's own
// simulation plays the replay's inputs frame by frame, exactly as the headless program
// replays a recording (the same rules, physics, cloth and random draws; nothing that decides
// a catch is skipped), and the run's score and frames are read at its game over.
#include <cstdint>
#include <string>

#include "server/store.h"

namespace hf::server {

struct ReplayCheckOptions {
  std::string scratchDir;  // where the session's settings folder is made (and removed)
  std::string assetsDir;   // empty: the build's assets
};

// Replays one run. A replay that is not one whole endless run is rejected with its reason.
Verdict CheckReplay(const std::string& replay, int64_t claimedScore,
                    const ReplayCheckOptions& options);

// `hoopfall-server verify-run --claimed N --cpu-seconds S --scratch DIR [--assets DIR]`:
// reads the replay on standard input, writes the verdict as one JSON line on standard output.
// The CPU budget is the process's own limit: past it the kernel ends it with SIGXCPU.
int VerifyRunMain(int argc, char** argv);

}  // namespace hf::server
