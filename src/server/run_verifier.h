#pragma once
// RunVerifier: decides whether a submitted replay is a run really played under the game's
// rules, and what it scored. The server ranks only what a verifier passed.
#include <cstdint>
#include <string>

#include "server/store.h"

namespace hf::server {

// The reasons a run is rejected, as the run's status shows them.
inline constexpr const char* kUnknownRules = "unknown rules version";
inline constexpr const char* kCorrupt = "corrupt";  // followed by ": " and what was wrong
inline constexpr const char* kOverFrames = "over the frame maximum";
inline constexpr const char* kScoreNotReached = "claimed score not reached";
inline constexpr const char* kOverCpuBudget = "over the CPU budget";

class RunVerifier {
 public:
  virtual ~RunVerifier() = default;
  // Safe to call from several threads at once.
  virtual Verdict Verify(const std::string& replay, int64_t claimedScore) = 0;
};

// The verdict as one JSON line, and back (false for anything else).
std::string VerdictJson(const Verdict& v);
bool ParseVerdictJson(const std::string& line, Verdict* out);

}  // namespace hf::server
