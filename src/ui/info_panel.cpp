// InfoPanel: opening a page alone, closing, and Equip.
#include "ui/info_panel.h"

#include "customization/prize_machine_controller.h"
#include "customization/shop_controller.h"
#include "gameplay/sound_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/wiring.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "ui/screen_effects.h"
#include "ui/widgets/custom_progress_bar_controller.h"
#include "ui/widgets/video_ads_button.h"

// The field name is turned into text, so p_.info is reported as "InfoPanel.info". It names p_
// itself and so works only inside the panel's methods.
#define HF_INFO_REQUIRE(report, field) (report).Require("InfoPanel." #field, p_.field)

namespace hf {

namespace {
constexpr float kOpenScale = 0.5f;
constexpr float kOpenSeconds = 0.2f;
constexpr float kOpenPitch = 1.5f;
constexpr float kOpenVolume = 0.5f;
}  // namespace

InfoPanel::~InfoPanel() {
  // The page fillers hand this panel to FeatureUIElement, so its tweens must not outlive it.
  // TryGet covers a panel destroyed when there is no engine any more.
  if (Engine* e = Engine::TryGet()) e->tweens.Kill(this);
}

void InfoPanel::CheckWiring(WiringReport& report) const {
  HF_INFO_REQUIRE(report, info);
  HF_INFO_REQUIRE(report, infoCloseButton);
  HF_INFO_REQUIRE(report, shopInfo);
  HF_INFO_REQUIRE(report, shopInfoText);
  HF_INFO_REQUIRE(report, shopInfoModel);
  HF_INFO_REQUIRE(report, shopInfoButtonTry);
  // The component is looked up only on a wired node; a missing node is already reported by the
  // line above.
  if (p_.shopInfoButtonTry)
    report.Require("InfoPanel.shopInfoButtonTry's VideoAdsButton",
                   p_.shopInfoButtonTry->GetComponent<VideoAdsButton>());
  HF_INFO_REQUIRE(report, shopInfoButtonEquip);
  HF_INFO_REQUIRE(report, shopInfoProgressBar);
  if (p_.shopInfoProgressBar)
    report.Require("InfoPanel.shopInfoProgressBar's CustomProgressBarController",
                   p_.shopInfoProgressBar->GetComponent<CustomProgressBarController>());
  HF_INFO_REQUIRE(report, challengeInfo);
  HF_INFO_REQUIRE(report, challengeInfoNumberText);
  HF_INFO_REQUIRE(report, challengeInfoText);
  HF_INFO_REQUIRE(report, challengeInfoButtonUnlock);
  HF_INFO_REQUIRE(report, challengeInfoButtonGo);
  // The page's two texts are left out of the check because FillAllUnlockedPage tests them before
  // use.
  HF_INFO_REQUIRE(report, allUnlockedInfo);
  report.Require("InfoPanel.shop", shop);
  report.Require("InfoPanel.challenges", challenges);
  report.Require("InfoPanel.prizeMachine", prizeMachine);
  report.Require("InfoPanel.sounds", sounds);
}

// Fills the page while it is still hidden and shows it only if the filler succeeds, so a failed
// opening never shows stale contents.
void InfoPanel::Open(InfoType type) {
  SetShown(p_.info->node(), true);
  // All three are hidden first because the panel may already be open on another page.
  for (Node* page : {p_.shopInfo, p_.challengeInfo, p_.allUnlockedInfo}) SetShown(page, false);
  Node* page = nullptr;
  bool filled = false;
  // The skin filler needs the type to choose between the try candidate and the won skin. Both
  // challenge types give the same page, since that filler reads the candidate alone.
  switch (type) {
    case InfoType::LOCKED_ITEM:
    case InfoType::UNLOCKED_ITEM:
      page = p_.shopInfo;
      filled = FillSkinPage(type);
      break;
    case InfoType::LOCKED_CHALLENGE:
    case InfoType::UNLOCKED_CHALLENGE:
      page = p_.challengeInfo;
      filled = FillChallengePage();
      break;
    case InfoType::ALL_UNLOCKED:
      page = p_.allUnlockedInfo;
      FillAllUnlockedPage();
      filled = true;
      break;
  }
  // Nothing sound to describe (no skin, no such challenge): the panel stays closed.
  if (!filled) {
    Close();
    return;
  }
  SetShown(page, true);
  TweenEngine& tw = Engine::Get().tweens;
  // Reopening within the 0.2 seconds would leave two tweens scaling the same page, so the old one
  // goes before the scale returns to 0.5.
  tw.Kill(page);
  page->SetLocalScale(Vec3(kOpenScale));
  tw.Scale(page, 1.0f, kOpenSeconds).SetEase(Ease::OutExpo);
  sounds->PlayPitch(Sounds::STARTUP, kOpenPitch, kOpenVolume);
}

void InfoPanel::FillAllUnlockedPage() {
  // The machine has nothing left to give; the challenge skins may still be locked, and they
  // are won in runs, not here.
  bool challengeSkinsLeft = false;
  // One kind with a locked challenge skin is enough to choose the "every prize" wording; "every
  // skin" needs all three kinds to have none.
  for (ItemType kind : {ItemType::BALL, ItemType::HOOP, ItemType::NET})
    challengeSkinsLeft |= shop->HasAvailableLocked(kind, SkinUnlockType::CHALLENGE);
  if (p_.allUnlockedText)
    p_.allUnlockedText->SetText(challengeSkinsLeft ? "every prize\nis won!"
                                                   : "every skin\nis unlocked!");
  if (p_.allUnlockedNote)
    p_.allUnlockedNote->SetText(
        challengeSkinsLeft ? "the challenge skins are won with " +
                                 std::to_string(ShopController::kStreakToWin) + " perfects in a row"
                           : "");
}

void InfoPanel::Close() { SetShown(p_.info->node(), false); }

bool InfoPanel::IsOpen() const { return p_.info->node()->activeSelf(); }

// Writes through kind even when there is no won skin, so kind must not be null and the caller
// tests the returned node before using it.
Node* InfoPanel::WonSkin(ItemType* kind) const {
  *kind = prizeMachine->wonItemType;
  return prizeMachine->wonItem;
}

// Replaces the line FillSkinPage wrote and does not open the panel itself.
void InfoPanel::SayNoReward(const char* text) { p_.shopInfoText->SetText(text); }

void InfoPanel::Equip() {
  // Closing comes first, so the panel goes away even when there is no skin to put on.
  Close();
  ItemType type = ItemType::BALL;
  Node* won = WonSkin(&type);
  if (!won) {
    HF_LOG("Equip: no won skin to put on");
    return;
  }
  shop->Apply(won->name(), type);
}

}  // namespace hf
