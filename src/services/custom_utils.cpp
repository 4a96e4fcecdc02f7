/*
 * Static state shared by the whole game stands between its screens and the publisher and analytics
 * services. The pacing clock lastAdsTime starts on first use and is compared with SECONDS_PER_AD
 * by CanShowAds(), which callers must ask themselves. Rewarded videos are matched with their
 * answers by request number. The square's last pixel rectangle is kept, so following it costs a
 * publisher call only when it has changed.
 */
#include "services/custom_utils.h"

#include "persistence/settings_keys.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/services/analytics.h"
#include "platform/services/publisher.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_layout.h"

namespace hf {

int CustomUtils::SECONDS_PER_AD = 30;
int64_t CustomUtils::lastAdsTime = 0;
Callback CustomUtils::OnVideoCompleted;
Callback CustomUtils::OnVideoFailed;
bool CustomUtils::started_ = false;
bool CustomUtils::squareShown_ = false;

namespace {
ScreenRect g_squarePixels;  // where the square was last put
bool SameRect(const ScreenRect& a, const ScreenRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace
uint64_t CustomUtils::videoRequests_ = 0;
uint64_t CustomUtils::videoPending_ = 0;

int64_t CustomUtils::Now() { return Engine::Get().deviceClock().NowMicros(); }

// Starts the pacing clock once. Left at zero, lastAdsTime would make the elapsed time the whole
// device clock reading, and an ad could be due at once.
void CustomUtils::EnsureStarted() {
  if (started_) return;
  started_ = true;
  lastAdsTime = Now();
}

void CustomUtils::Reset() {
  SECONDS_PER_AD = 30;
  OnVideoCompleted = nullptr;
  OnVideoFailed = nullptr;
  started_ = false;
  squareShown_ = false;
  // videoRequests_ is not reset, so a late answer from before the reset cannot carry the number of
  // a newer request.
  videoPending_ = 0;
  EnsureStarted();
}

void CustomUtils::InstallVideoCallbacks(Callback completed, Callback failed) {
  OnVideoCompleted = std::move(completed);
  OnVideoFailed = std::move(failed);
  started_ = true;
  lastAdsTime = Now();
}

// With no stored setting the default of 1 leaves ads on.
bool CustomUtils::AdsEnabled() { return GetSettings().GetInt(keys::kAds, 1) == 1; }

bool CustomUtils::CanShowAds() {
  EnsureStarted();
  if (!AdsEnabled()) return false;
  // Microseconds to seconds: 30,000,000 gives 30.0, which already passes the default limit of 30.
  double elapsed = double(Now() - lastAdsTime) / 1e6;
  return elapsed >= double(SECONDS_PER_AD);
}

void CustomUtils::SetAdsTimeout(int timeout) { SECONDS_PER_AD = timeout; }

// Checks neither pacing nor readiness, and restarts the clock whatever the publisher does with the
// request.
void CustomUtils::ShowInterstitiel() {
  EnsureStarted();
  DesignEvent("Ads:Interstitial");
  GetPublisher().ShowInterstitial();
  lastAdsTime = Now();
}

void CustomUtils::ShowRewardedVideo() {
  EnsureStarted();
  DesignEvent("Ads:Rewarded");
  // Asking again retires the request before it: with 1 pending, a second call makes 2 pending and
  // an answer to 1 is dropped.
  uint64_t request = videoPending_ = ++videoRequests_;
  // A publisher may answer twice or answer an old request: only the first answer to the
  // request in flight pays out.
  GetPublisher().ShowRewardedVideo([request](bool rewarded) {
    if (request != videoPending_) return;
    // Cleared before the callbacks run, so a callback can ask for another video without its new
    // number being wiped.
    videoPending_ = 0;
    if (rewarded) {
      lastAdsTime = Now();
      if (OnVideoCompleted) OnVideoCompleted();
    } else if (OnVideoFailed) {
      OnVideoFailed();
    }
  });
}

bool CustomUtils::IsInterstitielReady() { return GetPublisher().IsInterstitialReady(); }
bool CustomUtils::IsRewardedVideoReady() { return GetPublisher().IsRewardedVideoReady(); }
bool CustomUtils::HasAdNetwork() { return GetPublisher().HasAdNetwork(); }
bool CustomUtils::IsInGDPRCountry() { return GetPublisher().IsInConsentRegion(); }

ScreenRect CustomUtils::ScreenRectOf(const RectTransform* rect) {
  if (!rect || !rect->node()) return ScreenRect{};
  const Input& in = Engine::Get().input;
  return ui::PixelRect(*rect->node(), in.screenWidth(), in.screenHeight());
}

void CustomUtils::ShowQuorvaleSquare(const RectTransform* rect) {
  ScreenRect r = ScreenRectOf(rect);
  squareShown_ = true;
  g_squarePixels = r;
  GetPublisher().ShowSquare(r.x, r.y, r.width, r.height);
}

void CustomUtils::FollowQuorvaleSquare(const RectTransform* rect) {
  if (!squareShown_ || !rect) return;
  ScreenRect r = ScreenRectOf(rect);
  // A rectangle without area is ignored too, which leaves the square where it last stood.
  if (SameRect(r, g_squarePixels) || !(r.width > 0 && r.height > 0)) return;
  g_squarePixels = r;
  GetPublisher().ShowSquare(r.x, r.y, r.width, r.height);
}

void CustomUtils::RemoveQuorvaleSquare() {
  squareShown_ = false;
  GetPublisher().HideSquare();
  GetPublisher().RequestSquare();
}

void CustomUtils::RequestQuorvaleSquare() { GetPublisher().RequestSquare(); }

void CustomUtils::DesignEvent(const std::string& evt) { DesignEvent(evt, 0); }
void CustomUtils::DesignEvent(const std::string& evt, float val) {
  GetAnalytics().Design(evt, val);
}

void CustomUtils::LevelStartEvent(int level) {
  GetAnalytics().LevelStart("Level" + std::to_string(level));
}
void CustomUtils::LevelCompleteEvent(int level) {
  GetAnalytics().LevelComplete("Level" + std::to_string(level), 0);
}
void CustomUtils::LevelFailEvent(int level) {
  GetAnalytics().LevelFail("Level" + std::to_string(level), 0);
}

}  // namespace hf
