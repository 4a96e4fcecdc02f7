#pragma once
// UIController: owns every screen and every move between screens. It sits on the root canvas
// (the canvas with the menu and game-over panels). This file and ui_controller.cpp hold the
// start-up-to-menu flow, the menu-to-run and game-over-to-menu moves, the logo ball and the
// shared pop-in and feature punch; revive_gameover_screens.cpp holds the revive countdown,
// the restart countdown and the game-over screen.
//
// Scene wiring: every field not marked optional below, checked at assembly (CheckWiring) and
// trusted after; each screen's file names the fields it needs. shopController and
// challengesController may instead sit on the shop and challenges canvases (Init takes them
// from there). menu_screen.cpp holds the menu's own controls (settings buttons, switches,
// progress, marks); shop_screen.cpp the shop screen, its tabs, Try and Equip;
// challenges_screen.cpp those of the challenge screen; prize_screen.cpp the prize screen;
// info_panel.cpp and the info_*_page.cpp files the info panel.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/game_types.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace hf {

class Canvas;
class ChallengesController;
class CustomProgressBarController;
class Image;
class MeshRenderer;
class Node;
class ParticleSystem;
class PrizeMachineController;
class RectTransform;
class ShopController;
class Text;
class Texture;

class UIController : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(UIController)

  // Menu.
  Node* menu = nullptr;
  Node* tutorialFinger = nullptr;     // its parent is the hint group, which pops in
  Node* soundOff = nullptr;           // shown while the stored "sound" is 0
  Node* vibrationOff = nullptr;       // shown while the stored "vibration" is 1 (vibration on)
  Node* vibrationOffSlash = nullptr;  // optional: the red slash shown while vibration is off
  Node* soundButton = nullptr;
  Node* vibrationButton = nullptr;
  Node* gdprButton = nullptr;
  Node* settingsButton = nullptr;
  Node* settingsButtonGear = nullptr;   // optional: held for the scene, no screen reads it
  Node* customizationButton = nullptr;  // its Shadow shows the unlocked share of skins
  Node* challengesButton = nullptr;     // its Shadow shows the completed share of challenges
  Node* prizeMachineButton = nullptr;
  Node* customizationButtonAttention = nullptr;  // attention marks (AttentionSignController)
  Node* challengesButtonAttention = nullptr;
  Node* prizeMachineAttention = nullptr;
  Node* logo = nullptr;
  MeshRenderer* logoBall = nullptr;
  Node* customizationProgressBar = nullptr;  // horizontal scale: the unlocked share
  Node* challengesProgressBar = nullptr;     // horizontal scale: the completed share

  // Gameplay and revive.
  Canvas* gameplay = nullptr;
  Text* gameplayScoreField = nullptr;
  Text* gameplayTemporaryInfoField = nullptr;
  Text* gameplayChallengeTimeField = nullptr;
  Node* reviveContainer = nullptr;
  Text* startFromReviveCounter = nullptr;
  Node* reviveButton = nullptr;
  Text* reviveCounter = nullptr;

  // Game over.
  Node* gameover = nullptr;
  Text* bestScoreText = nullptr;
  Node* bestScoreIcon = nullptr;
  std::shared_ptr<Texture> instagram;
  std::shared_ptr<Texture> fb;
  Image* socialIcon = nullptr;
  Text* socialGlyph = nullptr;  // optional: the network's icon over the picture
  std::string fbGlyph, instagramGlyph;
  Node* socialButton = nullptr;
  Node* restartButton = nullptr;
  Node* leaderboardButton = nullptr;
  Node* backToChallengesButton = nullptr;
  Node* backToMenuChallengesButton = nullptr;
  ParticleSystem* confettiParticles = nullptr;
  Text* newBestText = nullptr;        // "NEW BEST!" beside the confetti of a new best score
  Text* menuBestScoreText = nullptr;  // the best score on the menu; its parent pops in
  Node* bestScoresPanel = nullptr;    // the player's own best scores, from the leaderboard button
  Text* bestScoresList = nullptr;

  // Shop, info, prize and challenges canvases.
  Canvas* shop = nullptr;
  ShopController* shopController = nullptr;
  Node* shopBallsTabActive = nullptr;  // marks the open tab's header
  Node* shopHoopsTabActive = nullptr;
  Node* shopNetsTabActive = nullptr;
  Node* shopBallsTabAttention = nullptr;  // attention marks on the tab headers
  Node* shopHoopsTabAttention = nullptr;
  Node* shopNetsTabAttention = nullptr;
  Node* shopBackButton = nullptr;
  CustomProgressBarController* customizationScreenProgressBar = nullptr;
  // The info panel: one page shown at a time (info_panel.cpp).
  Canvas* info = nullptr;
  Node* infoCloseButton = nullptr;
  Node* shopInfo = nullptr;  // the skin page
  Text* shopInfoText = nullptr;
  MeshRenderer* shopInfoModel = nullptr;
  Node* shopInfoButtonTry = nullptr;  // carries a VideoAdsButton
  Node* shopInfoButtonEquip = nullptr;
  Node* shopInfoProgressBar = nullptr;  // carries a CustomProgressBarController
  Node* challengeInfo = nullptr;        // the challenge page
  Text* challengeInfoNumberText = nullptr;
  Text* challengeInfoText = nullptr;
  Node* challengeInfoButtonUnlock = nullptr;
  Node* challengeInfoButtonGo = nullptr;
  Node* allUnlockedInfo = nullptr;  // the all-unlocked page: its content is all wiring
  Canvas* prize = nullptr;
  PrizeMachineController* prizeMachine = nullptr;
  Node* prizeLaunchButton = nullptr;       // bound to prizeMachine->Launch(true)
  Node* prizeLaunchButtonVideo = nullptr;  // bound to GameController::TrySpin
  Node* prizeTimeNotificationContainer = nullptr;
  Text* prizeStatusField = nullptr;  // optional here: the machine shows its own copy
  Node* prizeBackButton = nullptr;
  Canvas* challenges = nullptr;
  ChallengesController* challengesController = nullptr;
  Node* challengesBackButton = nullptr;
  CustomProgressBarController* challengesScreenProgressBar = nullptr;

  // Shared.
  Color defaultShadowColor{0.48f, 0.23f, 0, 1};        // a progress display at share 0
  Color completedShadowColor{0.12f, 0.62f, 0.29f, 1};  // at share 1
  RectTransform* quorvaleSquarePic = nullptr;

  static constexpr float kPlayPlaneDistance = 30.0f;
  static constexpr float kEndPlaneDistance = 2.6f;
  static constexpr int kReviveSeconds = 5;
  static constexpr int kRestartSeconds = 3;

  ~UIController() override;
  // Every screen's required fields, one line per missing one; each screen's file checks its own.
  void CheckWiring(WiringReport& report) const override;

  // Start-up and menu.
  void Init();
  void ProceedToGame();
  void ToggleSettings();
  void ChangeSoundButtonState(bool refresh);
  void ChangeVibrationButtonState(bool refresh);
  void MenuToGameplay();
  void GameoverToMenu();
  void ApplyBallToLogo();
  void Update() override;  // the cross-promotion square follows its place
  void ShowUIElement(Node* obj, float delay);
  void FeatureUIElement(Node* obj, float delay);
  // Scales the six canvases for the screen as it is now: matched to the height when it is
  // wider than 9:16, their design-time scaling otherwise. Init and every resize call it.
  void FitCanvasesToScreen();

  // Revive offer, restart countdown, game over (revive_gameover_screens.cpp).
  void GameplayToRevive();
  void ResetRevive();
  void ReviveToGameplay();
  void GameplayToGameover(bool revive);
  void GameplayToGameOverVisual();
  void ResetGameover();
  void RandomizeSocialButtonState();
  bool IsFacebookButton() const;
  bool IsInstagramButton() const;
  // The list of the player's best scores with their dates, newest first (best_scores_panel.cpp).
  void OpenBestScores();
  void CloseBestScores();

  // The shop screen, its tabs, and the skin buttons of the info panel (shop_screen.cpp).
  void MenuToShop();
  void ShopToMenu();
  void ShopBallsTab();
  void ShopHoopsTab();
  void ShopNetsTab();
  void Try();
  void Equip();
  // The skin the prize machine won last and its kind, as the machine reports it; the prize
  // screen installs it. Unset or none: Equip does nothing.
  static Node* (*PrizeWonItem)(ItemType* type);
  // The customization button's mark and the mark of the kind's tab: a skin of it was won.
  void ShowSkinAttention(ItemType kind);
  // The prize screen (prize_screen.cpp).
  void MenuToPrize();
  void RefreshPrize();
  void PrizeToMenu();
  // The challenge screen (challenges_screen.cpp).
  void MenuToChallenges();
  void ChallengesToMenu();
  void ChallengesToGameplay();
  void GameplayToChallenges();

  // The info panel (info_panel.cpp): fills the page of the type, shows it alone and grows it
  // in. A page that cannot be filled leaves the panel closed.
  void OpenInfo(InfoType type);
  void CloseInfo();
  bool InfoOpen() const;

 private:
  // The pages' fillers; false when there is nothing sound to show.
  bool FillSkinPage(InfoType type);  // info_skin_page.cpp
  void FillAllUnlockedPage();        // info_skin_page.cpp
  bool FillChallengePage();          // info_challenge_page.cpp
  void InitChallenges();
  void RefreshChallengesProgress();
  void InitMenu();
  void ResetMenu();
  void ShowProgress(Node* bar, Node* button, float share) const;
  void OpenShopTab(ItemType type);
  void SetGameCameraOrthographic(bool orthographic);
  static void SetShown(Node* n, bool shown);
  static void SetShown(Text* t, bool shown);
  Node* RootCanvasNode() const;
  // Start-up: the machine hidden, its calls to the screens and the run installed.
  void InitPrizeMachine();
  // The screens' parts of CheckWiring, beside the code that trusts them.
  void CheckMenuWiring(WiringReport& report) const;        // menu_screen.cpp
  void CheckRunScreensWiring(WiringReport& report) const;  // revive_gameover_screens.cpp
  void CheckShopWiring(WiringReport& report) const;        // shop_screen.cpp
  void CheckInfoWiring(WiringReport& report) const;        // info_panel.cpp
  void CheckPrizeWiring(WiringReport& report) const;       // prize_screen.cpp
  void CheckChallengesWiring(WiringReport& report) const;  // challenges_screen.cpp

  std::vector<std::pair<Canvas*, float>> designMatch_;  // each canvas's design-time scaling
};

}  // namespace hf
