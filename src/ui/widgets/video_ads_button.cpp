/*
 * Polls for a rewarded video on a frame countdown and on each showing, and repaints the button
 * only when the answer flips.
 */
#include "ui/widgets/video_ads_button.h"

#include "platform/core/node.h"
#include "platform/ui/widgets.h"
#include "services/custom_utils.h"

namespace hf {

void VideoAdsButton::Awake() {
  if (auto* img = node()->GetComponent<Image>()) defaultColor_ = img->color;
  if (auto* sh = node()->GetComponent<Shadow>()) defaultShadowColor_ = sh->effectColor;
}

void VideoAdsButton::OnEnable() { Check(); }

void VideoAdsButton::Update() {
  if (elapsed_ != 0) {
    --elapsed_;
    return;
  }
  elapsed_ = kCheckFrames;
  Check();
  // Counts the checking frame itself: 119 remain, so these checks fall 120 updates apart.
  --elapsed_;
}

void VideoAdsButton::Check() {
  bool ready = CustomUtils::IsRewardedVideoReady();
  // readyForAds starts true, so a first answer of ready leaves the button as the scene made it.
  if (ready == readyForAds) return;
  readyForAds = ready;
  if (auto* b = node()->GetComponent<Button>()) b->interactable = ready;
  if (auto* img = node()->GetComponent<Image>()) img->color = ready ? defaultColor_ : lockedColor;
  if (auto* sh = node()->GetComponent<Shadow>())
    sh->effectColor = ready ? defaultShadowColor_ : lockedShadowColor;
}

}  // namespace hf
