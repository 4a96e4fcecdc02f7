/*
 * Fills the empty fields of a UIController, a shop, a prize machine and a challenge list with
 * minimal scene objects. Fill walks the screens one after another; Stand, Mark and Screen each
 * create an object only for a null field and store it there, and FillMachine completes the machine
 * with drums, lamps, clips and a timer. Parents come before their children, since a field filled
 * on one line is often the parent named on the next. Tests therefore wire their own objects first
 * and call Fill afterwards.
 */
#pragma once
// Stand-ins for the screens' fields a hand-built scene leaves unwired: plain nodes, texts and
// hidden canvases of the kinds the screens need, so the scene passes the same wiring check as
// the game's and each test wires only what it looks at. A field already wired is kept. The
// marks start hidden, as the game's do; the prize machine deals from the given shop and its
// recharge timer never connects; the challenge list's button template is of the shape its
// screen builds from.
#include <memory>

#include "challenges/challenges_controller.h"
#include "customization/prize_machine_controller.h"
#include "customization/prize_machine_lamp_controller.h"
#include "customization/shop_controller.h"
#include "customization/slot_wheel_controller.h"
#include "persistence/server_time_source.h"
#include "persistence/timer_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/scene.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/texture.h"
#include "platform/particles/particle_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "support/shop_stand_ins.h"
#include "ui/ui_controller.h"
#include "ui/widgets/custom_progress_bar_controller.h"
#include "ui/widgets/video_ads_button.h"

namespace hf::test {

class ScreenStandIns {
 public:
  // Keeps references only, so the scene and the controller must outlive this object.
  ScreenStandIns(Scene& scene, UIController& ui) : scene_(scene), ui_(ui) {}

  void Fill(ShopController& shop) {
    UIController& u = ui_;
#define HF_STAND_IN(field, parent) Stand(u.field, #field, parent)
    Node* menu = u.menu;
    // The parent argument is evaluated before Stand looks at the field. Without the condition, a
    // finger already wired would still leave a stray "Hint" node under the menu.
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
    // The tabs and the button template belong to the ShopController, not to the UIController, so
    // they are filled separately under the same canvas.
    StandInShopTabs(scene_, shop, shopScreen);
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
    // Only a machine made here is tied to the given shop; one already wired keeps the shop it has.
    if (!u.prizeMachine) {
      HF_STAND_IN(prizeMachine, nullptr);
      u.prizeMachine->shop = &shop;
    }
    HF_STAND_IN(prizeLaunchButton, prize);
    HF_STAND_IN(prizeLaunchButtonVideo, prize);
    HF_STAND_IN(prizeTimeNotificationContainer, prize);
    HF_STAND_IN(prizeBackButton, prize);
    // Comes after the prize buttons and the notification container, because the machine takes
    // these from the UIController's fields. A wired machine passes through too and has only its
    // gaps filled.
    FillMachine(*u.prizeMachine, prize);

    Node* challenges = Screen(u.challenges, "ChallengesCanvas");
    HF_STAND_IN(challengesController, challenges);
    // Valid only after the line above, which makes sure that the controller exists.
    ChallengesController& list = *u.challengesController;
    Stand(list.container, "Container", challenges);
    // The children go in a fixed order, the number text first and the hidden mark second. The
    // template itself is hidden too.
    if (!list.challengeButtonPrefab) {
      list.challengeButtonPrefab = StandInButtonTemplate(scene_, "ChallengeButton", challenges);
      scene_.CreateNode("Number", list.challengeButtonPrefab)->AddComponent<Text>();
      scene_.CreateNode("Mark", list.challengeButtonPrefab)->SetActive(false);
    }
    HF_STAND_IN(challengesBackButton, challenges);
    HF_STAND_IN(challengesScreenProgressBar, challenges);
#undef HF_STAND_IN
  }

 private:
  // Each call makes a new material, so a change to one drum's, icon's or lamp's shared material
  // does not show on the others.
  Node* Lit(const char* name, Node* parent) {
    Node* n = scene_.CreateNode(name, parent);
    n->AddComponent<MeshRenderer>().SetSharedMaterial(std::make_shared<Material>());
    return n;
  }
  // The clip has a name and no sound data, enough for a field that must not be null and for
  // telling clips apart.
  static std::shared_ptr<AudioClip> Clip(const char* name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    return c;
  }
  // The prize machine: three drums of three icons, four lamps, the effects and the clips, and
  // the prize screen's objects the screens hold.
  void FillMachine(PrizeMachineController& m, Node* screen) {
    Node* n = m.node();
    Stand(m.lever, "Lever", n);
    // The list is filled only when it is empty: a test that wires some of the wheels itself must
    // wire them all. The same holds for the lamps.
    if (m.wheels.empty())
      for (int i = 0; i < PrizeMachineController::kWheels; ++i) {
        auto& w = Lit("Wheel", n)->AddComponent<SlotWheelController>();
        // The three lists grow together, so one index finds an icon and both of its sprites.
        for (int k = 0; k < 3; ++k) {
          w.icons.push_back(Lit("Icon", w.node()));
          w.defaultSprites.push_back(Texture::Solid(Color::White()));
          w.fastSprites.push_back(Texture::Solid(Color::White()));
        }
        w.spinSound = Clip("wheel_spin");
        m.wheels.push_back(&w);
      }
    if (m.lamps.empty())
      for (int i = 0; i < PrizeMachineController::kLamps; ++i)
        m.lamps.push_back(&Lit("Lamp", n)->AddComponent<PrizeMachineLampController>());
    Stand(m.launchParticleSystem, "Launch", n);
    Stand(m.confettiParticleSystem, "Confetti", n);
    // The pairs hold the addresses of the machine's fields, so the loop writes to the machine
    // itself although each pair is a copy.
    for (auto [clip, name] :
         {std::pair{&m.failSound, "machine_fail"}, std::pair{&m.happySound, "machine_happy"},
          std::pair{&m.jackpotSound, "machine_jackpot"},
          std::pair{&m.preItemSound, "machine_pre_item"}, std::pair{&m.startSound, "machine_start"},
          std::pair{&m.leverSound, "machine_lever"}, std::pair{&m.unluckySound, "machine_unlucky"}})
      if (!*clip) *clip = Clip(name);
    if (!m.prizeMachineTimer) {
      static ClockTimeSource never(ClockTimeSource::Mode::Offline);
      Stand(m.prizeMachineTimer, "Timers", nullptr);
      m.prizeMachineTimer->id = "prizeMachineTimer";
      m.prizeMachineTimer->SetTimeSource(&never);
    }
    UIController& u = ui_;
    // The machine and the screens have to hold the same buttons, or what one shows or hides would
    // not be what the other looks at.
    if (!m.prizeBackButton) m.prizeBackButton = u.prizeBackButton;
    if (!m.prizeLaunchButton) m.prizeLaunchButton = u.prizeLaunchButton;
    if (!m.prizeLaunchButtonVideo) m.prizeLaunchButtonVideo = u.prizeLaunchButtonVideo;
    if (!m.prizeTimeNotificationContainer)
      m.prizeTimeNotificationContainer = u.prizeTimeNotificationContainer;
    // The screen's own text is preferred; the next line makes a new one only when neither side has
    // any.
    if (!m.prizeStatusField) m.prizeStatusField = u.prizeStatusField;
    Stand(m.prizeStatusField, "Status", screen);
  }

  // Takes the field by reference and fills it in place. For a Node pointer this plain overload
  // wins over the template below, which would try to add a Node as a component.
  void Stand(Node*& field, const char* name, Node* parent) {
    if (!field) field = scene_.CreateNode(name, parent);
  }
  // A component field: a node of its own carrying one.
  template <class C>
  void Stand(C*& field, const char* name, Node* parent) {
    if (!field) field = &scene_.CreateNode(name, parent)->AddComponent<C>();
  }
  void Mark(Node*& field, Node* parent) {
    // Returning early leaves a wired mark shown or hidden as the test set it; only a new one is
    // hidden.
    if (field) return;
    field = scene_.CreateNode("Attention", parent);
    field->SetActive(false);
  }
  Node* Screen(Canvas*& field, const char* name) {
    // Stand would skip a wired canvas by itself, but this test also keeps that canvas from being
    // hidden. What is placed under a new canvas stays inactive in the hierarchy until the canvas
    // is shown.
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
