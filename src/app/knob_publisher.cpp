/*
 * Imitates an ad service with timers. Both ad kinds share one time, readyAt_, compared with the
 * engine's unscaled clock; showing either kind blocks both, and its end sets readyAt_ one second
 * ahead. Answers are delivered through engine_.tweens, so the engine has to keep running for them
 * to arrive, and this object must outlive the calls that capture it.
 */
#include "app/knob_publisher.h"

#include <cstdlib>

#include "platform/core/engine.h"

namespace hf::app {

namespace {
constexpr double kLoadSeconds = 1.0;     // time an ad takes to load
constexpr double kInterstitialSeconds = 2.0;
}  // namespace

// A negative result means never. "after:2.5" gives 2.5, a number atof cannot read gives 0, and any
// other text counts as "always".
double PublisherKnobs::ReadyAfter() const {
  if (ads == "never") return -1;
  if (ads.rfind("after:", 0) == 0) return std::atof(ads.c_str() + 6);
  return kLoadSeconds;
}

KnobPublisher::KnobPublisher(Engine& engine, PublisherKnobs knobs) : engine_(engine), knobs_(std::move(knobs)) {
  double after = knobs_.ReadyAfter();
  if (after >= 0) readyAt_ = after;
}

bool KnobPublisher::Ready() { return readyAt_ >= 0 && engine_.time.unscaledTime >= readyAt_ && !videoPlaying_ && !interstitialPlaying_; }
bool KnobPublisher::IsInterstitialReady() { return Ready(); }
bool KnobPublisher::IsRewardedVideoReady() { return Ready(); }

void KnobPublisher::ShowInterstitial() {
  if (!Ready()) return;
  interstitialPlaying_ = true;
  engine_.tweens.DelayedCall(float(kInterstitialSeconds), [this] {
    interstitialPlaying_ = false;
    readyAt_ = engine_.time.unscaledTime + kLoadSeconds;  // the next one loads
  });
}

void KnobPublisher::ShowRewardedVideo(SmallFunction<void(bool)> done) {
  if (!Ready()) {
    // Nothing to show: the answer still comes, from the frame loop.
    pendingVideo_ = std::move(done);
    engine_.tweens.DelayedCall(0, [this] {
      auto cb = std::move(pendingVideo_);
      if (cb) cb(false);
    });
    return;
  }
  videoPlaying_ = true;
  pendingVideo_ = std::move(done);
  engine_.tweens.DelayedCall(knobs_.videoSeconds, [this] {
    videoPlaying_ = false;
    readyAt_ = engine_.time.unscaledTime + kLoadSeconds;
    // Moved out before the call, so a new request made inside the callback can store its own in
    // the member.
    auto cb = std::move(pendingVideo_);
    if (cb) cb(true);
  });
}

void KnobPublisher::ShowLaunchInterstitial(SmallFunction<void()> closed) {
  struct Holder {
    SmallFunction<void()> cb;
  };
  auto* h = new Holder{std::move(closed)};  // once per launch
  engine_.tweens.DelayedCall(0, [h] {
    if (h->cb) h->cb();
    delete h;
  });
}

void KnobPublisher::ShowConsentDialog(SmallFunction<void()> closed) {
  auto* h = new SmallFunction<void()>(std::move(closed));
  engine_.tweens.DelayedCall(0, [h] {
    if (*h) (*h)();
    delete h;
  });
}

// When several are up at once, a video is reported before an interstitial, and either before the
// square.
const char* KnobPublisher::overlay() const {
  if (videoPlaying_) return "rewarded";
  if (interstitialPlaying_) return "interstitial";
  if (squareShown_) return "square";
  return "none";
}

}  // namespace hf::app
