#pragma once
// CustomUtils: the game's one door to advertising and analytics. It keeps the interstitial
// pacing (at least SECONDS_PER_AD seconds since the last interstitial request or the last
// rewarded video watched to the end), forwards ad requests and the cross-promotion square
// to the publisher layer, and sends analytics events and level reports.
#include <cstdint>
#include <string>

#include "platform/core/small_function.h"

namespace hf {

class RectTransform;
struct ScreenRect;

class CustomUtils {
 public:
  static int SECONDS_PER_AD;
  static int64_t lastAdsTime;  // device clock, microseconds
  static Callback OnVideoCompleted;
  static Callback OnVideoFailed;

  // The run controller's video targets; installing them starts the pacing clock, so the
  // first interstitial chance of a launch counts from start-up.
  static void InstallVideoCallbacks(Callback completed, Callback failed);
  static bool AdsEnabled();
  static bool CanShowAds();
  static void SetAdsTimeout(int timeout);
  static void ShowInterstitiel();
  static void ShowRewardedVideo();
  static bool IsInterstitielReady();
  static bool IsRewardedVideoReady();
  // False where no ad network is configured (the default desktop and web games): a rewarded
  // video is then granted at once without being shown, so only the rewards that stay fair
  // for free are offered (the run's one revive, a one-run try), never a prize spin.
  static bool HasAdNetwork();
  static bool IsInGDPRCountry();
  static void ShowQuorvaleSquare(const RectTransform* rect);
  static void RemoveQuorvaleSquare();
  static void RequestQuorvaleSquare();
  // Once a frame: a shown square follows its rectangle when the layout moved it (a turned or
  // resized screen).
  static void FollowQuorvaleSquare(const RectTransform* rect);
  static void DesignEvent(const std::string& evt);
  static void DesignEvent(const std::string& evt, float val);
  static void LevelStartEvent(int level);
  static void LevelCompleteEvent(int level);
  static void LevelFailEvent(int level);

  // Screen pixels of a UI rectangle (origin bottom-left).
  static ScreenRect ScreenRectOf(const RectTransform* rect);
  // Back to the state of a fresh launch (pacing counts from now, no callbacks).
  static void Reset();

 private:
  static void EnsureStarted();
  static int64_t Now();
  static bool started_;
  static bool squareShown_;        // asked for and not removed since
  static uint64_t videoRequests_;  // rewarded videos asked for so far
  static uint64_t videoPending_;   // the request whose answer still counts (0: none)
};

}  // namespace hf
