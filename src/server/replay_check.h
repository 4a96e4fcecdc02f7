#pragma once
// The verification itself, as it runs inside a child process of its own: the replay module's
// Verify plays the replay's inputs into the game's own simulation frame by frame, exactly as
// the headless program replays a recording (the same rules, physics, cloth and random draws;
// nothing that decides a catch is skipped), and the score of the run it was made for (its last)
// stands or falls against the claim.
#include <cstdint>
#include <string>

#include "server/store.h"

namespace hf::server {

// Replays one run. A replay that is not one whole endless run is rejected with its reason.
Verdict CheckReplay(const std::string& replay, int64_t claimedScore);

// `hoopfall-server verify-run --claimed N --cpu-seconds S`:
// reads the replay on standard input, writes the verdict as one JSON line on standard output.
// The CPU budget is the process's own limit: past it the kernel ends it with SIGXCPU.
int VerifyRunMain(int argc, char** argv);

}  // namespace hf::server
