#pragma once
// MenuScreen: the menu on the root canvas and the loading logo before it. Each showing pops its
// buttons in, closes the settings buttons, restarts the tutorial finger, refreshes the sound
// and vibration marks and the progress shown on the customization and challenges buttons, and
// raises the challenges mark once after a prize-machine win followed by a game over. It keeps
// the menu's three attention marks.
//
// Scene wiring: every part below not marked optional, and the partners run, shop and
// challenges; checked at assembly (CheckWiring) and trusted after.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace hf {

class ChallengesController;
class GameController;
class MeshRenderer;
class Node;
class ShopController;
class Text;

class MenuScreen : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(MenuScreen)

  struct Parts {
    Node* menu = nullptr;
    Node* tutorialFinger = nullptr;     // its parent is the hint group, which pops in
    Node* soundOff = nullptr;           // shown while the stored "sound" is 0
    Node* vibrationOff = nullptr;       // shown while the stored "vibration" is 1 (on)
    Node* vibrationOffSlash = nullptr;  // optional: the red slash shown while vibration is off
    Node* soundButton = nullptr;
    Node* vibrationButton = nullptr;
    Node* gdprButton = nullptr;
    Node* settingsButton = nullptr;
    Node* customizationButton = nullptr;  // its Shadow shows the unlocked share of skins
    Node* challengesButton = nullptr;     // its Shadow shows the completed share of challenges
    Node* prizeMachineButton = nullptr;
    Node* customizationButtonAttention = nullptr;  // attention marks (AttentionSignController)
    Node* challengesButtonAttention = nullptr;
    Node* prizeMachineAttention = nullptr;
    Node* logo = nullptr;
    MeshRenderer* logoBall = nullptr;
    Node* customizationProgressBar = nullptr;            // horizontal scale: the unlocked share
    Node* challengesProgressBar = nullptr;               // horizontal scale: the completed share
    Text* menuBestScoreText = nullptr;                   // the best score; its parent pops in
    Color defaultShadowColor{0.48f, 0.23f, 0, 1};        // a progress display at share 0
    Color completedShadowColor{0.12f, 0.62f, 0.29f, 1};  // at share 1
  };

  // Partners.
  GameController* run = nullptr;   // the review a win asked for; the tap of vibration turned on
  ShopController* shop = nullptr;  // the unlocked share; the selected ball on the logo
  ChallengesController* challenges = nullptr;  // the completed share

  ~MenuScreen() override;
  void Wire(const Parts& parts) { p_ = parts; }
  // Read-only, for the state report and tests; the screen alone changes its parts.
  const Parts& parts() const { return p_; }
  void CheckWiring(WiringReport& report) const override;

  // Loading: only the logo group ("Logo..." children) on the menu, the logo pulsing.
  void ShowLoading();
  // Loading done: the logo at rest in its menu place; then every part of the menu back.
  void ProceedToGame();
  void RevealMenu();
  void Show();
  void Hide();  // the menu's own animations stop; its node is the caller's to hide
  void SetMenuShown(bool shown);
  void ToggleSettings();
  void ChangeSoundButtonState(bool refresh);
  void ChangeVibrationButtonState(bool refresh);
  void ApplyBallToLogo();
  void SetCustomizationMark(bool shown);
  void SetChallengesMark(bool shown);
  void SetPrizeMark(bool shown);

 private:
  void ShowProgress(Node* bar, Node* button, float share) const;

  Parts p_;
};

}  // namespace hf
