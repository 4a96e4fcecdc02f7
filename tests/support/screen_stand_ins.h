#pragma once
// Stand-ins for the screens' fields a hand-built scene leaves unwired: plain nodes, texts and
// hidden canvases of the kinds the screens need, so the scene passes the same wiring check as
// the game's and each test wires only what it looks at. A field already wired is kept. The
// marks start hidden, as the game's do; the prize machine deals from the given shop.
#include "challenges/challenges_controller.h"
#include "customization/prize_machine_controller.h"
#include "customization/shop_controller.h"
#include "platform/core/scene.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "ui/ui_controller.h"
#include "ui/widgets/custom_progress_bar_controller.h"
#include "ui/widgets/video_ads_button.h"

namespace hf::test {

class ScreenStandIns {
 public:
  ScreenStandIns(Scene& scene, UIController& ui) : scene_(scene), ui_(ui) {}

  void Fill(ShopController& shop) {
    UIController& u = ui_;
#define HF_STAND_IN(field, parent) Stand(u.field, #field, parent)
    Node* menu = u.menu;
    HF_STAND_IN(tutorialFinger, u.tutorialFinger ? nullptr : scene_.CreateNode("Hint", menu));
    HF_STAND_IN(menuBestScoreText, u.menuBestScoreText ? nullptr : scene_.CreateNode("Best", menu));
    HF_STAND_IN(settingsButton, menu);
    HF_STAND_IN(soundButton, menu);
    HF_STAND_IN(soundOff, u.soundButton);
    HF_STAND_IN(vibrationButton, menu);
    HF_STAND_IN(vibrationOff, u.vibrationButton);
    HF_STAND_IN(gdprButton, menu);
    HF_STAND_IN(customizationButton, menu);
    HF_STAND_IN(customizationProgressBar, u.customizationButton);
    HF_STAND_IN(challengesButton, menu);
    HF_STAND_IN(challengesProgressBar, u.challengesButton);
    HF_STAND_IN(prizeMachineButton, menu);
    Mark(u.customizationButtonAttention, u.customizationButton);
    Mark(u.challengesButtonAttention, u.challengesButton);
    Mark(u.prizeMachineAttention, u.prizeMachineButton);

    HF_STAND_IN(newBestText, u.gameover);
    HF_STAND_IN(bestScoresPanel, u.gameover);
    HF_STAND_IN(bestScoresList, u.bestScoresPanel);

    Node* shopScreen = Screen(u.shop, "ShopCanvas");
    Stand(shop.ballsTab, "BallsTab", shopScreen);
    Stand(shop.hoopsTab, "HoopsTab", shopScreen);
    Stand(shop.netsTab, "NetsTab", shopScreen);
    HF_STAND_IN(shopBallsTabActive, shopScreen);
    HF_STAND_IN(shopHoopsTabActive, shopScreen);
    HF_STAND_IN(shopNetsTabActive, shopScreen);
    Mark(u.shopBallsTabAttention, shopScreen);
    Mark(u.shopHoopsTabAttention, shopScreen);
    Mark(u.shopNetsTabAttention, shopScreen);
    HF_STAND_IN(shopBackButton, shopScreen);
    HF_STAND_IN(customizationScreenProgressBar, shopScreen);

    Node* info = Screen(u.info, "InfoCanvas");
    HF_STAND_IN(infoCloseButton, info);
    HF_STAND_IN(shopInfo, info);
    HF_STAND_IN(shopInfoText, u.shopInfo);
    HF_STAND_IN(shopInfoModel, u.shopInfo);
    if (!u.shopInfoButtonTry) {
      HF_STAND_IN(shopInfoButtonTry, u.shopInfo);
      u.shopInfoButtonTry->AddComponent<VideoAdsButton>();
    }
    HF_STAND_IN(shopInfoButtonEquip, u.shopInfo);
    if (!u.shopInfoProgressBar) {
      HF_STAND_IN(shopInfoProgressBar, u.shopInfo);
      u.shopInfoProgressBar->AddComponent<CustomProgressBarController>();
    }
    HF_STAND_IN(challengeInfo, info);
    HF_STAND_IN(challengeInfoNumberText, u.challengeInfo);
    HF_STAND_IN(challengeInfoText, u.challengeInfo);
    HF_STAND_IN(challengeInfoButtonUnlock, u.challengeInfo);
    HF_STAND_IN(challengeInfoButtonGo, u.challengeInfo);
    HF_STAND_IN(allUnlockedInfo, info);

    Node* prize = Screen(u.prize, "PrizeCanvas");
    if (!u.prizeMachine) {
      HF_STAND_IN(prizeMachine, nullptr);
      u.prizeMachine->shop = &shop;
    }
    HF_STAND_IN(prizeLaunchButton, prize);
    HF_STAND_IN(prizeLaunchButtonVideo, prize);
    HF_STAND_IN(prizeTimeNotificationContainer, prize);
    HF_STAND_IN(prizeBackButton, prize);

    Node* challenges = Screen(u.challenges, "ChallengesCanvas");
    HF_STAND_IN(challengesController, challenges);
    HF_STAND_IN(challengesBackButton, challenges);
    HF_STAND_IN(challengesScreenProgressBar, challenges);
#undef HF_STAND_IN
  }

 private:
  void Stand(Node*& field, const char* name, Node* parent) {
    if (!field) field = scene_.CreateNode(name, parent);
  }
  // A component field: a node of its own carrying one.
  template <class C>
  void Stand(C*& field, const char* name, Node* parent) {
    if (!field) field = &scene_.CreateNode(name, parent)->AddComponent<C>();
  }
  void Mark(Node*& field, Node* parent) {
    if (field) return;
    field = scene_.CreateNode("Attention", parent);
    field->SetActive(false);
  }
  Node* Screen(Canvas*& field, const char* name) {
    if (!field) {
      Stand(field, name, nullptr);
      field->node()->SetActive(false);
    }
    return field->node();
  }

  Scene& scene_;
  UIController& ui_;
};

}  // namespace hf::test
