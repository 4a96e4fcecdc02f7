/*
 * Builds a canvas with four hidden panels and then only toggles and edits them. The constructor
 * creates the banner and square first and the full-screen ad and consent dialog after them, which
 * sets what covers what. Panel, Label and MakeButton create the nodes, and Place sets their
 * anchors. Layout is in canvas units, while the screen size, safe area and square rectangle come
 * in pixels; Refit converts between them and must run whenever the screen may have changed. The
 * node and widget pointers are plain references into the engine's scene.
 */
#include "platform/local_publisher/publisher_overlay.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {

// Slightly see-through behind the consent dialog; the ad panel uses the same colour at full
// opacity.
constexpr Color kBackdrop{0.04f, 0.05f, 0.09f, 0.94f};
constexpr Color kCard{0.13f, 0.15f, 0.22f, 1};
constexpr Color kAccent{1.0f, 0.55f, 0.15f, 1};
constexpr Color kButton{0.92f, 0.93f, 0.96f, 1};
constexpr Color kButtonText{0.10f, 0.11f, 0.16f, 1};
constexpr Color kMuted{0.65f, 0.68f, 0.75f, 1};
// Canvas units (1080 x 1920 reference, matched half to the height): 150 units stay above
// 44 CSS pixels, a finger's width, on a 320-pixel phone.
constexpr float kControlHeight = 150;
constexpr float kBannerHeight = 100;
// Offset of the close control's top right corner from the ad panel's: 48 units left and 150 down.
// BuildAd and Refit both start from it, so they must keep sharing this value.
constexpr Vec2 kClosePosition{-48, -150};
// The title's centre hangs this far under the close control's lower edge, so the two never
// share a line whatever the notch pushes down.
constexpr float kTitleBelowClose = 110;

// Anchors are fractions of the parent, and the size is added to the span between them. The
// banner's anchors (0,0) to (1,0) with size (0,100) therefore give the full width and a height of
// 100. The node must already have a RectTransform, which Panel adds.
RectTransform& Place(Node* n, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos, Vec2 size) {
  auto* rt = n->GetComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->SetAnchoredPosition(pos);
  rt->sizeDelta = size;
  return *rt;
}

// Anchors at opposite corners with no extra size: the node follows its parent's rectangle.
void Fill(Node* n) { Place(n, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0)); }

}  // namespace

PublisherOverlay::PublisherOverlay(Engine& engine, std::shared_ptr<Font> font)
    : engine_(engine), font_(std::move(font)) {
  root_ = engine_.scene.CreateNode("PublisherCanvas");
  canvas_ = &root_->AddComponent<Canvas>();
  canvas_->sortingOrder = kSortingOrder;
  canvas_->planeDistance = 1;
  canvas_->referenceResolution = Vec2(1080, 1920);
  canvas_->matchWidthOrHeight = 0.5f;  // a wide desktop window still fits the dialogs
  root_->AddComponent<RectTransform>();
  // Back to front: the banner and the square sit under the full-screen panels.
  BuildBannerAndSquare();
  BuildAd();
  BuildConsent();
}

// Every node but the root is made here, so Place can count on its RectTransform.
Node* PublisherOverlay::Panel(const char* name, Node* parent) {
  Node* n = engine_.scene.CreateNode(name, parent);
  n->AddComponent<RectTransform>();
  return n;
}

// Starts white; callers recolour the labels that need another colour.
Text* PublisherOverlay::Label(const char* name, Node* parent, int size) {
  Node* n = Panel(name, parent);
  auto& t = n->AddComponent<Text>();
  t.font = font_;
  t.fontSize = size;
  t.color = Color::White();
  return &t;
}

// The Image is more than decoration: BuildConsent and SetClosable look it up on the button's node
// to change its colour, so it has to stay on the same node as the Button.
Button* PublisherOverlay::MakeButton(const char* name, Node* parent, const char* label) {
  Node* n = Panel(name, parent);
  auto& img = n->AddComponent<Image>();
  img.color = kButton;
  img.cornerRadius = 40;
  auto& b = n->AddComponent<Button>();
  Text* t = Label("Label", n, 52);
  Fill(t->node());
  t->text = label;
  t->color = kButtonText;
  return &b;
}

void PublisherOverlay::BuildBannerAndSquare() {
  banner_ = Panel("PublisherBanner", root_);
  // Pivot and anchors sit on the bottom edge, so Refit can lift the strip by changing its position
  // alone.
  Place(banner_, Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 0), Vec2(0), Vec2(0, kBannerHeight));
  auto& strip = banner_->AddComponent<Image>();
  strip.color = kCard;
  strip.raycastTarget = false;  // a strip of colour only: the game's controls below stay pressable
  Text* bt = Label("BannerText", banner_, 40);
  Fill(bt->node());
  bt->text = "Advertisement";
  bt->color = kMuted;
  banner_->SetActive(false);

  square_ = Panel("squareButton", root_);
  // A provisional spot and size. ShowSquare has Refit set the real rectangle before the node is
  // made visible.
  Place(square_, Vec2(0), Vec2(0), Vec2(0), Vec2(0), Vec2(100));
  auto& sq = square_->AddComponent<Image>();
  sq.color = kAccent;
  sq.cornerRadius = 36;
  squareButton_ = &square_->AddComponent<Button>();
  Text* st = Label("SquareText", square_, 56);
  Fill(st->node());
  st->text = "More games";
  Text* tag = Label("SquareTag", square_, 30);
  // Stretched along the square's top edge, 12 units down and 44 high, so the tag keeps its place
  // at any square size.
  Place(tag->node(), Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, -12), Vec2(0, 44));
  tag->text = "Ad";
  square_->SetActive(false);
}

void PublisherOverlay::BuildAd() {
  ad_ = Panel("PublisherAd", root_);
  Fill(ad_);
  ad_->AddComponent<Image>().color =
      Color(kBackdrop.r, kBackdrop.g, kBackdrop.b, 1);  // opaque; takes every press

  title_ = Label("AdTitle", ad_, 76);
  // The centre lies at -150 - 150 - 110 = -410. At a height of 140 the title's box starts at -340,
  // 40 units under the close control's lower edge at -300.
  Place(title_->node(), Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0.5f),
        Vec2(0, kClosePosition.y - kControlHeight - kTitleBelowClose), Vec2(960, 140));
  title_->text = "Rewarded video";
  caption_ = Label("AdCaption", ad_, 48);
  Place(caption_->node(), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0, 170), Vec2(900, 90));
  caption_->color = kMuted;
  caption_->text = "Reward in";
  countdown_ = Label("AdCountdown", ad_, 200);
  Place(countdown_->node(), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0, -20), Vec2(600, 260));
  countdown_->color = kAccent;
  // Writes "0" into the fresh label, because shownSeconds_ starts at -1 and so differs.
  SetCountdown(0);

  close_ = MakeButton("overlayCloseButton", ad_, "Close");
  // The pivot is the control's own top right corner, which makes kClosePosition a margin from the
  // panel's corner.
  Place(close_->node(), Vec2(1, 1), Vec2(1, 1), Vec2(1, 1), kClosePosition,
        Vec2(300, kControlHeight));
  ad_->SetActive(false);
}

void PublisherOverlay::BuildConsent() {
  consent_ = Panel("PublisherConsent", root_);
  Fill(consent_);
  consent_->AddComponent<Image>().color = kBackdrop;

  Node* card = Panel("ConsentCard", consent_);
  Place(card, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(940, 1000));
  auto& img = card->AddComponent<Image>();
  img.color = kCard;
  img.cornerRadius = 48;

  Text* title = Label("ConsentTitle", card, 70);
  Place(title->node(), Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -60), Vec2(840, 120));
  title->text = "Your privacy";
  Text* body = Label("ConsentBody", card, 44);
  Place(body->node(), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0, 80), Vec2(820, 420));
  body->color = kMuted;
  body->text =
      "We and our partners use data from this device to show ads that suit you and to improve "
      "the game. You can change your answer at any time in the settings.";

  accept_ = MakeButton("consentAcceptButton", card, "Accept");
  // Both buttons are measured from the card's bottom edge: Decline covers 50 to 200 and Accept 230
  // to 380, leaving 30 units between them. A change to kControlHeight needs these offsets checked
  // too.
  Place(accept_->node(), Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 230),
        Vec2(700, kControlHeight));
  accept_->node()->GetComponent<Image>()->color = kAccent;
  decline_ = MakeButton("consentDeclineButton", card, "Decline");
  Place(decline_->node(), Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 50),
        Vec2(700, kControlHeight));
  consent_->SetActive(false);
}

void PublisherOverlay::ShowAd(const char* title, const char* caption) {
  consent_->SetActive(false);
  title_->text = title;
  caption_->text = caption;
  // No real countdown is -1, so the next SetCountdown writes its text even if the last ad stopped
  // on the same number.
  shownSeconds_ = -1;
  ad_->SetActive(true);
}

// Called every frame of a running ad, but the text is rewritten only when the whole second
// changes.
void PublisherOverlay::SetCountdown(int seconds) {
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  // Fits any 32-bit int: at most 11 characters with the sign, plus the terminator.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", seconds);
  countdown_->text = buf;  // short: stays in the string's own buffer
}

void PublisherOverlay::SetClosable(bool closable) {
  if (close_->interactable == closable) return;
  close_->interactable = closable;
  close_->node()->GetComponent<Image>()->color =
      closable ? kButton : Color(kButton.r, kButton.g, kButton.b, 0.35f);
}

// Swaps the panels, so the ad and the dialog are never both active.
void PublisherOverlay::ShowConsent() {
  ad_->SetActive(false);
  consent_->SetActive(true);
}

void PublisherOverlay::HideFullScreen() {
  ad_->SetActive(false);
  consent_->SetActive(false);
}

void PublisherOverlay::SetBannerShown(bool shown) {
  if (banner_->activeSelf() != shown) banner_->SetActive(shown);
}

void PublisherOverlay::ShowSquare(const ScreenRect& pixels) {
  squarePixels_ = pixels;
  // A zero size cannot match a real screen, so Refit does not take its early return and uses the
  // new rectangle. Activating the node afterwards keeps it from showing at its old place.
  fitWidth_ = fitHeight_ = 0;  // place it now
  Refit();
  square_->SetActive(true);
}

void PublisherOverlay::HideSquare() { square_->SetActive(false); }

void PublisherOverlay::Refit() {
  int w = engine_.input.screenWidth(), h = engine_.input.screenHeight();
  ScreenRect safe = engine_.input.safeArea();
  // This runs every late frame, so an unchanged screen and safe area must cost only these
  // comparisons.
  if (w == fitWidth_ && h == fitHeight_ && safe.x == fitSafe_.x && safe.y == fitSafe_.y &&
      safe.width == fitSafe_.width && safe.height == fitSafe_.height)
    return;
  fitWidth_ = w;
  fitHeight_ = h;
  fitSafe_ = safe;
  float scale = canvas_->ScaleFactor(w, h);
  // Guards the divisions below; the negated form stops a NaN scale as well as zero.
  if (!(scale > 0)) return;
  // Pixels divided by the scale give canvas units: at a scale of 0.5, a square 200 pixels wide
  // becomes 400 units and still covers 200 pixels.
  Place(square_, Vec2(0), Vec2(0), Vec2(0), Vec2(squarePixels_.x, squarePixels_.y) / scale,
        Vec2(squarePixels_.width, squarePixels_.height) / scale);
  // The banner stands on the home-indicator band, the close control hangs below the notch.
  float bottomInset = std::max(0.0f, safe.y) / scale;
  // Heights count from the bottom, so the top band is what remains above the safe area. With h
  // 2400, safe.y 100 and safe.height 2200 that is 100 pixels, or 50 units at a scale of 2.
  float topInset = std::max(0.0f, float(h) - (safe.y + safe.height)) / scale;
  float rightInset = std::max(0.0f, float(w) - (safe.x + safe.width)) / scale;
  banner_->GetComponent<RectTransform>()->SetAnchoredPosition(Vec2(0, bottomInset));
  // Insets push the control left and down. With a top inset of 50 it hangs at -200, and the title
  // below moves with it to -200 - 150 - 110 = -460.
  Vec2 close = kClosePosition - Vec2(rightInset, topInset);
  close_->node()->GetComponent<RectTransform>()->SetAnchoredPosition(close);
  title_->node()->GetComponent<RectTransform>()->SetAnchoredPosition(
      Vec2(0, close.y - kControlHeight - kTitleBelowClose));
}

}  // namespace hf
