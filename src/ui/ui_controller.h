#pragma once
// UIController: the moves between screens. Each screen is a class of its own that holds its
// parts (MenuScreen, RunScreens, ShopScreen, PrizeScreen, ChallengesScreen, InfoPanel); this
// coordinator sits on the root canvas, starts them up, and hides one and shows the next when
// the player or the run moves on, with what the run and the rig do on the way. It also
// installs the calls the catalogue, the challenge list and the prize machine make to the
// screens (their hooks).
//
// Scene wiring: the six screens and the partners run, rig, sounds, shop, challenges and
// prizeMachine; checked at assembly (CheckWiring) and trusted after.
#include <utility>
#include <vector>

#include "customization/skin_types.h"
#include "gameplay/game_types.h"
#include "platform/core/behaviour.h"

namespace hf {

class Canvas;
class ChallengesController;
class ChallengesScreen;
class GameController;
class InfoPanel;
class MenuScreen;
class PlayerController;
class PrizeMachineController;
class PrizeScreen;
class RunScreens;
class ShopController;
class ShopScreen;
class SoundController;

class UIController : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(UIController)

  // The screens.
  MenuScreen* menu = nullptr;
  RunScreens* runScreens = nullptr;
  ShopScreen* shopScreen = nullptr;
  ChallengesScreen* challengesScreen = nullptr;
  PrizeScreen* prizeScreen = nullptr;
  InfoPanel* info = nullptr;
  // Partners.
  GameController* run = nullptr;
  PlayerController* rig = nullptr;
  SoundController* sounds = nullptr;
  ShopController* shop = nullptr;
  ChallengesController* challenges = nullptr;
  PrizeMachineController* prizeMachine = nullptr;

  void CheckWiring(WiringReport& report) const override;

  // Start-up: every screen set up and hidden but the loading logo.
  void Init();
  void ProceedToGame();
  // Scales the six canvases for the screen as it is now: matched to the height when it is
  // wider than 9:16, their design-time scaling otherwise. Init and every resize call it.
  void FitCanvasesToScreen();

  void MenuToGameplay();
  void GameoverToMenu();
  // The player left the run from the pause screen: back to the menu, or to the challenge
  // screen after a challenge's run, as its end goes.
  void LeaveRun();
  void GameplayToRevive();
  void ReviveToGameplay();
  void GameplayToGameover(bool revive);
  void GameplayToGameOverVisual();

  void MenuToShop();
  void ShopToMenu();
  void ShopBallsTab();
  void ShopHoopsTab();
  void ShopNetsTab();
  // The info panel's Try: the shop's candidate worn for one run, then back to the menu.
  void Try();
  // The selected ball skin on the menu's logo.
  void ApplyBallToLogo();
  // A skin of the kind was won: the customization button's mark and the kind's tab's.
  void ShowSkinAttention(ItemType kind);

  // A rewarded video that ended without its reward (closed early, or none could play) says so
  // where the player waits for the reward.
  static constexpr const char* kNoRewardText = "no reward:\nthe video did not play to its end";
  void VideoGaveNothing(VideoAdTarget target);

  void MenuToPrize();
  void RefreshPrize();
  void PrizeToMenu();

  void MenuToChallenges();
  void ChallengesToMenu();
  void ChallengesToGameplay();
  void GameplayToChallenges();

  void OpenInfo(InfoType type);
  void CloseInfo();

 private:
  void OpenShopTab(ItemType type);
  void SetRootShown(bool shown);
  void SetGameCameraOrthographic(bool orthographic);
  void InstallHooks();

  std::vector<std::pair<Canvas*, float>> designMatch_;  // each canvas's design-time scaling
};

}  // namespace hf
