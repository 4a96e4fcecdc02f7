#pragma once
// InfoPanel: one canvas over the current screen with three pages (skin, challenge, all
// unlocked); opening fills the asked page, shows it alone and grows it in. A locked skin's page
// shows how it is won and offers a try; a skin just won offers to be put on (Equip). The
// challenge page shows the candidate's number, goal and modifiers and its Go button.
//
// Scene wiring: every part below and the partners shop, challenges, prizeMachine and sounds;
// checked at assembly (CheckWiring) and trusted after. The hook is optional.
#include <functional>

#include "customization/skin_types.h"
#include "platform/core/behaviour.h"

namespace hf {

class Canvas;
class ChallengesController;
class MeshRenderer;
class Node;
class PrizeMachineController;
class ShopController;
class SoundController;
class Text;

class InfoPanel : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(InfoPanel)

  struct Parts {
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
    Node* allUnlockedInfo = nullptr;  // the all-unlocked page
    // Its texts, filled on opening with what is true then (none: the wired text stands).
    Text* allUnlockedText = nullptr;
    Text* allUnlockedNote = nullptr;
  };

  // Partners.
  ShopController* shop = nullptr;                  // the try candidate; Equip records the win
  ChallengesController* challenges = nullptr;      // the candidate challenge
  PrizeMachineController* prizeMachine = nullptr;  // the skin it won last
  SoundController* sounds = nullptr;
  // The page of a skin just won is shown: the marks that call attention to it. Unset, none.
  std::function<void(ItemType kind)> showWonMarks;

  ~InfoPanel() override;
  void Wire(const Parts& parts) { p_ = parts; }
  // Read-only, for the state report and tests; the panel alone changes its parts.
  const Parts& parts() const { return p_; }
  void CheckWiring(WiringReport& report) const override;

  Canvas* canvas() const { return p_.info; }
  // A page that cannot be filled leaves the panel closed.
  void Open(InfoType type);
  void Close();
  bool IsOpen() const;
  // Puts on the skin the prize machine won last.
  void Equip();
  // The skin page's line under the model says why nothing happened.
  void SayNoReward(const char* text);
  // The skin the prize machine won last and its kind; none before a win.
  Node* WonSkin(ItemType* kind) const;

 private:
  // The pages' fillers; false when there is nothing sound to show.
  bool FillSkinPage(InfoType type);  // info_skin_page.cpp
  bool FillChallengePage();          // info_challenge_page.cpp
  void FillAllUnlockedPage();

  Parts p_;
};

}  // namespace hf
