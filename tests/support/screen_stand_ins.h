/*
 * Fill goes through the parts screen by screen and passes each field to Stand, Mark or Screen,
 * which create something only where the pointer is null and write it back through the reference. A
 * test therefore sets the fields it cares about first, calls Fill, and then wires the screens from
 * the same ScreenParts. Later parts hang under fields filled a few lines earlier, so the order of
 * calls within a screen matters. The nodes are created in the given scene, and ScreenParts holds
 * plain pointers into it.
 */
#pragma once
// Stand-ins for the screens' parts a hand-built scene leaves unwired: plain nodes, texts and
// hidden canvases of the kinds the screens need, so the scene passes the same wiring check as
// the game's and each test wires only what it looks at. A part already wired is kept. The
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
#include "ui/challenges_screen.h"
#include "ui/info_panel.h"
#include "ui/menu_screen.h"
#include "ui/prize_screen.h"
#include "ui/run_screens.h"
#include "ui/shop_screen.h"
#include "ui/widgets/custom_progress_bar_controller.h"
#include "ui/widgets/video_ads_button.h"

namespace hf::test {

// The parts of every screen, filled before the screens are wired.
struct ScreenParts {
  MenuScreen::Parts menu;
  RunScreens::Parts run;
  ShopScreen::Parts shop;
  ChallengesScreen::Parts challenges;
  PrizeScreen::Parts prize;
  InfoPanel::Parts info;
  // Null here means Fill makes one of its own; afterwards this and prizeMachine point at whichever
  // object is in use, wired or made.
  ChallengesController* challengesController = nullptr;
  PrizeMachineController* prizeMachine = nullptr;
};

class ScreenStandIns {
 public:
  ScreenStandIns(Scene& scene, ScreenParts& parts) : scene_(scene), p_(parts) {}

  // The shop is taken by reference and its address may be kept by the prize machine made below, so
  // it has to outlive that machine.
  void Fill(ShopController& shop) {
    MenuScreen::Parts& u = p_.menu;
// The field's name doubles as the node's name, so soundOff becomes a node called "soundOff". The
// macro reads the local u; the info panel defines it again over i.
#define HF_STAND_IN(field, parent) Stand(u.field, #field, parent)
    Node* menu = u.menu;
    // The parent argument is evaluated before Stand looks at the field, so the condition is what
    // keeps a wired finger from leaving a stray Hint node in the scene. An unwired one ends up as
    // menu, Hint, tutorialFinger. The best score text below does the same.
    HF_STAND_IN(tutorialFinger, u.tutorialFinger ? nullptr : scene_.CreateNode("Hint", menu));
    HF_STAND_IN(menuBestScoreText, u.menuBestScoreText ? nullptr : scene_.CreateNode("Best", menu));
    HF_STAND_IN(settingsButton, menu);
    HF_STAND_IN(soundButton, menu);
    // Needs soundButton filled by the line above: the parent is read at the call, and would still
    // be null if the two were swapped.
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
#undef HF_STAND_IN

    // gameover is used as the parent but not created here, so it is taken just as the test left
    // it.
    RunScreens::Parts& r = p_.run;
    Stand(r.newBestText, "newBestText", r.gameover);
    Stand(r.bestScoresPanel, "bestScoresPanel", r.gameover);
    Stand(r.bestScoresList, "bestScoresList", r.bestScoresPanel);

    ShopScreen::Parts& sp = p_.shop;
    Node* shopScreen = Screen(sp.shop, "ShopCanvas");
    StandInShopTabs(scene_, shop, shopScreen);
    Stand(sp.shopBallsTabActive, "shopBallsTabActive", shopScreen);
    Stand(sp.shopHoopsTabActive, "shopHoopsTabActive", shopScreen);
    Stand(sp.shopNetsTabActive, "shopNetsTabActive", shopScreen);
    Mark(sp.shopBallsTabAttention, shopScreen);
    Mark(sp.shopHoopsTabAttention, shopScreen);
    Mark(sp.shopNetsTabAttention, shopScreen);
    Stand(sp.shopBackButton, "shopBackButton", shopScreen);
    Stand(sp.customizationScreenProgressBar, "customizationScreenProgressBar", shopScreen);

    InfoPanel::Parts& i = p_.info;
#define HF_STAND_IN(field, parent) Stand(i.field, #field, parent)
    Node* info = Screen(i.info, "InfoCanvas");
    HF_STAND_IN(infoCloseButton, info);
    HF_STAND_IN(shopInfo, info);
    HF_STAND_IN(shopInfoText, i.shopInfo);
    HF_STAND_IN(shopInfoModel, i.shopInfo);
    // Stand does not tell whether it made the node, so the check is repeated outside: a button
    // that was already wired must not be given a second VideoAdsButton.
    if (!i.shopInfoButtonTry) {
      HF_STAND_IN(shopInfoButtonTry, i.shopInfo);
      i.shopInfoButtonTry->AddComponent<VideoAdsButton>();
    }
    HF_STAND_IN(shopInfoButtonEquip, i.shopInfo);
    if (!i.shopInfoProgressBar) {
      HF_STAND_IN(shopInfoProgressBar, i.shopInfo);
      i.shopInfoProgressBar->AddComponent<CustomProgressBarController>();
    }
    HF_STAND_IN(challengeInfo, info);
    HF_STAND_IN(challengeInfoNumberText, i.challengeInfo);
    HF_STAND_IN(challengeInfoText, i.challengeInfo);
    HF_STAND_IN(challengeInfoButtonUnlock, i.challengeInfo);
    HF_STAND_IN(challengeInfoButtonGo, i.challengeInfo);
    HF_STAND_IN(allUnlockedInfo, info);
#undef HF_STAND_IN

    Node* prize = Screen(p_.prize.prize, "PrizeCanvas");
    // Only a machine made here is pointed at the given shop; a wired one keeps its own.
    // FillMachine runs for both and completes whatever is still missing.
    if (!p_.prizeMachine) {
      Stand(p_.prizeMachine, "prizeMachine", nullptr);
      p_.prizeMachine->shop = &shop;
    }
    FillMachine(*p_.prizeMachine, prize);

    ChallengesScreen::Parts& c = p_.challenges;
    Node* challenges = Screen(c.challenges, "ChallengesCanvas");
    Stand(p_.challengesController, "challengesController", challenges);
    ChallengesController& list = *p_.challengesController;
    Stand(list.container, "Container", challenges);
    // The children are added only along with a new template, so a wired template keeps its exact
    // shape.
    if (!list.challengeButtonPrefab) {
      list.challengeButtonPrefab = StandInButtonTemplate(scene_, "ChallengeButton", challenges);
      scene_.CreateNode("Number", list.challengeButtonPrefab)->AddComponent<Text>();
      scene_.CreateNode("Mark", list.challengeButtonPrefab)->SetActive(false);
    }
    Stand(c.challengesBackButton, "challengesBackButton", challenges);
    Stand(c.challengesScreenProgressBar, "challengesScreenProgressBar", challenges);
  }

 private:
  // Every call makes a new Material, so changing the material of one icon or lamp leaves the
  // others alone.
  Node* Lit(const char* name, Node* parent) {
    Node* n = scene_.CreateNode(name, parent);
    n->AddComponent<MeshRenderer>().SetSharedMaterial(std::make_shared<Material>());
    return n;
  }
  // Only the name is set, which is enough to tell clips apart where a recording device logs plays
  // by clip name.
  static std::shared_ptr<AudioClip> Clip(const char* name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    return c;
  }
  // The prize machine: three drums of three icons, four lamps, the effects and the clips, and
  // the prize screen's objects it holds.
  void FillMachine(PrizeMachineController& m, Node* screen) {
    Node* n = m.node();
    Stand(m.lever, "Lever", n);
    // The list is filled only when empty; a test that wires a single wheel keeps just that one.
    if (m.wheels.empty())
      for (int i = 0; i < PrizeMachineController::kWheels; ++i) {
        auto& w = Lit("Wheel", n)->AddComponent<SlotWheelController>();
        // The three lists grow together, so index k means the same icon in each.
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
    // The table holds the addresses of the machine's clip fields, so the assignment in the loop
    // body lands in the machine itself, and a clip already set is left alone.
    for (auto [clip, name] :
         {std::pair{&m.failSound, "machine_fail"}, std::pair{&m.happySound, "machine_happy"},
          std::pair{&m.jackpotSound, "machine_jackpot"},
          std::pair{&m.preItemSound, "machine_pre_item"}, std::pair{&m.startSound, "machine_start"},
          std::pair{&m.leverSound, "machine_lever"}, std::pair{&m.unluckySound, "machine_unlucky"}})
      if (!*clip) *clip = Clip(name);
    if (!m.prizeMachineTimer) {
      // Static because the timer is handed a pointer to it: the source must still exist after this
      // function returns. All machines filled in the process share it.
      static ClockTimeSource never(ClockTimeSource::Mode::Offline);
      Stand(m.prizeMachineTimer, "Timers", nullptr);
      m.prizeMachineTimer->id = "prizeMachineTimer";
      m.prizeMachineTimer->SetTimeSource(&never);
    }
    // These belong to the machine but sit under the prize screen's node, so they are hidden along
    // with a screen made here.
    Stand(m.prizeLaunchButton, "prizeLaunchButton", screen);
    Stand(m.prizeLaunchButtonVideo, "prizeLaunchButtonVideo", screen);
    Stand(m.prizeTimeNotificationContainer, "prizeTimeNotificationContainer", screen);
    Stand(m.prizeBackButton, "prizeBackButton", screen);
    Stand(m.prizeStatusField, "Status", screen);
  }

  // Chosen for plain Node* fields; pointers of other types go to the template below, which stores
  // the component and not its node.
  void Stand(Node*& field, const char* name, Node* parent) {
    if (!field) field = scene_.CreateNode(name, parent);
  }
  // A component field: a node of its own carrying one.
  template <class C>
  void Stand(C*& field, const char* name, Node* parent) {
    if (!field) field = &scene_.CreateNode(name, parent)->AddComponent<C>();
  }
  // Returns early so that a wired mark keeps its own visibility; only a new one is hidden.
  void Mark(Node*& field, Node* parent) {
    if (field) return;
    field = scene_.CreateNode("Attention", parent);
    field->SetActive(false);
  }
  // A canvas made here has no parent and starts inactive, while a wired one keeps its state. The
  // returned node is the parent for the rest of that screen's parts.
  Node* Screen(Canvas*& field, const char* name) {
    if (!field) {
      Stand(field, name, nullptr);
      field->node()->SetActive(false);
    }
    return field->node();
  }

  Scene& scene_;
  ScreenParts& p_;
};

}  // namespace hf::test
