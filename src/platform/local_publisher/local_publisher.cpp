#include "platform/local_publisher/local_publisher.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/services/system.h"
#include "platform/storage/settings_store.h"
#include "platform/text/font.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {
constexpr double kEpsilon =
    1e-6;  // frames are 1/60 s: a countdown of whole seconds ends on a frame
// Room reserved in both delivery lists, since they swap roles each frame. A ninth callback in one
// frame still works; the vector just grows.
constexpr size_t kDeliverySlots = 8;

std::shared_ptr<Font> LoadFont(const std::string& assetsDir) {
  std::string error;
  auto font = Font::Load(assetsDir + "/fonts/Quicksand-Bold.ttf", &error);
  if (!font) HF_ERROR("publisher: no font for the overlays: %s", error.c_str());
  return font;
}
}  // namespace

LocalPublisher::LocalPublisher(Engine& engine, PublisherKnobs knobs, const std::string& assetsDir,
                               std::unique_ptr<AdNetwork> network)
    : engine_(engine), knobs_(std::move(knobs)) {
  knobs_.Validate();
  standIn_ = !knobs_.hostAds();
  if (!standIn_) network_ = std::move(network);
  launch_ = Now();
  firstFill_ = standIn_ ? knobs_.FirstFillAfter(kLoadSeconds) : -1;
  // Both full-screen kinds start loading at launch: with launch at 10 s and a first fill of 1.5 s
  // they are ready at 11.5 s. The square is left out, as its load starts only when asked for.
  if (firstFill_ >= 0) interstitialReadyAt_ = videoReadyAt_ = launch_ + firstFill_;
  view_ = std::make_unique<PublisherOverlay>(engine_, LoadFont(assetsDir));
  view_->closeButton()->onClick = [this] { CloseOverlay(); };
  view_->acceptButton()->onClick = [this] { AnswerConsent(true); };
  view_->declineButton()->onClick = [this] { AnswerConsent(false); };
  view_->squareButton()->onClick = [] { GetSystem().OpenUrl(kSquareLink); };
  pending_.reserve(kDeliverySlots);
  delivering_.reserve(kDeliverySlots);
  // Registered last, because OnLateFrame uses view_ without checking it.
  engine_.AddSystem(this);
}

// The overlay's nodes belong to the scene, which may already be gone: they are not touched.
LocalPublisher::~LocalPublisher() { engine_.RemoveSystem(this); }

// A loaded ad still counts as not ready while any full-screen overlay is up, which keeps a second
// one from starting over it.
bool LocalPublisher::Filled(double readyAt) const {
  return mode_ == Overlay::None && readyAt >= 0 && Now() + kEpsilon >= readyAt;
}

// A load takes kLoadSeconds from now but never beats the first fill. With launch at 0 and a first
// fill of 30, an ad asked for at 10 is ready at 30, and one asked for at 60 is ready at 61.5.
double LocalPublisher::NextFill() const {
  if (firstFill_ < 0) return -1;
  return std::max(Now() + kLoadSeconds, launch_ + firstFill_);
}

bool LocalPublisher::IsInterstitialReady() {
  if (!standIn_) return network_ && mode_ == Overlay::None && network_->InterstitialReady();
  return Filled(interstitialReadyAt_);
}

// Without a network a reward is always at hand: it is granted without a video.
bool LocalPublisher::IsRewardedVideoReady() {
  if (!standIn_) return !network_ || (mode_ == Overlay::None && network_->RewardedReady());
  return Filled(videoReadyAt_);
}

void LocalPublisher::StartNetworkAd(Overlay kind) {
  // Set before the network is called, so a callback that arrives during the call still leaves the
  // mode at None.
  mode_ = kind;
  Saw(kind);  // the network draws it; the game only knows one is up
  if (kind == Overlay::Interstitial) {
    network_->ShowInterstitial([this] {
      mode_ = Overlay::None;
      if (launchAd_) {
        launchAd_ = false;
        launchPending_ = false;
        Deliver(std::move(launchClosed_));
      }
    });
  } else {
    network_->ShowRewarded([this](bool rewarded) {
      mode_ = Overlay::None;
      Deliver(std::move(videoDone_), rewarded);
    });
  }
}

void LocalPublisher::ShowInterstitial() {
  if (!IsInterstitialReady()) {
    HF_DEBUG("publisher: no interstitial ready");
    return;
  }
  if (!standIn_) return StartNetworkAd(Overlay::Interstitial);
  interstitialReadyAt_ = -1;  // this one is used; the next loads when it closes
  StartAd(Overlay::Interstitial, kInterstitialSeconds);
}

// A non-empty done is answered on every path that ends here: false when nothing is ready, true
// when there is no network to show a video. Otherwise it is parked in videoDone_ until the video
// ends.
void LocalPublisher::ShowRewardedVideo(SmallFunction<void(bool)> done) {
  if (!IsRewardedVideoReady()) {
    HF_DEBUG("publisher: no rewarded video ready");
    Deliver(std::move(done), false);
    return;
  }
  if (!standIn_) {
    if (!network_) return Deliver(std::move(done), true);  // no video to watch: granted
    // One slot is enough: a second request finds mode_ taken, is not ready, and is answered above
    // without touching this callback.
    videoDone_ = std::move(done);
    return StartNetworkAd(Overlay::Rewarded);
  }
  videoReadyAt_ = -1;
  videoDone_ = std::move(done);
  StartAd(Overlay::Rewarded, knobs_.videoSeconds);
}

void LocalPublisher::StartAd(Overlay kind, double seconds) {
  mode_ = kind;
  Saw(kind);
  adStart_ = Now();
  adLength_ = seconds;
  bool rewarded = kind == Overlay::Rewarded;
  view_->ShowAd(rewarded ? "Rewarded video" : "Advertisement",
                rewarded ? "Reward in" : "Closes in");
  // A rewarded video can be closed from the start, at the cost of its reward. An interstitial's
  // control stays asleep until OnLateFrame sees the close delay pass.
  view_->SetClosable(rewarded || kInterstitialCloseDelay <= 0);
  // Comes after ShowAd, which forgets the last number drawn, and after mode_, adStart_ and
  // adLength_ are set, which secondsLeft reads.
  view_->SetCountdown(secondsLeft());
}

void LocalPublisher::FinishAd(bool completed) {
  Overlay kind = mode_;
  mode_ = Overlay::None;
  view_->HideFullScreen();
  if (kind == Overlay::Rewarded) {
    // The next load counts from the close, not from the start: a video that ends at 20 s is
    // followed by one ready at 21.5 s, once the first fill has passed.
    videoReadyAt_ = NextFill();
    Deliver(std::move(videoDone_), completed);
  } else if (kind == Overlay::Interstitial) {
    interstitialReadyAt_ = NextFill();
    if (launchAd_) {
      launchAd_ = false;
      launchPending_ = false;
      Deliver(std::move(launchClosed_));
    }
  }
}

// The consent dialog is not closed here, as it needs an answer. The interstitial's delay is
// checked again rather than left to the button's state, because this can be called directly: an ad
// started at 10 s ignores calls before 12 s.
void LocalPublisher::CloseOverlay() {
  if (!standIn_) return;  // a network's ad has its own controls
  if (mode_ == Overlay::Rewarded) {
    FinishAd(false);  // closed before its end: no reward
  } else if (mode_ == Overlay::Interstitial &&
             Now() + kEpsilon >= adStart_ + kInterstitialCloseDelay) {
    FinishAd(true);
  }
}

int LocalPublisher::secondsLeft() const {
  if (!standIn_ || (mode_ != Overlay::Interstitial && mode_ != Overlay::Rewarded)) return 0;
  double left = adStart_ + adLength_ - Now();
  // Rounds up, so a 5 s ad reads 5 at first and 1 through its last second. Taking kEpsilon off
  // first keeps a remainder of 4.0000001 from showing as 5.
  return left <= kEpsilon ? 0 : int(std::ceil(left - kEpsilon));
}

// The banner and the square are the stand-ins' alone: the Ad Placement API has neither.
void LocalPublisher::ShowBanner() { bannerWanted_ = standIn_; }

void LocalPublisher::RequestSquare() {
  // Asking again during a load, or while the square is shown, does not restart the timer. If ads
  // never fill, NextFill gives -1 and the square stays unrequested.
  if (standIn_ && squareReadyAt_ < 0) squareReadyAt_ = NextFill();
}

void LocalPublisher::ShowSquare(float x, float y, float width, float height) {
  // Written as !(width > 0) so that a NaN size is refused along with zero and negative ones.
  if (!std::isfinite(x) || !std::isfinite(y) || !(width > 0) || !(height > 0) ||
      !std::isfinite(width) || !std::isfinite(height)) {
    HF_ERROR("publisher: the square's rectangle %g,%g %gx%g is empty", double(x), double(y),
             double(width), double(height));
    return;
  }
  if (!standIn_) return;
  squareRect_ = ScreenRect{x, y, width, height};
  squareWanted_ = true;
  RequestSquare();  // shown as soon as one has loaded
  // A square already on screen moves to the new rectangle at once; otherwise OnLateFrame shows it
  // when the load is done.
  if (squareShown_) view_->ShowSquare(squareRect_);
}

void LocalPublisher::HideSquare() {
  squareWanted_ = false;
  // Hidden before it ever appeared, the square keeps its load, so a later ShowSquare can use it.
  if (!squareShown_) return;
  squareShown_ = false;
  squareReadyAt_ = -1;  // seen: the next RequestSquare loads another
  view_->HideSquare();
}

bool LocalPublisher::HasConsent() {
  // Outside the region consent is taken as given. Inside it, a missing answer reads as 0 and
  // counts as no.
  return !IsInConsentRegion() || GetSettings().GetInt(kConsentKey, 0) == 1;
}

void LocalPublisher::ShowLaunchInterstitial(SmallFunction<void()> closed) {
  if (launchPending_) {  // one launch at a time; a second asker is answered at once
    Deliver(std::move(closed));
    return;
  }
  launchPending_ = true;
  launchClosed_ = std::move(closed);
  // Tests that the key exists, not its value: a refusal is stored as 0 and must not bring the
  // question back at the next launch. If another overlay is up, the question is skipped for this
  // launch.
  if (IsInConsentRegion() && !GetSettings().HasKey(kConsentKey) && mode_ == Overlay::None) {
    launchConsent_ = true;  // the question is put before anything else is shown
    OpenConsent();
    return;
  }
  ContinueLaunch();
}

// A player's game goes from the consent answer straight to the menu: no launch break.
void LocalPublisher::ContinueLaunch() {
  if (standIn_ && IsInterstitialReady()) {
    // Marks this interstitial so that its end releases launchClosed_. launchPending_ stays set
    // until then, which turns away a second launch request.
    launchAd_ = true;
    ShowInterstitial();
    return;
  }
  launchPending_ = false;
  Deliver(std::move(launchClosed_));
}

void LocalPublisher::ShowConsentDialog(SmallFunction<void()> closed) {
  if (mode_ != Overlay::None) {
    HF_ERROR("publisher: the consent dialog waits for no ad; closed unanswered");
    Deliver(std::move(closed));
    return;
  }
  consentClosed_ = std::move(closed);
  OpenConsent();
}

void LocalPublisher::OpenConsent() {
  mode_ = Overlay::Consent;
  Saw(mode_);
  view_->ShowConsent();
}

void LocalPublisher::AnswerConsent(bool accept) {
  // Answers count only while the dialog is up, so a stray call cannot overwrite the stored choice.
  if (mode_ != Overlay::Consent) return;
  GetSettings().SetInt(kConsentKey, accept ? 1 : 0);
  mode_ = Overlay::None;
  view_->HideFullScreen();
  if (consentClosed_) Deliver(std::move(consentClosed_));
  // Runs after mode_ is cleared, since ContinueLaunch finds no interstitial ready while an overlay
  // is up.
  if (launchConsent_) {
    launchConsent_ = false;
    ContinueLaunch();
  }
}

LocalPublisher::Overlay LocalPublisher::overlay() const {
  if (mode_ != Overlay::None) return mode_;
  return squareShown_ ? Overlay::Square : Overlay::None;
}

std::vector<const char*> LocalPublisher::seen() const {
  std::vector<const char*> names;
  for (Overlay o : {Overlay::Interstitial, Overlay::Rewarded, Overlay::Consent, Overlay::Square})
    if (seen_ & (1u << unsigned(o))) names.push_back(OverlayName(o));
  if (bannerShown_) names.push_back("banner");
  return names;
}

const char* LocalPublisher::OverlayName(Overlay o) {
  switch (o) {
    case Overlay::Interstitial:
      return "interstitial";
    case Overlay::Rewarded:
      return "rewarded";
    case Overlay::Consent:
      return "consent";
    case Overlay::Square:
      return "square";
    case Overlay::None:
      break;
  }
  return "none";
}

void LocalPublisher::Deliver(SmallFunction<void(bool)> video, bool rewarded) {
  // An empty callback is dropped here, so callers may pass one on unchecked.
  if (!video) return;
  Delivery& d = pending_.emplace_back();
  d.video = std::move(video);
  d.rewarded = rewarded;
}

void LocalPublisher::Deliver(SmallFunction<void()> closed) {
  if (!closed) return;
  pending_.emplace_back().closed = std::move(closed);
}

void LocalPublisher::OnLateFrame(Engine&, float) {
  if (network_) network_->Poll(Now());
  if (standIn_ && (mode_ == Overlay::Rewarded || mode_ == Overlay::Interstitial)) {
    if (Now() + kEpsilon >= adStart_ + adLength_) {
      FinishAd(true);  // ran out: the reward, or the interstitial closing itself
    } else {
      view_->SetCountdown(secondsLeft());
      if (mode_ == Overlay::Interstitial)
        view_->SetClosable(Now() + kEpsilon >= adStart_ + kInterstitialCloseDelay);
    }
  }
  // The banner has no load of its own: it may appear from the first fill after launch onwards, and
  // never if that is negative.
  bool fill = firstFill_ >= 0 && Now() + kEpsilon >= launch_ + firstFill_;
  if (bannerWanted_ && !bannerShown_ && fill) {
    bannerShown_ = true;
    view_->SetBannerShown(true);
  }
  if (squareWanted_ && !squareShown_ && squareReadyAt_ >= 0 && Now() + kEpsilon >= squareReadyAt_) {
    squareShown_ = true;
    Saw(Overlay::Square);
    view_->ShowSquare(squareRect_);
  }
  view_->Refit();

  // Callbacks last, each exactly once; ones they cause wait for the next frame.
  std::swap(pending_, delivering_);
  // The lists were swapped, so a callback that asks for another delivery appends to pending_ and
  // cannot move the elements being walked here.
  for (Delivery& d : delivering_) {
    if (d.video) {
      auto cb = std::move(d.video);
      cb(d.rewarded);
    } else if (d.closed) {
      auto cb = std::move(d.closed);
      cb();
    }
  }
  // Empties the list but keeps its storage for the next swap.
  delivering_.clear();
}

}  // namespace hf
