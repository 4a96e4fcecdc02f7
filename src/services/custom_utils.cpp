#include "services/custom_utils.h"

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/services/analytics.h"
#include "platform/services/publisher.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace hf {

int CustomUtils::SECONDS_PER_AD = 30;
int64_t CustomUtils::lastAdsTime = 0;
Callback CustomUtils::OnVideoCompleted;
Callback CustomUtils::OnVideoFailed;
bool CustomUtils::started_ = false;

int64_t CustomUtils::Now() { return Engine::Get().deviceClock().NowMicros(); }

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
  EnsureStarted();
}

bool CustomUtils::AdsEnabled() { return GetSettings().GetInt("ads", 1) == 1; }

bool CustomUtils::CanShowAds() {
  EnsureStarted();
  if (!AdsEnabled()) return false;
  double elapsed = double(Now() - lastAdsTime) / 1e6;
  return elapsed >= double(SECONDS_PER_AD);
}

void CustomUtils::SetAdsTimeout(int timeout) { SECONDS_PER_AD = timeout; }

void CustomUtils::ShowInterstitiel() {
  EnsureStarted();
  DesignEvent("Ads:Interstitial");
  GetPublisher().ShowInterstitial();
  lastAdsTime = Now();
}

void CustomUtils::ShowRewardedVideo() {
  EnsureStarted();
  DesignEvent("Ads:Rewarded");
  GetPublisher().ShowRewardedVideo([](bool rewarded) {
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
bool CustomUtils::IsInGDPRCountry() { return GetPublisher().IsInConsentRegion(); }

ScreenRect CustomUtils::ScreenRectOf(const RectTransform* rect) {
  ScreenRect out;
  if (!rect || !rect->node()) return out;
  const Input& in = Engine::Get().input;
  int w = in.screenWidth(), h = in.screenHeight();
  // Walk up to the canvas, adding each level's offset of its rectangle centre.
  Vec2 centre(0);
  const Canvas* canvas = nullptr;
  for (const Node* n = rect->node(); n; n = n->parent()) {
    if ((canvas = n->GetComponent<Canvas>())) break;
    const RectTransform* rt = n->GetComponent<RectTransform>();
    const Node* p = n->parent();
    const RectTransform* prt = p ? p->GetComponent<RectTransform>() : nullptr;
    Vec2 parentSize = prt ? prt->size() : Vec2(float(w), float(h));
    if (p && p->GetComponent<Canvas>()) parentSize = p->GetComponent<Canvas>()->Size(w, h);
    if (rt) {
      Rect r = rt->LocalRect(parentSize);
      centre += Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    }
  }
  float unitsPerPixel = canvas ? canvas->ScaleFactor(w, h) : 1.0f;
  if (unitsPerPixel <= 0) unitsPerPixel = 1;
  Vec2 size = rect->size() / unitsPerPixel;
  Vec2 c = centre / unitsPerPixel + Vec2(float(w), float(h)) * 0.5f;
  out.x = c.x - size.x * 0.5f;
  out.y = c.y - size.y * 0.5f;
  out.width = size.x;
  out.height = size.y;
  return out;
}

void CustomUtils::ShowQuorvaleSquare(const RectTransform* rect) {
  ScreenRect r = ScreenRectOf(rect);
  GetPublisher().ShowSquare(r.x, r.y, r.width, r.height);
}

void CustomUtils::RemoveQuorvaleSquare() {
  GetPublisher().HideSquare();
  GetPublisher().RequestSquare();
}

void CustomUtils::RequestQuorvaleSquare() { GetPublisher().RequestSquare(); }

void CustomUtils::DesignEvent(const std::string& evt) { DesignEvent(evt, 0); }
void CustomUtils::DesignEvent(const std::string& evt, float val) { GetAnalytics().Design(evt, val); }

void CustomUtils::LevelStartEvent(int level) { GetAnalytics().LevelStart("Level" + std::to_string(level)); }
void CustomUtils::LevelCompleteEvent(int level) {
  GetAnalytics().LevelComplete("Level" + std::to_string(level), 0);
}
void CustomUtils::LevelFailEvent(int level) { GetAnalytics().LevelFail("Level" + std::to_string(level), 0); }

}  // namespace hf
