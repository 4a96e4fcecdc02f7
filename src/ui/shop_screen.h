#pragma once
// ShopScreen: the shop canvas around the skin catalogue (ShopController): its three tabs with
// their header markers and attention marks, the count of unlocked skins and the way back.
//
// Scene wiring: every part below and the partner shop; checked at assembly (CheckWiring) and
// trusted after.
#include "customization/skin_types.h"
#include "platform/core/behaviour.h"

namespace hf {

class Canvas;
class CustomProgressBarController;
class Node;
class ShopController;

class ShopScreen : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(ShopScreen)

  struct Parts {
    Canvas* shop = nullptr;
    Node* shopBallsTabActive = nullptr;  // marks the open tab's header
    Node* shopHoopsTabActive = nullptr;
    Node* shopNetsTabActive = nullptr;
    Node* shopBallsTabAttention = nullptr;  // attention marks on the tab headers
    Node* shopHoopsTabAttention = nullptr;
    Node* shopNetsTabAttention = nullptr;
    Node* shopBackButton = nullptr;
    CustomProgressBarController* customizationScreenProgressBar = nullptr;
  };

  ShopController* shop = nullptr;  // Partner: the catalogue, whose tabs the screen opens.

  void Wire(const Parts& parts) { p_ = parts; }
  // Read-only, for the state report and tests; the screen alone changes its parts.
  const Parts& parts() const { return p_; }
  void CheckWiring(WiringReport& report) const override;

  Canvas* canvas() const { return p_.shop; }
  void Show();
  // Every button's look and the count brought up to date, the way back popping in.
  void Refresh();
  void Hide();
  // Opens the tab and its marker and clears its attention mark. True when no other tab calls
  // for attention any more.
  bool OpenTab(ItemType type);
  // A skin of the kind was won: its tab's mark.
  void ShowTabMark(ItemType kind);

 private:
  Parts p_;
};

}  // namespace hf
