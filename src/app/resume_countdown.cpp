#include "app/resume_countdown.h"

#include <cmath>
#include <string>

#include "platform/core/node.h"
#include "platform/ui/widgets.h"

namespace hf::app {

namespace {
constexpr float kPulse = 0.25f;  // each new digit lands this much larger and settles
}

void ResumeCountdown::Start(Text* counter) {
  if (!counter || !counter->node()) return;
  if (!counter_) scale_ = counter->node()->localScale();
  counter_ = counter;
  left_ = kSeconds;
  shown_ = 0;
  counter_->node()->SetActive(true);
  Show();
}

bool ResumeCountdown::Step(double seconds) {
  if (!counter_) return false;
  left_ -= seconds;
  if (left_ <= 1e-9) {
    Cancel();
    return false;
  }
  Show();
  return true;
}

void ResumeCountdown::Cancel() {
  if (!counter_) return;
  counter_->node()->SetLocalScale(scale_);
  counter_->node()->SetActive(false);
  counter_ = nullptr;
}

void ResumeCountdown::Show() {
  int digit = int(std::ceil(left_ - 1e-9));
  if (digit != shown_) {
    shown_ = digit;
    counter_->SetText(std::to_string(digit));
  }
  // The digit's second: it lands large and settles, as the revive counter pulses.
  float into = float(std::ceil(left_ - 1e-9) - left_);
  float s = 1 + kPulse * (1 - std::min(1.0f, into * 3));
  counter_->node()->SetLocalScale(Vec3(scale_.x * s, scale_.y * s, scale_.z));
}

}  // namespace hf::app
