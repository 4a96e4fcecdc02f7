#include "app/verify/verify.h"

namespace hf::replay {

Verdict Verify(std::span<const uint8_t> bytes, const VerifyLimits& limits) {
  Verdict v;
  v.reason =
      bytes.size() > limits.maxBytes ? "replay too large" : "replay verification not built yet";
  return v;
}

}  // namespace hf::replay
