// Ad pacing, ad requests, analytics events, and the start-up gate on consent and remote
// configuration.
#include "services/custom_utils.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/analytics.h"
#include "platform/services/publisher.h"
#include "platform/services/remote_config.h"
#include "platform/storage/memory_settings_store.h"
#include "services/global_manager.h"

using namespace hf;

namespace {

// Connects an engine to services that only record what is asked of them. The engine is declared
// first and so destroyed last, after the services registered with it. That is why TearDown clears
// the scene itself: the components then end while the services still exist.
struct Services : ::testing::Test {
  Engine engine;
  MemorySettingsStore store;
  ScriptedPublisher publisher;
  MemoryAnalytics analytics;
  RemoteConfig remote;
  MemoryLogSink log;
  void SetUp() override {
    engine.SetService<SettingsStore>(&store);
    engine.SetService<Publisher>(&publisher);
    engine.SetService<Analytics>(&analytics);
    engine.SetService<RemoteConfig>(&remote);
    engine.AddSystem(&remote);
    log::SetSink(&log);
    // The pacing and the callbacks are static and would carry over from the test before. The reset
    // comes after the services are registered.
    CustomUtils::Reset();
  }
  void TearDown() override {
    // The sink is a member of this fixture, and the logger would otherwise keep a pointer to it
    // after the test.
    log::SetSink(nullptr);
    engine.scene.Clear();
  }
  // Moves the virtual clock, which counts in microseconds, so 40 becomes 40,000,000 and no test
  // really waits.
  void Seconds(double s) { engine.virtualClock()->Advance(int64_t(s * 1e6)); }
};

TEST_F(Services, PacingCountsFromStartUp) {
  EXPECT_FALSE(CustomUtils::CanShowAds());
  Seconds(29.9);
  EXPECT_FALSE(CustomUtils::CanShowAds());
  Seconds(0.1);
  EXPECT_TRUE(CustomUtils::CanShowAds());
  CustomUtils::ShowInterstitiel();
  EXPECT_EQ(publisher.interstitialsShown, 1);
  EXPECT_EQ(analytics.Count("Ads:Interstitial"), 1);
  // Showing an ad starts the pause anew, so the same moment that allowed one now refuses the next.
  EXPECT_FALSE(CustomUtils::CanShowAds());
  CustomUtils::SetAdsTimeout(0);
  EXPECT_TRUE(CustomUtils::CanShowAds());
  // The stored switch outranks the pacing: with a timeout of 0 an ad was allowed just before.
  store.SetInt("ads", 0);
  EXPECT_FALSE(CustomUtils::CanShowAds());
}

TEST_F(Services, OnlyAWatchedVideoResetsThePacing) {
  int completed = 0, failed = 0;
  CustomUtils::OnVideoCompleted = [&] { ++completed; };
  CustomUtils::OnVideoFailed = [&] { ++failed; };
  Seconds(40);
  CustomUtils::ShowRewardedVideo();
  publisher.FinishVideo(false);
  EXPECT_EQ(failed, 1);
  // The video was broken off, so the 40 seconds already waited still count and an ad may follow at
  // once.
  EXPECT_TRUE(CustomUtils::CanShowAds());
  CustomUtils::ShowRewardedVideo();
  publisher.FinishVideo(true);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(CustomUtils::CanShowAds());
  // Both videos are reported, the unfinished one too: the event counts showings, not rewards.
  EXPECT_EQ(analytics.Count("Ads:Rewarded"), 2);
}

TEST_F(Services, LevelReportsAreNamedByNumber) {
  CustomUtils::LevelStartEvent(12);
  CustomUtils::LevelFailEvent(7);
  ASSERT_EQ(analytics.events.size(), 2u);
  EXPECT_EQ(analytics.events[0].name, "Level12");
  EXPECT_EQ(analytics.events[0].kind, "level_start");
  EXPECT_EQ(analytics.events[1].name, "Level7");
}

TEST_F(Services, SquareIsHiddenThenPreloaded) {
  CustomUtils::RemoveQuorvaleSquare();
  EXPECT_EQ(publisher.squaresHidden, 1);
  EXPECT_EQ(publisher.squaresRequested, 1);
}

// Adds the start-up sequence. Consent, stored values and anything else the manager reads at its
// start must be set before Start, which creates the manager, loads the scene and runs one frame.
struct StartUp : Services {
  GlobalManager* gm = nullptr;
  void Start() {
    gm = &engine.scene.CreateNode("Global")->AddComponent<GlobalManager>();
    engine.scene.Load();
    engine.RunFrame();
  }
};

TEST_F(StartUp, OutsideConsentRegionsConfigurationFollowsOnTheNextFrame) {
  publisher.consent = false;
  Start();
  EXPECT_EQ(gm->node()->name(), "GlobalLocked");
  EXPECT_TRUE(gm->initialized);
  EXPECT_TRUE(store.HasKey("GDPRConfirmed"));
  EXPECT_EQ(publisher.bannersShown, 1);
  engine.RunFrame();
  EXPECT_TRUE(gm->configLoaded);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(store.GetInt("GameOptionFlags", -1), 0);
  publisher.CloseLaunchInterstitial();  // outside consent regions: nothing more
  EXPECT_FALSE(log.Contains("PROMO CLOSED"));
}

TEST_F(StartUp, FirstLaunchInAConsentRegionWaitsForTheLaunchInterstitial) {
  publisher.consentRegion = true;
  Start();
  EXPECT_FALSE(gm->initialized);
  EXPECT_FALSE(store.HasKey("GDPRConfirmed"));
  publisher.CloseLaunchInterstitial();
  EXPECT_FALSE(log.Contains("CONSENT ACQUIRED")) << "a debug line, not for a player's console";
  EXPECT_TRUE(gm->initialized);
  EXPECT_TRUE(store.HasKey("GDPRConfirmed"));
  EXPECT_TRUE(gm->waitingForConfig());
}

TEST_F(StartUp, RemoteValuesApplyWhenTheyArriveWithConsent) {
  store.SetInt("GameOptionFlags", 5);
  Start();
  ASSERT_TRUE(gm->waitingForConfig());
  remote.SetValues({{"inter_timer", "45"}, {"game_options", "abc"}});
  // The values are set after the manager has begun to wait, and two frames pass before the result
  // is checked.
  engine.RunFrame();
  engine.RunFrame();
  EXPECT_TRUE(gm->configLoaded);
  EXPECT_FALSE(gm->waitingForConfig());
  EXPECT_EQ(CustomUtils::SECONDS_PER_AD, 45);
  EXPECT_TRUE(log.Contains("Received Options Config: abc"));
  EXPECT_TRUE(log.Contains("ignored game_options \"abc\": not a whole number"));
  // The faulty value is logged and skipped, so the stored 5 stays, while inter_timer from the same
  // set still applies.
  EXPECT_EQ(store.GetInt("GameOptionFlags", -1), 5);
}

TEST_F(StartUp, AConfigurationAlreadyHereIsNotWaitedFor) {
  remote.SetValues({{"inter_timer", "40"}});  // none configured is announced the same way
  // This frame runs before the manager exists, so the arrival is already past when it starts. It
  // has to find the values by asking, not by waiting for news.
  engine.RunFrame();
  Start();
  engine.RunFrame();
  EXPECT_TRUE(gm->configLoaded) << "the menu follows consent at once";
  EXPECT_EQ(CustomUtils::SECONDS_PER_AD, 40);
}

TEST_F(StartUp, WaitForConfigurationEndsAfterThreeSeconds) {
  Start();
  // Three seconds are 180 frames at 60 a second. Start has run one and the loop brings it to 179,
  // still waiting; the two frames after it cross the limit.
  for (int i = 0; i < 178; ++i) engine.RunFrame();
  EXPECT_FALSE(gm->configLoaded);
  engine.RunFrame();
  engine.RunFrame();
  EXPECT_TRUE(gm->configLoaded);
  // Without remote values the built-in 30 seconds between ads remain.
  EXPECT_EQ(CustomUtils::SECONDS_PER_AD, 30);
}

TEST_F(StartUp, ReturnFromBackgroundReportsTheAbsence) {
  Start();
  publisher.interstitialReady = true;
  // More than the 30 seconds of pacing, so that an ad is allowed when the game comes back.
  Seconds(31);
  engine.SetPaused(true);
  Seconds(12.7);
  engine.SetPaused(false);
  ASSERT_NE(analytics.Last("app_resumed"), nullptr);
  // The absence is reported in whole seconds, cut and not rounded: 12.7 becomes 12.
  EXPECT_FLOAT_EQ(analytics.Last("app_resumed")->value, 12);
  EXPECT_EQ(analytics.Count("Ads:Breakpoint:Inactive"), 1);
}

TEST_F(StartUp, SecondManagerRemovesItself) {
  Start();
  auto& second = engine.scene.CreateNode("Global2")->AddComponent<GlobalManager>();
  // The second manager's node is gone after this frame, so the reference to its component must not
  // be used any more.
  engine.RunFrame();
  EXPECT_EQ(GlobalManager::GetInstance(), gm);
  EXPECT_EQ(engine.scene.Find("Global2"), nullptr);
  (void)second;
}

}  // namespace
