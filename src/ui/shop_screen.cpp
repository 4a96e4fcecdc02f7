// ShopScreen: the shop screen in and out and its three tabs.
#include "ui/shop_screen.h"

#include "customization/shop_controller.h"
#include "platform/core/node.h"
#include "platform/core/wiring.h"
#include "platform/ui/canvas.h"
#include "ui/screen_effects.h"
#include "ui/widgets/custom_progress_bar_controller.h"

#define HF_SHOP_REQUIRE(report, field) (report).Require("ShopScreen." #field, p_.field)

namespace hf {

namespace {
constexpr float kBackButtonDelay = 0.5f;
}  // namespace

void ShopScreen::CheckWiring(WiringReport& report) const {
  HF_SHOP_REQUIRE(report, shop);
  // Its tabs, which the screen opens and closes, are the catalogue's own to check.
  report.Require("ShopScreen.shop (the ShopController)", shop);
  HF_SHOP_REQUIRE(report, shopBallsTabActive);
  HF_SHOP_REQUIRE(report, shopHoopsTabActive);
  HF_SHOP_REQUIRE(report, shopNetsTabActive);
  HF_SHOP_REQUIRE(report, shopBallsTabAttention);
  HF_SHOP_REQUIRE(report, shopHoopsTabAttention);
  HF_SHOP_REQUIRE(report, shopNetsTabAttention);
  HF_SHOP_REQUIRE(report, shopBackButton);
  HF_SHOP_REQUIRE(report, customizationScreenProgressBar);
}

void ShopScreen::Show() { SetShown(p_.shop->node(), true); }

void ShopScreen::Refresh() {
  shop->RefreshShop();
  p_.customizationScreenProgressBar->Refresh(shop->GetUnlockedSkinsCount(),
                                             shop->GetTotalSkinsCount());
  ShowUIElement(p_.shopBackButton, kBackButtonDelay);
}

void ShopScreen::Hide() { SetShown(p_.shop->node(), false); }

// One rule for the three tabs: open the tab and its marker, clear its attention mark; the
// caller clears the customization mark once no other tab calls for attention.
bool ShopScreen::OpenTab(ItemType type) {
  Node* tabs[3] = {shop->ballsTab, shop->hoopsTab, shop->netsTab};
  Node* active[3] = {p_.shopBallsTabActive, p_.shopHoopsTabActive, p_.shopNetsTabActive};
  Node* attention[3] = {p_.shopBallsTabAttention, p_.shopHoopsTabAttention,
                        p_.shopNetsTabAttention};
  const int open = int(type);
  bool othersCalm = true;
  for (int i = 0; i < 3; ++i) {
    SetShown(tabs[i], i == open);
    SetShown(active[i], i == open);
    if (i == open) {
      SetShown(attention[i], false);
    } else if (attention[i]->activeSelf()) {
      othersCalm = false;
    }
  }
  return othersCalm;
}

void ShopScreen::ShowTabMark(ItemType kind) {
  Node* marks[3] = {p_.shopBallsTabAttention, p_.shopHoopsTabAttention, p_.shopNetsTabAttention};
  if (int(kind) >= 0 && int(kind) < 3) SetShown(marks[int(kind)], true);
}

}  // namespace hf
