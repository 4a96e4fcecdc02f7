// UIController: the menu's own controls. Each showing of the menu pops its buttons in, closes
// the settings buttons, restarts the tutorial finger, refreshes the sound and vibration marks
// and the progress shown on the customization and challenges buttons, and raises the
// challenges mark once after a prize-machine win followed by a game over.
#include "challenges/challenges_controller.h"
#include "customization/shop_controller.h"
#include "gameplay/game_controller.h"
#include "persistence/storage.h"
#include "platform/core/engine.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/widgets.h"
#include "services/custom_native.h"
#include "services/custom_utils.h"
#include "ui/ui_controller.h"
#include "ui/ui_wiring.h"

namespace hf {

namespace {
constexpr float kFingerReach = 100;
constexpr float kFingerSeconds = 1;
}  // namespace

void UIController::CheckMenuWiring(WiringReport& report) const {
  // A part of a field is named only when the field itself is there: one line per fault.
  HF_UI_REQUIRE(report, tutorialFinger);
  if (tutorialFinger)
    report.Require("UIController.tutorialFinger's parent (the hint group)",
                   tutorialFinger->parent());
  HF_UI_REQUIRE(report, menuBestScoreText);
  if (menuBestScoreText)
    report.Require("UIController.menuBestScoreText's parent", menuBestScoreText->node()->parent());
  HF_UI_REQUIRE(report, settingsButton);
  HF_UI_REQUIRE(report, soundButton);
  HF_UI_REQUIRE(report, soundOff);
  HF_UI_REQUIRE(report, vibrationButton);
  HF_UI_REQUIRE(report, vibrationOff);
  HF_UI_REQUIRE(report, gdprButton);
  HF_UI_REQUIRE(report, customizationButton);
  HF_UI_REQUIRE(report, customizationButtonAttention);
  HF_UI_REQUIRE(report, customizationProgressBar);
  HF_UI_REQUIRE(report, challengesButton);
  HF_UI_REQUIRE(report, challengesButtonAttention);
  HF_UI_REQUIRE(report, challengesProgressBar);
  HF_UI_REQUIRE(report, prizeMachineButton);
  HF_UI_REQUIRE(report, prizeMachineAttention);
}

void UIController::InitMenu() {
  menu->SetActive(true);
  if (Node* first = menu->child(0)) first->SetActive(true);
  ShowUIElement(logo, 0);
  ShowUIElement(settingsButton, 0.5f);
  // The goal to beat; nothing to show before the first score.
  SetShown(menuBestScoreText->node()->parent(), Storage::bestScore > 0);
  menuBestScoreText->SetText(std::to_string(Storage::bestScore));
  ShowUIElement(menuBestScoreText->node()->parent(), 0.5f);
  // The settings buttons start closed.
  SetShown(soundButton, false);
  SetShown(vibrationButton, false);
  SetShown(gdprButton, false);
  Vec3 p = tutorialFinger->localPosition();
  tutorialFinger->SetLocalPosition(Vec3(-kFingerReach, p.y, 0));
  Engine::Get()
      .tweens.LocalMoveX(tutorialFinger, kFingerReach, kFingerSeconds)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::PingPong);
  ShowUIElement(tutorialFinger->parent(), 1.2f);
  ShowUIElement(customizationButton, 0.6f);
  ShowUIElement(challengesButton, 0.7f);
  ShowUIElement(prizeMachineButton, 0.8f);
  ChangeSoundButtonState(true);
  ChangeVibrationButtonState(true);
  ShowProgress(customizationProgressBar, customizationButton, shopController->GetUnlockedPercent());
  ShowProgress(challengesProgressBar, challengesButton, challengesController->GetProgressPercent());
  GameController* gc = GameController::instance;
  if (gc && gc->shouldRequestReview && gc->reviewRequestApproved) {
    gc->shouldRequestReview = false;
    gc->reviewRequestApproved = false;
    CustomNative::RequestReview();
    SetShown(challengesButtonAttention, true);
  }
}

void UIController::ShowProgress(Node* bar, Node* button, float share) const {
  bar->SetLocalScale(Vec3(share, 1, 1));
  if (auto* sh = button->GetComponent<Shadow>())
    sh->effectColor = Lerp(defaultShadowColor, completedShadowColor, bar->localScale().x);
}

void UIController::ResetMenu() { Engine::Get().tweens.Kill(tutorialFinger, false); }

void UIController::ToggleSettings() {
  if (soundButton->activeSelf()) {
    SetShown(soundButton, false);
    SetShown(vibrationButton, false);
    SetShown(gdprButton, false);
    return;
  }
  SetShown(soundButton, true);
  SetShown(vibrationButton, true);
  ShowUIElement(soundButton, 0);
  ShowUIElement(vibrationButton, 0.1f);
  if (CustomUtils::IsInGDPRCountry()) {
    SetShown(gdprButton, true);
    ShowUIElement(gdprButton, 0.2f);
  }
}

void UIController::ChangeSoundButtonState(bool refresh) {
  if (!refresh) Storage::Save("sound", Storage::sound != 1 ? 1 : 0);
  SetShown(soundOff, GetSettings().GetInt("sound", 1) == 0);
}

void UIController::ChangeVibrationButtonState(bool refresh) {
  if (!refresh) {
    Storage::Save("vibration", Storage::vibration != 1 ? 1 : 0);
    if (GameController* gc = GameController::instance) gc->Vibrate();
  }
  // The mark's sense is the opposite of the sound mark's: it shows while vibration is on.
  bool on = GetSettings().GetInt("vibration", 1) == 1;
  SetShown(vibrationOff, on);
  // Off reads as plainly as the sound's: the same red slash, not just missing buzz lines.
  if (vibrationOffSlash) SetShown(vibrationOffSlash, !on);
}

}  // namespace hf
