#pragma once
// LocalPublisher: the publisher layer of every host. A player's game (ads=host) shows only
// what a real ad network of the host shows (ad_network.h); with none configured it shows no
// interstitial, banner, square or video, and a rewarded offer is granted at once without a
// video (the game decides which offers it still makes: HasAdNetwork). The other values of
// the testers' knob (publisher_knobs.h) bring in the stand-ins: interstitials and rewarded
// videos fill after a short load (or never, or N seconds after launch), are drawn by the game
// as full-screen overlays with a countdown and a close control, and load again after each
// show. A rewarded video rewards
// when its countdown runs out and fails when closed before; an interstitial closes itself,
// or by its control after a short wait. The consent dialog stores its answer in the
// settings store under kConsentKey. The banner and the cross-promotion square fill like ads.
//
// It runs in the frame loop's late phase (an engine system it adds itself as), and every
// callback is delivered there, never from inside the call that asked for it. The overlay's
// buttons call CloseOverlay and AnswerConsent; tests and the headless program may call them
// directly.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/local_publisher/publisher_overlay.h"
#include "platform/services/ad_network.h"
#include "platform/services/publisher.h"
#include "platform/services/publisher_knobs.h"

namespace hf {

class LocalPublisher : public Publisher, public EngineSystem {
 public:
  static constexpr double kLoadSeconds = 1.5;           // one ad's load
  static constexpr double kInterstitialSeconds = 5;     // then it closes by itself
  static constexpr double kInterstitialCloseDelay = 2;  // before its control wakes
  static constexpr const char* kConsentKey = "publisherConsent";
  // Where a press on the cross-promotion square leads: the publisher's other games.
  static constexpr const char* kSquareLink = "https://www.quorvalegames.com/games";

  enum class Overlay { None, Interstitial, Rewarded, Consent, Square };

  // The overlay's font comes from <assetsDir>/fonts/Quicksand-Bold.ttf (none: texts are not
  // drawn, with an error line). Launch is the engine's real time now. `network`: the host's
  // real one, used only with ads=host.
  LocalPublisher(Engine& engine, PublisherKnobs knobs, const std::string& assetsDir,
                 std::unique_ptr<AdNetwork> network = nullptr);
  ~LocalPublisher() override;
  LocalPublisher(const LocalPublisher&) = delete;
  LocalPublisher& operator=(const LocalPublisher&) = delete;

  bool IsInterstitialReady() override;
  bool IsRewardedVideoReady() override;
  void ShowInterstitial() override;
  void ShowRewardedVideo(SmallFunction<void(bool)> done) override;
  void ShowBanner() override;
  void RequestSquare() override;
  void ShowSquare(float x, float y, float width, float height) override;
  void HideSquare() override;
  bool IsInConsentRegion() override { return knobs_.consentRegion(); }
  bool HasConsent() override;
  void ShowLaunchInterstitial(SmallFunction<void()> closed) override;
  void ShowConsentDialog(SmallFunction<void()> closed) override;
  bool HasAdNetwork() override { return standIn_ || network_; }
  // The testers' stand-in ads are on (any ads knob but host).
  bool standIn() const { return standIn_; }

  void OnLateFrame(Engine& e, float dt) override;

  // What the overlay's controls do.
  void CloseOverlay();              // the ad's close control
  void AnswerConsent(bool accept);  // the consent dialog's buttons

  // What is on screen, the full-screen overlays before the square.
  Overlay overlay() const;
  static const char* OverlayName(
      Overlay o);  // "none", "interstitial", "rewarded", "consent", "square"
  const char* overlayName() const { return OverlayName(overlay()); }
  bool bannerShown() const { return bannerShown_; }
  // Every overlay shown since launch, by name, then "banner" once one was: what a player has
  // seen of the layer.
  std::vector<const char*> seen() const;
  // Whole seconds left on the running ad's countdown (0 when none runs).
  int secondsLeft() const;
  const PublisherKnobs& knobs() const { return knobs_; }
  PublisherOverlay& view() { return *view_; }

 private:
  // A callback waiting for the late phase.
  struct Delivery {
    SmallFunction<void(bool)> video;
    SmallFunction<void()> closed;
    bool rewarded = false;
  };
  double Now() const { return engine_.time.unscaledTime; }
  bool Filled(double readyAt) const;
  double NextFill() const;  // when an ad asked for now is ready; negative: never
  void StartAd(Overlay kind, double seconds);
  void FinishAd(bool completed);
  void StartNetworkAd(Overlay kind);
  void OpenConsent();
  void ContinueLaunch();
  void Deliver(SmallFunction<void(bool)> video, bool rewarded);
  void Deliver(SmallFunction<void()> closed);

  Engine& engine_;
  PublisherKnobs knobs_;
  bool standIn_ = true;
  std::unique_ptr<AdNetwork> network_;  // ads=host only
  double launch_ = 0;
  double firstFill_ = -1;  // since launch; negative: never
  std::unique_ptr<PublisherOverlay> view_;

  double interstitialReadyAt_ = -1, videoReadyAt_ = -1,
         squareReadyAt_ = -1;     // negative: not loading
  Overlay mode_ = Overlay::None;  // the full-screen one
  double adStart_ = 0, adLength_ = 0;
  bool launchAd_ = false;       // the running interstitial is the launch one
  bool launchConsent_ = false;  // the consent dialog is part of the launch
  bool launchPending_ = false;  // a launch closed-callback is held
  SmallFunction<void(bool)> videoDone_;
  SmallFunction<void()> launchClosed_, consentClosed_;

  void Saw(Overlay o) { seen_ |= 1u << unsigned(o); }
  unsigned seen_ = 0;

  bool bannerWanted_ = false, bannerShown_ = false;
  bool squareWanted_ = false, squareShown_ = false;
  ScreenRect squareRect_;

  std::vector<Delivery> pending_, delivering_;
};

}  // namespace hf
