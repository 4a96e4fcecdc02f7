#pragma once
// The publisher services layer as the game sees it: interstitials, rewarded videos, the
// banner, the cross-promotion square, consent. Every callback is delivered on the main thread
// from the frame loop, never from inside the request call.
#include <functional>

#include "platform/core/small_function.h"

namespace hf {

struct ScreenRect;

class Publisher {
 public:
  virtual ~Publisher() = default;
  virtual bool IsInterstitialReady() = 0;
  virtual bool IsRewardedVideoReady() = 0;
  virtual void ShowInterstitial() = 0;
  // `done(rewarded)` is always called exactly once.
  virtual void ShowRewardedVideo(SmallFunction<void(bool)> done) = 0;
  virtual void ShowBanner() = 0;
  virtual void RequestSquare() = 0;
  virtual void ShowSquare(float x, float y, float width, float height) = 0;  // screen pixels
  virtual void HideSquare() = 0;
  virtual bool IsInConsentRegion() = 0;
  virtual bool HasConsent() = 0;
  // The launch interstitial; `closed` is always called, also when nothing was shown.
  virtual void ShowLaunchInterstitial(SmallFunction<void()> closed) = 0;
  virtual void ShowConsentDialog(SmallFunction<void()> closed) = 0;
  // False when no ad network stands behind the layer: a rewarded video is then granted at
  // once, without being watched, and the game offers only the rewards that stay fair so.
  virtual bool HasAdNetwork() { return true; }
};

// For tests: every answer set by hand, callbacks delivered when the test says so.
class ScriptedPublisher : public Publisher {
 public:
  bool interstitialReady = false;
  bool videoReady = false;
  bool consentRegion = false;
  bool consent = true;
  bool network = true;
  int interstitialsShown = 0, videosShown = 0, bannersShown = 0, squaresShown = 0,
      squaresHidden = 0, squaresRequested = 0, consentDialogs = 0;
  bool squareVisible = false;

  bool IsInterstitialReady() override { return interstitialReady; }
  bool IsRewardedVideoReady() override { return videoReady; }
  void ShowInterstitial() override { ++interstitialsShown; }
  void ShowRewardedVideo(SmallFunction<void(bool)> done) override {
    ++videosShown;
    pendingVideo_ = std::move(done);
  }
  void ShowBanner() override { ++bannersShown; }
  void RequestSquare() override { ++squaresRequested; }
  void ShowSquare(float, float, float, float) override {
    ++squaresShown;
    squareVisible = true;
  }
  void HideSquare() override {
    ++squaresHidden;
    squareVisible = false;
  }
  bool IsInConsentRegion() override { return consentRegion; }
  bool HasConsent() override { return consent; }
  bool HasAdNetwork() override { return network; }
  void ShowLaunchInterstitial(SmallFunction<void()> closed) override {
    pendingLaunch_ = std::move(closed);
  }
  void ShowConsentDialog(SmallFunction<void()> closed) override {
    ++consentDialogs;
    pendingConsent_ = std::move(closed);
  }

  // Test side: finish what is pending.
  bool videoPending() const { return bool(pendingVideo_); }
  void FinishVideo(bool rewarded) {
    auto cb = std::move(pendingVideo_);
    if (cb) cb(rewarded);
  }
  // A publisher that reports the same video twice.
  void FinishVideoTwice(bool rewarded) {
    auto cb = std::move(pendingVideo_);
    if (!cb) return;
    cb(rewarded);
    cb(rewarded);
  }
  bool launchPending() const { return bool(pendingLaunch_); }
  void CloseLaunchInterstitial() {
    auto cb = std::move(pendingLaunch_);
    if (cb) cb();
  }
  void CloseConsentDialog() {
    auto cb = std::move(pendingConsent_);
    if (cb) cb();
  }

 private:
  SmallFunction<void(bool)> pendingVideo_;
  SmallFunction<void()> pendingLaunch_;
  SmallFunction<void()> pendingConsent_;
};

// The engine's publisher; a process-wide scripted one when the host set none.
Publisher& GetPublisher();

}  // namespace hf
