// The local publisher on virtual time: fill per knob, rewarded videos watched or closed,
// interstitials that reload, the consent dialog's answer in the store, the launch
// interstitial's callback, and the overlay names the state object reports. Buttons are
// pressed through the UI, as a finger would.
#include "platform/local_publisher/local_publisher.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/storage/memory_settings_store.h"
#include "platform/ui/button_list.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_input_system.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/widgets.h"

namespace hf {
namespace {

// Frames in one second of virtual time; Seconds(1) runs 60 of them.
constexpr int kFps = 60;

// GoogleTest builds a new fixture for each test, so the engine, the store and the clock carry over
// only between the passes of a loop inside one test. Such loops reset what they need themselves.
class LocalPublisherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.input.SetScreenSize(1080, 1920);
    engine_.SetService<SettingsStore>(&store_);
    engine_.AddSystem(&ui_);
  }
  // The engine holds a pointer to ui_, which is declared after engine_ and so destroyed before it.
  // Removing the system here means the engine never outlives a system it still lists.
  void TearDown() override { engine_.RemoveSystem(&ui_); }

  // Builds the publisher, then loads the scene. Assigning to pub_ would construct the new
  // publisher before destroying the old one, so a test that calls this again first resets pub_ and
  // clears the scene.
  LocalPublisher& Make(const char* ads = "always", const char* consent = "no", float video = 5) {
    PublisherKnobs k;
    k.ads = ads;
    k.consent = consent;
    k.videoSeconds = video;
    pub_ = std::make_unique<LocalPublisher>(engine_, k, HF_ASSETS_DIR);
    engine_.scene.Load();
    return *pub_;
  }
  void Seconds(double s) {
    // Adding 0.5 rounds to the nearest frame: 2.0 / 60 seconds gives 2.5, cut to 2 frames, where a
    // product a hair under 2 would otherwise be cut to 1.
    for (int i = 0, n = int(s * kFps + 0.5); i < n; ++i) engine_.RunFrame();
  }
  // A press and release at the button's centre; false when it is not pressable now.
  bool Press(const char* name) {
    std::vector<ButtonInfo> buttons;
    ListPressableButtons(engine_, buttons);
    for (const ButtonInfo& b : buttons) {
      if (b.name != name || !b.reachable) continue;
      // Down and up are given a frame each, so the UI sees a press and then a release. A
      // successful press therefore costs two frames of virtual time; a failed one costs none.
      Vec2 c(b.pixels.x + b.pixels.width / 2, b.pixels.y + b.pixels.height / 2);
      engine_.input.PushDown(c);
      engine_.RunFrame();
      engine_.input.PushUp(c);
      engine_.RunFrame();
      return true;
    }
    return false;
  }
  std::string Overlay() const { return pub_->overlayName(); }

  Engine engine_;
  MemorySettingsStore store_;
  UiInputSystem ui_;
  // Declared last, so it is destroyed first, while the engine and the store it uses still exist.
  std::unique_ptr<LocalPublisher> pub_;
};

TEST_F(LocalPublisherTest, FillFollowsTheAdsKnob) {
  struct Case {
    const char* ads;
    double readyAt;  // seconds from launch; negative: never
  };
  // The last case is not a value the knob knows, and it has to behave like "always".
  for (Case c :
       {Case{"always", LocalPublisher::kLoadSeconds}, Case{"after:4", 4}, Case{"after:0", 0},
        Case{"never", -1}, Case{"now and then", LocalPublisher::kLoadSeconds}}) {
    SCOPED_TRACE(c.ads);
    // Each case gets its own engine, so its seconds count from a launch at time zero.
    Engine engine;
    engine.SetService<SettingsStore>(&store_);
    LocalPublisher pub(engine, PublisherKnobs{c.ads, "no", 5}, HF_ASSETS_DIR);
    auto run = [&](double s) {
      for (int i = 0, n = int(s * kFps + 0.5); i < n; ++i) engine.RunFrame();
    };
    if (c.readyAt < 0) {
      run(30);
      EXPECT_FALSE(pub.IsInterstitialReady());
      EXPECT_FALSE(pub.IsRewardedVideoReady());
      continue;
    }
    if (c.readyAt > 0) {
      // Stops two frames short of the expected moment, then runs those two. For "after:4" that is
      // 238 frames with no ad and readiness by frame 240. "after:0" has no earlier moment to look
      // at and skips this part.
      run(c.readyAt - 2.0 / kFps);
      EXPECT_FALSE(pub.IsInterstitialReady());
      EXPECT_FALSE(pub.IsRewardedVideoReady());
    }
    run(2.0 / kFps);
    EXPECT_TRUE(pub.IsInterstitialReady());
    EXPECT_TRUE(pub.IsRewardedVideoReady());
  }
}

TEST_F(LocalPublisherTest, RewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
  for (bool closeEarly : {false, true}) {
    SCOPED_TRACE(closeEarly ? "closed early" : "watched");
    // The old publisher goes while its overlay nodes are still in the scene; only then is the
    // scene cleared for the next pass.
    pub_.reset();
    engine_.scene.Clear();
    // With "after:0" a video is ready before any frame has run, so the request below can follow at
    // once.
    LocalPublisher& pub = Make("after:0", "no", 3);
    int calls = 0;
    bool rewarded = false;
    pub.ShowRewardedVideo([&](bool r) {
      ++calls;
      rewarded = r;
    });
    EXPECT_EQ(calls, 0) << "never from inside the request";
    EXPECT_EQ(Overlay(), "rewarded");
    EXPECT_EQ(pub.view().titleText()->text, "Rewarded video");
    EXPECT_FALSE(pub.IsRewardedVideoReady());
    Seconds(1);
    // One second into a three-second video leaves 2 on the countdown.
    EXPECT_EQ(pub.view().countdownText()->text, "2");
    if (closeEarly) {
      // Closes the video about one second in, well short of its three, so the callback must report
      // false.
      ASSERT_TRUE(Press("overlayCloseButton"));
    } else {
      // One second has already run, so two more reach the end of the video exactly.
      Seconds(2);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rewarded, !closeEarly);
    EXPECT_EQ(Overlay(), "none");
    EXPECT_FALSE(pub.view().adPanel()->activeSelf());
    Seconds(LocalPublisher::kLoadSeconds);
    EXPECT_EQ(calls, 1) << "exactly once";
    EXPECT_TRUE(pub.IsRewardedVideoReady()) << "the next one has loaded";
  }
}

TEST_F(LocalPublisherTest, AVideoAskedForWithoutFillFailsOnTheNextFrame) {
  LocalPublisher& pub = Make("never");
  int calls = 0;
  // Starts as true so that the false passed by the callback can be told from no call at all.
  bool rewarded = true;
  pub.ShowRewardedVideo([&](bool r) {
    ++calls;
    rewarded = r;
  });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Overlay(), "none");
  engine_.RunFrame();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(rewarded);
}

TEST_F(LocalPublisherTest, InterstitialClosesItselfOrByItsControlAndReloads) {
  // The game's own screen, with a button over all of it.
  Node* game = engine_.scene.CreateNode("GameCanvas");
  // The game canvas has its own sorting order and its button fills the screen. Whether Press can
  // reach that button then shows whether the overlay is in front.
  game->AddComponent<Canvas>().sortingOrder = 50;
  game->AddComponent<RectTransform>();
  Node* gameButton = engine_.scene.CreateNode("GameButton", game);
  gameButton->AddComponent<RectTransform>().SetAnchorsStretched(Vec2(0), Vec2(1));
  gameButton->AddComponent<Image>();
  gameButton->AddComponent<Button>();

  LocalPublisher& pub = Make("after:0");
  engine_.RunFrame();
  ASSERT_TRUE(pub.IsInterstitialReady());
  pub.ShowInterstitial();
  EXPECT_EQ(Overlay(), "interstitial");
  EXPECT_EQ(pub.view().titleText()->text, "Advertisement");
  EXPECT_FALSE(pub.IsInterstitialReady());
  EXPECT_FALSE(Press("GameButton")) << "the overlay is in front of the game";
  Seconds(1);
  EXPECT_FALSE(Press("overlayCloseButton")) << "the control wakes after a short wait";
  // Together with the second already spent, this runs one second past the interstitial's own
  // length, so it must have closed without a press.
  Seconds(LocalPublisher::kInterstitialSeconds);
  EXPECT_EQ(Overlay(), "none") << "it closed by itself";
  EXPECT_TRUE(Press("GameButton"));
  // Loading starts again when the ad closes, so little more than a second later the next one is
  // not there yet.
  EXPECT_FALSE(pub.IsInterstitialReady());
  Seconds(LocalPublisher::kLoadSeconds);
  ASSERT_TRUE(pub.IsInterstitialReady());

  pub.ShowInterstitial();
  // Waits just until the close control wakes, so this second ad is ended by the press and not by
  // its own timer.
  Seconds(LocalPublisher::kInterstitialCloseDelay);
  ASSERT_TRUE(Press("overlayCloseButton"));
  EXPECT_EQ(Overlay(), "none");
  Seconds(LocalPublisher::kLoadSeconds);
  EXPECT_TRUE(pub.IsInterstitialReady());
}

TEST_F(LocalPublisherTest, ConsentDialogStoresTheAnswer) {
  for (bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accept" : "decline");
    pub_.reset();
    engine_.scene.Clear();
    // Without this the decline pass would start with the answer stored by the accept pass, and
    // HasConsent would not be false before asking.
    store_.Clear();
    LocalPublisher& pub = Make("always", "yes");
    EXPECT_TRUE(pub.IsInConsentRegion());
    EXPECT_FALSE(pub.HasConsent()) << "not asked yet";
    int closed = 0;
    pub.ShowConsentDialog([&] { ++closed; });
    EXPECT_EQ(Overlay(), "consent");
    ASSERT_TRUE(Press(accept ? "consentAcceptButton" : "consentDeclineButton"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Overlay(), "none");
    // The fallback of -1 keeps "nothing stored" apart from a stored refusal, which is 0.
    EXPECT_EQ(store_.GetInt(LocalPublisher::kConsentKey, -1), accept ? 1 : 0);
    EXPECT_EQ(pub.HasConsent(), accept);
  }
  // Outside a consent region there is nothing to ask.
  pub_.reset();
  engine_.scene.Clear();
  store_.Clear();
  // Make also sets pub_, so the next line asks this same publisher: with an empty store, consent
  // counts as given outside the region.
  EXPECT_FALSE(Make("always", "no").IsInConsentRegion());
  EXPECT_TRUE(pub_->HasConsent());
}

TEST_F(LocalPublisherTest, LaunchInterstitialAlwaysCallsBack) {
  struct Case {
    const char* name;
    const char* ads;
    const char* consent;
    bool answered;        // a consent answer is already stored
    const char* showing;  // the overlay right after the request
    double closesAfter;   // seconds until the callback without anyone pressing; negative: waits
  };
  const Case cases[] = {
      {"nothing ready", "always", "no", false, "none", 1.0 / kFps},
      {"no fill", "never", "no", false, "none", 1.0 / kFps},
      {"ready at launch", "after:0", "no", false, "interstitial",
       LocalPublisher::kInterstitialSeconds},
      {"consent asked first", "never", "yes", false, "consent", -1},
      {"consent known", "never", "yes", true, "none", 1.0 / kFps},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pub_.reset();
    engine_.scene.Clear();
    store_.Clear();
    // Has to be stored before the request below, which then skips the question.
    if (c.answered) store_.SetInt(LocalPublisher::kConsentKey, 1);
    LocalPublisher& pub = Make(c.ads, c.consent);
    int closed = 0;
    pub.ShowLaunchInterstitial([&] { ++closed; });
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(Overlay(), c.showing);
    if (c.closesAfter < 0) {
      Seconds(20);
      EXPECT_EQ(closed, 0) << "waits for the answer";
      ASSERT_TRUE(Press("consentAcceptButton"));
    } else {
      // For the cases that show nothing this is a single frame: 1.0 / 60 seconds rounds to 1.
      Seconds(c.closesAfter);
    }
    EXPECT_EQ(closed, 1);
    // Ten more seconds must neither repeat the callback nor bring up an overlay.
    Seconds(10);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Overlay(), "none");
  }
}

TEST_F(LocalPublisherTest, SquareAndBannerFillInTheirPlaces) {
  LocalPublisher& pub = Make("always");
  // Both requests come before anything has loaded. They are remembered, and the ads appear by
  // themselves once loading is done, with no second call.
  pub.ShowBanner();
  pub.ShowSquare(100, 200, 300, 300);
  EXPECT_EQ(Overlay(), "none") << "still loading";
  EXPECT_FALSE(pub.bannerShown());
  Seconds(LocalPublisher::kLoadSeconds);
  EXPECT_EQ(Overlay(), "square");
  EXPECT_TRUE(pub.bannerShown());
  EXPECT_TRUE(pub.view().banner()->activeInHierarchy());
  // PixelRect and ShowSquare use the same pixel coordinates, so the numbers passed in come back to
  // within half a pixel.
  ScreenRect r = ui::PixelRect(*pub.view().square(), 1080, 1920);
  EXPECT_NEAR(r.x, 100, 0.5);
  EXPECT_NEAR(r.y, 200, 0.5);
  EXPECT_NEAR(r.width, 300, 0.5);
  EXPECT_NEAR(r.height, 300, 0.5);

  pub.ShowRewardedVideo([](bool) {});
  EXPECT_EQ(Overlay(), "rewarded") << "a full-screen overlay comes before the square";
  ASSERT_TRUE(Press("overlayCloseButton"));

  pub.HideSquare();
  // A request alone loads a square without showing it, so the overlay name stays "none" until
  // ShowSquare is called.
  pub.RequestSquare();
  EXPECT_EQ(Overlay(), "none");
  pub.ShowSquare(0, 0, 0, 10);  // empty: refused
  pub.ShowSquare(10, 10, 200, 200);
  Seconds(LocalPublisher::kLoadSeconds);
  EXPECT_EQ(Overlay(), "square") << "the next one was preloaded";
  EXPECT_STREQ(LocalPublisher::OverlayName(LocalPublisher::Overlay::None), "none");
}

// A player's game with no network behind it: nothing is ever drawn, a reward is granted at
// once (on the next frame), and the launch goes from the consent answer straight on.
TEST_F(LocalPublisherTest, WithoutANetworkAPlayerSeesNoAdAndRewardsAreGranted) {
  // Make passes no network, so "host" leaves the publisher without one.
  LocalPublisher& pub = Make("host", "yes");
  EXPECT_FALSE(pub.HasAdNetwork());
  int closed = 0;
  pub.ShowLaunchInterstitial([&] { ++closed; });
  EXPECT_EQ(Overlay(), "consent") << "the question is still put";
  ASSERT_TRUE(Press("consentAcceptButton"));
  engine_.RunFrame();
  EXPECT_EQ(closed, 1) << "no launch break after the answer";
  pub.ShowBanner();
  pub.ShowSquare(10, 10, 200, 200);
  Seconds(60);
  EXPECT_FALSE(pub.IsInterstitialReady());
  pub.ShowInterstitial();
  EXPECT_EQ(Overlay(), "none");
  EXPECT_FALSE(pub.bannerShown());
  // Ready even with no network, so the game can go on offering its reward; the grant then comes
  // through the usual callback one frame later.
  ASSERT_TRUE(pub.IsRewardedVideoReady());
  int calls = 0;
  bool rewarded = false;
  pub.ShowRewardedVideo([&](bool r) {
    ++calls;
    rewarded = r;
  });
  EXPECT_EQ(Overlay(), "none");
  engine_.RunFrame();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(rewarded);
  // Confirms that no ad panel was put up: there is no close control to press.
  EXPECT_FALSE(Press("overlayCloseButton"));
}

// A host's real network decides; the game only learns an ad is up and how it ended.
struct ScriptedNetwork : AdNetwork {
  bool rewardOffered = false;
  int breaks = 0, rewards = 0, polls = 0;
  // The callbacks are kept rather than run, so the test decides when an ad ends and how.
  SmallFunction<void()> breakDone;
  SmallFunction<void(bool)> rewardDone;
  bool InterstitialReady() override { return true; }
  bool RewardedReady() override { return rewardOffered; }
  void ShowInterstitial(SmallFunction<void()> done) override {
    ++breaks;
    breakDone = std::move(done);
  }
  void ShowRewarded(SmallFunction<void(bool)> done) override {
    ++rewards;
    // Showing a video uses up the offer; the test must set it again for another.
    rewardOffered = false;
    rewardDone = std::move(done);
  }
  void Poll(double) override { ++polls; }
};

TEST_F(LocalPublisherTest, AHostNetworkShowsItsOwnAdsAndNoStandIn) {
  auto owned = std::make_unique<ScriptedNetwork>();
  // Taken before ownership moves to the publisher. It stays valid only as long as pub_ keeps the
  // network alive.
  ScriptedNetwork& net = *owned;
  PublisherKnobs k;
  k.ads = "host";
  pub_ = std::make_unique<LocalPublisher>(engine_, k, HF_ASSETS_DIR, std::move(owned));
  engine_.scene.Load();
  LocalPublisher& pub = *pub_;
  EXPECT_TRUE(pub.HasAdNetwork());
  EXPECT_FALSE(pub.IsRewardedVideoReady()) << "until the network offers one";
  net.rewardOffered = true;
  ASSERT_TRUE(pub.IsRewardedVideoReady());
  bool rewarded = true;
  int calls = 0;
  pub.ShowRewardedVideo([&](bool r) {
    ++calls;
    rewarded = r;
  });
  EXPECT_EQ(Overlay(), "rewarded");
  EXPECT_FALSE(pub.view().adPanel()->activeSelf()) << "the network draws its own";
  // The scripted network always says it has an interstitial, so this false comes from the
  // publisher itself while the video is up.
  EXPECT_FALSE(pub.IsInterstitialReady()) << "one ad at a time";
  net.rewardDone(false);  // closed early
  engine_.RunFrame();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(rewarded);
  EXPECT_EQ(Overlay(), "none");
  ASSERT_TRUE(pub.IsInterstitialReady());
  pub.ShowInterstitial();
  EXPECT_EQ(net.breaks, 1);
  EXPECT_EQ(Overlay(), "interstitial");
  // No frame runs before the next check: the overlay name must clear inside the callback.
  net.breakDone();
  EXPECT_EQ(Overlay(), "none");
  // The one RunFrame in this test is enough for the publisher to have polled the network.
  EXPECT_GT(net.polls, 0);
}

// On every shape, a notch included, the close control keeps clear of the ad's title.
TEST_F(LocalPublisherTest, TheCloseControlNeverCoversTheTitle) {
  struct Shape {
    int w, h;
    ScreenRect safe;
  };
  LocalPublisher& pub = Make("after:0");
  // One interstitial stays up for all the shapes: each costs a single frame, so the loop ends long
  // before the ad would close itself.
  pub.ShowInterstitial();
  // The safe rectangles are x, y, width and height in pixels, with y growing upwards. For
  // 1170x2532 the area runs from y = 102 to 2391, which leaves 141 pixels above it.
  for (Shape sh : {Shape{640, 1136, {0, 0, 640, 1136}}, Shape{750, 1334, {0, 0, 750, 1334}},
                   Shape{1170, 2532, {0, 102, 1170, 2532 - 102 - 141}},
                   Shape{1080, 2400, {0, 0, 1080, 2400 - 118}},
                   Shape{1536, 2048, {0, 0, 1536, 2048}}, Shape{2048, 1536, {0, 0, 2048, 1536}},
                   Shape{2532, 1170, {141, 63, 2532 - 282, 1170 - 63}}}) {
    SCOPED_TRACE(std::to_string(sh.w) + "x" + std::to_string(sh.h));
    engine_.input.SetScreenSize(sh.w, sh.h);
    engine_.input.SetSafeArea(sh.safe);
    // The new size and safe area reach the layout during a frame, so the rectangles are read only
    // after one.
    engine_.RunFrame();
    ScreenRect close = ui::PixelRect(*pub.view().closeButton()->node(), sh.w, sh.h);
    ScreenRect title = ui::PixelRect(*pub.view().titleText()->node(), sh.w, sh.h);
    EXPECT_LE(title.y + title.height, close.y) << "the title lies under the control";
    EXPECT_LE(close.y + close.height, sh.safe.y + sh.safe.height + 0.5f) << "below the notch";
    EXPECT_LE(close.x + close.width, sh.safe.x + sh.safe.width + 0.5f);
  }
}

TEST(PublisherKnobsTest, FlagsThenSettingsThenDefaults) {
  MemorySettingsStore s;
  // A video length of -1 counts as not given, so the store or the default decides.
  PublisherKnobs k = PublisherKnobs::Resolve("", "", -1, s);
  EXPECT_EQ(k.ads, "always");
  EXPECT_EQ(k.consent, "no");
  EXPECT_EQ(k.videoSeconds, 5);

  s.SetString("ads", "after:12");
  s.SetString("consent", "yes");
  s.SetInt("video", 8);
  k = PublisherKnobs::Resolve("", "", -1, s);
  EXPECT_EQ(k.ads, "after:12");
  EXPECT_TRUE(k.consentRegion());
  EXPECT_EQ(k.videoSeconds, 8);
  // The length may be stored as an integer or as text, and text can carry a fraction.
  s.SetString("video", "2.5");
  EXPECT_EQ(PublisherKnobs::Resolve("", "", -1, s).videoSeconds, 2.5f);

  // The store still holds other values for all three knobs, so these results show that the
  // arguments win.
  k = PublisherKnobs::Resolve("never", "no", 3, s);
  EXPECT_EQ(k.ads, "never");
  EXPECT_EQ(k.consent, "no");
  EXPECT_EQ(k.videoSeconds, 3);

  s.SetInt("ads", 0);  // the game's own switch of interstitial pacing, not a knob
  EXPECT_EQ(PublisherKnobs::Resolve("", "", -1, s).ads, "always");
  // Each value is present but unusable, and each knob falls back to its own default separately.
  s.SetString("ads", "after:soon");
  s.SetString("consent", "maybe");
  s.SetString("video", "long");
  k = PublisherKnobs::Resolve("", "", -1, s);
  EXPECT_EQ(k.ads, "always");
  EXPECT_EQ(k.consent, "no");
  EXPECT_EQ(k.videoSeconds, 5);

  // A player's game: no stand-ins unless asked for, and a bad value does not bring them in.
  EXPECT_EQ(PublisherKnobs::Resolve("", "", -1, s, "host").ads, "host");
  s.SetString("ads", "always");
  EXPECT_EQ(PublisherKnobs::Resolve("", "", -1, s, "host").ads, "always");
  // A bad flag goes straight to the fallback: the store holds a valid "always" at this point, yet
  // the result is "host".
  EXPECT_EQ(PublisherKnobs::Resolve("sometimes", "", -1, s, "host").ads, "host");
}

}  // namespace
}  // namespace hf
