#pragma once
// The publisher layer driven by the testers' knobs (ads, consent, video) with no screen of
// its own: the headless program and tests use it. Ads become ready after a short load, a
// rewarded video ends after `video` seconds with its reward, and every callback arrives from
// the frame loop, never from inside the request.
#include <string>

#include "platform/services/publisher.h"

namespace hf {
class Engine;
}

namespace hf::app {

struct PublisherKnobs {
  std::string ads = "always";  // always | never | after:SECONDS
  std::string consent = "no";  // yes: the player is in a consent region
  float videoSeconds = 5;
  // Seconds from the first question until an ad is ready ("always": this load time).
  double ReadyAfter() const;
};

class KnobPublisher : public Publisher {
 public:
  KnobPublisher(Engine& engine, PublisherKnobs knobs);
  bool IsInterstitialReady() override;
  bool IsRewardedVideoReady() override;
  void ShowInterstitial() override;
  void ShowRewardedVideo(SmallFunction<void(bool)> done) override;
  void ShowBanner() override { bannerShown_ = true; }
  void RequestSquare() override {}
  void ShowSquare(float, float, float, float) override { squareShown_ = true; }
  void HideSquare() override { squareShown_ = false; }
  bool IsInConsentRegion() override { return knobs_.consent == "yes"; }
  bool HasConsent() override { return true; }
  void ShowLaunchInterstitial(SmallFunction<void()> closed) override;
  void ShowConsentDialog(SmallFunction<void()> closed) override;

  // What is on screen, for the state object: "none", "interstitial", "rewarded", "square".
  const char* overlay() const;
  bool bannerShown() const { return bannerShown_; }

 private:
  bool Ready();
  Engine& engine_;
  PublisherKnobs knobs_;
  double readyAt_ = -1;
  bool videoPlaying_ = false;
  bool interstitialPlaying_ = false;
  bool squareShown_ = false;
  bool bannerShown_ = false;
  SmallFunction<void(bool)> pendingVideo_;
};

}  // namespace hf::app
