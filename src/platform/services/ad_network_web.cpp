// The HTML5 games Ad Placement API, reached through the page (web/shell.js keeps
// Module.hfAds): the page tells the program what the API said through hf_ad_event, and the
// network hands it on from Poll. A rewarded break is asked for ahead of time so the game
// knows whether to offer a reward; one that did not fill is asked for again a little later.
#include <emscripten/emscripten.h>

#include "platform/services/ad_network.h"

namespace hf {

namespace {

enum AdEvent { kRewardOffered = 1, kBreakDone = 2, kRewardResult = 3, kRewardBreakDone = 4 };

struct PageAds {
  bool offered = false;      // a reward is on offer
  bool rewardAsked = false;  // a reward break is in flight
  int result = -1;           // the shown reward's answer, until Poll takes it
  bool breakDone = false;
};
PageAds g_page;

constexpr double kRetrySeconds = 30;  // after a reward break that did not fill

// clang-format off
EM_JS(int, hf_ads_available, (), {
  return Module["hfAds"] && Module["hfAds"]["available"]() ? 1 : 0;
});
EM_JS(void, hf_ads_call, (int what), {
  var ads = Module["hfAds"];
  if (!ads) return;
  if (what === 0) ads["requestReward"]();
  else if (what === 1) ads["showReward"]();
  else ads["showBreak"]();
});
// clang-format on

class PlacementApi : public AdNetwork {
 public:
  bool InterstitialReady() override { return !showing_; }
  bool RewardedReady() override { return !showing_ && g_page.offered; }

  void ShowInterstitial(SmallFunction<void()> done) override {
    showing_ = true;
    breakDone_ = std::move(done);
    g_page.breakDone = false;
    hf_ads_call(2);
  }

  void ShowRewarded(SmallFunction<void(bool)> done) override {
    rewardDone_ = std::move(done);
    if (!g_page.offered) {  // taken back by the network meanwhile
      g_page.result = 0;
      return;
    }
    showing_ = true;
    g_page.offered = false;
    g_page.result = -1;
    hf_ads_call(1);
  }

  void Poll(double now) override {
    if (breakDone_ && g_page.breakDone) {
      g_page.breakDone = false;
      showing_ = false;
      auto cb = std::move(breakDone_);
      cb();
    }
    if (rewardDone_ && g_page.result >= 0) {
      bool rewarded = g_page.result == 1;
      g_page.result = -1;
      showing_ = false;
      auto cb = std::move(rewardDone_);
      cb(rewarded);
    }
    if (!g_page.offered && !g_page.rewardAsked && !showing_ && now >= nextAsk_) {
      g_page.rewardAsked = true;
      nextAsk_ = now + kRetrySeconds;
      hf_ads_call(0);
    }
  }

 private:
  bool showing_ = false;
  double nextAsk_ = 0;
  SmallFunction<void()> breakDone_;
  SmallFunction<void(bool)> rewardDone_;
};

}  // namespace

std::unique_ptr<AdNetwork> MakeHostAdNetwork() {
  if (!hf_ads_available()) return nullptr;
  return std::make_unique<PlacementApi>();
}

}  // namespace hf

// What the page says the API did.
extern "C" EMSCRIPTEN_KEEPALIVE void hf_ad_event(int kind, int value) {
  using hf::g_page;
  switch (kind) {
    case hf::kRewardOffered:
      g_page.offered = true;
      break;
    case hf::kBreakDone:
      g_page.breakDone = true;
      break;
    case hf::kRewardResult:
      g_page.result = value ? 1 : 0;
      break;
    case hf::kRewardBreakDone:
      g_page.rewardAsked = false;
      g_page.offered = false;
      if (g_page.result < 0 && value) g_page.result = 0;  // shown, but no answer came
      break;
    default:
      break;
  }
}
