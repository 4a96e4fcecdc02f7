#pragma once
// VideoAdsButton: greys out a button that asks for a rewarded video while none is ready. It
// asks the publisher layer once every 120 frames (and whenever the button is shown) and
// touches the button's image, shadow and interactable state only when the answer changed.
//
// Sits on a button object with an Image, a Shadow and a Button (a CustomButtonScript).
// Scene wiring: lockedColor, lockedShadowColor.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace hf {

class VideoAdsButton : public Behaviour {
 public:
  HF_COMPONENT_CLONE(VideoAdsButton)
  static constexpr int kCheckFrames = 120;

  Color lockedColor{0.55f, 0.55f, 0.55f, 1};
  Color lockedShadowColor{0.3f, 0.3f, 0.3f, 1};
  bool readyForAds = true;  // the answer of the last check

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Check();
  Color defaultColor_;
  Color defaultShadowColor_;
  int elapsed_ = 0;  // frames left until the next check
};

}  // namespace hf
