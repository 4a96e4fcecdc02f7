#include "platform/core/resolution_governor.h"

#include <algorithm>

namespace hf {

double ResolutionGovernor::CappedPixelRatio(double devicePixelRatio) {
  if (!(devicePixelRatio > 0)) return 1.0;  // also NaN
  return std::min(devicePixelRatio, kMaxPixelRatio);
}

void ResolutionGovernor::Reset() {
  slow_ = 0;
  quick_ = 0;
}

bool ResolutionGovernor::OnFrame(double seconds) {
  if (!(seconds > 0) || seconds > kStall) return false;
  sinceDown_ += seconds;
  if (seconds > kSlowFrame) {
    slow_ += seconds;
    quick_ = 0;
  } else if (seconds < kQuickFrame) {
    quick_ += seconds;
    slow_ = std::max(0.0, slow_ - seconds);  // an odd slow frame among quick ones fades out
  } else {
    quick_ = 0;  // steady but without room: stay
  }

  if (slow_ >= kDownAfter && step_ + 1 < kStepCount) {
    // A raise undone within a few seconds was one step too many: wait longer before the next.
    if (raisedLast_ && sinceDown_ < 2 * kUpAfter) undoneRaises_ = std::min(undoneRaises_ + 1, 4);
    ++step_;
    raisedLast_ = false;
    sinceDown_ = 0;
    Reset();
    return true;
  }
  double wait = kUpAfter * double(1 << undoneRaises_);
  if (quick_ >= wait && step_ > 0) {
    --step_;
    raisedLast_ = true;
    sinceDown_ = 0;
    Reset();
    return true;
  }
  return false;
}

}  // namespace hf
