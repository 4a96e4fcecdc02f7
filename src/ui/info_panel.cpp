// UIController: the info panel. One canvas over the current screen with three pages (skin,
// challenge, all unlocked); opening fills the asked page, shows it alone and grows it in.
#include "gameplay/game_controller.h"
#include "gameplay/sound_controller.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "ui/ui_controller.h"
#include "ui/ui_wiring.h"
#include "ui/widgets/custom_progress_bar_controller.h"
#include "ui/widgets/video_ads_button.h"

namespace hf {

namespace {
// Pages grow from half size to full in 0.2 seconds. The pitch and volume are for the opening sound
// alone.
constexpr float kOpenScale = 0.5f;
constexpr float kOpenSeconds = 0.2f;
constexpr float kOpenPitch = 1.5f;
constexpr float kOpenVolume = 0.5f;
}  // namespace

// FillSkinPage uses the VideoAdsButton and the CustomProgressBarController without a null test, so
// the components are required here as well as the nodes that carry them.
void UIController::CheckInfoWiring(WiringReport& report) const {
  HF_UI_REQUIRE(report, info);
  HF_UI_REQUIRE(report, infoCloseButton);
  HF_UI_REQUIRE(report, shopInfo);
  HF_UI_REQUIRE(report, shopInfoText);
  HF_UI_REQUIRE(report, shopInfoModel);
  HF_UI_REQUIRE(report, shopInfoButtonTry);
  if (shopInfoButtonTry)
    report.Require("UIController.shopInfoButtonTry's VideoAdsButton",
                   shopInfoButtonTry->GetComponent<VideoAdsButton>());
  HF_UI_REQUIRE(report, shopInfoButtonEquip);
  HF_UI_REQUIRE(report, shopInfoProgressBar);
  if (shopInfoProgressBar)
    report.Require("UIController.shopInfoProgressBar's CustomProgressBarController",
                   shopInfoProgressBar->GetComponent<CustomProgressBarController>());
  HF_UI_REQUIRE(report, challengeInfo);
  HF_UI_REQUIRE(report, challengeInfoNumberText);
  HF_UI_REQUIRE(report, challengeInfoText);
  HF_UI_REQUIRE(report, challengeInfoButtonUnlock);
  HF_UI_REQUIRE(report, challengeInfoButtonGo);
  HF_UI_REQUIRE(report, allUnlockedInfo);
}

// Hides all three pages before filling one, so a page left on by an earlier opening cannot show
// beside the new one. A type that matches no case leaves page null and filled false, and the panel
// closes before page is used.
void UIController::OpenInfo(InfoType type) {
  SetShown(info->node(), true);
  for (Node* page : {shopInfo, challengeInfo, allUnlockedInfo}) SetShown(page, false);
  Node* page = nullptr;
  bool filled = false;
  switch (type) {
    case InfoType::LOCKED_ITEM:
    case InfoType::UNLOCKED_ITEM:
      page = shopInfo;
      filled = FillSkinPage(type);
      break;
    // Both challenge types give the same page: FillChallengePage takes no type and reads the
    // controller's current candidate.
    case InfoType::LOCKED_CHALLENGE:
    case InfoType::UNLOCKED_CHALLENGE:
      page = challengeInfo;
      filled = FillChallengePage();
      break;
    case InfoType::ALL_UNLOCKED:
      page = allUnlockedInfo;
      FillAllUnlockedPage();
      filled = true;
      break;
  }
  // Nothing sound to describe (no skin, no such challenge): the panel stays closed.
  if (!filled) {
    CloseInfo();
    return;
  }
  SetShown(page, true);
  TweenEngine& tw = Engine::Get().tweens;
  // A page reopened within 0.2 seconds may still be growing; that tween is dropped first so two do
  // not drive one scale.
  tw.Kill(page);
  page->SetLocalScale(Vec3(kOpenScale));
  tw.Scale(page, 1.0f, kOpenSeconds).SetEase(Ease::OutExpo);
  if (GameController* gc = GameController::instance)
    gc->soundController->PlayPitch(Sounds::STARTUP, kOpenPitch, kOpenVolume);
}

// Only the canvas goes off. The pages keep their own state until the next OpenInfo resets it.
void UIController::CloseInfo() { SetShown(info->node(), false); }

bool UIController::InfoOpen() const { return info->node()->activeSelf(); }

}  // namespace hf
