#pragma once
// Stand-ins for the shop's own wiring a hand-built scene leaves unwired: its three tabs, each
// holding its container, and a hidden button template of the shape its buttons are made from.
// A field already wired is kept.
#include <utility>

#include "customization/shop_controller.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace hf::test {

// A hidden button template: a RectTransform, an Image and a Button.
inline Node* StandInButtonTemplate(Scene& scene, const char* name, Node* parent) {
  Node* n = scene.CreateNode(name, parent);
  n->AddComponent<RectTransform>();
  n->AddComponent<Image>();
  n->AddComponent<Button>();
  n->SetActive(false);
  return n;
}

// The tabs under `screen` and the template, the lock mark as its first child.
inline void StandInShopTabs(Scene& scene, ShopController& shop, Node* screen) {
  for (auto [tab, name] :
       {std::pair{&shop.ballsTab, "BallsTab"}, std::pair{&shop.hoopsTab, "HoopsTab"},
        std::pair{&shop.netsTab, "NetsTab"}}) {
    if (!*tab) *tab = scene.CreateNode(name, screen);
    if ((*tab)->childCount() == 0)
      scene.CreateNode("Container", *tab)->AddComponent<RectTransform>();
  }
  if (!shop.shopButtonPrefab) {
    shop.shopButtonPrefab = StandInButtonTemplate(scene, "ShopButton", screen);
    scene.CreateNode("Lock", shop.shopButtonPrefab);
  }
}

}  // namespace hf::test
