#pragma once
// Verify: replays a recorded session with the game's own simulation (headless: no window, no
// sound device, an in-memory settings store) and says what it scored. The server trusts a
// score only when a replay of it ends on that score; nothing that decides a catch is skipped,
// only what draws and nothing reads.
//
// Verifications in one process run one at a time (the game keeps its singletons per process);
// a caller that wants several at once runs several processes or queues them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace hf::replay {

struct VerifyLimits {
  size_t maxBytes = 1 << 20;           // a larger replay is refused before it is read
  int64_t maxFrames = 60ll * 60 * 60;  // the session's frames: an hour at 60 a second
  // Also simulate what only draws (the net's cloth, the particles); the score is the same.
  bool looks = false;
};

struct Verdict {
  bool ok = false;     // the replay was read and played to its end
  int score = 0;       // the score of the last run it played (the run the replay was made for)
  int64_t frames = 0;  // frames the session ran
  std::string reason;  // why not ok: one line (another rules version, truncated, corrupt, ...)
  // What the replay's header and its last run say, for the caller to match with a claim.
  int64_t runFrames = 0;  // frames of that last run
  int challenge = 0;      // 0: a default run
  int completed = -1;     // challenge runs: 1 completed, 0 not; -1 for a default run
  int runs = 0;           // runs the session played
  int throws = 0;         // balls thrown in that last run
  int64_t gameoverFrame = -1;
  uint64_t seed = 0;
};

// Reads and replays `bytes` (the binary replay format, or the older text form).
Verdict Verify(std::span<const uint8_t> bytes, const VerifyLimits& limits);

}  // namespace hf::replay
