#pragma once
// AdNetwork: a real ad network of the host, behind the local publisher. On the web it is the
// HTML5 games Ad Placement API (adBreak()/adConfig()) when the page hosting the game provides
// it; the other hosts have none. The publisher polls it once a frame; what the network says
// between frames (a reward became available, a break ended) is delivered from Poll, so every
// callback runs on the main thread in the frame loop.
#include <memory>

#include "platform/core/small_function.h"

namespace hf {

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  // A break between runs may be asked for now (the network itself decides whether one fills).
  virtual bool InterstitialReady() = 0;
  // A rewarded ad has been offered by the network and not used yet.
  virtual bool RewardedReady() = 0;
  // `done` is always called once, when the break is over or did not fill.
  virtual void ShowInterstitial(SmallFunction<void()> done) = 0;
  // `done(rewarded)` is always called once: true when the ad was watched to its end.
  virtual void ShowRewarded(SmallFunction<void(bool)> done) = 0;
  virtual void Poll(double nowSeconds) = 0;
};

// The host's network, or null when the host has none (the desktop, a page without the API).
std::unique_ptr<AdNetwork> MakeHostAdNetwork();

}  // namespace hf
